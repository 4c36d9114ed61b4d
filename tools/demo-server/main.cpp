// kalvora-demo-server: a small game server for the demo content and the tests. It speaks the
// client's wire framing (a 4-byte little-endian body length, then the body) and the toy text
// protocol of docs/demo-protocol.md. Single-threaded, poll()-driven, loopback by default.
#include <arpa/inet.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "ServerOptions.h"

namespace {

// A length above 1048576 drops the client as soon as its header is read, which bounds how much of
// one body is buffered.
constexpr uint32_t kMaxBody = 1u << 20;
// Set by the signal handler and read by the main loop; sig_atomic_t is the type a handler may
// write.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// `in` may end in a partial frame that waits for more bytes. `out` holds framed answers the socket
// has not taken yet. With `closing` set, the client is dropped once `out` is empty.
struct Client {
    int fd;
    int id;
    std::string name;
    std::vector<uint8_t> in;
    std::vector<uint8_t> out;
    bool closing = false;
    int requests = 0;
};

// Only queues the frame; the main loop does the sending. "pong hi" is 7 bytes, so 07 00 00 00 goes
// before it.
void Frame(Client& c, const std::string& body) {
    uint32_t n = uint32_t(body.size());
    uint8_t header[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    c.out.insert(c.out.end(), header, header + 4);
    c.out.insert(c.out.end(), body.begin(), body.end());
}

// Leaves `pos` on the blank after the word or at the end: "echo hi" gives "echo" and 4. An empty
// or blank body gives an empty word.
std::string Word(const std::string& body, size_t& pos) {
    while (pos < body.size() && body[pos] == ' ')
        ++pos;
    size_t start = pos;
    while (pos < body.size() && body[pos] != ' ')
        ++pos;
    return body.substr(start, pos - start);
}

struct World {
    std::string map;
    int targetX = 0, targetY = 0;
};

// The command word of the request just answered.
std::string Handle(Client& c, const std::string& body, bool verbose, const World& world) {
    // Counted before the command is looked at, so unknown commands count and `stats` includes
    // itself.
    ++c.requests;
    size_t pos = 0;
    std::string cmd = Word(body, pos);
    // One blank is skipped, further ones stay part of `rest`.
    std::string rest = pos < body.size() ? body.substr(pos + 1) : "";
    if (verbose) std::printf("[demo-server] client %d: %s\n", c.id, cmd.c_str());
    if (cmd == "login") {
        c.name = rest.empty() ? "guest" : rest;
        Frame(c, "welcome " + c.name + " " + std::to_string(1000 + c.id));
    } else if (cmd == "ping") {
        Frame(c, "pong " + rest);
    } else if (cmd == "echo") {
        // Skips the 5 characters of "echo "; the min keeps substr from throwing when the body is
        // just "echo".
        Frame(c, body.substr(std::min(body.size(), size_t(5))));
    } else if (cmd == "stats") {
        Frame(c, "stats requests=" + std::to_string(c.requests) + " name=" + (c.name.empty() ? "-" : c.name));
    } else if (cmd == "target") {
        Frame(c, "target " + world.map + " " + std::to_string(world.targetX) + " " +
                     std::to_string(world.targetY));
    } else if (cmd == "step") {
        Frame(c, "step ok " + rest);
    } else if (cmd == "bye") {
        Frame(c, "bye " + (c.name.empty() ? std::string("guest") : c.name));
        // The client is not closed here, as the farewell is still in `out`.
        c.closing = true;
    } else {
        Frame(c, "error unknown command '" + cmd + "'");
    }
    return cmd;
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = kalvora::demoserver::ParseOptions(argc, argv);
    if (!parsed.outcome.run) return kalvora::tools::Finish(parsed.outcome);
    const std::string& host = parsed.options.host;
    const std::string& portFile = parsed.options.portFile;
    int port = parsed.options.port;
    bool verbose = !parsed.options.quiet;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Sending to a connection the peer has closed would otherwise end the process; now send fails
    // and only that client is dropped.
    std::signal(SIGPIPE, SIG_IGN);

    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    // inet_pton reads numeric IPv4 addresses only, so a host name such as "localhost" is refused
    // with exit code 2.
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) {
        std::fprintf(stderr, "kalvora-demo-server: bad address '%s'\n", host.c_str());
        return 2;
    }
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 128) != 0) {
        std::fprintf(stderr, "kalvora-demo-server: cannot listen on %s:%d: %s\n", host.c_str(), port,
                     std::strerror(errno));
        return 1;
    }
    // Reads the bound port back: with port 0 the system has chosen one, and the log line and the
    // port file need the real number.
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    // The accept loop below ends when accept fails for want of a waiting connection; a blocking
    // listener would hang there.
    fcntl(listener, F_SETFL, O_NONBLOCK);
    std::printf("[demo-server] listening on %s:%d\n", host.c_str(), port);
    std::fflush(stdout);
    if (!portFile.empty()) {
        // Written under another name and then renamed, so a process waiting for the file does not
        // find it empty or half written. It appears after listen, when connections are already
        // taken.
        std::string tmp = portFile + ".tmp";
        if (FILE* f = std::fopen(tmp.c_str(), "w")) {
            std::fprintf(f, "%d\n", port);
            std::fclose(f);
            std::rename(tmp.c_str(), portFile.c_str());
        }
    }

    const World world{parsed.options.map, parsed.options.targetX, parsed.options.targetY};
    const std::string& stopAfter = parsed.options.stopAfter;
    bool stopping = false; // the stop word was answered: flush, then stop
    std::map<int, Client> clients;
    int nextId = 1;
    while (!g_stop) {
        // Rebuilt each round with the listener at index 0. POLLOUT is asked for only while output
        // is queued, since an idle socket is nearly always writable and poll would return at once.
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (auto& [fd, c] : clients)
            fds.push_back({fd, short(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        // A signal interrupts poll, and `continue` leads back to the test of g_stop. One that
        // arrives just before poll is noticed after at most about 200 ms.
        if (poll(fds.data(), fds.size(), 200) < 0) continue;
        if (fds[0].revents & POLLIN) {
            for (;;) {
                int fd = accept(listener, nullptr, nullptr);
                if (fd < 0) break;
                fcntl(fd, F_SETFL, O_NONBLOCK);
                clients.emplace(fd, Client{fd, nextId++, {}, {}, {}});
                if (verbose) std::printf("[demo-server] client %d connected\n", nextId - 1);
            }
        }
        // Walks the poll list and not the map, so a client can be erased on the way. Clients
        // accepted above are not in the list yet and are served from the next round.
        for (size_t i = 1; i < fds.size(); ++i) {
            auto it = clients.find(fds[i].fd);
            if (it == clients.end()) continue;
            Client& c = it->second;
            bool drop = false;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                uint8_t buf[65536];
                ssize_t n = recv(c.fd, buf, sizeof buf, 0);
                // 0 means the peer has closed its side; answers still queued for it are discarded.
                if (n <= 0) {
                    drop = true;
                } else {
                    c.in.insert(c.in.end(), buf, buf + n);
                    size_t off = 0;
                    // One read can bring several frames or part of one. With an 8-byte "ping"
                    // frame and 3 more bytes, the first is handled, `off` becomes 8 and the 3
                    // bytes stay for the next read.
                    while (c.in.size() - off >= 4) {
                        // The bytes are widened before the shift, as a byte of 0x80 or more
                        // shifted by 24 would not fit a signed int.
                        uint32_t body = uint32_t(c.in[off]) | uint32_t(c.in[off + 1]) << 8 |
                                        uint32_t(c.in[off + 2]) << 16 | uint32_t(c.in[off + 3]) << 24;
                        if (body > kMaxBody) {
                            drop = true;
                            break;
                        }
                        // Can not wrap below zero: the loop condition has made sure of the 4
                        // header bytes.
                        if (c.in.size() - off - 4 < body) break;
                        const std::string word = Handle(
                            c, std::string(c.in.begin() + long(off + 4), c.in.begin() + long(off + 4 + body)),
                            verbose, world);
                        // Does not leave the loop, so frames that came in the same read are
                        // answered too.
                        if (!stopAfter.empty() && word == stopAfter) stopping = true;
                        off += 4 + body;
                    }
                    c.in.erase(c.in.begin(), c.in.begin() + long(off));
                }
            }
            // Tried right after handling, without waiting for POLLOUT. After a partial send the
            // rest stays queued, and a full socket buffer (EAGAIN) is no error.
            if (!drop && !c.out.empty()) {
                ssize_t n = send(c.fd, c.out.data(), c.out.size(), 0);
                if (n > 0)
                    c.out.erase(c.out.begin(), c.out.begin() + n);
                else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    drop = true;
            }
            if (drop || (c.closing && c.out.empty())) {
                if (verbose) std::printf("[demo-server] client %d disconnected\n", c.id);
                close(c.fd);
                clients.erase(it);
            }
        }
        std::fflush(stdout);
        if (stopping) {
            // Out with what is owed, then every connection closes as a stopped server's would.
            for (auto& [fd, c] : clients)
                if (!c.out.empty()) (void)send(fd, c.out.data(), c.out.size(), 0);
            if (verbose) std::printf("[demo-server] stopping after '%s'\n", stopAfter.c_str());
            break;
        }
    }
    for (auto& [fd, c] : clients)
        close(fd);
    close(listener);
    std::printf("[demo-server] stopped\n");
    return 0;
}
