#include "PlayerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace kalvora::player {

namespace {

constexpr float kDefaultFixedStep = 1.0f / 30.0f;

bool ParseLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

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

} // namespace

const char* UsageText() {
    return "usage: kalvora-player [options]\n"
           "Runs the game headless: the engine, the framework and the scripts of a package.\n"
           "\n"
           "  --package DIR        the application package folder (Scenes/Boot.json, AssetBundle/,\n"
           "                       file_list.txt); default: a \"package\" folder next to the program,\n"
           "                       else the demo package of the build tree\n"
           "  --data DIR           the per-user data folder (bundle cache, preferences, logs);\n"
           "                       default $XDG_DATA_HOME/kalvora or $HOME/.local/share/kalvora\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of clock time (virtual with --fixed-step)\n"
           "                       without --frames/--seconds the player runs until the scripts\n"
           "                       quit or it gets SIGINT/SIGTERM\n"
           "  --fps N              real-clock target frame rate (default 30)\n"
           "  --fixed-step [DT]    virtual time, frames as fast as possible, DT seconds each\n"
           "                       (default 1/30); for CI and bots. A frame begins once the\n"
           "                       engine's file reads of earlier frames are done\n"
           "  --answer-wait MS     with --fixed-step: how long a frame waits for a server's\n"
           "                       answer to a request (default 100; 0 waits for none)\n"
           "  --log-level L        engine console filter: debug|info|warning|error (default debug)\n"
           "  --log-file           also write Log/DiagnosisLog.txt in the data folder\n"
           "  --quiet              do not echo console lines to standard error\n"
           "  --allow-script-errors  errors logged by the run do not make its exit code 4\n"
           "  --max-script-errors N  end the run once N errors were logged\n"
           "  -h, --help           this text\n"
           "\n"
           "Exit codes: 0 clean end (or the scripts' quit code), 2 bad arguments or an unusable\n"
           "package (folder or Scenes/Boot.json missing or refused), 3 the application root\n"
           "reported a failed start-up (manifest, main.lua), 4 the run logged errors (scripts\n"
           "raising, print_error) and would otherwise have ended with 0, 1 any other failure.\n";
}

ParseResult ParseOptions(int argc, char** argv) {
    ParseResult r;
    PlayerOptions& o = r.options;
    auto fail = [&](std::string message) {
        r.ok = false;
        r.error = std::move(message);
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string inlineValue;
        bool hasInline = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        auto value = [&](std::string& out) {
            if (hasInline) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // A whole number from lo to hi as the option's value.
        auto whole = [&](long lo, long hi, long& n) {
            return value(v) && ParseLong(v, n) && n >= lo && n <= hi;
        };
        constexpr long kNoLimit = std::numeric_limits<long>::max();
        if (arg == "-h" || arg == "--help") {
            o.help = true;
        } else if (arg == "--package") {
            if (!value(v) || v.empty()) return fail("--package needs a folder");
            o.packageFolder = v;
        } else if (arg == "--data") {
            if (!value(v) || v.empty()) return fail("--data needs a folder");
            o.dataFolder = v;
        } else if (arg == "--frames") {
            long n = 0;
            if (!whole(1, kNoLimit, n)) return fail("--frames needs a positive whole number");
            o.frames = n;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s <= 0) return fail("--seconds needs a positive number");
            o.seconds = s;
        } else if (arg == "--fps") {
            long n = 0;
            if (!whole(1, 1000, n)) return fail("--fps needs a whole number from 1 to 1000");
            o.fps = int(n);
        } else if (arg == "--fixed-step") {
            // The step is optional: take the next word only when it is not another option.
            double dt = kDefaultFixedStep;
            if (hasInline || (i + 1 < argc && std::string_view(argv[i + 1]).rfind("-", 0) != 0)) {
                value(v);
                if (!ParseDouble(v, dt) || dt <= 0 || dt > 1)
                    return fail("--fixed-step needs a step in seconds, above 0 and at most 1");
            }
            o.fixedStep = float(dt);
        } else if (arg == "--answer-wait") {
            long n = 0;
            if (!whole(0, 10000, n)) return fail("--answer-wait needs milliseconds from 0 to 10000");
            o.answerWaitMs = int(n);
        } else if (arg == "--allow-script-errors") {
            if (hasInline) return fail("--allow-script-errors takes no value");
            o.allowScriptErrors = true;
        } else if (arg == "--max-script-errors") {
            long n = 0;
            if (!whole(1, kNoLimit, n)) return fail("--max-script-errors needs a positive whole number");
            o.maxScriptErrors = n;
        } else if (arg == "--log-level") {
            if (!value(v) || !ParseLogLevel(v, o.logFilter))
                return fail("--log-level needs debug, info, warning or error");
        } else if (arg == "--log-file") {
            if (hasInline) return fail("--log-file takes no value");
            o.logFile = true;
        } else if (arg == "--quiet") {
            if (hasInline) return fail("--quiet takes no value");
            o.quiet = true;
        } else {
            return fail("unknown argument '" + std::string(argv[i]) + "'");
        }
    }
    return r;
}

} // namespace kalvora::player
