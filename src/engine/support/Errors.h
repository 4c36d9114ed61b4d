#pragma once
// Error kinds raised to callers where an error must reach the caller. Everywhere else a
// failure is logged and reported through the result.
#include <stdexcept>
#include <string>

namespace engine {

// Where an error was raised. Our own small form: clang 14 has no SourceLocation.
struct SourceLocation {
    const char* file = "";
    const char* function = "";
    unsigned line = 0;
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) {
        return SourceLocation{file, function, line};
    }
};

class Exception : public std::runtime_error {
  public:
    explicit Exception(std::string message, SourceLocation where = SourceLocation::current());
    ~Exception() override = default;

    // Qualified type name as scripts and logs show it, e.g. "System.ArgumentException".
    virtual const char* TypeName() const { return "System.Exception"; }
    const std::string& Message() const { return message_; }
    const std::string& Where() const { return where_; }
    // Type, message and where it was raised: the form logged for an unexpected error.
    std::string FullText() const;

  private:
    std::string message_;
    std::string where_;
};

#define KALVORA_DECLARE_ERROR(Name, Base, Qualified)                                                         \
    class Name : public Base {                                                                               \
      public:                                                                                                \
        explicit Name(std::string message, SourceLocation where = SourceLocation::current())                 \
            : Base(std::move(message), where) {}                                                             \
        const char* TypeName() const override { return Qualified; }                                          \
    };

KALVORA_DECLARE_ERROR(ArgumentException, Exception, "System.ArgumentException")
KALVORA_DECLARE_ERROR(ArgumentNullException, ArgumentException, "System.ArgumentNullException")
KALVORA_DECLARE_ERROR(ArgumentOutOfRangeException, ArgumentException, "System.ArgumentOutOfRangeException")
KALVORA_DECLARE_ERROR(InvalidOperationException, Exception, "System.InvalidOperationException")
KALVORA_DECLARE_ERROR(FormatException, Exception, "System.FormatException")
KALVORA_DECLARE_ERROR(OverflowException, Exception, "System.OverflowException")
KALVORA_DECLARE_ERROR(NullReferenceException, Exception, "System.NullReferenceException")
KALVORA_DECLARE_ERROR(KeyNotFoundException, Exception, "System.Collections.Generic.KeyNotFoundException")
KALVORA_DECLARE_ERROR(IndexOutOfRangeException, Exception, "System.IndexOutOfRangeException")
KALVORA_DECLARE_ERROR(NotSupportedException, Exception, "System.NotSupportedException")
KALVORA_DECLARE_ERROR(IOException, Exception, "System.IO.IOException")

// Full text of any caught error: ours give type, message and place; others their what().
std::string FullText(const std::exception& e);

} // namespace engine
