#pragma once
// A font asset. It carries its name and the sizes the data gives; glyph metrics are added
// by the text layout services.
#include <string>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Object.h"

namespace engine {

class Font : public Object {
  public:
    Font() = default;
    explicit Font(std::string name) : Object(std::move(name)) {}
    Font(const Font& other);
    ~Font() override;

    std::vector<std::string> fontNames; // system fallbacks for a dynamic font
    int fontSize = 16;
    int lineHeight = 16;
    bool dynamic = true;

    static void DeclareFields(FieldList<Font>& f);
};

} // namespace engine
