/*
 * Holds the localisation state in one function-local object and carries a language change through
 * to the texts. SetLanguage stores the language, ReloadCatalog looks it up in the table, the asset
 * manager delivers the text asset, LoadMO swaps in the parsed catalogue, and the listeners are
 * told last, so they already read the new texts. The lookups use whichever catalogue is active and
 * fall back to the text they were given. The table has to be set before SetLanguage, since setting
 * it triggers no load.
 */
#include "ui_visuals/I18N.h"

#include "assets/AssetManager.h"
#include "core/LogSystem.h"
#include "engine/assets/TextAsset.h"
#include "engine/data/Type.h"
#include "engine/platform/MoCatalog.h"
#include "engine/runtime/Application.h"

KALVORA_TYPE(Kalvora::I18NCatalog, "Kalvora", engine::ScriptableObject);
KALVORA_TYPE(Kalvora::I18NFont, "Kalvora", engine::ScriptableObject);

namespace Kalvora {

void CatalogEntry::DeclareFields(engine::FieldList<CatalogEntry>& f) {
    f.Add("Language", &CatalogEntry::Language).Add("Asset", &CatalogEntry::Asset);
}
void FontEntry::DeclareFields(engine::FieldList<FontEntry>& f) {
    f.Add("Language", &FontEntry::Language).Add("Asset", &FontEntry::Asset);
}
void I18NCatalog::DeclareFields(engine::FieldList<I18NCatalog>& f) {
    f.Add("entries", &I18NCatalog::entries);
}
void I18NFont::DeclareFields(engine::FieldList<I18NFont>& f) {
    f.Add("entries", &I18NFont::entries);
}

// The flag keeps apart two cases that both return an empty ID: no entry for the language, which
// ReloadCatalog logs as an error, and an entry whose asset is empty, which is a valid setup.
AssetID I18NCatalog::FindCatalog(engine::SystemLanguage language, bool& found) const {
    for (const auto& entry : entries)
        if (entry.Language == language) {
            found = true;
            return entry.Asset;
        }
    found = false;
    return AssetID::Empty;
}

// There is no flag here: a missing entry and one with an empty asset look the same to the caller.
AssetID I18NFont::FindFont(engine::SystemLanguage language) const {
    for (const auto& entry : entries)
        if (entry.Language == language) return entry.Asset;
    return AssetID::Empty;
}

namespace {

struct State {
    LoggerPtr logger = LogSystem::GetLogger("I18N");
    std::shared_ptr<engine::MoCatalog> activeCatalog;
    engine::SystemLanguage currentLanguage = engine::SystemLanguage::Unknown;
    I18N::Listeners languageChangedListeners;
    std::shared_ptr<I18NCatalog> catalogTable;
};

// Built on the first call, so callers do not depend on the initialisation order of globals.
State& S() {
    static State state;
    return state;
}

// Arguments go in after the lookup, so the placeholders that count are those of the translation,
// not of the source text.
std::string Formatted(std::string_view text, I18N::Args args) {
    std::string out;
    engine::AppendFormatArgs(out, text, args);
    return out;
}

} // namespace

std::shared_ptr<I18NCatalog> I18N::Catalog() {
    return S().catalogTable;
}

void I18N::SetCatalog(std::shared_ptr<I18NCatalog> catalog) {
    S().catalogTable = std::move(catalog);
}

engine::SystemLanguage I18N::Language() {
    State& s = S();
    // Only stores the device's language: no catalogue is loaded and no listener is told.
    if (s.currentLanguage == engine::SystemLanguage::Unknown)
        s.currentLanguage = engine::Application::systemLanguage();
    return s.currentLanguage;
}

void I18N::SetLanguage(engine::SystemLanguage language) {
    State& s = S();
    // Compared with the stored value, not with Language(): while that value is still Unknown,
    // setting the device's own language does start a load.
    if (language == s.currentLanguage) return;
    // Stored before the reload, which looks up this value and whose completion is checked against
    // it.
    s.currentLanguage = language;
    ReloadCatalog();
}

I18N::Handle I18N::ListenLanguageChanged(Listener callback) {
    return S().languageChangedListeners.AddLast(std::move(callback));
}

void I18N::UnlistenLanguageChanged(const Handle& handle) {
    if (!handle || !handle->linked()) return;
    S().languageChangedListeners.Remove(handle);
}

void I18N::LoadMO(std::span<const uint8_t> bytes) {
    // The assignment happens only after parsing has returned, so a throw leaves the pointer
    // untouched.
    S().activeCatalog = engine::MoCatalog::Load(bytes);
}

bool I18N::HasCatalog() {
    return S().activeCatalog != nullptr;
}

void I18N::ReloadCatalog() {
    State& s = S();
    // Here and for a language missing from the table the active catalogue stays, yet the listeners
    // are told, because the language itself did change.
    if (!s.catalogTable || s.catalogTable->IsDestroyed()) {
        s.logger->LogError("Can not find i18n catalog.");
        NotifyLanguageChanged();
        return;
    }
    bool found = false;
    const AssetID id = s.catalogTable->FindCatalog(s.currentLanguage, found);
    if (!found) {
        s.logger->LogError("Can not find the language {0} in catalog table.",
                           engine::SystemLanguageName(s.currentLanguage));
        NotifyLanguageChanged();
        return;
    }
    // The language is listed without a catalogue: the old one is dropped so that lookups return
    // the source texts.
    if (id.IsEmpty()) {
        s.activeCatalog.reset();
        NotifyLanguageChanged();
        return;
    }
    LoadCatalogAsset(Language(), id);
}

// Language and ID are captured by value because the completion may come after further changes.
// Switching from language A to B before A has loaded makes A's completion return silently, and
// telling the listeners is left to B's.
void I18N::LoadCatalogAsset(engine::SystemLanguage language, const AssetID& id) {
    AssetManager::LoadObject(id, engine::Type::Of<engine::TextAsset>(),
                             [language, id](const std::shared_ptr<engine::Object>& object) {
                                 // Judged by language, not by request: an earlier request for the
                                 // language that is current again counts too.
                                 if (language != Language()) return;
                                 OnCatalogLoaded(id, std::dynamic_pointer_cast<engine::TextAsset>(object));
                             });
}

void I18N::OnCatalogLoaded(const AssetID& id, const std::shared_ptr<engine::TextAsset>& asset) {
    State& s = S();
    // Null both for a failed load and for an object that is no TextAsset, as the cast then gives
    // null.
    if (!asset) {
        s.logger->LogError("Load catalog table {0} failed.", id.ToString());
        NotifyLanguageChanged();
        return;
    }
    // Bytes that are no catalogue are logged here rather than escaping into the asset
    // manager's completion step; the previous catalogue stays and nobody is told.
    try {
        const std::string& data = asset->data();
        LoadMO({reinterpret_cast<const uint8_t*>(data.data()), data.size()});
    } catch (const std::exception& e) {
        s.logger->LogError(e);
        return;
    }
    NotifyLanguageChanged();
}

void I18N::NotifyLanguageChanged() {
    State& s = S();
    // Each call has its own try, so a listener that throws a standard exception is logged and the
    // rest still run.
    s.languageChangedListeners.Walk([&](const Listener& listener) {
        try {
            listener();
        } catch (const std::exception& e) {
            s.logger->LogError(e);
        }
    });
}

// The result is a copy, so it outlives a catalogue change, unlike the view from Translate.
std::string I18N::GetString(std::string_view text) {
    const auto& c = S().activeCatalog;
    return std::string(c ? c->GetString(text) : text);
}
std::string I18N::GetString(std::string_view text, Args args) {
    const auto& c = S().activeCatalog;
    return Formatted(c ? c->GetString(text) : text, args);
}
// Without a catalogue the singular comes back for any n: "apple", "apples" and 5 give "apple".
std::string I18N::GetPluralString(std::string_view text, std::string_view pluralText, int64_t n) {
    const auto& c = S().activeCatalog;
    return std::string(c ? c->GetPluralString(text, pluralText, n) : text);
}
std::string I18N::GetPluralString(std::string_view text, std::string_view pluralText, int64_t n, Args args) {
    const auto& c = S().activeCatalog;
    return Formatted(c ? c->GetPluralString(text, pluralText, n) : text, args);
}
std::string I18N::GetParticularString(std::string_view context, std::string_view text) {
    const auto& c = S().activeCatalog;
    return std::string(c ? c->GetParticularString(context, text) : text);
}
std::string I18N::GetParticularString(std::string_view context, std::string_view text, Args args) {
    const auto& c = S().activeCatalog;
    return Formatted(c ? c->GetParticularString(context, text) : text, args);
}
std::string I18N::GetParticularPluralString(std::string_view context, std::string_view text,
                                            std::string_view pluralText, int64_t n) {
    const auto& c = S().activeCatalog;
    return std::string(c ? c->GetParticularPluralString(context, text, pluralText, n) : text);
}
std::string I18N::GetParticularPluralString(std::string_view context, std::string_view text,
                                            std::string_view pluralText, int64_t n, Args args) {
    const auto& c = S().activeCatalog;
    return Formatted(c ? c->GetParticularPluralString(context, text, pluralText, n) : text, args);
}

std::string_view I18N::Translate(std::string_view context, std::string_view text, std::string_view pluralText,
                                 int64_t n) {
    const auto& c = S().activeCatalog;
    // An empty pluralText selects the singular lookup, and n is then ignored.
    if (pluralText.empty()) return c ? c->GetParticularString(context, text) : text;
    return c ? c->GetParticularPluralString(context, text, pluralText, n) : text;
}

void I18N::ResetForTest() {
    State& s = S();
    s.activeCatalog.reset();
    // Unknown makes the next Language() ask the device again.
    s.currentLanguage = engine::SystemLanguage::Unknown;
    s.languageChangedListeners.Clear();
    s.catalogTable.reset();
}

} // namespace Kalvora
