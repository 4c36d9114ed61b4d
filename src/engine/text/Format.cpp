/*
 * Expands composite format strings into a caller's buffer. AppendFormatArgs copies literal runs
 * and hands each item to AppendItem, which parses index, width and format text, then lets the
 * FormatArg write itself. The cursor i is shared by reference through the parsing helpers, each
 * leaving it just past what it consumed. Errors are thrown from deep inside the parse, and the
 * outermost function cuts the buffer back to its starting length.
 */
#include "engine/text/Format.h"

#include "engine/support/Errors.h"
#include "engine/text/Utf.h"

namespace engine {
namespace {

// Limits of the platform's format items; also keeps a bad width from asking for gigabytes.
constexpr std::size_t kMaxIndex = 1000000;
constexpr std::size_t kMaxWidth = 1000000;

[[noreturn]] void Malformed(std::string_view format, std::size_t at, const char* why) {
    throw FormatException("Input string was not in a correct format: " + std::string(why) + " at position " +
                          std::to_string(at) + " of \"" + std::string(format) + "\"");
}

// The limit is exclusive and tested after each digit, so value cannot overflow however long the
// digit run is: with a limit of 1000000, "1000000" is refused at its seventh digit.
std::size_t ReadNumber(std::string_view format, std::size_t& i, std::size_t limit, const char* what) {
    if (i >= format.size() || format[i] < '0' || format[i] > '9') Malformed(format, i, what);
    std::size_t value = 0;
    for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::size_t>(format[i] - '0');
        if (value >= limit) Malformed(format, i, "number too large in format item");
    }
    return value;
}

void SkipBlanks(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ')
        ++i;
}

void AppendItem(std::string& out, std::string_view format, std::size_t& i, std::span<const FormatArg> args) {
    std::size_t open = i++;
    std::size_t index = ReadNumber(format, i, kMaxIndex, "expected an argument index");
    SkipBlanks(format, i);
    bool left = false;
    std::size_t width = 0;
    if (i < format.size() && format[i] == ',') {
        ++i;
        SkipBlanks(format, i);
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        width = ReadNumber(format, i, kMaxWidth, "expected an alignment width");
        SkipBlanks(format, i);
    }
    std::string_view itemFormat;
    if (i < format.size() && format[i] == ':') {
        std::size_t from = ++i;
        while (i < format.size() && format[i] != '}') {
            if (format[i] == '{') Malformed(format, i, "'{' inside a format item");
            ++i;
        }
        itemFormat = format.substr(from, i - from);
    }
    // Reports the opening brace, since the end of the text would say little about which item is
    // unclosed.
    if (i >= format.size()) Malformed(format, open, "unclosed format item");
    if (format[i] != '}') Malformed(format, i, "unexpected character in format item");
    ++i;
    // Checked only once the item has parsed, so a syntax error is reported ahead of a missing
    // argument.
    if (index >= args.size())
        throw FormatException(
            "Index (zero based) must be greater than or equal to zero and less than the size of "
            "the argument list: {" +
            std::to_string(index) + "} with " + std::to_string(args.size()) + " argument(s) in \"" +
            std::string(format) + "\"");
    // The value is written straight into out and padded afterwards, which needs no temporary
    // string. For "{0,5}" and 42, two units are appended and three blanks are inserted at start;
    // "{0,-5}" appends the blanks instead. A null argument writes nothing and so becomes five
    // blanks.
    std::size_t start = out.size();
    args[index].AppendTo(out, itemFormat);
    if (width == 0) return;
    std::size_t units = Utf16Length(std::string_view(out).substr(start));
    if (units >= width) return;
    if (left)
        out.append(width - units, ' ');
    else
        out.insert(start, width - units, ' ');
}

} // namespace

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
    switch (kind_) {
    case Kind::Null:
        return;
    case Kind::Bool:
        out += u_.b ? "True" : "False";
        return;
    case Kind::Char:
        out += u_.c;
        return;
    case Kind::Signed:
        // bits_ is the width of the argument's own type; hexadecimal output needs it to cut a
        // sign-extended negative to size.
        detail::AppendSigned(out, u_.i, bits_, format);
        return;
    case Kind::Unsigned:
        detail::AppendUnsigned(out, u_.u, bits_, format);
        return;
    case Kind::Float:
        AppendNumber(out, u_.f, format);
        return;
    case Kind::Double:
        AppendNumber(out, u_.d, format);
        return;
    case Kind::Text:
        out.append(u_.s.data, u_.s.size);
        return;
    case Kind::Object:
        u_.o.append(u_.o.object, out);
        return;
    }
}

void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args) {
    std::size_t mark = out.size();
    try {
        std::size_t i = 0;
        while (i < format.size()) {
            char c = format[i];
            if (c == '{') {
                // A doubled brace is tested before an item, so "{{0}}" yields the literal text
                // {0}.
                if (i + 1 < format.size() && format[i + 1] == '{') {
                    out += '{';
                    i += 2;
                } else {
                    AppendItem(out, format, i, args);
                }
            } else if (c == '}') {
                if (i + 1 < format.size() && format[i + 1] == '}') {
                    out += '}';
                    i += 2;
                } else {
                    Malformed(format, i, "unmatched '}'");
                }
            } else {
                // The current character is not a brace, so next lies beyond i and the loop
                // advances.
                std::size_t next = format.find_first_of("{}", i);
                if (next == std::string_view::npos) next = format.size();
                out.append(format.substr(i, next - i));
                i = next;
            }
        }
    } catch (...) {
        out.resize(mark);
        throw;
    }
}

} // namespace engine
