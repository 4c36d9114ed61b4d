#pragma once
// The appender that keeps every line "[severity][module][time]: message" and writes them to
// a log file at most once a second of game time (never while the time scale is 0). The file
// always holds every line collected so far, one per line; only lines new since the last
// write are appended, and the whole file is rewritten after ClearLog or when it no longer
// matches what was written. A failed write is logged and tried again a second later.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/LogSystem.h"
#include "core/Scheduler.h"

namespace Kalvora {

class LogFile : public ILogAppender {
  public:
    // The platform's log file: folder "Log" under the platform's log root, created when
    // missing (a folder that cannot be made raises IOException), file "DiagnosisLog.txt";
    // registers the once-a-second write with the scheduler. isAutoFlush is not used.
    explicit LogFile(bool isAutoFlush);
    // Collects lines for the given file; nothing is written but by ClearLog.
    explicit LogFile(std::string path);
    explicit LogFile(const char* path) : LogFile(std::string(path)) {}
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // "[{0}][{1}][{2}]: {3}": severity name (an undefined value as its number), module,
    // record time, message.
    static std::string FormatLine(const LogItem& item);
    // The log root of a platform name ("Android", "IPhonePlayer", ...), from the program's
    // folders.
    static std::string LogRootFor(const std::string& platform);

    void AppendLog(const LogItem& item) override;
    // Writes an empty file (raises IOException when it cannot); the collected lines stay
    // and the next write puts them all back.
    void ClearLog();
    // The frame listener: writes when at least a second of game time has passed since the
    // last write.
    void WriteFile();

    const std::string& path() const;
    std::vector<std::string> Lines() const;
    float lastWriteTime() const;

  private:
    struct State;
    static void Write(State& state);
    std::shared_ptr<State> state_;
    FrameListenerHandle handle_;
};

} // namespace Kalvora
