#pragma once
// Boxed values crossing the host bridge, and the error the host raises back.
#include "engine/support/Errors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;
class JavaProxy;
using JavaObjectRef = std::shared_ptr<JavaObject>;
using JavaProxyRef = std::shared_ptr<JavaProxy>;
// A host byte array is shared: a call such as "read" fills the caller's own array.
using JavaByteArray = std::shared_ptr<std::vector<uint8_t>>;

inline JavaByteArray NewJavaByteArray(size_t size) {
    return std::make_shared<std::vector<uint8_t>>(size);
}

// An error raised on the host side (or by the bridge itself: class or method not found,
// wrong argument types), carried to the caller. Message() reads "{host class}: {message}".
class JavaException : public Exception {
  public:
    JavaException(std::string hostClass, std::string hostMessage,
                  SourceLocation where = SourceLocation::current());
    const char* TypeName() const override { return "engine.JavaException"; }
    const std::string& HostClass() const { return hostClass_; }
    const std::string& HostMessage() const { return hostMessage_; }

  private:
    std::string hostClass_;
    std::string hostMessage_;
};

class JavaValue {
  public:
    enum class Kind { Null, Bool, Int, Long, Float, Double, String, ByteArray, StringArray, Object, Proxy };

    JavaValue() = default;
    JavaValue(std::nullptr_t) {}
    JavaValue(bool v) : v_(v) {}
    JavaValue(int32_t v) : v_(v) {}
    JavaValue(int64_t v) : v_(v) {}
    JavaValue(float v) : v_(v) {}
    JavaValue(double v) : v_(v) {}
    JavaValue(const char* v) : v_(std::string(v)) {}
    JavaValue(std::string v) : v_(std::move(v)) {}
    JavaValue(std::string_view v) : v_(std::string(v)) {}
    JavaValue(JavaByteArray v) { SetOrNull(std::move(v)); }
    JavaValue(std::vector<std::string> v)
        : v_(std::make_shared<const std::vector<std::string>>(std::move(v))) {}
    JavaValue(JavaObjectRef v) { SetOrNull(std::move(v)); }
    JavaValue(JavaProxyRef v) { SetOrNull(std::move(v)); }
    template <class P>
    requires std::is_base_of_v<JavaProxy, P> &&(!std::is_same_v<P, JavaProxy>)JavaValue(std::shared_ptr<P> v)
        : JavaValue(JavaProxyRef(std::move(v))) {}

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    static const char* KindName(Kind kind);

    // Typed reads. A wrong kind raises JavaException ("java.lang.ClassCastException").
    // Widening as the host does it: Int reads as Long, Float as Double, Int/Long as
    // Float/Double. Null reads as an empty text, an empty array or a null handle.
    bool AsBool() const;
    int32_t AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    std::string AsString() const;
    JavaByteArray AsByteArray() const;
    std::vector<std::string> AsStringArray() const;
    JavaObjectRef AsObject() const;
    JavaProxyRef AsProxy() const;

    // A short text for messages and logs, e.g. "int 5", "string \"x\"", "null".
    std::string Describe() const;

  private:
    template <class T> void SetOrNull(T v) {
        if (v) v_ = std::move(v);
    }
    [[noreturn]] void Mismatch(const char* wanted) const;

    std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaByteArray,
                 std::shared_ptr<const std::vector<std::string>>, JavaObjectRef, JavaProxyRef>
        v_;
};

using JavaArgs = std::vector<JavaValue>;

} // namespace engine
