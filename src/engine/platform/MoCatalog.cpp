/*
 * Parses a gettext MO file into a lookup table and answers translation queries from it. Load
 * copies the bytes into the catalogue, checks the header and both string tables, then records each
 * entry as a run in one shared list of forms; keys and forms are views into that copy. The entry
 * with the empty key supplies the header text, from which the charset check and the plural rule
 * are taken. Lookups go through Find, and plural ones then through Plural, which picks a form by
 * the rule. A lookup that finds nothing returns the caller's own text.
 */
#include "engine/platform/MoCatalog.h"

#include <algorithm>
#include <cctype>

#include "engine/support/Errors.h"

namespace engine {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
    throw FormatException("Invalid MO catalogue: " + why);
}

struct Reader {
    std::span<const uint8_t> bytes;
    bool bigEndian = false;

    uint32_t U32(size_t at) const {
        // Compares by subtraction, so a large offset cannot wrap a sum and slip past the check.
        if (at > bytes.size() || bytes.size() - at < 4) Refuse("truncated at offset " + std::to_string(at));
        const uint8_t* p = bytes.data() + at;
        // Assembled byte by byte, so the result does not depend on the machine's own byte order.
        return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                         : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The string of table entry `index` of the table at `table`: length, then offset.
    std::pair<size_t, size_t> StringAt(size_t table, uint32_t index) const {
        // A table entry is two 32-bit words: entry 3 of a table at offset 28 starts at 52.
        const size_t at = table + size_t{index} * 8;
        const uint32_t length = U32(at), offset = U32(at + 4);
        if (offset > bytes.size() || bytes.size() - offset < length)
            Refuse("string " + std::to_string(index) + " lies outside the data");
        return {offset, length};
    }
};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The header line "name: value", value trimmed; empty when absent.
std::string_view HeaderField(std::string_view header, std::string_view name) {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find('\n', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view line = header.substr(start, end - start);
        // The name matches in any letter case and must be followed directly by a colon. The size
        // test comes first so that line[name.size()] exists.
        if (line.size() > name.size() && Lower(line.substr(0, name.size())) == Lower(name) &&
            line[name.size()] == ':') {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
                value.remove_suffix(1);
            return value;
        }
        start = end + 1;
    }
    return {};
}

void CheckCharset(std::string_view header) {
    const std::string type = Lower(HeaderField(header, "Content-Type"));
    const size_t at = type.find("charset=");
    if (at == std::string::npos) return;
    std::string charset = type.substr(at + 8);
    // Cuts the value at the next parameter: "text/plain; charset=UTF-8" gives "utf-8". When no
    // delimiter follows, substr keeps the rest.
    charset = charset.substr(0, charset.find_first_of("; \t"));
    if (charset.empty() || charset == "utf-8" || charset == "utf8" || charset == "ascii" ||
        charset == "us-ascii" || charset == "charset") // the template's placeholder
        return;
    Refuse("the charset \"" + charset + "\" is not UTF-8");
}

} // namespace

std::shared_ptr<MoCatalog> MoCatalog::Load(std::span<const uint8_t> bytes) {
    auto catalog = std::make_shared<MoCatalog>();
    catalog->text_.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string& text = catalog->text_;
    // Reads the catalogue's own copy, so the views made below do not depend on the caller's
    // buffer.
    Reader r{{reinterpret_cast<const uint8_t*>(text.data()), text.size()}};
    if (text.size() < 28) Refuse("shorter than its header");
    if (r.U32(0) != kMagic) {
        // The magic number decides the byte order: if it does not match as little-endian, it is
        // tried as big-endian, and the flag then governs the reads that follow.
        r.bigEndian = true;
        if (r.U32(0) != kMagic) Refuse("bad magic number");
    }
    const uint32_t revision = r.U32(4);
    // Only the upper 16 bits, the major revision, are judged: 0x00010005 passes and 0x00020000 is
    // refused.
    if ((revision >> 16) > 1) Refuse("unknown revision " + std::to_string(revision));
    const uint32_t count = r.U32(8), originals = r.U32(12), translations = r.U32(16);
    // Computed in 64 bits, because a count of 0x20000000 times 8 would wrap to 0 in 32. The check
    // below must precede the reserves: it bounds count by the size of the data, so a forged count
    // cannot request a huge allocation.
    const uint64_t tableBytes = uint64_t{count} * 8;
    if (originals > text.size() || text.size() - originals < tableBytes || translations > text.size() ||
        text.size() - translations < tableBytes)
        Refuse(std::to_string(count) + " entries do not fit the data");
    catalog->entries_.reserve(count);
    catalog->forms_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const auto [keyAt, keyLength] = r.StringAt(originals, i);
        const auto [valueAt, valueLength] = r.StringAt(translations, i);
        std::string_view key(text.data() + keyAt, keyLength);
        const std::string_view value(text.data() + valueAt, valueLength);
        // A plural entry's key is "text\0plural": it is found by its text.
        key = key.substr(0, key.find('\0'));
        if (key.empty()) {
            // The header is not stored as an entry, so size() leaves it out and looking up an
            // empty text returns that text.
            catalog->header_ = std::string(value);
            continue;
        }
        Entry entry{static_cast<uint32_t>(catalog->forms_.size()), 0};
        // Splits the value at its NUL bytes: "a", NUL, "b" gives two forms. Even an empty value
        // adds one empty form, so an entry's first index is valid without a check.
        for (size_t start = 0;;) {
            const size_t end = value.find('\0', start);
            catalog->forms_.push_back(
                value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            ++entry.count;
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        // emplace keeps the first of two equal keys; the forms of the later one stay in forms_ but
        // no entry refers to them.
        catalog->entries_.emplace(key, entry);
    }
    CheckCharset(catalog->header_);
    const std::string_view rule = HeaderField(catalog->header_, "Plural-Forms");
    if (!rule.empty()) {
        std::string error;
        auto plural = PluralForms::Parse(rule, &error);
        if (!plural) Refuse("the plural rule is malformed: " + error);
        catalog->plural_ = std::move(*plural);
    }
    return catalog;
}

const MoCatalog::Entry* MoCatalog::Find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// The result views key_, which the next context lookup overwrites, so it serves only for an
// immediate Find. Reusing the buffer saves an allocation per lookup.
std::string_view MoCatalog::ContextKey(std::string_view context, std::string_view text) const {
    key_.assign(context);
    key_.push_back('\x04');
    key_.append(text);
    return key_;
}

std::string_view MoCatalog::Plural(const Entry* entry, std::string_view text, std::string_view pluralText,
                                   int64_t n) const {
    if (!entry) return n == 1 ? text : pluralText;
    const auto index = static_cast<uint32_t>(plural_.Index(n));
    // An index for which the entry has no form falls back to the first one: with two forms, index
    // 2 reads first + 0.
    return forms_[entry->first + (index < entry->count ? index : 0)];
}

// The result views either the catalogue or the caller's text and must not outlive the one it came
// from.
std::string_view MoCatalog::GetString(std::string_view text) const {
    const Entry* entry = Find(text);
    return entry ? forms_[entry->first] : text;
}

std::string_view MoCatalog::GetPluralString(std::string_view text, std::string_view pluralText,
                                            int64_t n) const {
    return Plural(Find(text), text, pluralText, n);
}

std::string_view MoCatalog::GetParticularString(std::string_view context, std::string_view text) const {
    const Entry* entry = Find(ContextKey(context, text));
    return entry ? forms_[entry->first] : text;
}

std::string_view MoCatalog::GetParticularPluralString(std::string_view context, std::string_view text,
                                                      std::string_view pluralText, int64_t n) const {
    return Plural(Find(ContextKey(context, text)), text, pluralText, n);
}

} // namespace engine
