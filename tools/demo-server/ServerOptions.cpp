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
                return tools::ParseLong(v, n) && n >= 0 && n <= 65535;
            },
            "needs a port number from 0 to 65535"));
    app.add_option("--port-file", o.portFile, "write the chosen port to FILE once listening")
        ->type_name("FILE");
    app.add_flag("--quiet", o.quiet, "no line per request");
    r.outcome = tools::Parse(app, argc, argv);
    return r;
}

} // namespace kalvora::demoserver
