#pragma once
// The engine's HTTP request. A request is configured on the main thread, sent with
// SendWebRequest and then polled (isDone each frame). The transfer itself runs on one shared
// worker thread driving a curl multi handle; the worker writes only into a shared transfer
// state, so dropping or disposing a request in flight is always safe.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace http_detail {
struct TransferState;
}

class WebRequest;

// What SendWebRequest hands back: a handle to poll that keeps its request alive.
class WebRequestAsyncOperation {
  public:
    WebRequestAsyncOperation() = default;
    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : request_(std::move(request)) {}

    bool isDone() const;
    float progress() const; // the request's download progress
    const std::shared_ptr<WebRequest>& webRequest() const { return request_; }

  private:
    std::shared_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Put(std::string url, std::vector<uint8_t> body);
    static std::shared_ptr<WebRequest> Put(std::string url, std::string_view body);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Configuration, before sending. A bad header name or value raises ArgumentException;
    // changing a request that was sent raises InvalidOperationException.
    void SetRequestHeader(std::string_view name, std::string_view value);
    int timeout() const { return timeout_; }
    void set_timeout(int seconds); // 0 = no time-out (the default)
    // Fails the transfer (a network error) after this many seconds without a byte received,
    // connecting included; 0 = never (the default).
    int stallTimeout() const { return stallTimeout_; }
    void set_stallTimeout(int seconds);
    // A body expected to be at most this long: the transfer is aborted as soon as its bytes
    // or its announced Content-Length exceed it (a network error, isBodyTooLarge), and no
    // byte of it is kept; 0 = unbounded (the default).
    uint64_t maxBodyBytes() const { return maxBodyBytes_; }
    void set_maxBodyBytes(uint64_t bytes);
    // A check of a successful body (status below 400) that runs on a worker thread before
    // the request reads as done, so a large body's checks cost the main thread nothing.
    // It returns null to accept, else why not (bodyCheckError). The check must not touch
    // main-thread state. It is not run for file URLs (bodyChecked tells).
    using BodyCheck = std::function<std::optional<std::string>(std::span<const uint8_t>)>;
    void set_bodyCheck(BodyCheck check);
    bool bodyChecked() const;
    std::optional<std::string> bodyCheckError() const;

    // Starts the transfer. Sending twice, or after Dispose, raises InvalidOperationException.
    WebRequestAsyncOperation SendWebRequest();

    // Aborts a transfer in flight and drops the response. Safe to call more than once.
    void Dispose();
    bool isDisposed() const { return disposed_; }

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    // Transfer state, read on the main thread.
    bool isDone() const;
    float downloadProgress() const; // 0 while the length is unknown, 1 when done
    uint64_t downloadedBytes() const;
    uint64_t contentLength() const; // the announced length; 0 while unknown
    float uploadProgress() const;   // 1 when done or when there was nothing to upload
    uint64_t uploadedBytes() const;
    bool isNetworkError() const;
    bool isHttpError() const;                 // response code 400 or above
    bool isBodyTooLarge() const;              // aborted at maxBodyBytes
    int64_t responseCode() const;             // 0 until a response arrives (and for file URLs)
    std::optional<std::string> error() const; // null on success

    // The response body (also for HTTP errors); empty until done.
    std::span<const uint8_t> data() const;
    // The body as UTF-8 text with a byte-order mark stripped.
    std::string text() const;
    // Response headers of the final response (after redirects); names compare without case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> GetResponseHeaders() const;

    // Stops the worker thread, aborting every transfer in flight (they finish with a network
    // error). The next SendWebRequest starts a fresh worker. Also runs at process exit.
    static void Shutdown();
    // Number of transfers the worker currently runs (for tests and diagnostics).
    static size_t ActiveTransfers();

  private:
    WebRequest(std::string method, std::string url, std::vector<uint8_t> body);
    void RequireNotSent(const char* what) const;

    std::string method_;
    std::string url_;
    std::vector<uint8_t> body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    int timeout_ = 0;
    int stallTimeout_ = 0;
    uint64_t maxBodyBytes_ = 0;
    BodyCheck bodyCheck_;
    bool sent_ = false;
    bool disposed_ = false;
    std::shared_ptr<http_detail::TransferState> state_;
};

} // namespace engine
