/*
 * Answers HTTP requests over plain sockets, with one accept thread and a worker thread per
 * connection. A worker takes one request from start to end: it buffers and parses the header,
 * reads the body, records the request and picks up a fault, resolves the response, sends it and
 * closes. mutex_ guards the routes, faults, records and the connection and thread lists, so a test
 * may change or read them while requests run. Stopping combines a flag, a condition variable, a
 * wake pipe and a shutdown of the open sockets, because threads can be blocked in different kinds
 * of wait.
 */
#include "HttpTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine::test {

namespace {

constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr int kMaxConnections = 512;
constexpr auto kIdleLimit = std::chrono::seconds(10); // a silent client is dropped after this

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

// A fault may set a status that isn't listed; the default text still gives it a complete status
// line.
const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Decodes %XX and leaves other characters alone, '+' included. "%41" gives "A"; "%4" is cut short
// and gives nullopt.
std::optional<std::string> PercentDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            return std::nullopt;
        out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
    }
    // An encoded zero byte is refused, since it would end the file name early once the path
    // reaches the system.
    if (out.find('\0') != std::string::npos) return std::nullopt;
    return out;
}

// Compares whole segments, split at either slash: "a/../b" has one that equals "..", while "a..b"
// is a single ordinary segment. It must see the decoded path, or "%2e%2e" would go unnoticed.
bool HasDotDotSegment(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (EqualsIgnoreCase(n, name)) return v;
    return std::nullopt;
}

// Stop joins the threads; destroying a std::thread that is still joinable would terminate the
// program.
HttpTestServer::~HttpTestServer() {
    Stop();
}

void HttpTestServer::Start() {
    // A second Start while running does nothing. After Stop the server can start again, usually on
    // another port, with its routes, faults and records kept.
    if (listenFd_ >= 0) return;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("HttpTestServer: socket: ") + std::strerror(errno));
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 256) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // The reason is copied before close, which may overwrite errno.
        std::string why = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("HttpTestServer: bind/listen: " + why);
    }
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) {
        ::close(fd);
        throw std::runtime_error("HttpTestServer: pipe failed");
    }
    port_ = ntohs(addr.sin_port);
    listenFd_ = fd;
    // Cleared before the thread exists, or AcceptLoop could see the flag of an earlier Stop and
    // leave at once.
    stopping_.store(false);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

void HttpTestServer::Stop() {
    if (listenFd_ < 0) return;
    {
        std::lock_guard lock(mutex_);
        // Set under the lock for two reasons: a WaitFor between its check and its sleep can't miss
        // the notification, and a connection being accepted is either already listed for the
        // shutdown below or sees the flag and is closed.
        stopping_.store(true);
        for (int fd : connections_)
            ::shutdown(fd, SHUT_RDWR); // unblocks reads and sends
    }
    stopSignal_.notify_all();
    char byte = 1;
    // Makes the accept thread's poll return now instead of at its one-second timeout.
    [[maybe_unused]] ssize_t w = ::write(wakePipe_[1], &byte, 1);
    // Joined before the workers are collected, since until then AcceptLoop could still add one.
    acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // The threads are moved out and joined without the lock, because each worker needs it in
        // CloseConnection before it can end.
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
    finished_.clear();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
    listenFd_ = -1;
    wakePipe_[0] = wakePipe_[1] = -1;
}

std::string HttpTestServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void HttpTestServer::Serve(const std::string& path, std::vector<uint8_t> body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier route for the path. A response already being sent keeps the old body
    // alive through its shared pointer.
    routes_[path] =
        Route{200, std::make_shared<const std::vector<uint8_t>>(std::move(body)), std::move(contentType), {}};
}

void HttpTestServer::Serve(const std::string& path, std::string_view body, std::string contentType) {
    // Takes no lock here: the other overload locks, and mutex_ is not recursive.
    Serve(path, std::vector<uint8_t>(body.begin(), body.end()), std::move(contentType));
}

void HttpTestServer::Redirect(const std::string& path, std::string location) {
    std::lock_guard lock(mutex_);
    routes_[path] =
        Route{302, std::make_shared<const std::vector<uint8_t>>(), "text/plain", std::move(location)};
}

void HttpTestServer::ServeFolder(std::filesystem::path dir) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(dir);
}

void HttpTestServer::SetFault(const std::string& path, HttpFault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

void HttpTestServer::ClearFault(const std::string& path) {
    std::lock_guard lock(mutex_);
    faults_.erase(path);
}

std::vector<RecordedRequest> HttpTestServer::Requests() const {
    std::lock_guard lock(mutex_);
    return records_;
}

int HttpTestServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

uint64_t HttpTestServer::BodyBytesSent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = bodyBytesSent_.find(path);
    return it == bodyBytesSent_.end() ? 0 : it->second;
}

void HttpTestServer::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
    hits_.clear();
    bodyBytesSent_.clear();
}

// Sleeps for the duration but wakes early on Stop: true means the time ran out, false that the
// server is stopping. It locks mutex_, so the caller must not hold it.
bool HttpTestServer::WaitFor(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !stopSignal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

void HttpTestServer::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, 1000) <= 0) continue;
        if (fds[1].revents) break;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // Runs before the lock below because it takes mutex_ itself. Joining here keeps ended
        // threads from piling up during a long run.
        ReapFinished();
        std::lock_guard lock(mutex_);
        // A connection beyond the limit is closed without an answer.
        if (stopping_.load() || static_cast<int>(connections_.size()) >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        connections_.push_back(fd);
        openConnections_.fetch_add(1);
        // The worker starts while the lock is held, so it can't list its id in finished_ before
        // its thread is in workers_.
        workers_.emplace_back([this, fd] { ServeConnection(fd); });
    }
}

void HttpTestServer::ReapFinished() {
    std::vector<std::thread> done;
    {
        std::lock_guard lock(mutex_);
        for (auto id : finished_) {
            auto it = std::find_if(workers_.begin(), workers_.end(),
                                   [id](const std::thread& t) { return t.get_id() == id; });
            if (it == workers_.end()) continue;
            done.push_back(std::move(*it));
            workers_.erase(it);
        }
        finished_.clear();
    }
    for (auto& t : done)
        t.join(); // each has left the server's state already
}

// Runs on the worker's own thread, as its id is what gets listed for joining. Every way out of
// ServeConnection calls this exactly once.
void HttpTestServer::CloseConnection(int fd) {
    {
        std::lock_guard lock(mutex_);
        connections_.erase(std::remove(connections_.begin(), connections_.end(), fd), connections_.end());
        ::close(fd); // under the lock so Stop never shuts down a reused descriptor
        finished_.push_back(std::this_thread::get_id());
    }
    // Lowered after the close, so a test that sees the count drop knows the descriptor is gone.
    openConnections_.fetch_sub(1);
}

bool HttpTestServer::SendAll(int fd, const uint8_t* data, size_t size, size_t bytesPerSecond) {
    // Throttled: a slice every 20 ms.
    size_t slice = bytesPerSecond ? std::max<size_t>(1, bytesPerSecond / 50) : size;
    // At 1000 bytes per second a slice is 1000 / 50 = 20 bytes. Below 50 the division gives 0 and
    // the slice is raised to one byte, since an empty slice would never advance.
    size_t sent = 0;
    while (sent < size) {
        if (stopping_.load()) return false;
        size_t want = std::min(slice, size - sent);
        size_t done = 0;
        while (done < want) {
            ssize_t n = ::send(fd, data + sent + done, want - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        sent += want;
        // No pause follows the last slice, so a body that fits in one slice isn't delayed.
        if (bytesPerSecond && sent < size && !WaitFor(std::chrono::milliseconds(20))) return false;
    }
    return true;
}

void HttpTestServer::ServeConnection(int fd) {
    std::string buffer;
    auto lastData = std::chrono::steady_clock::now();
    // Reads until `want` bytes are buffered (or the header end for want == 0).
    auto readMore = [&]() -> bool {
        char chunk[16384];
        // Each call appends the result of one successful recv; callers loop until they have
        // enough. The 100 ms poll lets a silent connection notice stopping and the idle limit,
        // which counts from the last data received.
        while (!stopping_.load()) {
            pollfd p{fd, POLLIN, 0};
            int r = ::poll(&p, 1, 100);
            if (r < 0 && errno != EINTR) return false;
            if (r <= 0) {
                if (std::chrono::steady_clock::now() - lastData > kIdleLimit) return false;
                continue;
            }
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
            lastData = std::chrono::steady_clock::now();
            return true;
        }
        return false;
    };
    auto answerPlain = [&](int status) {
        std::string text = std::string("HTTP/1.1 ") + std::to_string(status) + " " + Reason(status) +
                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0);
    };

    size_t headerEnd;
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeaderBytes) {
            answerPlain(431);
            CloseConnection(fd);
            return;
        }
        if (!readMore()) {
            CloseConnection(fd);
            return;
        }
    }

    RecordedRequest request;
    // These views point into `buffer`, which may reallocate when the body is read. What is needed
    // later is therefore copied into `request` first.
    std::string_view head(buffer.data(), headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos) {
        answerPlain(400);
        CloseConnection(fd);
        return;
    }
    request.method = std::string(requestLine.substr(0, sp1));
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is "/a?x=1", the path
    // "/a" and the query "x=1".
    std::string target(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    size_t q = target.find('?');
    request.path = target.substr(0, q);
    if (q != std::string::npos) request.query = target.substr(q + 1);
    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(pos, end - pos);
        if (size_t colon = line.find(':'); colon != std::string_view::npos)
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        pos = end + 2;
    }

    // The body's length is taken from Content-Length alone, so a transfer-encoded body is refused
    // before any of it is read.
    if (request.Header("Transfer-Encoding")) {
        answerPlain(411);
        CloseConnection(fd);
        return;
    }
    size_t contentLength = 0;
    if (auto cl = request.Header("Content-Length")) {
        try {
            contentLength = static_cast<size_t>(std::stoull(*cl));
        } catch (const std::exception&) {
            answerPlain(400);
            CloseConnection(fd);
            return;
        }
        if (contentLength > kMaxBody) {
            answerPlain(413);
            CloseConnection(fd);
            return;
        }
    }
    // Such a client may hold its body back until it gets this interim answer, so it must go out
    // before the body is awaited.
    if (auto expect = request.Header("Expect"); expect && EqualsIgnoreCase(*expect, "100-continue")) {
        static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
        SendAll(fd, reinterpret_cast<const uint8_t*>(kContinue.data()), kContinue.size(), 0);
    }
    size_t bodyStart = headerEnd + 4;
    // The header end was found in the buffer, so its size is at least bodyStart and the unsigned
    // subtraction can't wrap.
    while (buffer.size() - bodyStart < contentLength) {
        if (!readMore()) {
            CloseConnection(fd);
            return;
        }
    }
    request.body.assign(buffer.begin() + static_cast<std::ptrdiff_t>(bodyStart),
                        buffer.begin() + static_cast<std::ptrdiff_t>(bodyStart + contentLength));

    std::optional<HttpFault> fault;
    {
        // Recorded before any delay, drop or stall, so a test can see the hit while the client
        // still waits. The fault is copied, as the test may change the map meanwhile. With times =
        // 2 the first two hits get the fault; at 0 it no longer applies, and a negative count is
        // never lowered.
        std::lock_guard lock(mutex_);
        hits_[request.path]++;
        if (auto it = faults_.find(request.path); it != faults_.end() && it->second.times != 0) {
            fault = it->second;
            if (it->second.times > 0) it->second.times--;
        }
        records_.push_back(request);
    }

    if (fault && fault->delay.count() > 0 && !WaitFor(fault->delay)) {
        CloseConnection(fd);
        return;
    }
    if (fault && fault->drop) {
        CloseConnection(fd);
        return;
    }

    Response response = Resolve(request.method, request.path);
    // Just the status changes: the route's body, type and location are still sent.
    if (fault && fault->status) response.status = fault->status;
    const bool stallAtOnce = fault && fault->stallAfter == size_t{0};
    if (stallAtOnce) { // connected, and not a byte back
        WaitFor(std::chrono::hours(24));
        CloseConnection(fd);
        return;
    }
    std::string header =
        "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    // The length announced is the full body's even when less is sent, which is how a truncated
    // answer looks broken to the client. HEAD gets that length too, with no body.
    if (!(fault && fault->noLength))
        header += "Content-Length: " +
                  std::to_string(fault && fault->announce ? *fault->announce : response.body->size()) +
                  "\r\n";
    header += "Content-Type: " + response.contentType + "\r\nConnection: close\r\n";
    if (!response.location.empty()) header += "Location: " + response.location + "\r\n";
    header += "\r\n";
    size_t bodyBytes = request.method == "HEAD" ? 0 : response.body->size();
    if (fault && fault->truncateAfter) bodyBytes = std::min(bodyBytes, *fault->truncateAfter);
    if (fault && fault->stallAfter) bodyBytes = std::min(bodyBytes, *fault->stallAfter);
    size_t rate = fault ? fault->bytesPerSecond : 0;
    bool open = SendAll(fd, reinterpret_cast<const uint8_t*>(header.data()), header.size(), 0) &&
                SendAll(fd, response.body->data(), bodyBytes, rate);
    if (open) {
        // Counted when the whole planned body went out; a send that fails midway adds nothing.
        std::lock_guard lock(mutex_);
        bodyBytesSent_[request.path] += bodyBytes;
    }
    if (open && fault && fault->stallAfter) {
        // Holds the connection open and silent until Stop; clearing `open` then skips the padding.
        WaitFor(std::chrono::hours(24));
        open = false;
    }
    if (open && fault && fault->padding > 0 && request.method != "HEAD")
        SendPadding(fd, fault->padding, request.path);
    ::shutdown(fd, SHUT_WR);
    CloseConnection(fd);
}

bool HttpTestServer::SendPadding(int fd, uint64_t bytes, const std::string& path) {
    static const std::vector<uint8_t> filler(64 * 1024, uint8_t('#'));
    while (bytes > 0) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(bytes, filler.size()));
        if (!SendAll(fd, filler.data(), n, 0)) return false; // the client has gone
        bytes -= n;
        // Counted after each piece, so the total shows how far the client let an oversized body
        // run. For 100000 bytes the pieces are 65536 and 34464.
        std::lock_guard lock(mutex_);
        bodyBytesSent_[path] += n;
    }
    return true;
}

// A registered route wins, whatever the method, and is matched against the path as sent. Next
// comes the folder, for GET and HEAD, and last the 404 or the accepted upload.
HttpTestServer::Response HttpTestServer::Resolve(const std::string& method, const std::string& path) {
    std::optional<std::filesystem::path> folder;
    {
        std::lock_guard lock(mutex_);
        if (auto it = routes_.find(path); it != routes_.end())
            return Response{it->second.status, it->second.body, it->second.contentType, it->second.location};
        // Copied so that the file is read without holding the lock.
        folder = folder_;
    }
    if (folder && (method == "GET" || method == "HEAD")) {
        auto decoded = PercentDecode(path);
        if (!decoded || HasDotDotSegment(*decoded))
            return Response{403, std::make_shared<const std::vector<uint8_t>>(), "text/plain", {}};
        // relative_path drops the leading slash; joining an absolute path would replace the folder
        // instead of extending it.
        std::filesystem::path file = *folder / std::filesystem::path(*decoded).relative_path();
        std::error_code ec;
        // With an error code the check doesn't throw; a missing file or a directory falls through
        // to the 404.
        if (std::filesystem::is_regular_file(file, ec)) {
            std::ifstream in(file, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
            return Response{200,
                            std::make_shared<const std::vector<uint8_t>>(std::move(bytes)),
                            "application/octet-stream",
                            {}};
        }
    }
    if (method == "GET" || method == "HEAD") {
        static constexpr std::string_view kNotFound = "Not Found";
        return Response{404,
                        std::make_shared<const std::vector<uint8_t>>(kNotFound.begin(), kNotFound.end()),
                        "text/plain",
                        {}};
    }
    return Response{200,
                    std::make_shared<const std::vector<uint8_t>>(),
                    "text/plain",
                    {}}; // uploads to any other path are accepted
}

} // namespace engine::test
