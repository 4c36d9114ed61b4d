#pragma once
// The script exception: a script error (its text with the script's traceback) raised to the
// C++ code that called into the scripts.
#include "engine/support/Errors.h"

namespace Kalvora {

class LuaException : public engine::Exception {
  public:
    explicit LuaException(std::string message,
                          engine::SourceLocation where = engine::SourceLocation::current())
        : engine::Exception(std::move(message), where) {}
    const char* TypeName() const override { return "Kalvora.LuaException"; }
};

} // namespace Kalvora
