/*
 * Turns the text of an input script into a list of events ordered by frame. ReadInputScript loads
 * the file under a size limit and hands it to ParseInputScript, which goes line by line: Words
 * splits, ParseEvent checks and appends one or more events. The first bad line ends the parse with
 * an error and an empty list. Describe goes the other way, from an event to report text.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "common/ToolCli.h"

namespace kalvora::player {

namespace {

using Kind = InputEvent::Kind;

// Key codes of the engine's input (printable keys are their lower-case ASCII code).
struct NamedKey {
    const char* name;
    int code;
};
constexpr NamedKey kNamedKeys[] = {
    {"backspace", 8}, {"tab", 9},      {"return", 13},   {"enter", 13}, {"escape", 27},
    {"space", 32},    {"delete", 127}, {"up", 273},      {"down", 274}, {"right", 275},
    {"left", 276},    {"shift", 304},  {"control", 306}, {"alt", 308},
};

// The words are views into the caller's text and are valid only as long as it is. Runs of blanks
// and tabs give no empty words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool Coordinate(std::string_view word, float& out) {
    double v = 0;
    // Negative values pass, down to -1e6; `out` is left alone on failure.
    if (!tools::ParseDouble(word, v) || !std::isfinite(v) || std::fabs(v) > 1e6) return false;
    out = float(v);
    return true;
}

// Parses one line's words after the frame into events; empty on success, else the reason.
std::string ParseEvent(long frame, const std::vector<std::string_view>& w, int line,
                       std::vector<InputEvent>& out) {
    const std::string_view kind = w[1];
    // The caller has made sure of two words, or this would wrap. "5 down 120 80 1" has 5 words, so
    // `args` is 3 and the button is w[4].
    const size_t args = w.size() - 2;
    auto event = [&](Kind k, float x, float y, long at) {
        InputEvent e;
        e.frame = at;
        e.kind = k;
        e.x = x;
        e.y = y;
        e.line = line;
        return e;
    };
    if (kind == "down" || kind == "up" || kind == "move") {
        const bool button = kind != "move";
        if (args < 2) return "'" + std::string(kind) + "' needs X and Y";
        if (args > (button ? 3u : 2u)) return "too many values for '" + std::string(kind) + "'";
        float x = 0, y = 0;
        if (!Coordinate(w[2], x) || !Coordinate(w[3], y)) return "bad coordinate";
        InputEvent e = event(kind == "down" ? Kind::Down : kind == "up" ? Kind::Up : Kind::Move, x, y, frame);
        if (args == 3) {
            long b = -1;
            if (!tools::ParseLong(w[4], b) || b < 0 || b > 2) return "the button must be 0, 1 or 2";
            e.button = int(b);
        }
        out.push_back(e);
        return {};
    }
    if (kind == "drag") {
        if (args < 5) return "'drag' needs X1 Y1 X2 Y2 FRAMES";
        if (args > 5) return "too many values for 'drag'";
        float x1, y1, x2, y2;
        if (!Coordinate(w[2], x1) || !Coordinate(w[3], y1) || !Coordinate(w[4], x2) || !Coordinate(w[5], y2))
            return "bad coordinate";
        long n = 0;
        // The lower limit of 1 also keeps the division by `n` below defined.
        if (!tools::ParseLong(w[6], n) || n < 1 || n > kMaxDragFrames)
            return "the drag's frame count must be from 1 to " + std::to_string(kMaxDragFrames);
        // Down, one move a frame to the end point, then the release a frame later: the input
        // takes one pointer event per frame.
        out.push_back(event(Kind::Down, x1, y1, frame));
        // "10 drag 0 0 100 0 4" gives down at frame 10, moves to x 25, 50, 75 and 100 at frames 11
        // to 14, and up at 15: n + 2 events in all.
        for (long i = 1; i <= n; ++i) {
            const float t = float(i) / float(n);
            out.push_back(event(Kind::Move, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, frame + i));
        }
        out.push_back(event(Kind::Up, x2, y2, frame + n + 1));
        return {};
    }
    if (kind == "key") {
        if (args < 1) return "'key' needs a key name";
        if (args > 2) return "too many values for 'key'";
        auto code = KeyCodeByName(w[2]);
        if (!code) return "unknown key '" + std::string(w[2]) + "'";
        InputEvent e = event(Kind::KeyDown, 0, 0, frame);
        e.key = *code;
        // Tested before anything is appended, so a wrong third word is refused and not taken as a
        // press.
        if (args == 2 && w[3] != "down" && w[3] != "up") return "a key is 'down' or 'up'";
        if (args == 2 && w[3] == "up") e.kind = Kind::KeyUp;
        out.push_back(e);
        if (args == 1) { // a press: released at the next frame
            e.kind = Kind::KeyUp;
            e.frame = frame + 1;
            out.push_back(e);
        }
        return {};
    }
    return "unknown event '" + std::string(kind) + "'";
}

} // namespace

std::optional<int> KeyCodeByName(std::string_view name) {
    // Lower case only: "A" is no key name. A lone "f" is matched here as the letter, before the
    // function keys are tried.
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
        return int(name[0]);
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        long n = 0;
        // "f1" gives 282 and "f12" gives 293; "f13" falls through to the table and is not found
        // there.
        if (tools::ParseLong(name.substr(1), n) && n >= 1 && n <= 12) return int(281 + n);
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) return k.code;
    return std::nullopt;
}

std::string Describe(const InputEvent& e) {
    char text[96];
    switch (e.kind) {
    case Kind::Down:
    case Kind::Up:
        // The temporary string with the button lives until snprintf returns, so its c_str() is
        // valid here. Button 0 is left out, as in a script line without one.
        std::snprintf(text, sizeof text, "%s %g %g%s", e.kind == Kind::Down ? "down" : "up", double(e.x),
                      double(e.y), e.button ? (" " + std::to_string(e.button)).c_str() : "");
        break;
    case Kind::Move:
        std::snprintf(text, sizeof text, "move %g %g", double(e.x), double(e.y));
        break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        // Prints the code and not the name: the space key reads "key 32 down".
        std::snprintf(text, sizeof text, "key %d %s", e.key, e.kind == Kind::KeyDown ? "down" : "up");
        break;
    }
    return text;
}

InputScript ParseInputScript(std::string_view text) {
    InputScript script;
    long lastFrame = 0;
    int lineNumber = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        // The last line needs no newline; an empty text counts as one blank line.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Files with CRLF line ends leave a '\r' that would otherwise stick to the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        if (words.empty() || words[0][0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        // Clears the events of earlier lines too, so a caller does not get half a script.
        auto refuse = [&](const std::string& why) {
            script.events.clear();
            script.error = "line " + std::to_string(lineNumber) + ": " + why;
            return script;
        };
        long frame = 0;
        if (!tools::ParseLong(words[0], frame) || frame < 1)
            return refuse("the line must begin with a frame number from 1");
        // Compares the frames at which lines start, and equal ones pass. After a drag from frame
        // 10 to 31, a line at frame 12 is still in order; the sort at the end merges the two.
        if (frame < lastFrame)
            return refuse("frame " + std::to_string(frame) + " comes after frame " +
                          std::to_string(lastFrame));
        if (words.size() < 2) return refuse("no event after the frame number");
        lastFrame = frame;
        if (auto why = ParseEvent(frame, words, lineNumber, script.events); !why.empty()) return refuse(why);
        // Tested after each line, so the list can pass the limit by one line's events at most,
        // 100002 for the longest drag.
        if (script.events.size() > kMaxInputEvents)
            return refuse("more than " + std::to_string(kMaxInputEvents) + " events");
        if (end == text.size()) break;
    }
    // A drag's moves can reach past the frames of later lines: order by frame, lines kept.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

InputScript ReadInputScript(const std::string& path) {
    InputScript script;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        script.error = "can not read " + path;
        return script;
    }
    std::string text;
    char buffer[4096];
    // The last block is usually short, which makes read fail; gcount keeps its bytes from being
    // lost.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        // Tested while reading, so at most one buffer beyond the limit is held in memory.
        if (text.size() > kMaxInputScriptBytes) {
            script.error = path + " is larger than " + std::to_string(kMaxInputScriptBytes) + " bytes";
            return script;
        }
    }
    script = ParseInputScript(text);
    if (!script.error.empty()) script.error = path + ": " + script.error;
    return script;
}

} // namespace kalvora::player
