/*
 * Collects formatted log lines in memory and writes them to a text file from a frame listener.
 * AppendLog adds to a State under its lock; Write notes what is new, does the file work with the
 * lock released, then records how far it got. LogFile and the listener share ownership of the
 * State, so the listener does not depend on the LogFile's lifetime. The counts of lines and bytes
 * written decide between appending and writing the whole file again.
 */
#include "core/LogFile.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/content/Files.h"
#include "engine/content/Paths.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/support/Errors.h"

namespace Kalvora {

namespace fs = std::filesystem;

struct LogFile::State {
    std::string path;
    mutable std::mutex lock; // guards lines and the write bookkeeping below
    // Lines are only added at the end and never removed, so an index taken under the lock still
    // names the same line after the lock is released.
    std::vector<std::string> lines;
    float lastWriteTime = 0;
    std::size_t written = 0; // lines already in the file
    std::uintmax_t bytesWritten = 0;
    bool rewrite = true; // the next write replaces the whole file
};

namespace {

const LoggerPtr& FileLogger() {
    static const LoggerPtr logger = LogSystem::GetLogger("LogFile");
    return logger;
}

bool AppendText(const std::string& path, const std::string& text, std::string* error) {
    // Binary mode keeps each newline a single byte, so the file size can be compared with
    // bytesWritten.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), std::streamsize(text.size()));
    // The stream buffers its output, so an error such as a full disk may show only at the flush;
    // the check has to follow it.
    if (out) out.flush();
    if (!out) {
        *error = "can not append to " + path;
        return false;
    }
    return true;
}

} // namespace

LogFile::LogFile(bool /*isAutoFlush*/) : state_(std::make_shared<State>()) {
    std::string root = LogRootFor(engine::Application::platform());
    fs::path folder = fs::path(root + "/Log");
    std::error_code ec;
    // Folds the ".." that the editor roots end in: "/proj/Assets/../Log" becomes "/proj/Log".
    folder = fs::absolute(folder, ec).lexically_normal();
    std::string folderText = folder.generic_string();
    if (!folderText.empty() && folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
    std::string error;
    if (!engine::Files::DirectoryExists(folderText) && !engine::Files::CreateDirectory(folderText, &error))
        throw engine::IOException("Could not create the log folder " + folderText + ": " + error);
    state_->path = folderText + "/DiagnosisLog.txt";
    std::shared_ptr<State> state = state_;
    handle_ = Scheduler::AddFrameListener([state] { Write(*state); });
}

LogFile::LogFile(std::string path) : state_(std::make_shared<State>()) {
    state_->path = std::move(path);
}

LogFile::~LogFile() {
    // The listener holds the state, not this object; still stop writing once the owner is gone.
    auto* world = engine::World::TryCurrent();
    if (handle_.linked() && world && world->IsMainThread()) Scheduler::RemoveFrameListener(handle_);
}

std::string LogFile::LogRootFor(const std::string& platform) {
    if (platform == "OSXEditor" || platform == "WindowsEditor") return engine::AppPaths::dataPath() + "/..";
    if (platform == "WindowsPlayer") return engine::AppPaths::dataPath();
    // The headless player keeps its data where the phone builds do.
    if (platform == "Android" || platform == "IPhonePlayer" || platform == "Linux")
        return engine::AppPaths::persistentDataPath();
    return "";
}

std::string LogFile::FormatLine(const LogItem& item) {
    std::string line;
    line += '[';
    line += SeverityName(item.Severity);
    line += "][";
    line += item.ModuleName;
    line += "][";
    line += FormatLogTime(item.RecordTime);
    line += "]: ";
    line += item.Message;
    return line;
}

void LogFile::AppendLog(const LogItem& item) {
    // Formatted before the lock is taken, so other threads wait only for the push.
    std::string line = FormatLine(item);
    std::lock_guard lock(state_->lock);
    state_->lines.push_back(std::move(line));
}

void LogFile::ClearLog() {
    std::string error;
    // The file is emptied before the bookkeeping is reset, so a failure here throws with the State
    // unchanged.
    if (!engine::Files::WriteAllText(state_->path, "", &error))
        throw engine::IOException("Could not clear the log file " + state_->path + ": " + error);
    std::lock_guard lock(state_->lock);
    state_->rewrite = true;
    state_->written = 0;
    state_->bytesWritten = 0;
}

void LogFile::WriteFile() {
    Write(*state_);
}

void LogFile::Write(State& state) {
    const float now = engine::Time::time();
    bool rewrite;
    std::size_t from;
    {
        std::lock_guard lock(state.lock);
        // lastWriteTime starts at 0, so the first write comes at game time 1 or later; after a
        // write at 5.5 the next is due from 6.5.
        if (!(now >= state.lastWriteTime + 1.0f)) return;
        rewrite = state.rewrite;
        from = state.written;
    }
    // A file changed behind our back is written whole again.
    if (!rewrite) {
        std::error_code ec;
        auto size = fs::file_size(state.path, ec);
        if (ec || size != state.bytesWritten) rewrite = true;
    }
    std::string text;
    std::size_t total;
    {
        std::lock_guard lock(state.lock);
        total = state.lines.size();
        // With 3 lines written and 5 collected, an append takes indices 3 and 4, a rewrite 0 to 4.
        for (std::size_t i = rewrite ? 0 : from; i < total; ++i) {
            text += state.lines[i];
            text += '\n';
        }
    }
    std::string error;
    bool ok = true;
    if (rewrite)
        ok = engine::Files::WriteAllText(state.path, text, &error);
    else if (!text.empty())
        ok = AppendText(state.path, text, &error);
    {
        std::lock_guard lock(state.lock);
        state.lastWriteTime = engine::Time::time();
        if (ok) {
            // Lines that arrived during the file work lie at total or beyond, so they are left for
            // the next write.
            state.written = total;
            state.bytesWritten = rewrite ? text.size() : state.bytesWritten + text.size();
            state.rewrite = false;
        } else {
            // A failed append may have left part of its text in the file, so the next write starts
            // from the first line.
            state.rewrite = true;
        }
    }
    // Logged only after the lock is released: this LogFile may itself be an appender, and its
    // AppendLog takes the same non-recursive mutex.
    if (!ok) FileLogger()->LogError("Could not write the log file {0}: {1}", state.path, error);
}

const std::string& LogFile::path() const {
    return state_->path;
}

std::vector<std::string> LogFile::Lines() const {
    std::lock_guard lock(state_->lock);
    return state_->lines;
}

float LogFile::lastWriteTime() const {
    std::lock_guard lock(state_->lock);
    return state_->lastWriteTime;
}

} // namespace Kalvora
