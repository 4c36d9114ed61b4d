/*
 * Turns a type's mangled name into its bare class name, falling back to the raw name when
 * demangling fails.
 */
#include "core/ComponentSingleton.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Kalvora {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments, then the namespaces.
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    // Cutting at '<' first matters: "A::B<C::D>" becomes "A::B", then "B"; the last "::" of the
    // full text would leave "D>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

} // namespace Kalvora
