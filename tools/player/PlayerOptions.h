#pragma once
// Command line of kalvora-player.
#include <optional>

#include "engine/runtime/SystemLanguage.h"
#include <string>

#include "common/ToolCli.h"
#include "engine/support/Console.h"

namespace kalvora::player {

struct PlayerOptions {
    std::string packageFolder;      // empty: look for a default package next to the program
    std::string dataFolder;         // empty: the per-user data folder
    std::optional<long> frames;     // stop after this many frames
    std::optional<double> seconds;  // stop after this much clock time (virtual with --fixed-step)
    int fps = 30;                   // real-clock target frame rate
    std::optional<float> fixedStep; // virtual time step; set by --fixed-step
    engine::LogType logFilter = engine::LogType::Log;
    bool logFile = false;
    bool quiet = false;
    bool allowScriptErrors = false;      // errors logged do not change the exit code
    std::optional<long> maxScriptErrors; // end the run once this many errors were logged
    int answerWaitMs = 100;              // fixed step: how long a frame waits for a server's answer
    std::string deviceScript;            // the stand-in host's answers and timed callbacks (JSON)
    std::string inputScript;             // input events to inject, one a line at a frame number
    bool report = false;                 // at exit: the applied input events and the drawn UI graphics
    bool frameStamps = false;            // echoed console lines begin with the frame number
    std::string frameCosts;              // write each frame's wall time and allocations here
    engine::SystemLanguage language = engine::SystemLanguage::Unknown; // the device language reported
};

struct ParseResult {
    tools::CliOutcome outcome; // outcome.run: start the player with `options`
    PlayerOptions options;
};

ParseResult ParseOptions(int argc, const char* const* argv);

} // namespace kalvora::player
