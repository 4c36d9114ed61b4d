/*
 * Plays the server side of a TCP exchange from the calling test, starting no thread of its own.
 * The constructor already listens, so a client can connect at once and wait in the backlog until
 * Accept picks it up. Reading, writing and ClosePeer work on that accepted connection and so come
 * after a successful Accept.
 */
#pragma once
// A one-connection TCP server on 127.0.0.1 (ephemeral port) for network tests. Every wait is
// bounded. Bytes go in and out of any contiguous byte container (std::string, vector<uint8_t>).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace kalvora::test {

class LoopbackServer {
  public:
    LoopbackServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is still zero from the initialiser, so bind lets the system choose a free port,
        // and parallel test runs don't collide.
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || ::listen(listen_, 4) != 0)
            throw std::runtime_error("loopback server: bind/listen failed");
        socklen_t len = sizeof(a);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~LoopbackServer() {
        if (peer_ >= 0) ::close(peer_);
        ::close(listen_);
    }
    // The object owns its descriptors; a copy would close them a second time.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // The accepted connection's descriptor (-1 before Accept), for socket options.
    int peer() const { return peer_; }

    bool Accept(int ms = 5000) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) return false;
        peer_ = ::accept(listen_, nullptr, nullptr);
        return peer_ >= 0;
    }
    // A send may take just part of the data, so the loop goes on from `at`. MSG_NOSIGNAL turns a
    // vanished client into an error return instead of a SIGPIPE that would end the test program.
    template <class Bytes> void Write(const Bytes& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::send(peer_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("loopback server: send failed");
            at += std::size_t(n);
        }
    }
    // Everything until the client closes; false when the time runs out first.
    template <class Bytes> bool ReadToEnd(Bytes& out, int ms = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        uint8_t chunk[65536];
        while (Clock::now() < deadline) {
            // Polling in 100 ms slices lets the loop recheck the deadline while the client is
            // silent.
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const ssize_t n = ::recv(peer_, chunk, sizeof(chunk), 0);
            if (n == 0) return true;
            // A receive error also gives false; the bytes read before it stay in `out`.
            if (n < 0) return false;
            out.insert(out.end(), chunk, chunk + n);
        }
        return false;
    }
    template <class Bytes> bool ReadExact(Bytes& out, std::size_t total, int ms = 10000) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        uint8_t chunk[65536];
        while (out.size() < total && Clock::now() < deadline) {
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            // `total` counts what `out` held on entry: with 3 bytes there and a total of 10, at
            // most 7 are received, and later bytes stay in the socket.
            const ssize_t n = ::recv(peer_, chunk, std::min(sizeof(chunk), total - out.size()), 0);
            if (n <= 0) return false;
            out.insert(out.end(), chunk, chunk + n);
        }
        return out.size() == total;
    }
    void ClosePeer() {
        ::close(peer_);
        // Keeps the destructor from closing the same descriptor again.
        peer_ = -1;
    }

  private:
    using Clock = std::chrono::steady_clock;
    int listen_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

} // namespace kalvora::test
