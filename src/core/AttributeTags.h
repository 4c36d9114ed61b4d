#pragma once
// Field annotations for the authoring tools (how to show a serialized field). The running
// game never reads them.
#include <string>
#include <utility>
#include <vector>

namespace Kalvora {

struct TagAttribute {};
struct LayerAttribute {};
struct LayerMaskAttribute {};
struct EnumMaskAttribute {};
struct EventNameAttribute {};

struct EnumIntAttribute {
    EnumIntAttribute(std::string label, int value) : Label(std::move(label)), Value(value) {}
    std::string Label;
    int Value;
};

struct EnumLabelAttribute {
    EnumLabelAttribute() = default;
    explicit EnumLabelAttribute(std::string label) : Label(std::move(label)) {}
    EnumLabelAttribute(std::string label, std::vector<int> enumOrder)
        : Label(std::move(label)), EnumOrder(std::move(enumOrder)) {}
    std::string Label;
    std::vector<int> EnumOrder;
};

} // namespace Kalvora
