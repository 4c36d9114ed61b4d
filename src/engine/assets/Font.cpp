#include "engine/assets/Font.h"

namespace engine {

Font::Font(const Font& other)
    : Object(other.name()), fontNames(other.fontNames), fontSize(other.fontSize),
      lineHeight(other.lineHeight), dynamic(other.dynamic) {}
Font::~Font() = default;

void Font::DeclareFields(FieldList<Font>& f) {
    f.Add("fontNames", &Font::fontNames)
        .Add("fontSize", &Font::fontSize)
        .Add("lineHeight", &Font::lineHeight)
        .Add("dynamic", &Font::dynamic);
}

} // namespace engine
