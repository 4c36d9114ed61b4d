#pragma once
// The engine's player on the host side: the class whose static field "currentActivity"
// gives the running activity. The activity answers "getAssets" with the package's asset
// manager over the application package folder:
//   asset manager "open"(path) -> input stream; "list"(folder) -> string[] of entry names
//   input stream  "available"() -> int, "read"(byte[]) and "read"(byte[], off, len) -> int
//                 count (-1 at the end; may be short), "close"()
//   activity      "runOnUiThread"(Runnable proxy) runs its "run" at once on the calling
//                 thread (queued instead in the deferred mode below); "getWindow" -> window with
//                 "getAttributes" / "setAttributes" (attributes carry the float field "screenBrightness", -1
//                 = no override)
// A missing packed file raises "java.io.FileNotFoundException" in the caller.
#include <cstddef>
#include <string>

namespace engine {

inline constexpr const char* kPlayerClass = "com.kalvora.engine.Player";
inline constexpr const char* kActivityClass = "com.kalvora.engine.PlayerActivity";
inline constexpr const char* kAssetManagerClass = "android.content.res.AssetManager";
inline constexpr const char* kInputStreamClass = "java.io.InputStream";
inline constexpr const char* kWindowClass = "android.view.Window";
inline constexpr const char* kLayoutParamsClass = "android.view.WindowManager$LayoutParams";

class PlayerActivity {
  public:
    // Registers the classes above with JavaHost and makes a fresh activity.
    static void Install();
    // Switches back to defaults (package folder from AppPaths, full reads, activity and
    // asset manager present) and installs again.
    static void Reset();

    // The folder the asset manager reads; empty means AppPaths::streamingAssetsPath().
    static void SetPackageFolder(std::string folder);
    static std::string PackageFolder();
    // At most this many bytes per "read" call (0 = no limit), to exercise short reads.
    static void SetMaxReadSize(size_t bytes);
    // Error paths: "currentActivity" gives null / "getAssets" gives null.
    static void SetActivityMissing(bool missing);
    static void SetAssetManagerMissing(bool missing);
    // Deferred mode: "runOnUiThread" queues its task for a stand-in UI thread instead of
    // running it at once (the default); DrainUiThread runs the queued tasks in order on the
    // calling thread and returns how many ran.
    static void SetUiThreadDeferred(bool deferred);
    static size_t PendingUiTasks();
    static size_t DrainUiThread();
};

} // namespace engine
