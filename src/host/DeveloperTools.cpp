/*
 * Drives a running game's scripts from static classes that keep their state for the whole process.
 * A typed command goes through a capped history, mirrored into PlayerPrefs, and on to the root;
 * changed script sources are found by comparing modification times with those of earlier scans.
 * Hot update and quick restart share that time table, so a change picked up by one is no longer
 * reported to the other. Whatever needs the scripts gives up early unless the game plays and a
 * root exists.
 */
#include "host/DeveloperTools.h"

#include <chrono>

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/support/Console.h"
#include "host/GameRoot.h"
#include "lua/LuaState.h"

namespace Kalvora {

namespace {

constexpr const char* kCountKey = "history_gm_count";
std::string SlotKey(size_t index) {
    return "history_gm_" + std::to_string(index);
}

// The root's live state when the game plays, else null.
LuaState* PlayingState() {
    if (!engine::Application::isPlaying()) return nullptr;
    GameRoot* root = GameRoot::Instance();
    return root ? root->GetLuaState() : nullptr;
}

// Turns a path such as "ui/login" into the dotted name "ui.login" that the script entry functions
// are given; the parameter is a copy, so the caller's text is untouched.
std::string Dotted(std::string module) {
    for (char& c : module)
        if (c == '/') c = '.';
    return module;
}

} // namespace

// --- GM command line ---

void DeveloperGm::EnsureLoaded() {
    if (is_reloaded_) return;
    // Set before reading, so the stored history is loaded once even when it is empty, and entries
    // are not appended twice.
    is_reloaded_ = true;
    const int32_t n = engine::PlayerPrefs::GetInt(kCountKey);
    for (int32_t i = 0; i < n; ++i) {
        std::string gm = engine::PlayerPrefs::GetString(SlotKey(static_cast<size_t>(i)));
        if (!gm.empty()) historyList_.push_back(std::move(gm));
        // Points at the newest entry loaded so far; it is -1 while only empty slots were met, and
        // neither arrow key then moves.
        history_index_ = static_cast<int32_t>(historyList_.size()) - 1;
    }
}

bool DeveloperGm::OnKeyUp() {
    EnsureLoaded();
    const engine::GuiKeyEvent* event = engine::Input::currentGuiKeyEvent();
    if (!event) return false;
    // Cast before subtracting: an empty list gives -1, where an unsigned size would wrap round to
    // a huge number.
    const auto last = static_cast<int32_t>(historyList_.size()) - 1;
    switch (event->keyCode) {
    case engine::KeyCode::UpArrow:
        if (history_index_ > 0) gmContent_ = historyList_[static_cast<size_t>(--history_index_)];
        return true;
    case engine::KeyCode::DownArrow:
        if (history_index_ < last) gmContent_ = historyList_[static_cast<size_t>(++history_index_)];
        return true;
    case engine::KeyCode::Return:
        ExecuteGm();
        return true;
    default:
        return false;
    }
}

std::string DeveloperGm::GetLastGm() {
    EnsureLoaded();
    return historyList_.empty() ? std::string() : historyList_.back();
}

void DeveloperGm::ExecuteGm() {
    bool shifted = false;
    // Repeating the newest command adds no entry, though an older one may appear again. At the cap
    // of 21 the oldest entry goes before the new one is added, so the list stays at 21.
    if (historyList_.empty() || historyList_.back() != gmContent_) {
        if (historyList_.size() >= kMaxHistory) {
            historyList_.erase(historyList_.begin());
            shifted = true;
        }
        historyList_.push_back(gmContent_);
    }
    history_index_ = static_cast<int32_t>(historyList_.size()) - 1;
    GameRoot* root = GameRoot::Instance();
    if (!engine::Application::isPlaying() || !root || gmContent_.empty()) return;
    engine::PlayerPrefs::SetInt(kCountKey, static_cast<int32_t>(historyList_.size()));
    // Once the list has shifted every slot moved down one: rewrite them all, so the stored
    // history reads back as the list is.
    if (shifted) {
        for (size_t i = 0; i < historyList_.size(); ++i)
            engine::PlayerPrefs::SetString(SlotKey(i), historyList_[i]);
    } else {
        engine::PlayerPrefs::SetString(SlotKey(static_cast<size_t>(history_index_)), gmContent_);
    }
    // Runs last, so a command that throws or restarts the application is already in the stored
    // history.
    root->ExecuteGm(gmContent_);
}

// Forgets the memory only: PlayerPrefs keep their slots, and the next EnsureLoaded reads them
// back.
void DeveloperGm::ResetForTest() {
    history_index_ = 0;
    historyList_.clear();
    gmContent_.clear();
    is_reloaded_ = false;
}

// --- hot update ---

std::string DeveloperHotupdate::LuaDir() {
    return engine::AppPaths::dataPath() + "/Game/Lua";
}

void DeveloperHotupdate::GetAllLuaFiles(const std::filesystem::path& entry, std::vector<std::string>& list) {
    std::error_code ec;
    // Ends the recursion too: whatever is not a ".lua" file is passed back in, and a plain file
    // stops here. A missing folder yields nothing.
    if (!std::filesystem::is_directory(entry, ec)) return;
    for (const auto& child : std::filesystem::directory_iterator(entry, ec)) {
        const std::filesystem::path& path = child.path();
        if (child.is_regular_file(ec) && path.extension() == ".lua") {
            const std::string full = path.string();
            const auto written = engine::Files::LastWriteTimeTicks(full);
            if (!written) continue;
            auto it = fileModifyTimeDic_.find(full);
            // Any difference counts, an older time included, and so does a file not seen before:
            // without an earlier scan the whole tree is listed. The new time is stored at once, so
            // the next scan reports the file only after another write.
            if (it == fileModifyTimeDic_.end() || it->second != *written) {
                list.push_back(full);
                fileModifyTimeDic_[full] = *written;
            }
        } else {
            GetAllLuaFiles(path, list);
        }
    }
}

void DeveloperHotupdate::GetNeedUpdateList(std::vector<std::string>& list) {
    std::vector<std::string> files;
    const std::filesystem::path root = LuaDir();
    GetAllLuaFiles(root, files);
    for (const std::string& file : files) {
        // Relative to the script folder whichever separator the host uses; only the final
        // ".lua" goes, so "a.luax/b.lua" keeps its folder's name.
        std::string module = std::filesystem::path(file).lexically_relative(root).generic_string();
        for (char& c : module)
            if (c == '\\') c = '/';
        if (module.size() >= 4 && module.compare(module.size() - 4, 4, ".lua") == 0)
            module.resize(module.size() - 4);
        list.push_back(std::move(module));
    }
}

// Scans for the side effect alone: the list is discarded, but the files' times are now known, so
// later scans report only what changed since.
void DeveloperHotupdate::CacheAllFileModifyTime() {
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> ignored;
    GetAllLuaFiles(LuaDir(), ignored);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    engine::Console::Log("[CacheAllFileModifyTime] cost time:" + std::to_string(ms / 1000));
}

void DeveloperHotupdate::StartHotupdate() {
    LuaState* state = PlayingState();
    if (!state) return;
    engine::Console::Log("Start Hotupdate");
    std::vector<std::string> modules;
    GetNeedUpdateList(modules);
    // With no changed module the function is not even looked up, so an empty list and a missing
    // script function end in the same "Fail" message.
    LuaFunction hotUpdate = modules.empty() ? LuaFunction() : state->GetFunction("ExecuteHotUpdate");
    if (hotUpdate.IsEmpty()) {
        engine::Console::Log("Hotupdate Fail");
        return;
    }
    try {
        for (const std::string& module : modules)
            hotUpdate.Call(Dotted(module));
    } catch (...) {
        engine::Console::Log("Hotupdate Error");
        throw;
    }
    engine::Console::Log("Hotupdate Succ");
}

// --- quick restart ---

void DeveloperQuickRestart::Restart() {
    LuaState* state = PlayingState();
    if (!state) return;
    engine::Console::Log("Start Hotupdate");
    std::vector<std::string> modules;
    DeveloperHotupdate::GetNeedUpdateList(modules);
    // Unlike the hot update, an empty list does not stop this: the script function is then called
    // with empty text.
    LuaFunction quickRestart = state->GetFunction("ExecuteQuickRestart");
    if (quickRestart.IsEmpty()) {
        engine::Console::Log("QuickRestart Fail");
        return;
    }
    std::string joined;
    // Each name is followed by a bar, the last one too: "ui.login" and "ui.bag" become
    // "ui.login|ui.bag|".
    for (const std::string& module : modules)
        joined += Dotted(module) + "|";
    try {
        quickRestart.Call(joined);
    } catch (...) {
        engine::Console::Log("QuickRestart Error");
        throw;
    }
    engine::Console::Log("QuickRestart Succ");
}

// --- quick login ---

std::string DeveloperQuickLogin::UserName() {
    return engine::PlayerPrefs::GetString("quick_login_user_name");
}
void DeveloperQuickLogin::SetUserName(const std::string& value) {
    engine::PlayerPrefs::SetString("quick_login_user_name", value);
}
std::string DeveloperQuickLogin::ServerId() {
    std::string id = engine::PlayerPrefs::GetString("quick_login_server_id");
    return id.empty() ? "1" : id;
}
void DeveloperQuickLogin::SetServerId(const std::string& value) {
    engine::PlayerPrefs::SetString("quick_login_server_id", value);
}
std::string DeveloperQuickLogin::Path() {
    return engine::PlayerPrefs::GetString("quick_login_screen_shot_path");
}
void DeveloperQuickLogin::SetPath(const std::string& value) {
    engine::PlayerPrefs::SetString("quick_login_screen_shot_path", value);
}

} // namespace Kalvora
