/*
 * Reaches the package's files through the Java asset manager, which is looked up once and kept in
 * one function-local state object together with the folder listings. Text reads go to the host
 * each time, while existence checks are answered from the cached listings. Reset drops both, and
 * the next call looks the manager up again.
 */
#include "assets/StreamingAssets.h"

#include <unordered_map>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlayerActivity.h"
#include "engine/support/Console.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace {

struct State {
    bool started = false;
    engine::JavaObjectRef assetManager;
    std::unordered_map<std::string, std::unordered_set<std::string>> listings;
};

State& TheState() {
    static State state;
    return state;
}

engine::JavaObject& AssetManager() {
    State& s = TheState();
    if (!s.started) {
        // Set before the lookup, so a failed lookup is not repeated: later calls go straight to
        // the exception below until Reset clears the flag.
        s.started = true;
        engine::JavaObjectRef activity;
        try {
            activity = engine::JavaClass(engine::kPlayerClass).GetStatic("currentActivity").AsObject();
        } catch (const engine::JavaException&) {
            activity = nullptr;
        }
        if (!activity) {
            engine::Console::LogError("Can not get method: currentActivity");
        } else {
            s.assetManager = activity->Call("getAssets").AsObject();
            if (!s.assetManager) engine::Console::LogError("Can not get assetManager.");
        }
    }
    if (!s.assetManager)
        throw engine::InvalidOperationException("The package's asset manager is not available.");
    return *s.assetManager;
}

} // namespace

std::string StreamingAssets::ReadAllText(const std::string& filePath) {
    engine::JavaObjectRef stream = AssetManager().Call("open", filePath).AsObject();
    if (!stream) throw engine::IOException("Can not open packed file " + filePath);
    std::string text;
    try {
        // "available" is only what can be read without blocking: read on to the end.
        const int32_t hint = stream->Call("available").AsInt();
        // At least 4096 bytes even when the hint is 0, because a read into an empty buffer returns
        // 0 and would end the loop at once.
        engine::JavaByteArray buffer = engine::NewJavaByteArray(size_t(hint > 4096 ? hint : 4096));
        text.reserve(size_t(hint > 0 ? hint : 0));
        for (;;) {
            const int32_t n = stream->Call("read", buffer).AsInt();
            // Java's read gives -1 at the end of the stream.
            if (n <= 0) break;
            for (int32_t i = 0; i < n; ++i) {
                const uint8_t b = (*buffer)[size_t(i)];
                text += b > 127 ? '?' : static_cast<char>(b);
            }
        }
    } catch (...) {
        // An error from close is swallowed here so that the original error is the one rethrown.
        try {
            stream->Call("close");
        } catch (...) {
        }
        throw;
    }
    stream->Call("close");
    return text;
}

bool StreamingAssets::Existed(const std::string& filePath) {
    // "a/b.txt" looks for "b.txt" in the listing of "a"; a name without a slash is looked for in
    // the listing of the empty folder text.
    const size_t slash = filePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : filePath.substr(0, slash);
    const std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
    return ListDirectory(folder).count(name) != 0;
}

const std::unordered_set<std::string>& StreamingAssets::ListDirectory(const std::string& folder) {
    State& s = TheState();
    auto it = s.listings.find(folder);
    if (it != s.listings.end()) return it->second;
    // Fetched before the map entry is created, so a call that throws leaves no empty listing
    // behind as a cached answer.
    std::vector<std::string> names = AssetManager().Call("list", folder).AsStringArray();
    // Rehashing does not move the elements of an unordered_map, so returned references stay valid
    // until Reset clears the map.
    auto& set = s.listings[folder];
    set.insert(names.begin(), names.end());
    return set;
}

void StreamingAssets::Reset() {
    State& s = TheState();
    s.started = false;
    s.assetManager.reset();
    s.listings.clear();
}

} // namespace Kalvora
