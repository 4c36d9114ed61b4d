#pragma once
// Key-value preferences kept in "playerprefs.json" in the persistent data folder. Loaded on
// first use; changes live in memory until Save, which writes the file atomically (the player
// calls Save when it pauses and when it stops). A key holds one type at a time: setting it
// with another type replaces it, and a getter of another type gives the default.
// Thread-safe.
//
// The file is UTF-8 JSON:
//   {"format": 1, "values": {"volume": {"type": "float", "value": 0.5},
//                            "history_gm_count": {"type": "int", "value": 21},
//                            "server": {"type": "string", "value": "1"}}}
// Floats are written with enough digits to read back exactly; NaN and the infinities as the
// strings "NaN", "Infinity", "-Infinity". A file that cannot be read is moved aside to
// "playerprefs.json.bad" (reported on the console) and the preferences start empty.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "playerprefs.json";

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file when something changed since the load or the last save. False (and
    // an error line on the console) when it cannot be written; the values stay in memory.
    static bool Save();

    // The file's path: the persistent data folder joined with kFileName.
    static std::string FilePath();
    // Forgets everything in memory without saving; the next use loads the file again.
    static void Reset();
};

} // namespace engine
