#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: registered bodies and a folder of files,
// per-path fault injection, and a record of every request it received. One thread accepts,
// one thread serves each connection; every response closes its connection.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::test {

struct RecordedRequest {
    std::string method;
    std::string path;  // without the query string, as sent (not decoded)
    std::string query; // text after '?', empty when none
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<uint8_t> body;

    // Header value by name, ignoring case.
    std::optional<std::string> Header(std::string_view name) const;
};

// What goes wrong for one path. Fields combine: a delay, then the answer with the given
// status, sent at the throttled rate and cut after `truncateAfter` bytes of body.
struct HttpFault {
    int status = 0;                      // 0: the route's own status
    std::optional<size_t> truncateAfter; // announce the full length, send this much, close
    std::chrono::milliseconds delay{0};  // before answering
    size_t bytesPerSecond = 0;           // 0: unthrottled
    bool drop = false;                   // close without any answer
    std::optional<size_t> stallAfter;    // after this much body, silence until Stop
    std::optional<uint64_t> announce;    // Content-Length sent in place of the real one
    bool noLength = false;               // no Content-Length: the close ends the body
    uint64_t padding = 0;                // filler bytes sent after the body
    int times = -1;                      // hits the fault applies to; -1 = all

    static HttpFault Status(int code) {
        HttpFault f;
        f.status = code;
        return f;
    }
    static HttpFault Truncate(size_t bytes) {
        HttpFault f;
        f.truncateAfter = bytes;
        return f;
    }
    static HttpFault Delay(std::chrono::milliseconds d) {
        HttpFault f;
        f.delay = d;
        return f;
    }
    static HttpFault Throttle(size_t rate) {
        HttpFault f;
        f.bytesPerSecond = rate;
        return f;
    }
    static HttpFault Drop() {
        HttpFault f;
        f.drop = true;
        return f;
    }
    // Accepts and answers nothing more after `bytes` of body (0: not even the header).
    static HttpFault Stall(size_t bytes) {
        HttpFault f;
        f.stallAfter = bytes;
        return f;
    }
    // A body longer than the route's: `extra` filler bytes after it, with the length
    // announced as given (nullopt: no Content-Length at all).
    static HttpFault Oversized(uint64_t extra, std::optional<uint64_t> announced) {
        HttpFault f;
        f.padding = extra;
        f.announce = announced;
        f.noLength = !announced;
        return f;
    }
    HttpFault Times(int n) const {
        HttpFault f = *this;
        f.times = n;
        return f;
    }
};

class HttpTestServer {
  public:
    HttpTestServer() = default;
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // Binds an ephemeral port on 127.0.0.1 and starts accepting; throws std::runtime_error
    // when the socket cannot be set up.
    void Start();
    // Closes the listener and every open connection and joins all threads.
    void Stop();
    uint16_t Port() const { return port_; }
    std::string BaseUrl() const; // "http://127.0.0.1:PORT"
    std::string Url(std::string_view path) const { return BaseUrl() + std::string(path); }

    void Serve(const std::string& path, std::vector<uint8_t> body,
               std::string contentType = "application/octet-stream");
    void Serve(const std::string& path, std::string_view body, std::string contentType = "text/plain");
    // A 302 to `location`.
    void Redirect(const std::string& path, std::string location);
    // Files under `dir` answer paths that name them; ".." segments are refused with 403.
    void ServeFolder(std::filesystem::path dir);
    void SetFault(const std::string& path, HttpFault fault);
    void ClearFault(const std::string& path);

    std::vector<RecordedRequest> Requests() const;
    int Hits(const std::string& path) const;
    // Body bytes handed to the socket for the path (filler included), over all hits.
    uint64_t BodyBytesSent(const std::string& path) const;
    void ClearRecords();
    // Connections being served right now.
    int OpenConnections() const { return openConnections_.load(); }

    // Bound on a request body the server accepts (larger ones get 413).
    static constexpr size_t kMaxBody = 64u << 20;

  private:
    using Body = std::shared_ptr<const std::vector<uint8_t>>; // shared: big bodies are not copied per hit
    struct Route {
        int status = 200;
        Body body;
        std::string contentType;
        std::string location;
    };
    struct Response {
        int status = 200;
        Body body;
        std::string contentType = "text/plain";
        std::string location;
    };

    void AcceptLoop();
    void ServeConnection(int fd);
    Response Resolve(const std::string& method, const std::string& path);
    bool SendAll(int fd, const uint8_t* data, size_t size, size_t bytesPerSecond);
    bool SendPadding(int fd, uint64_t bytes, const std::string& path);
    bool WaitFor(std::chrono::milliseconds duration); // false when stopping
    void CloseConnection(int fd);
    void ReapFinished();

    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    std::map<std::string, Route> routes_;
    std::map<std::string, HttpFault> faults_;
    std::optional<std::filesystem::path> folder_;
    std::vector<RecordedRequest> records_;
    std::map<std::string, int> hits_;
    std::map<std::string, uint64_t> bodyBytesSent_;
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
    std::vector<std::thread::id> finished_;

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> openConnections_{0};
    std::thread acceptThread_;
};

} // namespace engine::test
