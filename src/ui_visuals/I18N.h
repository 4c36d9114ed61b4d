#pragma once
// Localisation: the current language, its gettext catalogue found through a catalogue table
// and loaded through the asset manager, translation lookups, and the listeners told when the
// texts of the language changed. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/AssetID.h"
#include "core/ListenerList.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/data/Field.h"
#include "engine/runtime/SystemLanguage.h"
#include "engine/text/Format.h"

namespace engine {
class MoCatalog;
class TextAsset;
} // namespace engine

namespace Kalvora {

struct CatalogEntry {
    engine::SystemLanguage Language = engine::SystemLanguage::Unknown;
    AssetID Asset;
    static void DeclareFields(engine::FieldList<CatalogEntry>& f);
};

// Language -> catalogue text asset; an entry with an empty asset: the language has none.
class I18NCatalog : public engine::ScriptableObject {
  public:
    std::vector<CatalogEntry> entries;
    // The first entry of the language; AssetID::Empty with found false when there is none.
    AssetID FindCatalog(engine::SystemLanguage language, bool& found) const;
    static void DeclareFields(engine::FieldList<I18NCatalog>& f);
};

struct FontEntry {
    engine::SystemLanguage Language = engine::SystemLanguage::Unknown;
    AssetID Asset;
    static void DeclareFields(engine::FieldList<FontEntry>& f);
};

// Language -> font asset.
class I18NFont : public engine::ScriptableObject {
  public:
    std::vector<FontEntry> entries;
    AssetID FindFont(engine::SystemLanguage language) const;
    static void DeclareFields(engine::FieldList<I18NFont>& f);
};

class I18N {
  public:
    using Listener = std::function<void()>;
    using Listeners = ListenerList<Listener>;
    using Handle = Listeners::NodePtr;
    using Args = std::span<const engine::FormatArg>;

    static std::shared_ptr<I18NCatalog> Catalog();
    static void SetCatalog(std::shared_ptr<I18NCatalog> catalog);

    // The first read takes the device's language (asked again while it says Unknown).
    static engine::SystemLanguage Language();
    // A value equal to the stored one does nothing; another reloads the catalogue.
    static void SetLanguage(engine::SystemLanguage language);

    static Handle ListenLanguageChanged(Listener callback);
    // A handle already removed is left alone.
    static void UnlistenLanguageChanged(const Handle& handle);

    // Raises FormatException for bytes that are no catalogue; the current one then stays.
    static void LoadMO(std::span<const uint8_t> bytes);

    static std::string GetString(std::string_view text);
    static std::string GetString(std::string_view text, Args args);
    static std::string GetPluralString(std::string_view text, std::string_view pluralText, int64_t n);
    static std::string GetPluralString(std::string_view text, std::string_view pluralText, int64_t n,
                                       Args args);
    static std::string GetParticularString(std::string_view context, std::string_view text);
    static std::string GetParticularString(std::string_view context, std::string_view text, Args args);
    static std::string GetParticularPluralString(std::string_view context, std::string_view text,
                                                 std::string_view pluralText, int64_t n);
    static std::string GetParticularPluralString(std::string_view context, std::string_view text,
                                                 std::string_view pluralText, int64_t n, Args args);

    // The translation as GetParticularString / GetParticularPluralString give it, as a view
    // into the catalogue or the arguments, valid until the next catalogue change (translated
    // components write it without a copy).
    static std::string_view Translate(std::string_view context, std::string_view text,
                                      std::string_view pluralText, int64_t n);

    static bool HasCatalog();
    static void ResetForTest();

  private:
    static void ReloadCatalog();
    static void LoadCatalogAsset(engine::SystemLanguage language, const AssetID& id);
    static void OnCatalogLoaded(const AssetID& id, const std::shared_ptr<engine::TextAsset>& asset);
    static void NotifyLanguageChanged();
};

} // namespace Kalvora
