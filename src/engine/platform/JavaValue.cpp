/*
 * Reads boxed host values back as C++ types and words the errors when the kind does not fit. The
 * typed reads share one pattern: ask the variant for the exact alternative, then for those that
 * may widen, and otherwise end in Mismatch, which throws. Numbers and booleans have no null
 * reading, while texts, arrays and handles do. Describe picks its read by GetKind, so the read
 * matches the stored kind. The bridge header is needed because Describe calls into JavaObject and
 * JavaProxy, which the value header only declares.
 */
#include "engine/platform/JavaValue.h"

#include "engine/platform/JavaBridge.h"

namespace engine {

// The base class is initialised first, so the text is joined from both parameters before they are
// moved into the members. Without a host message the text is the class name alone, with no colon.
JavaException::JavaException(std::string hostClass, std::string hostMessage, SourceLocation where)
    : Exception(hostMessage.empty() ? hostClass : hostClass + ": " + hostMessage, where),
      hostClass_(std::move(hostClass)), hostMessage_(std::move(hostMessage)) {}

const char* JavaValue::KindName(Kind kind) {
    switch (kind) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return "boolean";
    case Kind::Int:
        return "int";
    case Kind::Long:
        return "long";
    case Kind::Float:
        return "float";
    case Kind::Double:
        return "double";
    case Kind::String:
        return "string";
    case Kind::ByteArray:
        return "byte[]";
    case Kind::StringArray:
        return "string[]";
    case Kind::Object:
        return "object";
    case Kind::Proxy:
        return "proxy";
    }
    return "?";
}

// Never returns, which lets the reads end in it without a return value. Reading Int 5 as text
// gives "int cannot be read as string".
void JavaValue::Mismatch(const char* wanted) const {
    throw JavaException("java.lang.ClassCastException",
                        std::string(KindName(GetKind())) + " cannot be read as " + wanted);
}

bool JavaValue::AsBool() const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    Mismatch("boolean");
}

// Does not narrow: a Long is refused here even when its value would fit.
int32_t JavaValue::AsInt() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    Mismatch("int");
}

int64_t JavaValue::AsLong() const {
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    if (auto* l = std::get_if<int64_t>(&v_)) return *l;
    Mismatch("long");
}

float JavaValue::AsFloat() const {
    if (auto* f = std::get_if<float>(&v_)) return *f;
    // A float holds 24 significant bits, so larger integers may round: 16777217 reads as 16777216.
    if (auto* i = std::get_if<int32_t>(&v_)) return static_cast<float>(*i);
    if (auto* l = std::get_if<int64_t>(&v_)) return static_cast<float>(*l);
    Mismatch("float");
}

double JavaValue::AsDouble() const {
    if (auto* d = std::get_if<double>(&v_)) return *d;
    if (auto* f = std::get_if<float>(&v_)) return *f;
    if (auto* i = std::get_if<int32_t>(&v_)) return *i;
    if (auto* l = std::get_if<int64_t>(&v_)) return static_cast<double>(*l);
    Mismatch("double");
}

std::string JavaValue::AsString() const {
    if (IsNull()) return {};
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    Mismatch("string");
}

JavaByteArray JavaValue::AsByteArray() const {
    if (IsNull()) return nullptr;
    if (auto* a = std::get_if<JavaByteArray>(&v_)) return *a;
    Mismatch("byte[]");
}

std::vector<std::string> JavaValue::AsStringArray() const {
    if (IsNull()) return {};
    // Copies the whole list. The constructor allocates a vector even for an empty list, hence no
    // null check.
    if (auto* a = std::get_if<std::shared_ptr<const std::vector<std::string>>>(&v_)) return **a;
    Mismatch("string[]");
}

JavaObjectRef JavaValue::AsObject() const {
    if (IsNull()) return nullptr;
    if (auto* o = std::get_if<JavaObjectRef>(&v_)) return *o;
    Mismatch("object");
}

JavaProxyRef JavaValue::AsProxy() const {
    if (IsNull()) return nullptr;
    if (auto* p = std::get_if<JavaProxyRef>(&v_)) return *p;
    Mismatch("proxy");
}

std::string JavaValue::Describe() const {
    switch (GetKind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return AsBool() ? "boolean true" : "boolean false";
    case Kind::Int:
        return "int " + std::to_string(AsInt());
    case Kind::Long:
        return "long " + std::to_string(AsLong());
    case Kind::Float:
        return "float " + std::to_string(AsFloat());
    case Kind::Double:
        return "double " + std::to_string(AsDouble());
    case Kind::String:
        return "string \"" + AsString() + "\"";
    case Kind::ByteArray:
        // SetOrNull stores a null array as Kind::Null, so the pointer is used without a check; the
        // same goes for Object and Proxy below.
        return "byte[" + std::to_string(AsByteArray()->size()) + "]";
    case Kind::StringArray:
        return "string[" + std::to_string(AsStringArray().size()) + "]";
    case Kind::Object:
        return "object " + AsObject()->ClassName();
    case Kind::Proxy:
        return "proxy " + AsProxy()->InterfaceName();
    }
    return "?";
}

} // namespace engine
