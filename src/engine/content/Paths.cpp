/*
 * Edits path text without touching the disk, and keeps four folder paths in one process-wide
 * record. The path functions accept both separators, and those that return folders or joined paths
 * give back '/' only. The folder getters and setters pass a member pointer to Get or Set, which
 * take the one lock, and Set normalizes a folder before storing it.
 */
#include "engine/content/Paths.h"

#include <mutex>

namespace engine {

std::string Path::Normalize(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::string Path::Combine(std::string_view a, std::string_view b) {
    if (b.empty()) return Normalize(a);
    if (a.empty() || b.front() == '/' || b.front() == '\\') return Normalize(b);
    std::string s = Normalize(a);
    // a is not empty here, so back() is valid; "a/" and "b" give "a/b" with no second slash.
    if (s.back() != '/') s += '/';
    s += Normalize(b);
    return s;
}

std::string Path::GetFileName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Path::GetExtension(std::string_view path) {
    const std::string name = GetFileName(path);
    // The last dot counts even when it comes first: ".cfg" is all extension, and
    // GetFileNameWithoutExtension gives "" for it.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string Path::GetFileNameWithoutExtension(std::string_view path) {
    std::string name = GetFileName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::string Path::GetDirectoryName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {};
    // Cutting at 0 would leave "", which already means no folder part.
    if (slash == 0) return "/";
    return Normalize(path.substr(0, slash));
}

namespace {
struct Folders {
    std::mutex lock;
    std::string streaming, persistent, data, temporary;
};
Folders& TheFolders() {
    // Built on first use, so static initializers elsewhere can call it.
    static Folders f;
    return f;
}
std::string Get(std::string Folders::*field) {
    Folders& f = TheFolders();
    std::lock_guard g(f.lock);
    // The copy is made before the guard releases the lock.
    return f.*field;
}
void Set(std::string Folders::*field, std::string value) {
    Folders& f = TheFolders();
    std::lock_guard g(f.lock);
    f.*field = Path::Normalize(value);
}
} // namespace

std::string AppPaths::streamingAssetsPath() {
    return Get(&Folders::streaming);
}
std::string AppPaths::persistentDataPath() {
    return Get(&Folders::persistent);
}
std::string AppPaths::dataPath() {
    return Get(&Folders::data);
}
std::string AppPaths::temporaryCachePath() {
    return Get(&Folders::temporary);
}
void AppPaths::SetStreamingAssetsPath(std::string path) {
    Set(&Folders::streaming, std::move(path));
}
void AppPaths::SetPersistentDataPath(std::string path) {
    Set(&Folders::persistent, std::move(path));
}
void AppPaths::SetDataPath(std::string path) {
    Set(&Folders::data, std::move(path));
}
void AppPaths::SetTemporaryCachePath(std::string path) {
    Set(&Folders::temporary, std::move(path));
}
void AppPaths::Reset() {
    for (auto field : {&Folders::streaming, &Folders::persistent, &Folders::data, &Folders::temporary})
        Set(field, {});
}

} // namespace engine
