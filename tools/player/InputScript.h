#pragma once
// The player's input script: a text file of input events, one a line at a frame number, that
// the player injects before that frame. Format (docs/player.md):
//   FRAME down X Y [BUTTON] | FRAME move X Y | FRAME up X Y [BUTTON]
//   FRAME drag X1 Y1 X2 Y2 FRAMES | FRAME key NAME [down|up]
// Blank lines and lines starting with '#' are skipped. Frames may not go back.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora::player {

struct InputEvent {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp };
    long frame = 0; // injected before this frame (1 is the first)
    Kind kind = Kind::Move;
    float x = 0, y = 0;
    int button = 0; // mouse button for down and up
    int key = 0;    // engine key code for the key kinds
    int line = 0;   // the script line it came from
};

// "down 120 80", "key space down": the event's text for reports.
std::string Describe(const InputEvent& event);

struct InputScript {
    std::vector<InputEvent> events; // sorted by frame, in line order within a frame
    // Set when a line was refused: "line N: reason". No events are kept then.
    std::string error;
};

// Files larger than this are refused rather than read: a script is a few lines.
constexpr size_t kMaxInputScriptBytes = 1 << 20;
// A drag longer than this many frames is refused: it would expand into too many events.
constexpr long kMaxDragFrames = 100000;
// The events a script may expand into, all lines together.
constexpr size_t kMaxInputEvents = 1000000;

InputScript ParseInputScript(std::string_view text);
// Reads and parses a file; a missing or unreadable file is an error like a bad line.
InputScript ReadInputScript(const std::string& path);

// The engine key code of a key name ("a", "7", "space", "return", "f1", "up", ...).
std::optional<int> KeyCodeByName(std::string_view name);

} // namespace kalvora::player
