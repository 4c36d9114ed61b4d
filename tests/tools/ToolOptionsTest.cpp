// The command lines of the tools, as a table per tool: help, version, unknown option, missing
// value, missing required option, and the "=" and space forms of a value.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bundle/BundleOptions.h"
#include "demo-server/ServerOptions.h"
#include "player/PlayerOptions.h"

namespace kalvora::test {
namespace {

using tools::CliOutcome;

// One row of a table. An exit code of -1 expects the tool to go on with no text at all; another
// code expects it to stop with that code. In a stopping row an empty out or err demands an empty
// stream; it does not mean "unchecked".
struct Case {
    std::vector<const char*> args; // after the program name
    int exitCode;                  // -1: the tool runs
    std::string out;               // a part of standard output ("" when none is expected)
    std::string err;               // a part of the one error line ("" when none is expected)
};

// Runs each row through the tool's own parser, passed in as a callable that returns just the
// outcome, so one checker serves tools whose option types differ. The checks are non-fatal, so a
// failing row does not hide the rows after it.
template <class Parse> void RunTable(const char* program, const std::vector<Case>& cases, Parse parse) {
    for (const auto& c : cases) {
        // The program name takes index 0, as in main. No null pointer is added at the end, so argc
        // alone tells the parser where the list stops.
        std::vector<const char*> argv{program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string line;
        for (auto* a : c.args)
            line += std::string(" ") + a;
        // Failures inside this row are reported with the command line as typed, for example
        // "kalvora-player --frames 0".
        SCOPED_TRACE(program + line);
        CliOutcome o = parse(int(argv.size()), argv.data());
        if (c.exitCode < 0) {
            EXPECT_TRUE(o.run);
            EXPECT_TRUE(o.out.empty());
            EXPECT_TRUE(o.err.empty()) << o.err;
            continue;
        }
        EXPECT_FALSE(o.run);
        EXPECT_EQ(o.exitCode, c.exitCode);
        if (c.out.empty())
            EXPECT_TRUE(o.out.empty()) << o.out;
        else
            EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
        if (c.err.empty()) {
            EXPECT_TRUE(o.err.empty()) << o.err;
        } else {
            // A backward search from position 0 can match only at the start, so this is a "starts
            // with" test: the error must begin with the program name and a colon.
            EXPECT_EQ(o.err.rfind(std::string(program) + ": ", 0), 0u) << o.err;
            EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
            // The first newline must also be the last character. That rules out a second line as
            // well as a line without an end, for which find returns npos.
            EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
        }
    }
}

// What follows the program name in the version output. It begins with a space, so a row can append
// it to the bare name and get "name version" with its newline.
const std::string kVersionLine = std::string(" ") + tools::Version() + "\n";

// An option at the end of the line, such as a lone --frames, covers the missing value. The numbers
// 0, 1001, 10001 and 43 lie just outside the range that their messages name. The last row ends in
// a bare --log-file and still runs, so that option, unlike --frames, does not insist on a value.
TEST(ToolOptions, Player) {
    RunTable(
        "kalvora-player",
        {
            {{}, -1, "", ""},
            {{"--help"}, 0, "--fixed-step [DT]", ""},
            {{"-h"}, 0, "Exit codes: 0 clean end", ""},
            {{"--version"}, 0, "kalvora-player" + kVersionLine, ""},
            {{"--bogus"}, 2, "", "--bogus"},
            {{"stray"}, 2, "", "stray"},
            {{"--frames"}, 2, "", "--frames"},
            {{"--package"}, 2, "", "--package"},
            {{"--frames", "0"}, 2, "", "--frames: needs a positive whole number"},
            {{"--frames=x"}, 2, "", "--frames: needs a positive whole number"},
            {{"--fps", "1001"}, 2, "", "--fps: needs a whole number from 1 to 1000"},
            {{"--seconds=-1"}, 2, "", "--seconds: needs a positive number"},
            {{"--fixed-step", "1.5"}, 2, "", "--fixed-step: needs a step in seconds"},
            {{"--log-level", "loud"}, 2, "", "--log-level: needs debug, info, warning or error"},
            {{"--max-script-errors", "0"}, 2, "", "--max-script-errors: needs a positive whole number"},
            {{"--answer-wait=10001"}, 2, "", "--answer-wait: needs milliseconds from 0 to 10000"},
            {{"--language", "Klingon"}, 2, "", "--language: needs a language name or number from 0 to 42"},
            {{"--language=43"}, 2, "", "--language: needs a language name or number"},
            {{"--frames", "5", "--package=pkg", "--data", "d", "--quiet", "--log-file"}, -1, "", ""},
        },
        [](int argc, const char* const* argv) { return player::ParseOptions(argc, argv).outcome; });
}

// The space form and the "=" form must yield the same options. Only the language is written
// differently: by name in the first list and as the number 30 in the second, and both must give
// the same enumerator.
TEST(ToolOptions, PlayerValuesInBothForms) {
    for (auto form :
         {std::vector<const char*>{"p",
                                   "--package",
                                   "pkg",
                                   "--frames",
                                   "12",
                                   "--seconds",
                                   "2.5",
                                   "--fps",
                                   "60",
                                   "--fixed-step",
                                   "0.05",
                                   "--log-level",
                                   "warning",
                                   "--max-script-errors",
                                   "3",
                                   "--allow-script-errors",
                                   "--answer-wait",
                                   "0",
                                   "--language",
                                   "Russian"},
          std::vector<const char*>{"p", "--package=pkg", "--frames=12", "--seconds=2.5", "--fps=60",
                                   "--fixed-step=0.05", "--log-level=warning", "--max-script-errors=3",
                                   "--allow-script-errors", "--answer-wait=0", "--language=30"}}) {
        auto r = player::ParseOptions(int(form.size()), form.data());
        // Fatal, because comparing the options of a command line that was refused would only add
        // noise to the real error.
        ASSERT_TRUE(r.outcome.run) << r.outcome.err;
        const auto& o = r.options;
        EXPECT_EQ(o.packageFolder, "pkg");
        EXPECT_EQ(o.frames, 12);
        EXPECT_EQ(o.seconds, 2.5);
        EXPECT_EQ(o.fps, 60);
        // The expected value is a float literal on purpose of exact comparison: 0.05f and the
        // double 0.05 are different numbers, whereas 2.5 above is exact in both types.
        EXPECT_EQ(o.fixedStep, 0.05f);
        EXPECT_EQ(o.logFilter, engine::LogType::Warning);
        EXPECT_EQ(o.maxScriptErrors, 3);
        EXPECT_TRUE(o.allowScriptErrors);
        EXPECT_EQ(o.answerWaitMs, 0);
        EXPECT_EQ(o.language, engine::SystemLanguage::Russian);
        // Neither list passes --quiet, so it must keep its default while its neighbours are set.
        EXPECT_FALSE(o.quiet);
    }
    // The step is optional: a following option is not taken as its value.
    std::vector<const char*> bare{"p", "--fixed-step", "--frames", "3"};
    auto r = player::ParseOptions(int(bare.size()), bare.data());
    ASSERT_TRUE(r.outcome.run) << r.outcome.err;
    // Without a value the step is a thirtieth of a second, the same rate as the default of 30 for
    // fps checked below.
    EXPECT_EQ(r.options.fixedStep, 1.0f / 30.0f);
    EXPECT_EQ(r.options.frames, 3);
    // Defaults.
    std::vector<const char*> none{"p"};
    r = player::ParseOptions(1, none.data());
    // Options left out here test as false, which is how "not given" reads for the first four. The
    // rest start with a usable value, such as an answer wait of 100.
    EXPECT_FALSE(r.options.fixedStep);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.maxScriptErrors);
    EXPECT_FALSE(r.options.allowScriptErrors);
    EXPECT_EQ(r.options.fps, 30);
    EXPECT_EQ(r.options.answerWaitMs, 100);
    EXPECT_EQ(r.options.logFilter, engine::LogType::Log);
    EXPECT_EQ(r.options.language, engine::SystemLanguage::Unknown);
}

// Unlike the other two tools, this one refuses an empty command line. Missing options are named
// one at a time: with no arguments the error is about --content, and once content and description
// are there it is about --package. The row with --bogus gives all the required options, so the
// error can only concern the unknown one.
TEST(ToolOptions, Bundle) {
    RunTable("kalvora-bundle",
             {
                 {{"--help"}, 0, "--description FILE", ""},
                 {{"--version"}, 0, "kalvora-bundle" + kVersionLine, ""},
                 {{}, 2, "", "--content is required"},
                 {{"--content", "c", "--description", "d"}, 2, "", "--package is required"},
                 {{"--content", "c", "--description", "d", "--package"}, 2, "", "--package"},
                 {{"--content", "c", "--description", "d", "--package", "p", "--bogus"}, 2, "", "--bogus"},
                 {{"--content", "c", "--description", "d", "--package", "p"}, -1, "", ""},
             },
             [](int argc, const char* const* argv) { return bundle::ParseOptions(argc, argv).outcome; });
    // The running row above does without --server and --luajit, so both are optional; here they
    // are given and must arrive in either form.
    for (auto form : {std::vector<const char*>{"b", "--content", "c", "--description", "d.json", "--package",
                                               "p", "--server", "s", "--luajit", "luajit"},
                      std::vector<const char*>{"b", "--content=c", "--description=d.json", "--package=p",
                                               "--server=s", "--luajit=luajit"}}) {
        auto r = bundle::ParseOptions(int(form.size()), form.data());
        ASSERT_TRUE(r.outcome.run) << r.outcome.err;
        EXPECT_EQ(r.options.contentFolder, "c");
        EXPECT_EQ(r.options.descriptionPath, "d.json");
        EXPECT_EQ(r.options.packageFolder, "p");
        EXPECT_EQ(r.options.serverFolder, "s");
        EXPECT_EQ(r.options.luajit, "luajit");
    }
}

// An empty command line runs, since no option is required. 65536 is one past the largest 16-bit
// port and must be refused rather than wrap round to 0.
TEST(ToolOptions, DemoServer) {
    RunTable("kalvora-demo-server",
             {
                 {{}, -1, "", ""},
                 {{"--help"}, 0, "--port-file FILE", ""},
                 {{"--version"}, 0, "kalvora-demo-server" + kVersionLine, ""},
                 {{"--bogus"}, 2, "", "--bogus"},
                 {{"--port"}, 2, "", "--port"},
                 {{"--port", "65536"}, 2, "", "--port: needs a port number from 0 to 65535"},
                 {{"--port=x"}, 2, "", "--port: needs a port number"},
             },
             [](int argc, const char* const* argv) { return demoserver::ParseOptions(argc, argv).outcome; });
    for (auto form :
         {std::vector<const char*>{"s", "--host", "127.0.0.2", "--port", "0", "--port-file", "f", "--quiet"},
          std::vector<const char*>{"s", "--host=127.0.0.2", "--port=0", "--port-file=f", "--quiet"}}) {
        auto r = demoserver::ParseOptions(int(form.size()), form.data());
        ASSERT_TRUE(r.outcome.run) << r.outcome.err;
        EXPECT_EQ(r.options.host, "127.0.0.2");
        // Port 0 is the lower end of the accepted range and must come through as given, not be
        // taken for an error.
        EXPECT_EQ(r.options.port, 0);
        EXPECT_EQ(r.options.portFile, "f");
        EXPECT_TRUE(r.options.quiet);
    }
}

} // namespace
} // namespace kalvora::test
