/*
 * Holds typed preferences in one locked in-memory map backed by a JSON file. The getters, setters
 * and deletes take the lock and call EnsureLoaded before touching the map, so the file is read by
 * whichever comes first. Changes mark the store dirty, and Save writes the whole map back when
 * that mark is set. Encode and Decode are a pair: a change to the layout of one must be matched in
 * the other.
 */
#include "engine/content/PlayerPrefs.h"

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/support/Console.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <mutex>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int32_t, float, std::string>;

// One lock guards all the fields. It is not recursive, so code that holds it must not call a
// public function that locks again; FilePath takes no store lock and can be called.
struct Store {
    std::mutex lock;
    // Means that a load was tried, not that a file was found.
    bool loaded = false;
    bool dirty = false;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static Store s;
    return s;
}

// JSON has no number for NaN or the infinities, so they become strings that JsonToFloat maps back.
nlohmann::json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s == "NaN")
        out = NAN;
    else if (s == "Infinity")
        out = INFINITY;
    else if (s == "-Infinity")
        out = -INFINITY;
    else
        return false;
    return true;
}

// Returns false when the document is not a preferences file.
bool Decode(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object())
        return false;
    for (const auto& [key, entry] : doc["values"].items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
            !entry["type"].is_string())
            return false;
        const std::string type = entry["type"].get<std::string>();
        const nlohmann::json& v = entry["value"];
        if (type == "int" && v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            // One bad entry refuses the whole file. An int of 3000000000 is above 2147483647, so
            // it is refused here rather than wrapped to a negative number.
            if (i < INT32_MIN || i > INT32_MAX) return false;
            out[key] = static_cast<int32_t>(i);
        } else if (type == "float") {
            float f;
            // A whole number is accepted too: type "float" with value 1 reads as 1.0.
            if (!JsonToFloat(v, f)) return false;
            out[key] = f;
        } else if (type == "string" && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            return false;
        }
    }
    return true;
}

std::string Encode(const std::map<std::string, Value, std::less<>>& values) {
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        nlohmann::json entry;
        // The alternatives are tried in turn; the last branch can use std::get because only the
        // string is left.
        if (auto* i = std::get_if<int32_t>(&value))
            entry = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            entry = {{"type", "float"}, {"value", FloatToJson(*f)}};
        else
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        items[key] = std::move(entry);
    }
    nlohmann::json doc = {{"format", 1}, {"values", std::move(items)}};
    // Texts that are not valid UTF-8 are written with replacement characters rather than
    // failing the whole save.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

// Caller holds the lock.
void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or refused file is not tried again on each call; Reset is
    // what allows another load.
    s.loaded = true;
    s.values.clear();
    s.dirty = false;
    const std::string path = PlayerPrefs::FilePath();
    if (!Files::FileExists(path)) return;
    std::string error;
    auto text = Files::ReadAllText(path, &error);
    if (text && Decode(*text, s.values)) return;
    // Decode fills the map as it goes, so a fault in the third entry leaves the first two behind.
    s.values.clear();
    // Keep the unreadable file aside instead of overwriting it on the next save.
    const std::string aside = path + ".bad";
    // On some platforms rename fails when the target exists, so an earlier set-aside file is
    // removed first.
    Files::DeleteFile(aside);
    std::rename(path.c_str(), aside.c_str());
    Console::LogError("Preferences file '" + path + "' cannot be read (" +
                      (text ? "not a preferences file" : error) + "); it was moved to '" + aside +
                      "' and the preferences start empty");
}

// T must be one of Value's alternatives, or get_if does not compile. Nothing is converted: a key
// set to int 5 and read as float gives the default, just as a missing key does.
template <class T> T GetTyped(std::string_view key, T defaultValue) {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void SetValue(std::string_view key, Value value) {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end())
        s.values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // Set even when the new value equals the old one, so the next Save writes the file.
    s.dirty = true;
}

} // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return GetTyped<int32_t>(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return GetTyped<float>(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return GetTyped<std::string>(key, std::string(defaultValue));
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    SetValue(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    SetValue(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    SetValue(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    EnsureLoaded(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    EnsureLoaded(s);
    // Deleting a missing key leaves the store as it was and causes no write.
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    // Loading first matters: with loaded still false, the next call would read the file and bring
    // the deleted values back.
    EnsureLoaded(s);
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    // Before the first load there is nothing in memory to save, and writing the empty map would
    // wipe the file.
    if (!s.loaded || !s.dirty) return true;
    const std::string path = FilePath();
    std::string error;
    const std::string folder = AppPaths::persistentDataPath();
    // With no folder set, FilePath is the bare file name, so there is no folder to create.
    if (!folder.empty() && !Files::CreateDirectory(folder, &error)) {
        Console::LogError("Preferences cannot be saved: " + error);
        return false;
    }
    if (!Files::WriteAllText(path, Encode(s.values), &error)) {
        Console::LogError("Preferences cannot be saved: " + error);
        return false;
    }
    // Cleared only after the write succeeded, so a failed Save can be tried again with the same
    // values.
    s.dirty = false;
    return true;
}

std::string PlayerPrefs::FilePath() {
    return Path::Combine(AppPaths::persistentDataPath(), kFileName);
}

void PlayerPrefs::Reset() {
    Store& s = TheStore();
    std::lock_guard g(s.lock);
    // The path is worked out anew at the next load, so a changed persistent folder takes effect
    // for reading after this.
    s.loaded = false;
    s.dirty = false;
    s.values.clear();
}

} // namespace engine
