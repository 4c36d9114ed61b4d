#pragma once
// The engine's bridge to the host application's classes. Here the host is a registry of
// classes written in C++ (JavaHost): tests and the player install them, and the bridge
// calls them by class and method name with boxed arguments. Every failure (class or method
// not found, an error the host raises) reaches the caller as JavaException.
#include "engine/platform/JavaValue.h"

#include <any>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

using JavaStaticMethod = std::function<JavaValue(const JavaArgs& args)>;
using JavaStaticField = std::function<JavaValue()>;
using JavaInstanceMethod = std::function<JavaValue(JavaObject& self, const JavaArgs& args)>;
using JavaConstructor = std::function<void(JavaObject& self, const JavaArgs& args)>;

// One host class. Methods are looked up by name only; a method that accepts several
// argument lists inspects args itself (see RequireArgs).
struct JavaClassDef {
    std::string name;
    std::unordered_map<std::string, JavaStaticMethod> staticMethods;
    std::unordered_map<std::string, JavaStaticField> staticFields;
    JavaConstructor constructor; // empty: the bridge cannot create instances
    std::unordered_map<std::string, JavaInstanceMethod> methods;
    std::unordered_map<std::string, JavaValue> fields; // initial instance fields
};

// Raises the bridge's "no such method" error unless args has count values.
void RequireArgs(const JavaArgs& args, size_t count, std::string_view method);

// An instance of a host class. Thread-safe: fields and state are guarded; methods run on
// the calling thread.
class JavaObject : public std::enable_shared_from_this<JavaObject> {
  public:
    explicit JavaObject(std::shared_ptr<const JavaClassDef> cls);

    // The bridge's "new": runs the class's constructor.
    static JavaObjectRef New(std::string_view className, const JavaArgs& args = {});
    const std::string& ClassName() const { return class_->name; }

    JavaValue CallArgs(std::string_view method, const JavaArgs& args);
    template <class... A> JavaValue Call(std::string_view method, A&&... args) {
        return CallArgs(method, JavaArgs{JavaValue(std::forward<A>(args))...});
    }
    // Instance fields; reading a field the object does not have raises NoSuchFieldError.
    JavaValue Get(std::string_view field) const;
    void Set(std::string_view field, JavaValue value);

    // Native state of the host implementation (e.g. a stream's bytes and position). The
    // lock serialises host code that touches it from several threads.
    std::any& State() { return state_; }
    std::recursive_mutex& StateLock() { return stateLock_; }

  private:
    std::shared_ptr<const JavaClassDef> class_;
    mutable std::mutex fieldLock_;
    std::map<std::string, JavaValue, std::less<>> fields_;
    std::any state_;
    std::recursive_mutex stateLock_;
};

// A handle of a host class by its full name, e.g. "com.kalvora.android.DeviceTool".
// Opening a class that is not registered raises "java.lang.ClassNotFoundException". Every
// call looks the class up again, so a class re-registered later is the one called.
class JavaClass {
  public:
    explicit JavaClass(std::string className);
    const std::string& Name() const { return name_; }

    JavaValue CallStaticArgs(std::string_view method, const JavaArgs& args) const;
    template <class... A> JavaValue CallStatic(std::string_view method, A&&... args) const {
        return CallStaticArgs(method, JavaArgs{JavaValue(std::forward<A>(args))...});
    }
    JavaValue GetStatic(std::string_view field) const;
    template <class... A> JavaObjectRef New(A&&... args) const {
        return JavaObject::New(name_, JavaArgs{JavaValue(std::forward<A>(args))...});
    }

  private:
    std::string name_;
};

// A native object implementing a host interface. Host code calls Invoke from its own
// threads; the default Invoke dispatches to the handlers added with On and raises
// "java.lang.NoSuchMethodError" for any other method.
class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
  public:
    using Handler = std::function<JavaValue(const JavaArgs& args)>;

    explicit JavaProxy(std::string interfaceName) : interface_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& InterfaceName() const { return interface_; }

    virtual JavaValue Invoke(const std::string& method, const JavaArgs& args);
    void On(std::string method, Handler handler);

  private:
    std::string interface_;
    std::mutex lock_;
    std::unordered_map<std::string, Handler> handlers_;
};

// The registry of host classes. Thread-safe.
class JavaHost {
  public:
    // Installs the class, replacing one of the same name.
    static void RegisterClass(JavaClassDef def);
    static void UnregisterClass(std::string_view className);
    static bool HasClass(std::string_view className);
    // Null when not registered.
    static std::shared_ptr<const JavaClassDef> FindClass(std::string_view className);
    // Host-side creation: an instance with the class's initial fields, no constructor run.
    // Raises ClassNotFoundException when the class is not registered.
    static JavaObjectRef Instantiate(std::string_view className);
    // Removes every class.
    static void Reset();
};

} // namespace engine
