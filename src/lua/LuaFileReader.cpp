/*
 * Finds script files on disk and keeps track of the reader that serves them. Current returns the
 * installed reader or falls back to the default plain one, so callers need no null check. ReadFile
 * checks the name, then walks the search folders and returns the first file it can read.
 */
#include "lua/LuaFileReader.h"

#include "engine/support/Console.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace Kalvora {

namespace {
std::atomic<LuaFileReader*> installed{nullptr};

bool IsSafeName(const std::string& name) {
    if (name.empty()) return false;
    std::filesystem::path p(name);
    // Joining an absolute path to a folder discards the folder, which would bypass the search
    // paths. The loop below compares whole components, so "a..b" passes and "a/../b" does not.
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::vector<uint8_t>> ReadWhole(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}
} // namespace

LuaFileReader::~LuaFileReader() {
    Uninstall(this);
}

void LuaFileReader::Install(LuaFileReader* reader) {
    installed.store(reader);
}

void LuaFileReader::Uninstall(LuaFileReader* reader) {
    LuaFileReader* expected = reader;
    // Swaps in null only while this reader is still installed, so destroying an older reader
    // leaves its replacement in place.
    installed.compare_exchange_strong(expected, nullptr);
}

LuaFileReader& LuaFileReader::Current() {
    LuaFileReader* reader = installed.load();
    return reader ? *reader : LuaPlainFileReader::Default();
}

LuaPlainFileReader::LuaPlainFileReader(std::vector<std::string> searchPaths) {
    for (auto& p : searchPaths)
        AddSearchPath(p);
}

LuaPlainFileReader& LuaPlainFileReader::Default() {
    static LuaPlainFileReader reader;
    return reader;
}

void LuaPlainFileReader::AddSearchPath(const std::string& path) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end())
        searchPaths_.push_back(path);
}

bool LuaPlainFileReader::RemoveSearchPath(const std::string& path) {
    auto it = std::find(searchPaths_.begin(), searchPaths_.end(), path);
    if (it == searchPaths_.end()) return false;
    searchPaths_.erase(it);
    return true;
}

std::optional<std::vector<uint8_t>> LuaPlainFileReader::ReadFile(const std::string& name) {
    if (!IsSafeName(name)) {
        engine::Console::LogError("LuaFileReader refuses the file name: " + name);
        return std::nullopt;
    }
    bool hasSuffix = name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0;
    // Folder order outranks an exact name: with folders X and Y, "ui/main" tries X/ui/main,
    // X/ui/main.lua, Y/ui/main, then Y/ui/main.lua.
    for (const auto& folder : searchPaths_) {
        std::filesystem::path base(folder);
        if (auto bytes = ReadWhole(base / name)) return bytes;
        if (!hasSuffix)
            if (auto bytes = ReadWhole(base / (name + ".lua"))) return bytes;
    }
    return std::nullopt;
}

} // namespace Kalvora
