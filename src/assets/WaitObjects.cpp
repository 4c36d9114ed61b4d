/*
 * Wait conditions that are polled until keepWaiting returns false. The first ends a file-list
 * request and feeds its text to the table; the second only mirrors a download task, with zero
 * values when there is none.
 */
#include "assets/WaitObjects.h"

#include "assets/BundleTask.h"

namespace Kalvora {

bool WaitLoadFileInfo::keepWaiting() {
    if (finished_) return false;
    // The table may have been loaded by another route, in which case this request's outcome no
    // longer matters.
    if (table_ && table_->IsLoaded()) return false;
    if (!request_ || !operation_.isDone()) return request_ != nullptr;
    if (table_) table_->EndFetch();
    // The request is released below, so later polls must stop at the first test.
    finished_ = true;
    if (request_->isNetworkError()) {
        error_ = request_->error().value_or(std::string());
    } else if (!request_->isHttpError() && request_->responseCode() >= 0 && request_->responseCode() < 400) {
        // The text is copied out before the request is disposed. Codes 0 to 399 count as success
        // here.
        std::string text = request_->text();
        request_->Dispose();
        request_.reset();
        operation_ = {};
        if (!table_ || !table_->ParseFileInfo(text)) error_ = std::string("Parse file info file failed.");
        return false;
    } else {
        error_ = "Http error code: " + std::to_string(request_->responseCode());
    }
    request_->Dispose();
    request_.reset();
    operation_ = {};
    return false;
}

int32_t WaitUpdateAssetBundle::BytesDownloaded() const {
    return task_ ? task_->BytesDownloaded() : 0;
}
float WaitUpdateAssetBundle::Progress() const {
    return task_ ? task_->Progress() : 0.0f;
}
int32_t WaitUpdateAssetBundle::DownloadSpeed() const {
    return task_ ? task_->DownloadSpeed() : 0;
}

engine::NString WaitUpdateAssetBundle::Error() const {
    // An error of its own takes precedence over the task's.
    if (!engine::IsNullOrEmpty(error_)) return error_;
    if (!task_) return std::nullopt;
    return task_->Error();
}

bool WaitUpdateAssetBundle::keepWaiting() {
    if (Error()) return false;
    if (!task_) return false;
    return !task_->IsDownloadFinished();
}

} // namespace Kalvora
