#pragma once
// The appender that writes "[module][time]: message" to the engine console by severity.
#include <string>

#include "core/LogSystem.h"

namespace Kalvora {

class LogConsole : public ILogAppender {
  public:
    // "[{0}][{1}]: {2}" with the module name, the record time and the message.
    static std::string FormatLine(const LogItem& item);
    // Debug and Info as ordinary lines, Warning as a warning, Error and any other value as
    // an error; the context is not passed on.
    void AppendLog(const LogItem& item) override;
};

} // namespace Kalvora
