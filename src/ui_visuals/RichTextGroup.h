#pragma once
// Lays a long rich text, line breaks and inline UI objects out as a wrapping row flow of text
// pieces, on the same object as a FlowLayoutGroup. Each piece is a copy of `textPrefab`
// sized to the room left on the current row (later pieces to a whole row), with at most one
// open tag kept balanced across the cuts. Measuring uses the template's font.
//
// Choices where the text is not well formed: a "<" or "</" without a ">" after it makes the
// rest of the text plain characters; a closing tag with no tag open is kept as zero-width
// text and opens nothing. A character the font has no glyph for is measured as wide as the
// font size.
#include <string>
#include <vector>

#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace Kalvora {

class FlowLayoutGroup;

class RichTextGroup : public engine::Behaviour {
  public:
    void AddText(const std::string& text);
    void AddNewLine();
    // The group adopts the object: Clear destroys it.
    void AddObject(engine::GameObject* go);
    void Clear();

    const std::vector<engine::Ref<engine::GameObject>>& CreatedObjects() const { return createdObjects; }

    static void DeclareFields(engine::FieldList<RichTextGroup>& f);

    engine::Ref<engine::Text> textPrefab;

  private:
    FlowLayoutGroup* Flow();
    void RefreshLayout();
    void AddTextPiece(const std::string& piece);
    void Adopt(engine::GameObject* go);

    engine::Ref<FlowLayoutGroup> flowLayout;
    std::vector<engine::Ref<engine::GameObject>> createdObjects;
};

} // namespace Kalvora
