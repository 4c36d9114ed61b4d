/*
 * Starts the download of the size list, parses its text into a name-to-size map and answers
 * lookups from it. Callers share one wait while a fetch is in flight, until EndFetch drops it; a
 * successful parse sets the loaded flag, after which callers get a finished wait instead of a new
 * request.
 */
#include "assets/AssetBundleFileInfo.h"

#include <string_view>
#include <vector>

#include "engine/http/WebRequest.h"
#include "engine/support/Console.h"
#include "engine/text/Parse.h"

namespace Kalvora {

// An unknown name gives 0, the same answer as a recorded size of 0.
int32_t AssetBundleFileInfo::GetSize(const std::string& name) const {
    auto it = sizes_.find(name);
    return it == sizes_.end() ? 0 : it->second;
}

std::shared_ptr<WaitLoadFileInfo> AssetBundleFileInfo::LoadFileInfoFrom(const std::string& url) {
    if (fetch_) return fetch_;
    if (loaded_) return std::make_shared<WaitLoadFileInfo>(shared_from_this());
    engine::Console::Log("Start Load File Info: " + url);
    auto request = engine::WebRequest::Get(url);
    engine::WebRequestAsyncOperation operation = request->SendWebRequest();
    fetch_ = std::make_shared<WaitLoadFileInfo>(shared_from_this(), std::move(request), std::move(operation));
    return fetch_;
}

void AssetBundleFileInfo::EndFetch() {
    if (!fetch_) engine::Console::LogAssertion("EndFetch without a fetch in flight");
    fetch_.reset();
}

bool AssetBundleFileInfo::ParseFileInfo(const std::string& text) {
    sizes_.clear();
    std::vector<std::string_view> pieces;
    std::string_view rest(text);
    size_t start = 0;
    for (size_t i = 0; i <= rest.size(); ++i) {
        // The extra pass at the end of the text closes the last piece. Empty pieces are skipped,
        // so "a 10", a line feed and "b  20" give a, 10, b, 20.
        if (i == rest.size() || rest[i] == '\n' || rest[i] == ' ') {
            if (i > start) pieces.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    if (pieces.size() % 2 != 0) {
        engine::Console::LogError("[AssetBundleInfo] Parse Length Fail1: " + text);
        return false;
    }
    for (size_t i = 0; i < pieces.size(); i += 2) {
        int32_t size = 0;
        if (!engine::TryParseInt32(pieces[i + 1], size)) {
            engine::Console::LogError("[AssetBundleInfo] Parse Token Fail: " + std::string(pieces[i + 1]));
            return false;
        }
        if (!sizes_.emplace(std::string(pieces[i]), size).second) {
            engine::Console::LogError("[AssetBundleInfo] Parse Repeated Name: " + std::string(pieces[i]));
            return false;
        }
    }
    // Set only after the last pair is stored, since the returns above leave the map partly filled.
    loaded_ = true;
    return true;
}

} // namespace Kalvora
