/*
 * Checks bundle names, percent-encodes text for URLs and recognizes file names that end in a hash.
 * It works on single bytes and keeps no state, and a refusal is a full message that BundleCache
 * logs as it stands.
 */
#include "assets/BundleNames.h"

namespace Kalvora {

namespace {

std::string Refusal(std::string_view name, std::string_view why) {
    std::string text = "Invalid bundle name '";
    text.append(name);
    text.append("': ");
    text.append(why);
    return text;
}

} // namespace

std::optional<std::string> BundleNames::Check(std::string_view name) {
    if (name.empty()) return Refusal(name, "the name is empty.");
    if (name.front() == '/') return Refusal(name, "it begins with '/'.");
    // Read as unsigned, or the bytes of UTF-8 letters could be negative and pass for control
    // characters.
    for (unsigned char c : name) {
        if (c == '\\') return Refusal(name, "it holds '\\'.");
        if (c < 0x20 || c == 0x7F) return Refusal(name, "it holds a control character.");
    }
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
        return Refusal(name, "it begins with a drive.");
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const std::string_view part =
            name.substr(start, end == std::string_view::npos ? name.npos : end - start);
        // Whole segments are compared, so "a..b" passes while "a/../b", "a//b" and "a/" are
        // refused, the last for its empty final segment.
        if (part.empty() || part == "." || part == "..")
            return Refusal(name, "it has an empty, '.' or '..' segment.");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// '%' is encoded too, so text must be encoded only once: "%20" would become "%2520".
std::string Encode(std::string_view text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (Unreserved(c) || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, gives "%20". The unsigned byte keeps
            // the index within 0 to 15.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace

std::string BundleNames::EncodePath(std::string_view text) {
    return Encode(text, true);
}
std::string BundleNames::EncodeQuery(std::string_view text) {
    return Encode(text, false);
}

// Upper-case digits are refused, so a hash has one accepted spelling.
bool BundleNames::IsHashText(std::string_view text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The length test comes first and makes the later indexing valid. For the prefix "ui" only a name
// of 35 characters can match, so "ui-old-{hash}" is not taken for a version of "ui".
bool BundleNames::IsHashedName(std::string_view fileName, std::string_view prefix) {
    return fileName.size() == prefix.size() + 33 && fileName.substr(0, prefix.size()) == prefix &&
           fileName[prefix.size()] == '-' && IsHashText(fileName.substr(prefix.size() + 1));
}

} // namespace Kalvora
