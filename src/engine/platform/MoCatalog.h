#pragma once
// A gettext catalogue read from MO bytes. Catalogues arrive as asset bytes, so they are outside
// input: every offset and length is checked against the buffer, and truncated data, a bad
// magic number, an unknown revision, tables out of range and a charset other than UTF-8 are
// refused with FormatException (ASCII, or no charset at all, reads as UTF-8). Entries with a
// context are keyed context + U+0004 + text, also for an empty context.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/PluralForms.h"

namespace engine {

class MoCatalog {
  public:
    MoCatalog() = default;
    MoCatalog(const MoCatalog&) = delete; // the entries view its own bytes
    MoCatalog& operator=(const MoCatalog&) = delete;

    static std::shared_ptr<MoCatalog> Load(std::span<const uint8_t> bytes);
    static std::shared_ptr<MoCatalog> Load(std::string_view bytes) {
        return Load({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    }

    // The translation, or `text` when the catalogue lacks it.
    std::string_view GetString(std::string_view text) const;
    // The form for n; untranslated: `text` when n is 1, else `pluralText`.
    std::string_view GetPluralString(std::string_view text, std::string_view pluralText, int64_t n) const;
    std::string_view GetParticularString(std::string_view context, std::string_view text) const;
    std::string_view GetParticularPluralString(std::string_view context, std::string_view text,
                                               std::string_view pluralText, int64_t n) const;

    const PluralForms& plural() const { return plural_; }
    size_t size() const { return entries_.size(); }
    const std::string& header() const { return header_; }

    static constexpr uint32_t kMagic = 0x950412de;

  private:
    // An entry's forms are a run of forms_, which view text_.
    struct Entry {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    const Entry* Find(std::string_view key) const;
    std::string_view Plural(const Entry* entry, std::string_view text, std::string_view pluralText,
                            int64_t n) const;
    std::string_view ContextKey(std::string_view context, std::string_view text) const;

    std::string text_; // the catalogue's bytes, which the entries view
    std::unordered_map<std::string_view, Entry> entries_;
    std::vector<std::string_view> forms_;
    std::string header_;
    PluralForms plural_;
    mutable std::string key_; // reused by context lookups (main thread)
};

} // namespace engine
