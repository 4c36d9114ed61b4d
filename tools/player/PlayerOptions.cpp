/*
 * Declares the player's command line and turns it into PlayerOptions. Many options write straight
 * into their field; some go through a callback that converts the value, and --fixed-step and
 * --log-level are first held in locals. After tools::Parse, these two are translated, but only
 * when the player is going to run. The checks work on the raw text, so a bad value is refused
 * before it reaches a field.
 */
#include "PlayerOptions.h"

#include <vector>

namespace kalvora::player {

namespace {

constexpr float kDefaultFixedStep = 1.0f / 30.0f;

// Used twice: as the check of --log-level, and after the parse to set the filter. An unknown word
// leaves `out` as it was.
bool ParseLogLevel(const std::string& text, engine::LogType& out) {
    // The engine console has no separate debug level: debug and info keep every line.
    if (text == "debug" || text == "info")
        out = engine::LogType::Log;
    else if (text == "warning")
        out = engine::LogType::Warning;
    else if (text == "error")
        out = engine::LogType::Error;
    else
        return false;
    return true;
}

// ParseLong also refuses numbers too large for a long, so the conversion that follows has a value
// that fits.
bool PositiveLong(const std::string& v) {
    long n = 0;
    return tools::ParseLong(v, n) && n > 0;
}

// "1" passes, "0" and "1.5" do not. A step of 0 would keep virtual time standing still.
bool FixedStep(const std::string& v) {
    double dt = 0;
    return tools::ParseDouble(v, dt) && dt > 0 && dt <= 1;
}

constexpr const char* kFooter =
    "Without --frames/--seconds the player runs until the scripts quit or it gets SIGINT/SIGTERM.\n"
    "\n"
    "Exit codes: 0 clean end (or the scripts' quit code), 2 bad arguments or an unusable\n"
    "package (folder or Scenes/Boot.json missing or refused) or an input script line\n"
    "refused (its number is named), 3 the application root\n"
    "reported a failed start-up (manifest, main.lua), 4 the run logged errors (scripts\n"
    "raising, print_error) and would otherwise have ended with 0, 1 any other failure.";

} // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    PlayerOptions& o = r.options;
    CLI::App app("Runs the game headless: the engine, the framework and the scripts of a package.",
                 "kalvora-player");
    tools::Configure(app, kFooter);
    // Tests only that the text is not empty, not that the folder exists.
    auto folder = tools::Check([](const std::string& v) { return !v.empty(); }, "needs a folder");
    app.add_option("--package", o.packageFolder,
                   "the application package folder (Scenes/Boot.json, AssetBundle/, file_list.txt); "
                   "default: a \"package\" folder next to the program, else the demo package of the "
                   "build tree")
        ->type_name("DIR")
        ->check(folder);
    app.add_option("--data", o.dataFolder,
                   "the per-user data folder (bundle cache, preferences, logs); default "
                   "$XDG_DATA_HOME/kalvora or $HOME/.local/share/kalvora")
        ->type_name("DIR")
        ->check(folder);
    // The callback runs only when the option is given, so `o.frames` otherwise keeps its initial
    // value.
    app.add_option_function<long>(
           "--frames", [&o](const long& n) { o.frames = n; }, "stop after N frames")
        ->type_name("N")
        ->check(tools::Check(PositiveLong, "needs a positive whole number"));
    app.add_option_function<double>(
           "--seconds", [&o](const double& s) { o.seconds = s; },
           "stop after S seconds of clock time (virtual with --fixed-step)")
        ->type_name("S")
        ->check(tools::Check(
            [](const std::string& v) {
                double s = 0;
                // No upper limit beyond being finite; fractions such as 0.5 pass.
                return tools::ParseDouble(v, s) && s > 0;
            },
            "needs a positive number"));
    app.add_option("--fps", o.fps, "real-clock target frame rate (default 30)")
        ->type_name("N")
        ->check(tools::Check(
            [](const std::string& v) {
                long n = 0;
                return tools::ParseLong(v, n) && n >= 1 && n <= 1000;
            },
            "needs a whole number from 1 to 1000"));
    // A list because the step itself may be left out: the option takes no value or one. Like
    // `level` below, it is bound by reference and has to live until the parse is done.
    std::vector<std::string> step;
    auto* fixedStep = app.add_option("--fixed-step", step,
                                     "virtual time, frames as fast as possible, DT seconds each "
                                     "(default 1/30); for CI and bots. A frame begins once the "
                                     "engine's file reads of earlier frames are done")
                          ->type_name("[DT]")
                          ->expected(0, 1)
                          ->check(tools::Check(FixedStep, "needs a step in seconds, above 0 and at most 1"));
    app.add_option("--answer-wait", o.answerWaitMs,
                   "with --fixed-step: how long a frame waits for a server's answer to a request "
                   "(default 100; 0 waits for none)")
        ->type_name("MS")
        ->check(tools::Check(
            [](const std::string& v) {
                long n = -1;
                // 0 has to pass here, as it turns the waiting off; --fps starts at 1 instead.
                return tools::ParseLong(v, n) && n >= 0 && n <= 10000;
            },
            "needs milliseconds from 0 to 10000"));
    app.add_option("--device-script", o.deviceScript,
                   "a JSON file of the stand-in device host's answers and timed callbacks "
                   "(docs/player.md)")
        ->type_name("FILE")
        ->check(tools::Check([](const std::string& v) { return !v.empty(); }, "needs a file"));
    std::string level;
    app.add_option("--log-level", level, "engine console filter: debug|info|warning|error (default debug)")
        ->type_name("L")
        ->check(tools::Check(
            [](const std::string& v) {
                // Scratch only: the check needs the yes or no, and the level is converted again
                // after the parse.
                engine::LogType t;
                return ParseLogLevel(v, t);
            },
            "needs debug, info, warning or error"));
    app.add_option_function<std::string>(
           "--language", [&o](const std::string& v) { o.language = engine::ParseSystemLanguage(v); },
           "the device language the game reads: a name (English, Russian, ChineseSimplified ...) or its "
           "number")
        ->type_name("LANG")
        ->check(tools::Check(
            [](const std::string& v) {
                // Unknown is also the result for text that names no language, so its own name and
                // number are let through first; otherwise a player could not ask for it.
                return v == "Unknown" || v == "42" ||
                       engine::ParseSystemLanguage(v) != engine::SystemLanguage::Unknown;
            },
            "needs a language name or number from 0 to 42"));
    app.add_flag("--log-file", o.logFile, "also write Log/DiagnosisLog.txt in the data folder");
    app.add_flag("--quiet", o.quiet, "do not echo console lines to standard error");
    app.add_flag("--allow-script-errors", o.allowScriptErrors,
                 "errors logged by the run do not make its exit code 4");
    // Counts logged errors and is separate from --allow-script-errors, which concerns the exit
    // code.
    app.add_option_function<long>(
           "--max-script-errors", [&o](const long& n) { o.maxScriptErrors = n; },
           "end the run once N errors were logged")
        ->type_name("N")
        ->check(tools::Check(PositiveLong, "needs a positive whole number"));

    app.add_option("--input-script", o.inputScript,
                   "inject the input events of FILE, one a line at a frame number (docs/player.md); "
                   "repeatable with --fixed-step")
        ->type_name("FILE")
        ->check(tools::Check([](const std::string& v) { return !v.empty(); }, "needs a file"));
    app.add_flag("--report", o.report,
                 "at exit, print the frame of each applied input event and one line per drawn UI graphic");
    app.add_flag("--frame-stamps", o.frameStamps, "echoed console lines begin with \"[frame N] \"");
    app.add_option("--frame-costs", o.frameCosts,
                   "at exit, write FILE: the resident memory, then each frame's wall time of its step in "
                   "microseconds and its heap allocations (-1 unless the program counts them)")
        ->type_name("FILE")
        ->check(tools::Check([](const std::string& v) { return !v.empty(); }, "needs a file"));

    // Comes after the last declaration, since options added later would be refused as unknown.
    r.outcome = tools::Parse(app, argc, argv);
    // For help, version or a bad command line the two steps below are skipped; the caller uses
    // only the outcome then.
    if (!r.outcome.run) return r;
    // The count tells whether the option was given at all; the list may hold nothing even then.
    // "--fixed-step" alone gives 1/30, "--fixed-step 0.02" gives 0.02, and without the option
    // o.fixedStep is not touched.
    if (fixedStep->count() > 0) {
        double dt = kDefaultFixedStep;
        // The result needs no test, as the text has passed FixedStep. With no text, `dt` keeps the
        // default.
        if (!step.empty() && !step.front().empty()) tools::ParseDouble(step.front(), dt);
        o.fixedStep = float(dt);
    }
    // An empty `level` means the option was not given, and the filter keeps its initial value.
    if (!level.empty()) ParseLogLevel(level, o.logFilter);
    return r;
}

} // namespace kalvora::player
