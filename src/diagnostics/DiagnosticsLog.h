#pragma once
// The log pane: captures every line of the engine's main-thread log-message event from the
// host's creation on, keeps a bounded list, and shows the newest with a filter and three type
// toggles. Raises HasNewError on errors and exceptions.
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/DiagnosticsTypes.h"
#include "engine/assets/Texture.h"
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/support/Console.h"

namespace Kalvora {

struct DiagnosticsLogEntry {
    engine::LogType Type = engine::LogType::Log;
    std::string Message;
    std::string StackTrace;
    std::chrono::system_clock::time_point Time;
};

class DiagnosticsLog : public IDiagnosticsPane {
  public:
    bool showInfo = true;
    bool showWarning = true;
    bool showError = true;
    std::string filter;
    int memoryLimit = 2000; // below 1 counts as 1
    int showLimit = 200;

    DiagnosticsLog() = default;
    DiagnosticsLog(const DiagnosticsLog&) = delete;
    DiagnosticsLog& operator=(const DiagnosticsLog&) = delete;
    ~DiagnosticsLog() override;

    const std::string& Name() const override;
    void Draw() override;
    void Setup();
    bool HasNewError() const { return hasNewError_; }
    void SetHasNewError(bool value) { hasNewError_ = value; }
    void OnLogMessage(const std::string& message, const std::string& stackTrace, engine::LogType type);
    void AddEntry(std::shared_ptr<DiagnosticsLogEntry> entry);
    void ApplyFilter();
    bool MatchesFilter(const DiagnosticsLogEntry& entry) const;

    const std::deque<std::shared_ptr<DiagnosticsLogEntry>>& entries() const { return entries_; }
    const std::deque<std::shared_ptr<DiagnosticsLogEntry>>& shownEntries() const {
        return filtered_ ? filteredEntries_ : entries_;
    }
    bool filtered() const { return filtered_; }
    bool subscribed() const { return listener_ != 0; }

    static void DeclareFields(engine::FieldList<DiagnosticsLog>& f);

  private:
    void DrawToolbar();
    void DrawEntry(const DiagnosticsLogEntry& entry, size_t index);

    engine::Vector2 scrollPosition_;
    std::deque<std::shared_ptr<DiagnosticsLogEntry>> entries_;
    // The shown list is entries_ itself unless filtered_, then this copy.
    std::deque<std::shared_ptr<DiagnosticsLogEntry>> filteredEntries_;
    bool filtered_ = false;
    bool hasNewError_ = false;
    std::shared_ptr<engine::Texture2D> errorIcon_, warningIcon_, infoIcon_;
    int listener_ = 0;
    std::string countLine_, rowText_;
};

} // namespace Kalvora
