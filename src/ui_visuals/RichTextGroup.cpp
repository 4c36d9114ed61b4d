/*
 * Cuts a tagged string into pieces that fit the rows of a flow layout and adds one text object for
 * each non-empty piece. AddText refreshes the layout, reads how much of the last row is taken,
 * then adds up glyph widths and starts a new piece when the row is full or a line break comes. A
 * line break becomes an empty filler object. Pieces, fillers and objects handed in go through
 * Adopt, and Clear destroys what Adopt recorded.
 */
#include "ui_visuals/RichTextGroup.h"

#include <cmath>

#include "engine/assets/Font.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/text/Format.h"
#include "engine/text/Utf.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "ui/FlowLayoutGroup.h"

KALVORA_TYPE(Kalvora::RichTextGroup, "", engine::Behaviour);

namespace Kalvora {

namespace {

std::string FontNames(const engine::Font& font) {
    std::string names;
    for (const auto& n : font.fontNames) {
        if (!names.empty()) names += ", ";
        names += n;
    }
    return names.empty() ? font.name() : names;
}

} // namespace

FlowLayoutGroup* RichTextGroup::Flow() {
    // Looked up on first use and again if the reference has become empty; the result is null when
    // the object has no flow layout.
    if (!flowLayout) flowLayout = engine::Ref<FlowLayoutGroup>(GetComponent<FlowLayoutGroup>());
    return flowLayout.get();
}

void RichTextGroup::RefreshLayout() {
    if (FlowLayoutGroup* flow = Flow()) {
        // Callers read the row widths right after this, so the layout has to take in the pieces
        // added since the last pass.
        flow->UpdateLayoutHorizontal();
        flow->UpdateLayoutVertical();
    }
}

void RichTextGroup::Adopt(engine::GameObject* go) {
    // Flow() is not checked here: each caller has to make sure it is not null first.
    go->transform()->SetParent(Flow()->transform(), false);
    createdObjects.emplace_back(go);
}

void RichTextGroup::AddTextPiece(const std::string& piece) {
    if (piece.empty()) return;
    engine::Text* copy = engine::Instantiate(textPrefab.get(), transform(), false);
    if (!copy) return;
    copy->SetText(piece);
    // The piece is already cut to the row, so the copy must not wrap or clip it a second time.
    copy->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    copy->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    Adopt(copy->gameObject());
}

void RichTextGroup::AddText(const std::string& text) {
    engine::Text* prefab = textPrefab.get();
    if (!prefab || !Flow()) {
        engine::Console::LogError(prefab ? "RichTextGroup: Missing FlowLayoutGroup component"
                                         : "RichTextGroup: Missing textPrefab");
        return;
    }
    RefreshLayout();
    engine::Font* font = prefab->font();
    const int size = prefab->fontSize();
    const engine::FontStyle style = prefab->fontStyle();
    // Asks for the glyphs with the same size and style that the loop measures them with.
    if (font) font->RequestCharactersInTexture(text, size, style);

    const FlowLayoutGroup& flow = *Flow();
    const float width = flow.WorkingRowWidth();
    // Only the first piece starts at the spacing, as it may follow something on the same row;
    // after a cut or a line break x restarts at 0.
    float x = flow.Spacing().x;
    float last = flow.LastRowWidth();
    std::string piece, tagContent, tagName;
    bool open = false;
    auto closeTag = [&] {
        // `open` stays set, so that reopenTag can repeat the tag in the next piece. With
        // "<color=red>" open, a cut ends one piece with "</color>" and begins the next with
        // "<color=red>".
        if (open) piece += "</" + tagName + ">";
    };
    auto reopenTag = [&] {
        if (open) piece += "<" + tagContent + ">";
    };

    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\n') {
            // The finished piece must be added before AddNewLine, which measures the filler from
            // the row that piece ends on.
            closeTag();
            AddTextPiece(piece);
            piece.clear();
            AddNewLine();
            reopenTag();
            x = 0;
            last = 0;
            ++i;
            continue;
        }
        if (c == '<') {
            const bool closing = i + 1 < text.size() && text[i + 1] == '/';
            const size_t end = text.find('>', i + 1);
            // Tags are copied without adding to x, so they take no room in the row.
            if (end != std::string::npos && (closing || !open)) {
                if (closing) {
                    // Any closing tag closes the open one; one with nothing open is kept as is.
                    piece += "</" + text.substr(i + 2, end - i - 2) + ">";
                    open = false;
                } else {
                    tagContent = text.substr(i + 1, end - i - 1);
                    tagName = tagContent.substr(0, tagContent.find('='));
                    piece += "<" + tagContent + ">";
                    open = true;
                }
                i = end + 1;
                continue;
            }
            // Unterminated, or a second tag inside an open one: plain characters.
        }
        // NextCodePoint moves i past the whole character; `from` keeps its first byte so the
        // original bytes can be copied below.
        const size_t from = i;
        const char32_t ch = engine::NextCodePoint(text, i);
        engine::CharacterInfo info;
        float advance = static_cast<float>(size);
        if (font && font->GetCharacterInfo(ch, info, size, style)) {
            advance = static_cast<float>(info.advance);
        } else {
            std::string glyph;
            engine::AppendUtf8(glyph, ch);
            engine::Console::LogWarning(
                engine::Format("Can not get character info: {0}, {1}", glyph, font ? FontNames(*font) : ""));
        }
        float limit = width - last;
        // On a full last row the limit would be about 0 and cut before the first character, so the
        // text is measured against a whole new row.
        if (engine::Mathf::Approximately(width - last, 0.0f)) {
            limit = width;
            last = 0;
        }
        // A glyph that would exactly fill the row also moves on. With width 200, last 150, x
        // starting at 4 and glyphs 20 wide, the limit is 50: two glyphs bring x to 44, and the
        // third (64) starts a new piece with a limit of 200.
        if (x + advance >= limit) {
            closeTag();
            AddTextPiece(piece);
            piece.clear();
            RefreshLayout();
            x = 0;
            last = 0;
            reopenTag();
        }
        piece.append(text, from, i - from);
        x += advance;
    }
    AddTextPiece(piece);
}

void RichTextGroup::AddNewLine() {
    if (!Flow()) {
        engine::Console::LogError("RichTextGroup: Missing FlowLayoutGroup component");
        return;
    }
    RefreshLayout();
    // The filler takes up nearly all the room left, so that what follows wraps: a row of 200 with
    // 150 used gives 49.999. A full row gives 0, not a negative width.
    const float w = std::max(Flow()->WorkingRowWidth() - Flow()->LastRowWidth() - 0.001f, 0.0f);
    engine::GameObject* line = engine::CreateUIObject("NewLine");
    line->AddComponent<engine::LayoutElement>()->SetPreferredWidth(w);
    Adopt(line);
}

void RichTextGroup::AddObject(engine::GameObject* go) {
    if (!go) return;
    if (!Flow()) {
        engine::Console::LogError("RichTextGroup: Missing FlowLayoutGroup component");
        return;
    }
    Adopt(go);
}

void RichTextGroup::Clear() {
    for (auto& ref : createdObjects) {
        if (engine::GameObject* go = ref.get()) {
            // Detaching takes the object out of the flow at once, whenever Destroy takes effect.
            go->transform()->SetParent(nullptr);
            engine::Object::Destroy(go);
        }
    }
    createdObjects.clear();
    if (FlowLayoutGroup* flow = Flow()) flow->SetLastRowWidth(0);
}

void RichTextGroup::DeclareFields(engine::FieldList<RichTextGroup>& f) {
    f.Add("textPrefab", &RichTextGroup::textPrefab);
}

} // namespace Kalvora
