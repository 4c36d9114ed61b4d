#pragma once
// Path text helpers ('/' separated; '\\' is read as '/') and the program's folders.
#include <string>
#include <string_view>

namespace engine {

class Path {
  public:
    // Every '\\' replaced by '/'.
    static std::string Normalize(std::string_view path);
    // Joins with exactly one '/' between the parts; an empty part is skipped and a rooted
    // second part ("/x") replaces the first, as the platform's join does.
    static std::string Combine(std::string_view a, std::string_view b);
    static std::string Combine(std::string_view a, std::string_view b, std::string_view c) {
        return Combine(Combine(a, b), c);
    }
    // "a/b/c.txt" -> "c.txt"
    static std::string GetFileName(std::string_view path);
    // "a/b/c.tar.gz" -> "c.tar"
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // "a/b/c.txt" -> ".txt"; "" when the file name has no '.'
    static std::string GetExtension(std::string_view path);
    // "a/b/c.txt" -> "a/b"; "" when there is no folder part; "/" stays "/" for "/x"
    static std::string GetDirectoryName(std::string_view path);
};

// The program's folders. The player sets them at start; tests point them at temporary
// folders. All four are empty until set. Thread-safe.
class AppPaths {
  public:
    static std::string streamingAssetsPath(); // the application package's content folder
    static std::string persistentDataPath();  // kept across runs (bundle cache, preferences)
    static std::string dataPath();
    static std::string temporaryCachePath();

    static void SetStreamingAssetsPath(std::string path);
    static void SetPersistentDataPath(std::string path);
    static void SetDataPath(std::string path);
    static void SetTemporaryCachePath(std::string path);
    static void Reset();
};

} // namespace engine
