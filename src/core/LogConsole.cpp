/*
 * Turns a log item into one line of text and sends it to the console call that matches its
 * severity.
 */
#include "core/LogConsole.h"

#include "engine/support/Console.h"

namespace Kalvora {

std::string LogConsole::FormatLine(const LogItem& item) {
    std::string line;
    std::string time = FormatLogTime(item.RecordTime);
    // The 6 counts the fixed characters: one in "[", two in "][" and three in "]: ".
    line.reserve(item.ModuleName.size() + time.size() + item.Message.size() + 6);
    line += '[';
    line += item.ModuleName;
    line += "][";
    line += time;
    line += "]: ";
    line += item.Message;
    return line;
}

void LogConsole::AppendLog(const LogItem& item) {
    std::string line = FormatLine(item);
    switch (item.Severity) {
    case LogSeverity::Debug:
    case LogSeverity::Info:
        engine::Console::Log(line);
        break;
    case LogSeverity::Warning:
        engine::Console::LogWarning(line);
        break;
    default:
        engine::Console::LogError(line);
        break;
    }
}

} // namespace Kalvora
