/*
 * Carries a tool's command line from declaration to exit code on top of CLI11. Configure adds the
 * shared flags and the help layout, Parse turns the exceptions of CLI11 into a CliOutcome, and
 * Finish prints that outcome. Configure has to run before Parse, or --version is unknown. Check
 * and the two number parsers are the pieces from which the tools build their value checks.
 */
#include "ToolCli.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kalvora::tools {

const char* Version() {
    return KALVORA_VERSION;
}

namespace {

constexpr std::size_t kNameColumn = 26;
constexpr std::size_t kLineWidth = 96;

// Option descriptions wrapped at word ends to fit a terminal beside the name column.
class WrappingFormatter : public CLI::Formatter {
  public:
    std::string make_option_desc(const CLI::Option* option) const override {
        // Greedy wrap: 96 - 26 leaves 70 characters a line. A single word longer than that is not
        // split, it gets a line of its own.
        std::string text = CLI::Formatter::make_option_desc(option), out, line;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find(' ', from);
            if (end == std::string::npos) end = text.size();
            std::string word = text.substr(from, end - from);
            from = end + 1;
            if (!line.empty() && line.size() + 1 + word.size() > kLineWidth - kNameColumn) {
                out += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        return out + line;
    }
};

} // namespace

void Configure(CLI::App& app, std::string footer) {
    app.set_help_flag("-h,--help", "print this text and exit");
    app.set_version_flag("--version", std::string(app.get_name()) + " " + Version(),
                         "print the version and exit");
    auto formatter = std::make_shared<WrappingFormatter>();
    formatter->column_width(kNameColumn);
    app.formatter(formatter);
    if (!footer.empty()) app.footer(std::move(footer));
}

CliOutcome Parse(CLI::App& app, int argc, const char* const* argv) {
    CliOutcome outcome;
    // The help and version exceptions derive from ParseError in CLI11, so its handler has to stay
    // last, or --help would end with exit code 2.
    try {
        app.parse(argc, argv);
        outcome.run = true;
    } catch (const CLI::CallForHelp&) {
        outcome.out = app.help();
    } catch (const CLI::CallForAllHelp&) {
        outcome.out = app.help("", CLI::AppFormatMode::All);
    } catch (const CLI::CallForVersion& e) {
        outcome.out = std::string(e.what()) + "\n";
    } catch (const CLI::ParseError& e) {
        outcome.exitCode = kExitBadArguments;
        outcome.err = app.get_name() + ": " + e.what() + " (--help lists the options)\n";
    }
    return outcome;
}

int Finish(const CliOutcome& outcome) {
    std::fputs(outcome.out.c_str(), stdout);
    std::fputs(outcome.err.c_str(), stderr);
    return outcome.exitCode;
}

CLI::Validator Check(std::function<bool(const std::string&)> good, std::string need) {
    // CLI11 takes an empty string as "accepted" and any other text as the error message.
    return CLI::Validator(
        [good = std::move(good), need](std::string& value) { return good(value) ? std::string() : need; },
        "");
}

bool ParseLong(std::string_view text, long& out) {
    std::string s(text);
    if (s.empty()) return false;
    // strtol reports overflow through errno but does not clear it, so an older error would refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // "12x" stops at the x and is refused; `out` is written only on success.
    if (errno != 0 || end == s.c_str() || *end != '\0') return false;
    out = v;
    return true;
}

bool ParseDouble(std::string_view text, double& out) {
    std::string s(text);
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, hence the extra test.
    if (errno != 0 || end == s.c_str() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

} // namespace kalvora::tools
