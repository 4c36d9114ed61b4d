/*
 * Binds the server's options to the fields of a ServerOptions, whose initial values stay in place
 * for options not given. The checks see the raw text during tools::Parse, so a bad value becomes
 * an error in the outcome and the server does not start.
 */
#include "ServerOptions.h"

namespace kalvora::demoserver {

ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    auto& o = r.options;
    CLI::App app("A small game server for the demo content and the tests (docs/demo-protocol.md).",
                 "kalvora-demo-server");
    tools::Configure(app);
    app.add_option("--host", o.host, "address to listen on (default 127.0.0.1)")->type_name("ADDR");
    app.add_option("--port", o.port, "port (default 7420; 0 picks a free one)")
        ->type_name("N")
        ->check(tools::Check(
            [](const std::string& v) {
                long n = -1;
                // The server narrows the port to 16 bits, where 65536 would wrap to 0 and pick a
                // free port.
                return tools::ParseLong(v, n) && n >= 0 && n <= 65535;
            },
            "needs a port number from 0 to 65535"));
    app.add_option("--port-file", o.portFile, "write the chosen port to FILE once listening")
        ->type_name("FILE");
    app.add_flag("--quiet", o.quiet, "no line per request");
    app.add_option("--map", o.map, "the map named in the answer to `target` (default meadow)")
        ->type_name("NAME")
        ->check(tools::Check(
            [](const std::string& v) {
                // The answer is split at blanks, as in "target meadow 12 6"; a blank in the name
                // would shift the two numbers.
                return !v.empty() && v.find_first_of(" \t\r\n") == std::string::npos;
            },
            "needs a name without blanks"));
    auto cell = [](const std::string& v) {
        long n = -1;
        return tools::ParseLong(v, n) && n >= 0 && n <= 100000;
    };
    app.add_option("--target-x", o.targetX, "the target cell's column (default 12)")
        ->type_name("N")
        ->check(tools::Check(cell, "needs a whole number from 0 to 100000"));
    app.add_option("--target-y", o.targetY, "the target cell's row (default 6)")
        ->type_name("N")
        ->check(tools::Check(cell, "needs a whole number from 0 to 100000"));
    app.add_option("--stop-after", o.stopAfter,
                   "stop the server right after its first answer to a request of this word")
        ->type_name("WORD");
    // The app holds references into `r`, so the parse fills it before it is returned.
    r.outcome = tools::Parse(app, argc, argv);
    return r;
}

} // namespace kalvora::demoserver
