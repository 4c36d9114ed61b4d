/*
 * Emulates Java classes, objects and proxies with C++ callables looked up by name. Definitions sit
 * in one locked registry; RequireClass turns a missing one into a Java-style exception, as the
 * member lookups do for missing methods and fields. Objects hold on to the definition they were
 * made from, while JavaClass keeps only a name and looks it up on each use. Callables are run with
 * no lock of this code held.
 */
#include "engine/platform/JavaBridge.h"

#include <sstream>

namespace engine {

namespace {

struct Registry {
    std::mutex lock;
    // Shared and const: a definition taken from the map stays valid and unchanged after its class
    // is replaced or unregistered.
    std::unordered_map<std::string, std::shared_ptr<const JavaClassDef>> classes;
};

// Built on first use, so registration also works during static initialisation.
Registry& TheRegistry() {
    static Registry r;
    return r;
}

std::shared_ptr<const JavaClassDef> RequireClass(std::string_view name) {
    auto cls = JavaHost::FindClass(name);
    if (!cls) throw JavaException("java.lang.ClassNotFoundException", std::string(name));
    return cls;
}

} // namespace

// For method bodies to check their own argument count; the error names the count that was passed,
// not the one expected.
void RequireArgs(const JavaArgs& args, size_t count, std::string_view method) {
    if (args.size() != count)
        throw JavaException("java.lang.NoSuchMethodError", "no method '" + std::string(method) + "' taking " +
                                                               std::to_string(args.size()) + " arguments");
}

// ---- JavaObject ----

JavaObject::JavaObject(std::shared_ptr<const JavaClassDef> cls) : class_(std::move(cls)) {
    // Each object gets its own copy of the default values. Get and Set accept just these names, so
    // no field can be added later.
    for (const auto& [name, value] : class_->fields)
        fields_.emplace(name, value);
}

// The constructor runs on an object that is already shared and has its default fields. If it
// throws, the caller gets no object.
JavaObjectRef JavaObject::New(std::string_view className, const JavaArgs& args) {
    auto cls = RequireClass(className);
    if (!cls->constructor)
        throw JavaException("java.lang.NoSuchMethodError", "no constructor in class " + cls->name);
    auto object = std::make_shared<JavaObject>(cls);
    cls->constructor(*object, args);
    return object;
}

// A toString defined by the class wins over the built-in text. The field lock is not held during
// the call, so a method body can use Get and Set.
JavaValue JavaObject::CallArgs(std::string_view method, const JavaArgs& args) {
    auto it = class_->methods.find(std::string(method));
    if (it != class_->methods.end()) return it->second(*this, args);
    if (method == "toString" && args.empty()) {
        // The host's default text of an object: class name and an identity.
        std::ostringstream s;
        // The identity is the address in hex, so it tells apart only objects that exist at the
        // same time.
        s << class_->name << '@' << std::hex << reinterpret_cast<uintptr_t>(this);
        return s.str();
    }
    throw JavaException("java.lang.NoSuchMethodError",
                        "no method '" + std::string(method) + "' in class " + class_->name);
}

JavaValue JavaObject::Get(std::string_view field) const {
    std::lock_guard g(fieldLock_);
    auto it = fields_.find(field);
    if (it == fields_.end())
        throw JavaException("java.lang.NoSuchFieldError",
                            "no field '" + std::string(field) + "' in class " + class_->name);
    return it->second;
}

void JavaObject::Set(std::string_view field, JavaValue value) {
    std::lock_guard g(fieldLock_);
    auto it = fields_.find(field);
    if (it == fields_.end())
        throw JavaException("java.lang.NoSuchFieldError",
                            "no field '" + std::string(field) + "' in class " + class_->name);
    it->second = std::move(value);
}

// ---- JavaClass ----

JavaClass::JavaClass(std::string className) : name_(std::move(className)) {
    // Only checks that the class exists now. Later calls look it up again, so they use a newer
    // definition, or throw if the class has been unregistered.
    RequireClass(name_);
}

JavaValue JavaClass::CallStaticArgs(std::string_view method, const JavaArgs& args) const {
    auto cls = RequireClass(name_);
    auto it = cls->staticMethods.find(std::string(method));
    if (it == cls->staticMethods.end())
        throw JavaException("java.lang.NoSuchMethodError",
                            "no static method '" + std::string(method) + "' in class " + name_);
    return it->second(args);
}

JavaValue JavaClass::GetStatic(std::string_view field) const {
    auto cls = RequireClass(name_);
    auto it = cls->staticFields.find(std::string(field));
    if (it == cls->staticFields.end())
        throw JavaException("java.lang.NoSuchFieldError",
                            "no static field '" + std::string(field) + "' in class " + name_);
    // A static field is a callable, evaluated at each read.
    return it->second();
}

// ---- JavaProxy ----

JavaValue JavaProxy::Invoke(const std::string& method, const JavaArgs& args) {
    // Copied under the lock and called outside it, so a handler may call On, even to replace
    // itself, while it runs.
    Handler handler;
    {
        std::lock_guard g(lock_);
        auto it = handlers_.find(method);
        if (it != handlers_.end()) handler = it->second;
    }
    // A name registered with an empty handler fails in the same way as an unknown one.
    if (!handler)
        throw JavaException("java.lang.NoSuchMethodError",
                            "no method '" + method + "' in proxy of " + interface_);
    return handler(args);
}

void JavaProxy::On(std::string method, Handler handler) {
    std::lock_guard g(lock_);
    handlers_[std::move(method)] = std::move(handler);
}

// ---- JavaHost ----

void JavaHost::RegisterClass(JavaClassDef def) {
    // Registering a name again replaces the definition for new lookups; existing objects keep the
    // old one.
    auto cls = std::make_shared<const JavaClassDef>(std::move(def));
    Registry& r = TheRegistry();
    std::lock_guard g(r.lock);
    r.classes[cls->name] = std::move(cls);
}

void JavaHost::UnregisterClass(std::string_view className) {
    Registry& r = TheRegistry();
    std::lock_guard g(r.lock);
    r.classes.erase(std::string(className));
}

bool JavaHost::HasClass(std::string_view className) {
    return FindClass(className) != nullptr;
}

std::shared_ptr<const JavaClassDef> JavaHost::FindClass(std::string_view className) {
    Registry& r = TheRegistry();
    std::lock_guard g(r.lock);
    auto it = r.classes.find(std::string(className));
    return it == r.classes.end() ? nullptr : it->second;
}

// Skips the constructor, so it also works for classes that New rejects for having none; the fields
// hold their defaults.
JavaObjectRef JavaHost::Instantiate(std::string_view className) {
    return std::make_shared<JavaObject>(RequireClass(className));
}

void JavaHost::Reset() {
    Registry& r = TheRegistry();
    std::unordered_map<std::string, std::shared_ptr<const JavaClassDef>> old;
    {
        std::lock_guard g(r.lock);
        // The swap empties the registry in one step, so other threads see either all the old
        // classes or none of them.
        old.swap(r.classes);
    }
    // Released outside the lock: a class's captured state may call back into the registry.
}

} // namespace engine
