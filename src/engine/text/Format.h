#pragma once
// Composite formatting with numbered format items, as the platform's string formatting:
//   "{0}", "{1:F2}", "{0,5}" (right-aligned in 5), "{0,-5}" (left-aligned), "{0,8:X4}",
//   "{{" and "}}" for literal braces. Blanks are allowed after the index and around the width.
// Numbers take the standard and custom formats of NumberFormat.h; other values ignore the
// format text. A null argument (std::nullopt, nullptr, a null const char*) prints nothing.
// Widths count 16-bit text units, as the platform pads. A malformed format (unbalanced brace,
// index out of range, bad number) throws FormatException; the output is left as it was.
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/NumberFormat.h"

namespace engine {

template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

// One argument of a format call: a view of the value, valid for the duration of the call.
class FormatArg {
  public:
    FormatArg(std::nullptr_t) : kind_(Kind::Null) {}
    FormatArg(bool value) : kind_(Kind::Bool) { u_.b = value; }
    FormatArg(char value) : kind_(Kind::Char) { u_.c = value; }
    template <NumberInteger T> FormatArg(T value) : bits_(static_cast<std::uint8_t>(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            u_.i = value;
        } else {
            kind_ = Kind::Unsigned;
            u_.u = value;
        }
    }
    FormatArg(float value) : kind_(Kind::Float) { u_.f = value; }
    FormatArg(double value) : kind_(Kind::Double) { u_.d = value; }
    FormatArg(const char* text) : kind_(text ? Kind::Text : Kind::Null) {
        if (text) SetText(std::string_view(text));
    }
    FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
    FormatArg(std::string_view text) : kind_(Kind::Text) { SetText(text); }
    FormatArg(const std::string& text) : kind_(Kind::Text) { SetText(text); }
    FormatArg(const std::optional<std::string>& text) : kind_(text ? Kind::Text : Kind::Null) {
        if (text) SetText(*text);
    }
    template <class T>
    requires HasToString<T> FormatArg(const T& value) : kind_(Kind::Object) {
        u_.o.object = &value;
        u_.o.append = [](const void* object, std::string& out) {
            out += static_cast<const T*>(object)->ToString();
        };
    }
    // Other pointers would silently print as bools.
    template <class T> FormatArg(T*) = delete;

    // Appends the value's text for the given format text (empty = default form).
    void AppendTo(std::string& out, std::string_view format) const;

  private:
    enum class Kind : std::uint8_t { Null, Bool, Char, Signed, Unsigned, Float, Double, Text, Object };
    void SetText(std::string_view text) {
        u_.s.data = text.data();
        u_.s.size = text.size();
    }

    Kind kind_;
    std::uint8_t bits_ = 0;
    union {
        bool b;
        char c;
        std::int64_t i;
        std::uint64_t u;
        float f;
        double d;
        struct {
            const char* data;
            std::size_t size;
        } s;
        struct {
            const void* object;
            void (*append)(const void*, std::string&);
        } o;
    } u_{};
};

// Appends the formatted text to out; nothing else is allocated when out has the room.
void AppendFormatArgs(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... Args> void AppendFormat(std::string& out, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    AppendFormatArgs(out, format, list);
}

template <class... Args> std::string Format(std::string_view format, const Args&... args) {
    std::string out;
    AppendFormat(out, format, args...);
    return out;
}

} // namespace engine
