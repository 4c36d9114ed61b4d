#pragma once
// A bare blocking HTTP/1.1 GET over a plain socket, for checks that must bypass the client
// (literal request targets) and as the baseline of the download benchmark.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

struct RawHttpResponse {
    int status = 0;   // 0 when no status line arrived
    std::string head; // status line and headers
    std::vector<uint8_t> body;
};

// Sends "GET target" to 127.0.0.1:port and reads until the server closes. The target is sent
// exactly as given.
RawHttpResponse RawHttpGet(uint16_t port, std::string_view target);

// A 127.0.0.1 port that nothing listens on (bound, then released).
uint16_t UnusedLoopbackPort();

} // namespace engine::test
