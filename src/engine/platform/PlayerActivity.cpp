#include "engine/platform/PlayerActivity.h"

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/platform/JavaBridge.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Settings {
    std::mutex lock;
    std::string packageFolder;
    size_t maxRead = 0;
    bool activityMissing = false;
    bool assetManagerMissing = false;
    JavaObjectRef activity;
    bool uiThreadDeferred = false;
    std::vector<JavaProxyRef> uiTasks; // queued "runOnUiThread" tasks in the deferred mode
};

Settings& TheSettings() {
    static Settings s;
    return s;
}

// Kept in the stream object's native state and guarded by its StateLock. While the stream is open,
// position never passes bytes.size(), so the subtractions below cannot wrap.
struct StreamState {
    std::vector<uint8_t> bytes;
    size_t position = 0;
    bool closed = false;
};

// Package paths are relative and stay inside the package.
bool IsSafePackagePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    size_t start = 0;
    // Runs once more when start equals the size, which checks the empty part after a trailing
    // slash. Only a whole part equal to ".." is refused: "a/../b" fails and "a..b" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Used for refused and for missing paths alike, so the caller sees the same error for both. The
// message carries the package path, not the full one.
[[noreturn]] void NotFound(const std::string& path) {
    throw JavaException("java.io.FileNotFoundException", path);
}

// The caller must hold the object's StateLock for as long as it uses the reference. The state must
// already hold a StreamState, as OpenAsset arranges; any other content makes any_cast throw.
StreamState& Stream(JavaObject& self) {
    auto& state = std::any_cast<StreamState&>(self.State());
    if (state.closed) throw JavaException("java.io.IOException", "Stream closed");
    return state;
}

JavaValue OpenAsset(const JavaArgs& args) {
    RequireArgs(args, 1, "open");
    const std::string path = Path::Normalize(args[0].AsString());
    if (!IsSafePackagePath(path)) NotFound(path);
    const std::string full = Path::Combine(PlayerActivity::PackageFolder(), path);
    // Checked before reading, so a missing file and an unreadable one raise different host errors.
    if (!Files::FileExists(full)) NotFound(path);
    auto bytes = Files::ReadAllBytes(full);
    if (!bytes) throw JavaException("java.io.IOException", "cannot read " + path);
    JavaObjectRef stream = JavaHost::Instantiate(kInputStreamClass);
    // The whole file is held in memory, so later reads do not touch the disk. No lock is needed
    // yet, because no other thread has the object.
    stream->State() = StreamState{std::move(*bytes), 0, false};
    return stream;
}

JavaValue ListAssets(const JavaArgs& args) {
    RequireArgs(args, 1, "list");
    std::string folder = Path::Normalize(args[0].AsString());
    // Trailing slashes go first, so "maps/" lists as "maps". A path that ends up empty names the
    // package root.
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    std::vector<std::string> names;
    if (folder.empty() || IsSafePackagePath(folder)) {
        std::error_code ec;
        std::filesystem::directory_iterator it(Path::Combine(PlayerActivity::PackageFolder(), folder), ec),
            end;
        // An error from opening or advancing the iterator ends the loop instead of throwing. Files
        // and folders are both listed, by name only.
        for (; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names; // a missing folder lists as empty, as the host does
}

// Fills the caller's array and returns the number of bytes copied, or -1 at the end. A stream of
// 10 bytes read into an array of 4 returns 4, 4, 2 and then -1.
JavaValue ReadStream(JavaObject& self, const JavaArgs& args) {
    // With one or three arguments this is skipped; for any other count the test against 1 must
    // fail, so the call raises.
    if (args.size() != 1 && args.size() != 3) RequireArgs(args, 1, "read");
    // Held for the whole read, so concurrent reads get successive ranges and a close cannot free
    // the bytes during the copy.
    std::lock_guard g(self.StateLock());
    StreamState& s = Stream(self);
    JavaByteArray buffer = args[0].AsByteArray();
    if (!buffer) throw JavaException("java.lang.NullPointerException", "read into a null array");
    size_t offset = 0, length = buffer->size();
    if (args.size() == 3) {
        const int32_t off = args[1].AsInt(), len = args[2].AsInt();
        // The signs are tested before the casts. Two non-negative int32 values add up to at most
        // 2^32 - 2, so the sum does not wrap even where size_t has 32 bits.
        if (off < 0 || len < 0 || size_t(off) + size_t(len) > buffer->size())
            throw JavaException("java.lang.IndexOutOfBoundsException", "read range outside the array");
        offset = size_t(off);
        length = size_t(len);
    }
    // Tested before the end of the stream, so an empty request returns 0 there too, not -1.
    if (length == 0) return int32_t(0);
    if (s.position >= s.bytes.size()) return int32_t(-1);
    size_t n = std::min(length, s.bytes.size() - s.position);
    {
        // Taken while the stream's lock is held; code that needs both locks must keep this order
        // to avoid a deadlock. With a limit of 3, a stream of 10 bytes arrives as 3, 3, 3 and 1,
        // so callers have to loop.
        std::lock_guard sg(TheSettings().lock);
        if (TheSettings().maxRead > 0) n = std::min(n, TheSettings().maxRead);
    }
    std::copy_n(s.bytes.begin() + std::ptrdiff_t(s.position), n, buffer->begin() + std::ptrdiff_t(offset));
    s.position += n;
    return static_cast<int32_t>(n);
}

void RegisterClasses() {
    JavaClassDef stream;
    stream.name = kInputStreamClass;
    stream.methods["available"] = [](JavaObject& self, const JavaArgs& args) -> JavaValue {
        RequireArgs(args, 0, "available");
        std::lock_guard g(self.StateLock());
        StreamState& s = Stream(self);
        return static_cast<int32_t>(std::min<size_t>(s.bytes.size() - s.position, INT32_MAX));
    };
    stream.methods["read"] = ReadStream;
    stream.methods["close"] = [](JavaObject& self, const JavaArgs&) -> JavaValue {
        std::lock_guard g(self.StateLock());
        // Goes to the state directly instead of through Stream, which would raise on a second
        // close.
        auto& s = std::any_cast<StreamState&>(self.State());
        s.closed = true;
        s.bytes = {};
        return {};
    };
    JavaHost::RegisterClass(std::move(stream));

    JavaClassDef assets;
    assets.name = kAssetManagerClass;
    assets.methods["open"] = [](JavaObject&, const JavaArgs& args) { return OpenAsset(args); };
    assets.methods["list"] = [](JavaObject&, const JavaArgs& args) { return ListAssets(args); };
    JavaHost::RegisterClass(std::move(assets));

    JavaClassDef params;
    params.name = kLayoutParamsClass;
    // The suffix makes this a Float value; AsFloat refuses a Double.
    params.fields["screenBrightness"] = -1.0f;
    JavaHost::RegisterClass(std::move(params));

    JavaClassDef window;
    window.name = kWindowClass;
    // Null but present, so Get finds the field instead of raising NoSuchFieldError.
    window.fields["attributes"] = nullptr;
    window.methods["getAttributes"] = [](JavaObject& self, const JavaArgs&) -> JavaValue {
        // Covers the test and the store together; Get and Set alone would let two threads each
        // create an object. The result is the shared instance, so changes to it show in the window
        // without a setAttributes call.
        std::lock_guard g(self.StateLock());
        JavaValue current = self.Get("attributes");
        if (current.IsNull()) {
            current = JavaHost::Instantiate(kLayoutParamsClass);
            self.Set("attributes", current);
        }
        return current;
    };
    window.methods["setAttributes"] = [](JavaObject& self, const JavaArgs& args) -> JavaValue {
        RequireArgs(args, 1, "setAttributes");
        // AsObject rejects values of another kind. Null is accepted and makes the next
        // getAttributes create new parameters.
        self.Set("attributes", args[0].AsObject());
        return {};
    };
    JavaHost::RegisterClass(std::move(window));

    JavaClassDef activity;
    activity.name = kActivityClass;
    activity.fields["window"] = nullptr;
    activity.methods["getAssets"] = [](JavaObject&, const JavaArgs&) -> JavaValue {
        {
            std::lock_guard g(TheSettings().lock);
            if (TheSettings().assetManagerMissing) return {};
        }
        return JavaHost::Instantiate(kAssetManagerClass);
    };
    activity.methods["runOnUiThread"] = [](JavaObject&, const JavaArgs& args) -> JavaValue {
        RequireArgs(args, 1, "runOnUiThread");
        JavaProxyRef task = args[0].AsProxy();
        // Checked before queueing, so in deferred mode the error still reaches the caller and not
        // the later drain.
        if (!task) throw JavaException("java.lang.NullPointerException", "runOnUiThread with a null task");
        {
            std::lock_guard g(TheSettings().lock);
            if (TheSettings().uiThreadDeferred) {
                TheSettings().uiTasks.push_back(std::move(task));
                return {};
            }
        }
        // Runs on the calling thread after the settings lock is released, because the task may
        // itself call host methods that take it.
        task->Invoke("run", {});
        return {};
    };
    activity.methods["getWindow"] = [](JavaObject& self, const JavaArgs&) -> JavaValue {
        std::lock_guard g(self.StateLock());
        JavaValue current = self.Get("window");
        if (current.IsNull()) {
            current = JavaHost::Instantiate(kWindowClass);
            self.Set("window", current);
        }
        return current;
    };
    JavaHost::RegisterClass(std::move(activity));

    JavaClassDef player;
    player.name = kPlayerClass;
    player.staticFields["currentActivity"] = []() -> JavaValue {
        std::lock_guard g(TheSettings().lock);
        // The activity itself is kept, so switching this off brings back the same instance.
        if (TheSettings().activityMissing) return {};
        return TheSettings().activity;
    };
    JavaHost::RegisterClass(std::move(player));
}

} // namespace

// Registration comes first, because Instantiate raises for an unknown class. Calling this again
// replaces the activity but keeps the switches and queued tasks.
void PlayerActivity::Install() {
    RegisterClasses();
    JavaObjectRef activity = JavaHost::Instantiate(kActivityClass);
    std::lock_guard g(TheSettings().lock);
    TheSettings().activity = std::move(activity);
}

void PlayerActivity::Reset() {
    {
        Settings& s = TheSettings();
        std::lock_guard g(s.lock);
        s.packageFolder.clear();
        s.maxRead = 0;
        s.activityMissing = false;
        s.assetManagerMissing = false;
        s.uiThreadDeferred = false;
        // Queued tasks are dropped without being run.
        s.uiTasks.clear();
    }
    // Must stay outside the block above: Install takes the same mutex and would deadlock.
    Install();
}

void PlayerActivity::SetPackageFolder(std::string folder) {
    std::lock_guard g(TheSettings().lock);
    TheSettings().packageFolder = std::move(folder);
}

std::string PlayerActivity::PackageFolder() {
    {
        std::lock_guard g(TheSettings().lock);
        // Returns a copy made under the lock; an empty setting falls through to the default
        // folder.
        if (!TheSettings().packageFolder.empty()) return TheSettings().packageFolder;
    }
    return AppPaths::streamingAssetsPath();
}

// Zero removes the limit.
void PlayerActivity::SetMaxReadSize(size_t bytes) {
    std::lock_guard g(TheSettings().lock);
    TheSettings().maxRead = bytes;
}

void PlayerActivity::SetActivityMissing(bool missing) {
    std::lock_guard g(TheSettings().lock);
    TheSettings().activityMissing = missing;
}

void PlayerActivity::SetAssetManagerMissing(bool missing) {
    std::lock_guard g(TheSettings().lock);
    TheSettings().assetManagerMissing = missing;
}

// Switching the mode off does not run tasks already queued; they wait for DrainUiThread.
void PlayerActivity::SetUiThreadDeferred(bool deferred) {
    std::lock_guard g(TheSettings().lock);
    TheSettings().uiThreadDeferred = deferred;
}

size_t PlayerActivity::PendingUiTasks() {
    std::lock_guard g(TheSettings().lock);
    return TheSettings().uiTasks.size();
}

size_t PlayerActivity::DrainUiThread() {
    size_t ran = 0;
    for (;;) {
        std::vector<JavaProxyRef> tasks;
        {
            std::lock_guard g(TheSettings().lock);
            // Takes the whole batch and empties the queue, so tasks run without the lock and may
            // queue more. If the first of two tasks queues a third, the batches hold 2, 1 and 0
            // tasks and the result is 3.
            tasks.swap(TheSettings().uiTasks);
        }
        if (tasks.empty()) return ran;
        // A task that queues another one sees it run in this drain too.
        for (auto& task : tasks) {
            task->Invoke("run", {});
            ++ran;
        }
    }
}

} // namespace engine
