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
    // The world of the `target` request: the map's name and the cell the player walks to.
    std::string map = "meadow";
    int targetX = 12, targetY = 6;
    // Not empty: the server stops (every connection closed, then exits) right after it
    // answered the first request of this word; the fault tests stop it in mid-session.
    std::string stopAfter;
};

struct ParseResult {
    tools::CliOutcome outcome; // outcome.run: serve with `options`
    ServerOptions options;
};

ParseResult ParseOptions(int argc, const char* const* argv);

} // namespace kalvora::demoserver
