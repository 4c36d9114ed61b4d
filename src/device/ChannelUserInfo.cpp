/*
 * Builds the record's JSON by appending to one string, with no JSON library. GetJson fixes the
 * member order and hands each field to the Member overload for numbers or for texts, and texts
 * pass through AppendJsonEscaped on their way in. The separator is written after a member rather
 * than before it, so the last one has to pass an empty one.
 */
#include "device/ChannelUserInfo.h"

#include <charconv>

#include "engine/text/Utf.h"

namespace Kalvora {

namespace {

// The longest 64-bit value, the minimum, takes 20 characters with its sign, so 24 always suffice
// and the error code needs no check. to_chars writes no terminator; the end pointer gives the
// length.
template <class I> void AppendInt(std::string& out, I value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The 32-bit fields widen to int64_t here. Key "VIP" with value 3 gives "VIP": 3 and then the
// separator; quoted puts the number itself in quotation marks.
void Member(std::string& out, const char* key, int64_t value, bool quoted, const char* after = ", ") {
    out += '"';
    out += key;
    out += "\": ";
    if (quoted) out += '"';
    AppendInt(out, value);
    if (quoted) out += '"';
    out += after;
}

// The key is not escaped, so it must be plain text such as the literals below.
void Member(std::string& out, const char* key, const engine::NString& value, const char* after = ", ") {
    out += '"';
    out += key;
    out += "\": \"";
    if (value) AppendJsonEscaped(out, *value);
    out += '"';
    out += after;
}

} // namespace

void AppendJsonEscaped(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    // No increment in the loop head: the multi-byte branch lets NextCodePoint move i, the
    // single-byte branch does it itself.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t start = i;
            const char32_t cp = engine::NextCodePoint(text, i);
            // U+FFFD can mean invalid input or a real U+FFFD in the text; only the latter spans
            // exactly the bytes EF BF BD. Valid sequences are copied from the source, not encoded
            // again.
            if (cp == U'\uFFFD' && !(i - start == 3 && text.substr(start, 3) == "\xEF\xBF\xBD"))
                out += "\xEF\xBF\xBD";
            else
                out.append(text.substr(start, i - start));
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
}

std::string ChannelUserInfo::GetJson() const {
    std::string out;
    out.reserve(256);
    out += '{';
    Member(out, "ZoneID", ZoneID, false);
    Member(out, "ZoneName", ZoneName);
    Member(out, "RoleID", RoleID, false);
    Member(out, "RoleName", RoleName);
    Member(out, "RoleLevel", RoleLevel, false);
    Member(out, "Currency", Currency, false);
    Member(out, "Diamond", Diamond, false);
    Member(out, "VIP", VIP, false);
    Member(out, "GuildName", GuildName);
    Member(out, "UserID", UserID);
    Member(out, "CreateTime", CreateTime, true, ",");
    Member(out, "ProductName", ProductName);
    Member(out, "ProductDesc", ProductDesc);
    Member(out, "Ratio", Ratio);
    // A member added after this one must take over the empty separator, or the object ends in a
    // comma or lacks one between members.
    Member(out, "paramStr", paramStr, "");
    out += '}';
    return out;
}

} // namespace Kalvora
