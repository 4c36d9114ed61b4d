#pragma once
// Which variable types a bind's name field offers in the authoring tools; the running game
// never reads it (each bind reads the value field it uses, whatever the declared type).
#include <cstdint>

#include "ui/UIVariable.h"

namespace Kalvora {

class VariableNameAttribute {
  public:
    // No type: all five.
    VariableNameAttribute() : mask_(31) {}
    VariableNameAttribute(UIVariableType a) : mask_(Bit(a)) {}
    VariableNameAttribute(UIVariableType a, UIVariableType b) : mask_(Bit(a) | Bit(b)) {}
    VariableNameAttribute(UIVariableType a, UIVariableType b, UIVariableType c)
        : mask_(Bit(a) | Bit(b) | Bit(c)) {}
    VariableNameAttribute(UIVariableType a, UIVariableType b, UIVariableType c, UIVariableType d)
        : mask_(Bit(a) | Bit(b) | Bit(c) | Bit(d)) {}

    int32_t Mask() const { return static_cast<int32_t>(mask_); }
    bool IsValid(UIVariableType type) const { return (mask_ & Bit(type)) != 0; }

  private:
    // The type number modulo 32 is the bit.
    static uint32_t Bit(UIVariableType type) { return 1u << (static_cast<uint32_t>(type) & 31u); }
    uint32_t mask_;
};

} // namespace Kalvora
