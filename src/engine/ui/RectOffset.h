#pragma once
// Padding or margins of a rectangle, in whole pixels: the layout groups' and the immediate-mode
// GUI's styles share it.
namespace engine {

template <class M> class FieldList;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
    static void DeclareFields(FieldList<RectOffset>& f);
};

} // namespace engine
