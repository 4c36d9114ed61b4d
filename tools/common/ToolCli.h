#pragma once
// The command-line conventions every tool shares, on CLI11: --help on standard output
// describing each option, --version, "--opt value" and "--opt=value", and a bad command line
// (an unknown option, a missing value, a missing required option) named in one line on
// standard error with exit code 2.
#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace kalvora::tools {

constexpr int kExitBadArguments = 2;

// How a command line ended: the tool runs, or exits with `exitCode` once the texts are out.
struct CliOutcome {
    bool run = false;
    int exitCode = 0;
    std::string out; // for standard output: the help or the version
    std::string err; // for standard error: one line naming the fault
};

// The project's version ("0.9.0").
const char* Version();

// The shared flags (-h/--help, --version) and the help layout, with `footer` after the options.
void Configure(CLI::App& app, std::string footer = {});

// Parses the command line; help and version become texts with exit code 0, a bad command line
// "<tool>: <what is wrong>" with exit code 2.
CliOutcome Parse(CLI::App& app, int argc, const char* const* argv);

// Writes the outcome's texts; returns the exit code.
int Finish(const CliOutcome& outcome);

// A value check: `good` tells a sound value, `need` says what the option needs.
CLI::Validator Check(std::function<bool(const std::string&)> good, std::string need);

// Number forms the checks share: the whole text is a finite number.
bool ParseLong(std::string_view text, long& out);
bool ParseDouble(std::string_view text, double& out);

} // namespace kalvora::tools
