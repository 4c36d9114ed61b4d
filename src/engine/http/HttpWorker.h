#pragma once
// Internal to the HTTP module: the transfer state shared between a request and the worker,
// and the worker thread that runs every transfer of the process on one curl multi handle.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/runtime/PendingWork.h"

namespace engine::http_detail {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Written by the worker, read by the owning request. The progress counters are live; every
// other field is written once before `done` is released and never changes afterwards.
struct TransferState {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::atomic<uint64_t> downloaded{0};
    std::atomic<uint64_t> downloadTotal{0}; // 0 while unknown
    std::atomic<uint64_t> uploaded{0};
    std::atomic<uint64_t> uploadTotal{0};
    std::atomic<int64_t> responseCode{0};

    bool networkError = false;
    bool bodyTooLarge = false; // aborted at the body bound (see TransferOptions::maxBodyBytes)
    bool bodyChecked = false;  // the body check ran; its refusal, if any, in bodyCheckError
    std::optional<std::string> bodyCheckError;
    std::optional<std::string> error;
    std::vector<uint8_t> body;
    HeaderList headers;
    PendingWork::Ticket work; // in flight from Submit to Finish

    // Sets the results and publishes them; called exactly once.
    void Finish(bool isNetworkError, std::optional<std::string> errorText, std::vector<uint8_t> bytes,
                HeaderList responseHeaders);
};

struct TransferOptions {
    std::string method;
    std::string url;
    std::vector<uint8_t> upload;
    HeaderList headers;
    int timeoutSeconds = 0;
    int stallSeconds = 0;      // fail after this long without a byte received; 0: never
    uint64_t maxBodyBytes = 0; // abort a body (or an announced length) beyond this; 0: unbounded
    // Run on a successful body before the transfer reads as done, on a thread of its own.
    std::function<std::optional<std::string>(std::span<const uint8_t>)> bodyCheck;
};

struct Transfer;

class HttpWorker {
  public:
    // Hands a transfer to the worker, starting it when needed. After process exit has torn the
    // worker down the transfer fails at once.
    static void Submit(TransferOptions options, std::shared_ptr<TransferState> state);
    // Marks a transfer cancelled; the worker drops it at its next wake-up.
    static void Cancel(const std::shared_ptr<TransferState>& state);
    static void Shutdown();
    static size_t Active();

    ~HttpWorker();

  private:
    HttpWorker() = default;
    static HttpWorker& Instance();

    void Start(); // under both locks
    void Stop();
    void Run();
    void Wake();
    void AddIncoming();
    void RemoveCancelled();
    void FinishDone();
    void StartCheck(std::unique_ptr<Transfer> transfer, int result);
    void ReapChecks(bool all);
    void Drop(void* easy, const char* reason);

    std::mutex lifecycle_; // start and stop
    std::mutex mutex_;     // incoming list and multi handle pointer
    std::vector<std::pair<TransferOptions, std::shared_ptr<TransferState>>> incoming_;
    std::thread thread_;
    void* multi_ = nullptr; // CURLM*
    std::atomic<bool> stopping_{false};
    std::atomic<bool> cancelRequested_{false};
    std::atomic<size_t> active_{0};
    std::unordered_map<void*, std::unique_ptr<Transfer>> running_; // worker thread only
    std::list<std::future<void>> checks_;                          // worker thread only
};

} // namespace engine::http_detail
