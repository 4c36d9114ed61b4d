/*
 * Turns log messages into entries and draws them as a striped, coloured list. Setup makes the
 * icons that the rows use and subscribes OnLogMessage, which stores each message through AddEntry.
 * Draw runs the toolbar before the rows, so a changed filter or toggle already decides which rows
 * follow. entries_ owns the history together with filteredEntries_, which shares a chosen subset
 * of the same entry objects, and filtered_ selects the list that shownEntries returns.
 */
#include "diagnostics/DiagnosticsLog.h"

#include <algorithm>

#include "core/LogSystem.h"
#include "diagnostics/DiagnosticsStyles.h"
#include "diagnostics/TextureMaker.h"
#include "engine/gui/Gui.h"
#include "engine/text/Ascii.h"
#include "engine/text/NumberFormat.h"

namespace Kalvora {

using engine::GUILayout;
using engine::LogType;
namespace opt = engine::GUILayoutOptions;

namespace {
// Shared by the warning icon and the warning row's text, so the two match.
const engine::Color kYellow(1, 0.9215686f, 0.01568628f, 1);
}

void DiagnosticsLog::DeclareFields(engine::FieldList<DiagnosticsLog>& f) {
    f.Add("showInfo", &DiagnosticsLog::showInfo)
        .Add("showWarning", &DiagnosticsLog::showWarning)
        .Add("showError", &DiagnosticsLog::showError)
        .Add("filter", &DiagnosticsLog::filter)
        .Add("memoryLimit", &DiagnosticsLog::memoryLimit)
        .Add("showLimit", &DiagnosticsLog::showLimit);
}

DiagnosticsLog::~DiagnosticsLog() {
    // The pane goes with its host; a subscription left behind would reach freed memory.
    if (listener_) engine::Console::RemoveMessageListener(listener_);
}

const std::string& DiagnosticsLog::Name() const {
    static const std::string name = "Log";
    return name;
}

void DiagnosticsLog::Setup() {
    const engine::Color clear(0, 0, 0, 0);
    errorIcon_ = TextureMaker::Dot(64, engine::Color(1, 0, 0, 1), clear);
    warningIcon_ = TextureMaker::Dot(64, kYellow, clear);
    infoIcon_ = TextureMaker::Dot(64, engine::Color(0, 1, 1, 1), clear);
    filtered_ = false;
    // A repeated Setup remakes the icons but keeps the listener; a second one would store each
    // message twice. The lambda captures this, so the pane must stay at one address while
    // subscribed.
    if (!listener_)
        listener_ = engine::Console::AddMessageListener(
            [this](const std::string& m, const std::string& st, LogType t) { OnLogMessage(m, st, t); });
}

void DiagnosticsLog::OnLogMessage(const std::string& message, const std::string& stackTrace, LogType type) {
    auto entry = std::make_shared<DiagnosticsLogEntry>();
    entry->Type = type;
    entry->Time = std::chrono::system_clock::now();
    entry->Message = message;
    entry->StackTrace = stackTrace;
    AddEntry(std::move(entry));
    // Raised even when the filter or toggles hide the entry, and it stays up until SetHasNewError
    // lowers it. An assert does not raise it.
    if (type == LogType::Error || type == LogType::Exception) hasNewError_ = true;
}

void DiagnosticsLog::AddEntry(std::shared_ptr<DiagnosticsLogEntry> entry) {
    // At least 1, because the erase below removes size - limit + 1 entries, and a limit of 0 would
    // run past the end.
    const size_t limit = size_t(std::max(memoryLimit, 1));
    // Trims in small batches: with a limit of 2000, nothing goes until 2002 entries are held; then
    // the oldest 3 are erased and the push brings the list to exactly 2000.
    if (entries_.size() > limit + 1)
        entries_.erase(entries_.begin(), entries_.begin() + std::ptrdiff_t(entries_.size() - limit + 1));
    entries_.push_back(std::move(entry));
}

bool DiagnosticsLog::MatchesFilter(const DiagnosticsLogEntry& e) const {
    // Searches the message only, not the stack trace, and ignores case for ASCII letters alone. An
    // empty filter lets every text through to the type check.
    if (!filter.empty() &&
        engine::AsciiLower(e.Message).find(engine::AsciiLower(filter)) == std::string::npos)
        return false;
    switch (e.Type) {
    case LogType::Error:
    case LogType::Exception:
        return showError;
    case LogType::Warning:
        return showWarning;
    // Asserts follow the info toggle, which the toolbar captions "Debug".
    case LogType::Assert:
    case LogType::Log:
        return showInfo;
    }
    return false;
}

void DiagnosticsLog::ApplyFilter() {
    // With nothing to hide, entries_ itself is shown and the copy is emptied, which also releases
    // entries that only the copy still held.
    if (filter.empty() && showError && showWarning && showInfo) {
        filtered_ = false;
        filteredEntries_.clear();
        return;
    }
    filteredEntries_.clear();
    for (const auto& e : entries_)
        if (MatchesFilter(*e)) filteredEntries_.push_back(e);
    filtered_ = true;
}

void DiagnosticsLog::Draw() {
    DrawToolbar();
    GUILayout::Space(5);
    scrollPosition_ = GUILayout::BeginScrollView(scrollPosition_, engine::GUI::skin()->textArea);
    // Fetched after the toolbar, which may have switched lists or emptied both.
    const auto& shown = shownEntries();
    const size_t count = shown.size();
    const size_t limit = size_t(std::max(showLimit, 0));
    // Skips to the newest showLimit entries: 250 entries with a limit of 200 start at index 50. A
    // negative limit counts as 0 and draws no rows.
    for (size_t i = count > limit ? count - limit : 0; i < count; ++i)
        DrawEntry(*shown[i], i);
    GUILayout::FlexibleSpace();
    GUILayout::EndScrollView();
    GUILayout::Space(10);
}

void DiagnosticsLog::DrawToolbar() {
    GUILayout::BeginHorizontal();
    if (GUILayout::Button("Clear", DiagnosticsStyles::Button(), {opt::Width(60)})) {
        // The filter and filtered_ are left as they are, so with a filter on the count line then
        // reads "Find 0 matching logs".
        entries_.clear();
        filteredEntries_.clear();
    }
    const engine::Color saved = engine::GUI::color;
    std::string text = GUILayout::TextField(filter, engine::GUI::skin()->textField, {opt::Height(20)});
    // ApplyFilter walks the whole history, so it runs on a change of text or toggle and not on
    // each draw.
    if (text != filter) {
        filter = std::move(text);
        ApplyFilter();
    }
    struct Toggle {
        const char* caption;
        bool DiagnosticsLog::*field;
        engine::Color color;
    };
    static const Toggle toggles[] = {
        {"Error", &DiagnosticsLog::showError, engine::Color(0.75f, 0.5f, 0.5f, 1)},
        {"Warning", &DiagnosticsLog::showWarning, engine::Color(0.95f, 0.95f, 0.3f, 1)},
        {"Debug", &DiagnosticsLog::showInfo, engine::Color(0.5f, 0.75f, 0.5f, 1)}};
    // The colour is set before each toggle to tint it, and put back after the loop so that later
    // widgets keep their own.
    for (const Toggle& t : toggles) {
        engine::GUI::color = t.color;
        bool value =
            GUILayout::Toggle(this->*t.field, t.caption, DiagnosticsStyles::Switch(), {opt::Width(80)});
        if (value != this->*t.field) {
            this->*t.field = value;
            ApplyFilter();
        }
    }
    engine::GUI::color = saved;
    GUILayout::EndHorizontal();
    countLine_.clear();
    if (filtered_) {
        countLine_ += "Find ";
        engine::AppendNumber(countLine_, filteredEntries_.size());
        countLine_ += " matching logs";
    } else {
        countLine_ += "Total ";
        engine::AppendNumber(countLine_, entries_.size());
        countLine_ += " logs";
    }
    GUILayout::Label(countLine_, {opt::Height(20)});
}

void DiagnosticsLog::DrawEntry(const DiagnosticsLogEntry& e, size_t index) {
    // The shade follows the position in the whole list, not on the screen, so rows keep their
    // stripe when the visible window moves on.
    GUILayout::BeginHorizontal(index % 2 == 0 ? DiagnosticsStyles::LogRowEven()
                                              : DiagnosticsStyles::LogRowOdd());
    const engine::Color saved = engine::GUI::color;
    switch (e.Type) {
    case LogType::Error:
    case LogType::Exception:
        // In each case the icon is drawn before the colour changes, so that the tint reaches only
        // the message and the stack trace.
        GUILayout::Label(errorIcon_.get(), DiagnosticsStyles::LogIcon());
        engine::GUI::color = engine::Color(1, 0, 0, 1);
        break;
    case LogType::Warning:
        GUILayout::Label(warningIcon_.get(), DiagnosticsStyles::LogIcon());
        engine::GUI::color = kYellow;
        break;
    case LogType::Assert:
    case LogType::Log:
        GUILayout::Label(infoIcon_.get(), DiagnosticsStyles::LogIcon());
        engine::GUI::color = engine::Color(1, 1, 1, 1);
        break;
    }
    // The invariant date form, so that every locale shows the same text.
    rowText_ = FormatLogTime(e.Time);
    rowText_ += " | ";
    rowText_ += e.Message;
    GUILayout::Label(rowText_);
    GUILayout::Label(e.StackTrace);
    engine::GUI::color = saved;
    GUILayout::EndHorizontal();
}

} // namespace Kalvora
