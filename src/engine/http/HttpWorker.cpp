/*
 * Runs HTTP and file transfers for callers on one background thread built around a curl multi
 * handle. Submit queues a request and starts the thread if needed; the thread turns each web
 * request into a Transfer whose curl callbacks fill the body and publish progress as atomics in
 * the shared TransferState. A transfer ends through TransferState::Finish, which publishes the
 * result, and an optional body check runs on a separate thread before that. The queue is guarded
 * by mutex_, while lifecycle_ keeps starting and stopping apart; where both are held, lifecycle_
 * is taken first. Other threads touch the live multi handle only to wake it.
 */
#include "engine/http/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/text/Ascii.h"

namespace engine::http_detail {

namespace {

constexpr uint64_t kMaxReserve = 64ull << 20; // never trust a length header for more than this
constexpr const char* kAborted = "Request aborted";

// Set once the process-exit destructor has run; plain atomic so it outlives every static.
std::atomic<bool> gWorkerGone{false};

// Strips blanks and line ends from both ends; a string of nothing else gives an empty result.
// OnHeader relies on it because curl hands over header lines with their line ending still
// attached.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

const char* ReasonPhrase(long code) {
    switch (code) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 416:
        return "Range Not Satisfiable";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Error";
    }
}

// Returns -1 for a character that is not a hex digit, which FilePathOf uses to leave a malformed
// escape as it stands.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "file://" URL to a local path: an optional "localhost" host, percent escapes decoded.
std::string FilePathOf(std::string_view url) {
    std::string_view rest = url.substr(7);
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two characters after the percent sign, so one cut off by the end of the
        // URL is copied literally.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
            if (hi >= 0 && lo >= 0) {
                path.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        path.push_back(rest[i]);
    }
    return path;
}

bool IsFileUrl(std::string_view url) {
    // substr clamps to the length, so a URL shorter than seven characters simply compares unequal.
    return AsciiEqualsIgnoreCase(url.substr(0, 7), "file://");
}

// Reads the whole file in one go on the worker thread, so other transfers wait meanwhile. Every
// outcome, including failure, goes through Finish.
void ReadFileTransfer(const std::string& url, TransferState& state) {
    std::string path = FilePathOf(url);
    std::error_code ec;
    // A decoded %00 would end the path early in the system calls, so the file opened would differ
    // from the one named. Directories and devices are refused here too, since they have no plain
    // size to read.
    if (path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, ec)) {
        state.Finish(true, "Cannot read file: " + path, {}, {});
        return;
    }
    std::ifstream in(path, std::ios::binary);
    uint64_t size = std::filesystem::file_size(path, ec);
    // The size is used only after this test, because file_size returns the largest possible value
    // on error and the buffer would be sized from it.
    if (!in || ec) {
        state.Finish(true, "Cannot read file: " + path, {}, {});
        return;
    }
    state.downloadTotal.store(size, std::memory_order_relaxed);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a file that shrank after its size was taken. An empty file passes, with zero bytes
    // read and zero expected.
    if (static_cast<uint64_t>(in.gcount()) != size) {
        state.Finish(true, "Cannot read file: " + path, {}, {});
        return;
    }
    state.downloaded.store(size, std::memory_order_relaxed);
    state.Finish(false, std::nullopt, std::move(bytes), {});
}

} // namespace

// Each path through the worker calls this once per transfer, as its last write to the state. It
// takes over the body and headers by move.
void TransferState::Finish(bool isNetworkError, std::optional<std::string> errorText,
                           std::vector<uint8_t> bytes, HeaderList responseHeaders) {
    networkError = isNetworkError;
    error = std::move(errorText);
    body = std::move(bytes);
    headers = std::move(responseHeaders);
    // No length was announced, as with a chunked response, so the total becomes what arrived: 5000
    // bytes received with no announced length reads as 5000 of 5000.
    if (downloadTotal.load(std::memory_order_relaxed) == 0)
        downloadTotal.store(downloaded.load(std::memory_order_relaxed), std::memory_order_relaxed);
    // The release store comes after the plain fields, so a thread that sees done through an
    // acquire load also sees the error, body and headers. Writing any of them after this line
    // would be a data race with that reader.
    done.store(true, std::memory_order_release);
    work.Done();
}

// One transfer in flight; owned by the worker thread.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::shared_ptr<TransferState> state;
    std::vector<uint8_t> upload;
    size_t uploadOffset = 0;
    std::vector<uint8_t> body;
    HeaderList headers;
    std::string statusLine;
    uint64_t maxBody = 0;
    // Set when this side cut the transfer short for size. Curl then reports a plain write error,
    // and Complete uses the flag to tell the two apart.
    bool overLimit = false;
    std::function<std::optional<std::string>(std::span<const uint8_t>)> bodyCheck;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list, which curl does
        // not copy.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        if (t->state->cancelled.load(std::memory_order_relaxed)) return 0; // aborts the transfer
        // A body of exactly maxBody passes, and 0 means no limit. With a limit of 100, 90 bytes
        // held and 20 arriving, downloaded shows 110 while the body stays at 90; returning 0 makes
        // curl end the transfer with a write error.
        if (t->maxBody > 0 && t->body.size() + n > t->maxBody) {
            // Counted but not kept: the transfer ends here.
            t->overLimit = true;
            t->state->downloaded.store(t->body.size() + n, std::memory_order_relaxed);
            return 0;
        }
        t->body.insert(t->body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
        t->state->downloaded.store(t->body.size(), std::memory_order_relaxed);
        return n;
    }

    // Curl calls this once per complete header line, including the blank line that closes the
    // block. Returning anything but the number of bytes given ends the transfer.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.starts_with("HTTP/")) {
            // A new response (after a redirect or an interim 100): forget the previous one.
            t->statusLine = Trim(line);
            t->headers.clear();
            t->state->downloadTotal.store(0, std::memory_order_relaxed);
        } else if (line == "\r\n" || line == "\n") {
            // The blank line ends the headers, so the status code and length are now settled and
            // can be published before the body arrives.
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            t->state->responseCode.store(code, std::memory_order_relaxed);
            curl_off_t length = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            // The length of a redirect's own body is skipped, since it would show as the size of
            // the download that follows.
            if (length > 0 && (code < 300 || code >= 400)) {
                const uint64_t announced = static_cast<uint64_t>(length);
                t->state->downloadTotal.store(announced, std::memory_order_relaxed);
                // Only a success is refused on its announced length. An error response goes on, so
                // its text can still be reported up to the limit that OnWrite enforces.
                if (t->maxBody > 0 && announced > t->maxBody && code < 300) {
                    t->overLimit = true;
                    return 0; // refused before a byte of the body
                }
                // This is only a first allocation; a longer body still grows in OnWrite. An
                // announced 5000 bytes with a limit of 1000 on a 404 reserves 1000.
                uint64_t reserve = std::min(announced, kMaxReserve);
                if (t->maxBody > 0) reserve = std::min(reserve, t->maxBody);
                t->body.reserve(static_cast<size_t>(reserve));
            }
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            t->headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    static size_t OnRead(char* buffer, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        if (t->state->cancelled.load(std::memory_order_relaxed)) return CURL_READFUNC_ABORT;
        // Hands out the next piece of the upload, at most what curl's buffer holds. Once all is
        // sent n is 0, which tells curl the upload has ended.
        size_t n = std::min(size * count, t->upload.size() - t->uploadOffset);
        if (n > 0) std::memcpy(buffer, t->upload.data() + t->uploadOffset, n);
        t->uploadOffset += n;
        return n;
    }

    // Curl also calls this while no data moves, so a cancel is noticed on a silent connection too.
    // A nonzero return aborts the transfer.
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
        auto* t = static_cast<Transfer*>(self);
        if (ulnow > 0) t->state->uploaded.store(static_cast<uint64_t>(ulnow), std::memory_order_relaxed);
        return t->state->cancelled.load(std::memory_order_relaxed) ? 1 : 0;
    }

    // Takes the body check and the upload out of options by move, so options cannot be used for a
    // second attempt. On false the destructor frees whatever was set up.
    bool Configure(TransferOptions& options) {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        // Keeps curl from using signals for its timeouts, which are not safe in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        // Only the web protocols, also after a redirect: a server must not steer us to files.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Larger reads than the 16 KB default: loopback and LAN throughput nearly doubles,
        // at 128 KB per transfer in flight.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 128L * 1024L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        if (options.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(options.timeoutSeconds));
        if (options.stallSeconds > 0) {
            // Less than a byte a second for that long, or a connection not made in it: a
            // server that went silent; a slow transfer that keeps moving goes on.
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallSeconds));
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.stallSeconds));
        }
        maxBody = options.maxBodyBytes;
        bodyCheck = std::move(options.bodyCheck);

        for (const auto& [name, value] : options.headers) {
            // "Name;" is how curl sends a header with an empty value.
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        if (options.method == "PUT") {
            // The move must come before the size is read below, since both the progress total and
            // the length sent to the server are taken from the member.
            upload = std::move(options.upload);
            state->uploadTotal.store(upload.size(), std::memory_order_relaxed);
            curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::OnRead);
            curl_easy_setopt(easy, CURLOPT_READDATA, this);
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.size()));
            headerList = curl_slist_append(headerList, "Expect:"); // no 100-continue round trip
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // Set last, when the list is complete, because appending the first entry changes the head
        // pointer.
        if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    // A check is worth running only on a complete body of a successful response; failed, oversized
    // and error responses go straight to Complete.
    bool NeedsCheck(CURLcode result) const {
        if (!bodyCheck || result != CURLE_OK || overLimit) return false;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code < 400;
    }

    // Turns curl's result and the status code into one Finish call. It runs on the worker thread
    // or on a check thread, after the handle has left the multi handle in both cases.
    void Complete(CURLcode result) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        state->responseCode.store(code, std::memory_order_relaxed);
        if (overLimit && code < 400) {
            state->bodyTooLarge = true;
            state->Finish(
                true, "The response body is larger than the expected " + std::to_string(maxBody) + " bytes",
                {}, std::move(headers));
            return;
        }
        // An error response cut at the size limit is let through to the status branch below, so
        // the caller gets the HTTP error and the part of the body kept, not curl's write error.
        if (result != CURLE_OK && !(overLimit && code >= 400)) {
            std::string text =
                errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(result));
            state->Finish(true, std::move(text), std::move(body), std::move(headers));
            return;
        }
        if (code >= 400) {
            std::string text = statusLine;
            // HTTP/2 status lines carry no reason phrase: add the usual one.
            if (text.find(' ', text.find(' ') + 1) == std::string::npos) {
                text = (text.empty() ? std::string("HTTP/1.1 ") + std::to_string(code) : text) + " " +
                       ReasonPhrase(code);
            }
            state->Finish(false, std::move(text), std::move(body), std::move(headers));
            return;
        }
        state->Finish(false, std::nullopt, std::move(body), std::move(headers));
    }
};

HttpWorker& HttpWorker::Instance() {
    static HttpWorker worker;
    return worker;
}

HttpWorker::~HttpWorker() {
    Stop();
    gWorkerGone.store(true);
}

void HttpWorker::Submit(TransferOptions options, std::shared_ptr<TransferState> state) {
    if (gWorkerGone.load()) {
        state->Finish(true, std::string(kAborted), {}, {});
        return;
    }
    // A file read ends on its own; any other transfer waits on a server.
    state->work = PendingWork::Ticket(IsFileUrl(options.url) ? WorkKind::Local : WorkKind::Peer);
    HttpWorker& w = Instance();
    // Held across the whole call so that a new thread cannot start while Stop is still joining the
    // old one and cleaning up its multi handle.
    std::lock_guard life(w.lifecycle_);
    std::lock_guard lock(w.mutex_);
    w.Start();
    w.incoming_.emplace_back(std::move(options), std::move(state));
    // Counted before mutex_ is released, so the worker cannot take the entry and lower the count
    // first.
    w.active_.fetch_add(1);
    curl_multi_wakeup(static_cast<CURLM*>(w.multi_));
}

void HttpWorker::Cancel(const std::shared_ptr<TransferState>& state) {
    // The state's flag is set before the worker's, so a worker that sees the request also finds
    // the transfer to drop. A transfer already handed to a body check is no longer in running_ and
    // finishes normally.
    state->cancelled.store(true);
    if (gWorkerGone.load()) return;
    HttpWorker& w = Instance();
    w.cancelRequested_.store(true);
    w.Wake();
}

void HttpWorker::Shutdown() {
    if (!gWorkerGone.load()) Instance().Stop();
}

size_t HttpWorker::Active() {
    return gWorkerGone.load() ? 0 : Instance().active_.load();
}

// Must be called with mutex_ held. It does nothing while the thread runs, and after a Stop it
// builds a new multi handle and thread, so the worker can be used again after Shutdown.
void HttpWorker::Start() {
    if (thread_.joinable()) return;
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    stopping_.store(false);
    thread_ = std::thread([this] { Run(); });
}

void HttpWorker::Wake() {
    std::lock_guard lock(mutex_);
    // The handle is null before the first Start and after Stop. The lock keeps Stop from freeing
    // it between the test and the call.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpWorker::Stop() {
    std::lock_guard life(lifecycle_);
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        stopping_.store(true);
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        // Moving the thread out leaves thread_ not joinable, which is how Start and a second Stop
        // see that nothing runs.
        worker = std::move(thread_);
    }
    // Joined without mutex_, because the worker takes that lock in AddIncoming and would otherwise
    // never reach its end.
    worker.join();
    std::lock_guard lock(mutex_);
    // Requests queued after the worker's last AddIncoming would otherwise never finish, and their
    // callers would wait for good.
    for (auto& [options, state] : incoming_)
        state->Finish(true, std::string(kAborted), {}, {});
    active_.fetch_sub(incoming_.size());
    incoming_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

void HttpWorker::AddIncoming() {
    std::vector<std::pair<TransferOptions, std::shared_ptr<TransferState>>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out keeps the lock short, so Submit is not blocked while files are
        // read or handles set up.
        batch.swap(incoming_);
    }
    for (auto& [options, state] : batch) {
        if (state->cancelled.load()) {
            state->Finish(true, std::string(kAborted), {}, {});
            active_.fetch_sub(1);
            continue;
        }
        if (IsFileUrl(options.url)) {
            ReadFileTransfer(options.url, *state);
            active_.fetch_sub(1);
            continue;
        }
        auto t = std::make_unique<Transfer>();
        t->state = state;
        if (!t->Configure(options) ||
            curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
            state->Finish(true, "Cannot start the request", {}, {});
            active_.fetch_sub(1);
            continue;
        }
        void* key = t->easy;
        // Keyed by the easy handle because that is what curl reports when a transfer ends.
        running_.emplace(key, std::move(t));
    }
}

void HttpWorker::Drop(void* easy, const char* reason) {
    auto it = running_.find(easy);
    if (it == running_.end()) return;
    // The handle must leave the multi handle before the erase below destroys the Transfer and with
    // it the handle.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
    it->second->state->Finish(true, std::string(reason), {}, {});
    running_.erase(it);
    active_.fetch_sub(1);
}

void HttpWorker::RemoveCancelled() {
    // The flag is cleared before the scan, so a cancel arriving during it sets the flag again and
    // is handled on the next turn.
    if (!cancelRequested_.exchange(false)) return;
    // Collected first because Drop erases from running_, which would invalidate the iterator of
    // the loop.
    std::vector<void*> cancelled;
    for (auto& [easy, t] : running_)
        if (t->state->cancelled.load()) cancelled.push_back(easy);
    for (void* easy : cancelled)
        Drop(easy, kAborted);
}

void HttpWorker::FinishDone() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out now, since curl's message is no longer valid once the
        // handle is removed.
        CURL* easy = msg->easy_handle;
        CURLcode result = msg->data.result;
        auto it = running_.find(easy);
        if (it == running_.end()) continue;
        curl_multi_remove_handle(multi, easy);
        std::unique_ptr<Transfer> t = std::move(it->second);
        running_.erase(it);
        if (t->NeedsCheck(result)) {
            StartCheck(std::move(t), result);
            continue;
        }
        t->Complete(result);
        active_.fetch_sub(1);
    }
}

// The transfer stays counted in active_ until its check ends. A failed check is reported only in
// bodyCheckError; Complete still finishes by the HTTP result.
void HttpWorker::StartCheck(std::unique_ptr<Transfer> transfer, int result) {
    // Off this thread: a check of a large body (a digest) would hold up every other transfer.
    std::shared_ptr<Transfer> t(std::move(transfer));
    auto run = [this, t, result] {
        try {
            t->state->bodyCheckError = t->bodyCheck(t->body);
        } catch (const std::exception& e) {
            t->state->bodyCheckError = std::string("The body check failed: ") + e.what();
        }
        t->bodyCheck = nullptr; // what it holds goes before the request reads as done
        t->state->bodyChecked = true;
        t->Complete(static_cast<CURLcode>(result));
        active_.fetch_sub(1);
    };
    try {
        checks_.push_back(std::async(std::launch::async, run));
    } catch (const std::system_error&) {
        run(); // no thread to be had: here, late rather than never
    }
}

// Drops the futures of finished checks, or waits for all of them when stopping. The future of an
// async call blocks in its destructor, so erasing one that is not ready would stall the loop.
void HttpWorker::ReapChecks(bool all) {
    for (auto it = checks_.begin(); it != checks_.end();) {
        if (all || it->wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            it->wait();
            it = checks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Each turn takes in new requests, drops cancelled ones, lets curl move data, then settles what
// ended. On stopping, everything still running is failed as aborted.
void HttpWorker::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    while (!stopping_.load()) {
        AddIncoming();
        RemoveCancelled();
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        FinishDone();
        ReapChecks(false);
        if (stopping_.load()) break;
        // Sleeps until there is network activity or a wakeup, at most a second. A wakeup sent
        // before this call is not lost: curl remembers it and the poll returns at once.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    std::vector<void*> all;
    for (auto& [easy, t] : running_)
        all.push_back(easy);
    for (void* easy : all)
        Drop(easy, kAborted);
    // The check threads use this object's active_ count, so they must end before the worker does.
    ReapChecks(true); // each ends on its own, bounded by its body
    // Transfers still in the incoming list are failed by Stop.
}

} // namespace engine::http_detail
