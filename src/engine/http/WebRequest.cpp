/*
 * Implements the request side of an HTTP transfer: settings are checked and stored on the request,
 * then sending packs them into options for the worker. From then on both sides share one transfer
 * state, and the getters only read from it. Byte counters and the response code can be read in
 * mid-flight, while the body, headers and error are withheld until the done flag is seen.
 * Disposing an unfinished request cancels the transfer and swaps in a private state that is
 * already finished, so pollers stop waiting.
 */
#include "engine/http/WebRequest.h"

#include "engine/http/HttpWorker.h"
#include "engine/support/Errors.h"
#include "engine/text/Ascii.h"

#include <algorithm>
#include <cctype>

namespace engine {

using http_detail::HttpWorker;
using http_detail::TransferState;

namespace {

// The lookup string excludes its terminator, so a NUL byte finds no match and is rejected like a
// space or colon. The unsigned parameter matters because std::isalnum is undefined for negative
// values.
bool IsTokenChar(unsigned char c) {
    if (std::isalnum(c)) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// Static storage gives data() a vector that outlives the call, so the span made from it never
// refers to a temporary.
const std::vector<uint8_t>& NoBytes() {
    static const std::vector<uint8_t> empty;
    return empty;
}

} // namespace

// A default-constructed handle has no request and reads as done with progress 1, so a loop polling
// it ends at once.
bool WebRequestAsyncOperation::isDone() const {
    return !request_ || request_->isDone();
}

float WebRequestAsyncOperation::progress() const {
    return request_ ? request_->downloadProgress() : 1.0f;
}

WebRequest::WebRequest(std::string method, std::string url, std::vector<uint8_t> body)
    : method_(std::move(method)), url_(std::move(url)), body_(std::move(body)) {}

WebRequest::~WebRequest() {
    Dispose();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // The constructor is private, which rules out std::make_shared here. Shared ownership is
    // required because SendWebRequest calls shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::vector<uint8_t> body) {
    return std::shared_ptr<WebRequest>(new WebRequest("PUT", std::move(url), std::move(body)));
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string_view body) {
    return Put(std::move(url), std::vector<uint8_t>(body.begin(), body.end()));
}

void WebRequest::RequireNotSent(const char* what) const {
    if (disposed_) throw InvalidOperationException(std::string(what) + ": the request has been disposed");
    if (sent_) throw InvalidOperationException(std::string(what) + ": the request has already been sent");
}

// Validation finishes before headers_ is touched, so a throw leaves the earlier headers as they
// were.
void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    RequireNotSent("SetRequestHeader");
    if (name.empty()) throw ArgumentException("Cannot set a request header with an empty name");
    for (char c : name)
        if (!IsTokenChar(static_cast<unsigned char>(c)))
            throw ArgumentException("Cannot set a request header with an invalid name: " + std::string(name));
    // A line break inside a value would end the header line early and let the rest pass as another
    // header.
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0')
            throw ArgumentException("Cannot set a request header with an invalid value: " +
                                    std::string(name));
    for (auto& [n, v] : headers_) {
        // The first spelling of the name is kept: setting "Accept" and then "ACCEPT" leaves one
        // "Accept" entry holding the second value.
        if (AsciiEqualsIgnoreCase(n, name)) {
            v = std::string(value);
            return;
        }
    }
    headers_.emplace_back(std::string(name), std::string(value));
}

void WebRequest::set_timeout(int seconds) {
    RequireNotSent("timeout");
    if (seconds < 0) throw ArgumentOutOfRangeException("timeout must not be negative");
    timeout_ = seconds;
}

WebRequestAsyncOperation WebRequest::SendWebRequest() {
    RequireNotSent("SendWebRequest");
    // Set before the hand-over, so even a Submit that throws leaves the request unable to be sent
    // again.
    sent_ = true;
    state_ = std::make_shared<TransferState>();
    // The body is moved to spare a copy, while method and URL are copied because their getters
    // must still work after sending.
    http_detail::TransferOptions options{method_, url_, std::move(body_), headers_, timeout_};
    body_ = {};
    HttpWorker::Submit(std::move(options), state_);
    return WebRequestAsyncOperation(shared_from_this());
}

void WebRequest::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    body_ = {};
    // A request disposed before sending has no state, so isDone stays false for it.
    if (!state_) return;
    if (!state_->done.load(std::memory_order_acquire)) {
        HttpWorker::Cancel(state_);
        // The worker keeps its own reference; this request reads as aborted from now on.
        auto aborted = std::make_shared<TransferState>();
        // The code and byte count reached so far are carried over, so they don't fall back to 0 on
        // abort. Finish runs on the new state because the worker may still finish the old one, and
        // a state is finished only once.
        aborted->responseCode.store(state_->responseCode.load());
        aborted->downloaded.store(state_->downloaded.load());
        aborted->Finish(true, std::string("Request aborted"), {}, {});
        state_ = std::move(aborted);
    } else {
        // Finished: the worker no longer touches the state, so the body can go now.
        std::vector<uint8_t>().swap(state_->body);
    }
}

bool WebRequest::isDone() const {
    // The acquire load makes the plain fields written before done visible, so their readers must
    // pass through this check first.
    return state_ && state_->done.load(std::memory_order_acquire);
}

float WebRequest::downloadProgress() const {
    if (!state_) return 0.0f;
    if (isDone()) return 1.0f;
    uint64_t total = state_->downloadTotal.load(std::memory_order_relaxed);
    // An unknown length gives 0 and also avoids dividing by zero. With 50 of 200 bytes the result
    // is 0.25; with 200 of 200 it is 0.999 until done.
    if (total == 0) return 0.0f;
    uint64_t now = state_->downloaded.load(std::memory_order_relaxed);
    // Never report 1 before the transfer is actually done.
    return std::min(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)), 0.999f);
}

uint64_t WebRequest::downloadedBytes() const {
    return state_ ? state_->downloaded.load(std::memory_order_relaxed) : 0;
}

float WebRequest::uploadProgress() const {
    if (!state_) return 0.0f;
    if (isDone()) return 1.0f;
    uint64_t total = state_->uploadTotal.load(std::memory_order_relaxed);
    // Unlike the download side, a zero total counts as complete here.
    if (total == 0) return 1.0f;
    uint64_t now = state_->uploaded.load(std::memory_order_relaxed);
    return std::min(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)), 0.999f);
}

uint64_t WebRequest::uploadedBytes() const {
    return state_ ? state_->uploaded.load(std::memory_order_relaxed) : 0;
}

bool WebRequest::isNetworkError() const {
    return isDone() && state_->networkError;
}

bool WebRequest::isHttpError() const {
    // A transfer that broke off after a 404 arrived counts as a network error only, so the two
    // error kinds never overlap.
    return isDone() && !state_->networkError && responseCode() >= 400;
}

int64_t WebRequest::responseCode() const {
    return state_ ? state_->responseCode.load(std::memory_order_relaxed) : 0;
}

std::optional<std::string> WebRequest::error() const {
    // Null means either still running or succeeded, so callers need isDone to tell them apart.
    if (!isDone()) return std::nullopt;
    return state_->error;
}

std::span<const uint8_t> WebRequest::data() const {
    if (!isDone()) return NoBytes();
    return state_->body;
}

std::string WebRequest::text() const {
    std::span<const uint8_t> bytes = data();
    // The size test comes first so that short bodies are not read past their end. The bytes EF BB
    // BF 41 give "A".
    size_t skip = (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
    return std::string(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    if (!isDone()) return std::nullopt;
    // A repeated header reads as its values joined, the usual HTTP folding.
    std::optional<std::string> found;
    for (const auto& [n, v] : state_->headers) {
        if (!AsciiEqualsIgnoreCase(n, name)) continue;
        if (found)
            *found += ", " + v;
        else
            found = v;
    }
    // Null means the header is absent; a header present with an empty value gives an empty string.
    return found;
}

std::vector<std::pair<std::string, std::string>> WebRequest::GetResponseHeaders() const {
    if (!isDone()) return {};
    // Returns a copy with repeated headers as separate entries, unlike the joined form of
    // GetResponseHeader.
    return state_->headers;
}

void WebRequest::Shutdown() {
    HttpWorker::Shutdown();
}

size_t WebRequest::ActiveTransfers() {
    return HttpWorker::Active();
}

} // namespace engine
