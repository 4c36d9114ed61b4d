/*
 * Fetches one URL target from a loopback server over a blocking socket and splits the raw reply
 * into status, head and body. RawHttpGet connects through ConnectLoopback, sends the whole
 * request, reads until the stream ends and only then looks for the blank line after the headers.
 * Nothing is thrown: a failed connect or send, or a reply without a complete head, leaves the
 * status at 0. UnusedLoopbackPort works on its own and has the kernel pick a port number.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine::test {

namespace {

int ConnectLoopback(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval limit{10, 0}; // bounded: a stuck server fails the read instead of hanging
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

RawHttpResponse RawHttpGet(uint16_t port, std::string_view target) {
    RawHttpResponse response;
    int fd = ConnectLoopback(port);
    if (fd < 0) return response;
    // The close header asks the server to end the stream after its reply. The read loop relies on
    // that, since no content length is parsed.
    std::string request =
        "GET " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    size_t sent = 0;
    while (sent < request.size()) {
        // A send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd);
            return response;
        }
        sent += static_cast<size_t>(n);
    }
    std::vector<uint8_t> all;
    all.reserve(1 << 16);
    uint8_t chunk[256 * 1024];
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the server closed; a negative result is an error or the 10 s timeout. Both
        // keep the bytes read so far.
        if (n <= 0) break;
        all.insert(all.end(), chunk, chunk + n);
    }
    ::close(fd);
    static constexpr std::string_view kEnd = "\r\n\r\n";
    std::string_view text(reinterpret_cast<const char*>(all.data()), all.size());
    size_t headEnd = text.find(kEnd);
    if (headEnd == std::string_view::npos) return response;
    response.head = std::string(text.substr(0, headEnd));
    // In "HTTP/1.1 200 OK" the code starts at index 9, and atoi stops at the space after 200.
    if (response.head.starts_with("HTTP/1.") && response.head.size() > 12)
        response.status = std::atoi(response.head.c_str() + 9);
    response.body.assign(all.begin() + static_cast<std::ptrdiff_t>(headEnd + kEnd.size()), all.end());
    return response;
}

uint16_t UnusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still 0, so bind lets the kernel choose a free one and getsockname reads
    // it back.
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd); // never listened: connects are refused
    return ntohs(addr.sin_port);
}

} // namespace engine::test
