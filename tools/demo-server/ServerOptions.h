#pragma once
// Command line of kalvora-demo-server.
#include <string>

#include "common/ToolCli.h"

namespace kalvora::demoserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 7420; // 0: the system picks a free one
    std::string portFile;
    bool quiet = false;
};

struct ParseResult {
    tools::CliOutcome outcome; // outcome.run: serve with `options`
    ServerOptions options;
};

ParseResult ParseOptions(int argc, const char* const* argv);

} // namespace kalvora::demoserver
