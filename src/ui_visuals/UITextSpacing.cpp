/*
 * Widens the gaps between the letters of a laid-out text by sliding whole glyphs along x.
 * ModifyMesh checks the components before it runs the base stream pass, and ModifyVertices walks
 * the text beside the vertex list. The slot index g ties the two together: it has to advance by
 * one for each 16-bit unit, shown or not, because each unit owns six vertices. UILetterSpacing
 * takes its gap from a setting, while UITextExpand works it out in ModifyMesh and leaves it in
 * spacing_ for ModifyVertices.
 */
#include "ui_visuals/UITextSpacing.h"

#include <algorithm>
#include <string_view>

#include "engine/data/Type.h"
#include "engine/scene/Transform.h"
#include "engine/support/Console.h"
#include "engine/text/Utf.h"
#include "engine/ui/Text.h"

KALVORA_TYPE(Kalvora::UILetterSpacing, "Kalvora", engine::BaseMeshEffect);
KALVORA_TYPE(Kalvora::UITextExpand, "Kalvora", engine::BaseMeshEffect);

namespace Kalvora {

namespace {

// UITextExpand logs this text too, so a warning that begins with LetterSpacing can come from
// either effect.
constexpr const char* kMissingText = "LetterSpacing: Missing Text component";
constexpr const char* kMissingRect = "LetterSpacing: Missing RectTransform component";

// Length of the tag at `i`, 0 when none starts there (alternatives in the pattern's order;
// the valued forms end at the first '>').
size_t TagAt(std::u16string_view s, size_t i) {
    static constexpr std::u16string_view kPlain[] = {u"<b>", u"</b>", u"<i>", u"</i>"};
    static constexpr std::u16string_view kValued[] = {u"<size=", u"<color=", u"<material="};
    static constexpr std::u16string_view kClosing[] = {u"</size>", u"</color>", u"</material>"};
    const std::u16string_view rest = s.substr(i);
    for (auto t : kPlain)
        if (rest.starts_with(t)) return t.size();
    for (size_t k = 0; k < 3; ++k) {
        if (rest.starts_with(kValued[k])) {
            // For a size tag with the value 20, the '>' is at index 8 and the length is 9. Without
            // a '>' in the rest of the line there is no match, and the characters count as
            // visible.
            const size_t end = rest.find(u'>', kValued[k].size());
            if (end != std::u16string_view::npos) return end + 1;
        }
        if (rest.starts_with(kClosing[k])) return kClosing[k].size();
    }
    return 0;
}

// The text in 16-bit units into `out`, reusing its storage.
void ToUtf16(std::string_view utf8, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        // Advances i itself, which is why the loop header has no step.
        const char32_t c = engine::NextCodePoint(utf8, i);
        if (c >= 0x10000) {
            // A surrogate pair: U+1F600 becomes 0xD83D and 0xDE00, so it takes two glyph slots.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
}

bool EndsWithBlank(std::u16string_view line) {
    return !line.empty() && (line.back() == u' ' || line.back() == u'\n');
}

// Does no bounds check; the caller must know that vertex 6 * glyph + 5 exists.
void Shift(UIVertexList& list, size_t glyph, float dx) {
    for (size_t k = 0; k < 6; ++k)
        list[6 * glyph + k].position.x += dx;
}

} // namespace

// Matches are ascending and never overlap, which lets the spacing walk compare its position with
// the next match alone. An "a", an opening bold tag, a "b" and a closing bold tag make 9 units:
// the matches are {1, 3} and {5, 4}, and the result is 2.
size_t MatchRichTextTags(std::u16string_view line, std::vector<RichTextTagMatch>& out) {
    out.clear();
    size_t hidden = 0;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == u'<') {
            if (const size_t n = TagAt(line, i)) {
                out.push_back({i, n});
                hidden += n;
                i += n;
                continue;
            }
        }
        ++i;
    }
    return line.size() - hidden;
}

float AlignmentFactor(const engine::Text& text) {
    // Anchors run left, centre, right within each row of three, so value 5 leaves 2 and counts as
    // right.
    switch (static_cast<int>(text.alignment()) % 3) {
    case 1:
        return 0.5f;
    case 2:
        return 1.0f;
    default:
        return 0.0f;
    }
}

// --- letter spacing ---

void UILetterSpacing::ModifyMesh(engine::MeshBuilder& mesh) {
    if (!IsActive()) return;
    if (!GetComponent<engine::Text>()) {
        engine::Console::LogWarning(kMissingText);
        return;
    }
    UIStreamMeshEffect::ModifyMesh(mesh);
}

UIVertexList* UILetterSpacing::ModifyVertices(UIVertexList& list) {
    auto* text = GetComponent<engine::Text>();
    return text ? ModifyVertices(list, *text, spacing) : &list;
}

UIVertexList* UILetterSpacing::ModifyVertices(UIVertexList& list, engine::Text& text, float letterSpacing) {
    const float o = letterSpacing * static_cast<float>(text.fontSize());
    const engine::TextGenerator& generator = text.cachedTextGenerator();
    ToUtf16(text.text(), whole_);
    const std::u16string& whole = whole_;
    const float a = AlignmentFactor(text);
    const bool rich = text.supportRichText();
    const auto& lines = generator.lines();
    const int64_t visible = generator.characterCountVisible();
    int64_t g = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const size_t start =
            std::min<size_t>(static_cast<size_t>(std::max(lines[k].startCharIdx, 0)), whole.size());
        const size_t end =
            k + 1 < lines.size()
                ? std::min<size_t>(static_cast<size_t>(std::max(lines[k + 1].startCharIdx, 0)), whole.size())
                : whole.size();
        // A view into whole_, which must not change during the loop. It keeps the line's real
        // ending for the blank test after line_ has been cut.
        const std::u16string_view uncut(whole.data() + start, end > start ? end - start : 0);
        line_.assign(uncut);
        int64_t length = static_cast<int64_t>(line_.size());
        const int64_t room = std::max<int64_t>(visible - g, 0);
        // With room for 4, a line of 10 units becomes 4 units and a blank, with length 5.
        if (length > room) {
            line_.resize(static_cast<size_t>(room));
            line_.push_back(u' ');
            length = room + 1;
        }
        size_t nextMatch = 0;
        if (rich) length = static_cast<int64_t>(MatchRichTextTags(line_, matches_));
        const float t = EndsWithBlank(uncut) ? 1.0f : 0.0f;
        // Moves the line start back by the aligned share of the added width, leaving a trailing
        // blank out. For "abc " aligned right with o = 2, s = 2 * (1 - 3) = -4, so the letters
        // move by -4, -2 and 0 and the right edge holds.
        const float s = a * o * (t - static_cast<float>(length - 1));
        float p = 0;
        for (size_t j = 0; j < line_.size(); ++j) {
            // Jumps to the tag's last unit. The p -= 1 cancels the p += 1 below, so the tag adds
            // no gap, while g still counts all its slots.
            if (rich && nextMatch < matches_.size() && matches_[nextMatch].start == j) {
                const size_t skip = matches_[nextMatch].length - 1;
                j += skip;
                g += static_cast<int64_t>(skip);
                p -= 1;
                ++nextMatch;
            }
            // Fewer glyphs than text units: the shifts made so far are kept.
            if (6 * g + 5 >= static_cast<int64_t>(list.size())) return &list;
            Shift(list, static_cast<size_t>(g), s + o * p);
            p += 1;
            g += 1;
        }
    }
    return &list;
}

void UILetterSpacing::DeclareFields(engine::FieldList<UILetterSpacing>& f) {
    // Bound through the accessors, so a write passes through SetAndDirty.
    f.Property("spacing", &UILetterSpacing::Spacing, &UILetterSpacing::SetSpacing);
}

// --- text expansion ---

void UITextExpand::ModifyMesh(engine::MeshBuilder& mesh) {
    if (!IsActive()) return;
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Console::LogWarning(kMissingText);
        return;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) {
        engine::Console::LogWarning(kMissingRect);
        return;
    }
    // The font size is a divisor below.
    if (text->fontSize() <= 0) return;
    const float width = fitWidth > 0 ? fitWidth : rect->rect().width;
    const float missing = width - text->preferredWidth();
    if (missing < 0) return;
    const auto gaps =
        static_cast<int64_t>(engine::Utf16Length(text->text())) - 1 - static_cast<int64_t>(skips.size());
    if (gaps < 1) return;
    // With 60 units missing, 7 characters and no skips, each of the 6 gaps gets 10; at font size
    // 20 that is stored as 0.5, and ModifyVertices multiplies the font size back in.
    spacing_ = missing / static_cast<float>(gaps) / static_cast<float>(text->fontSize());
    UIStreamMeshEffect::ModifyMesh(mesh);
}

UIVertexList* UITextExpand::ModifyVertices(UIVertexList& list) {
    auto* text = GetComponent<engine::Text>();
    return text ? ModifyVertices(list, *text, spacing_) : nullptr;
}

// The last character has no gap after it, so negative entries count from the one before: in a line
// of 5, -1 means position 3. The 64-bit sum keeps a very low entry from overflowing.
bool UITextExpand::IsSkipped(int32_t position, int32_t lineLength) const {
    for (int32_t s : skips)
        if ((s >= 0 && s == position) || (s < 0 && static_cast<int64_t>(lineLength) - 1 + s == position))
            return true;
    return false;
}

UIVertexList* UITextExpand::ModifyVertices(UIVertexList& list, engine::Text& text, float gapSpacing) {
    const float o = gapSpacing * static_cast<float>(text.fontSize());
    const float a = AlignmentFactor(text);
    ToUtf16(text.text(), text_);
    const auto count = static_cast<int64_t>(list.size());
    int64_t g = 0;
    for (size_t start = 0;;) {
        const size_t feed = text_.find(u'\n', start);
        const size_t end = feed == std::u16string::npos ? text_.size() : feed;
        const auto n = static_cast<int32_t>(end - start);
        // Four characters, centred, with o = 10: s = 15, and the shifts are -15, -5, 5 and 15.
        const float s = a * o * static_cast<float>(n - 1);
        int32_t p = 0;
        for (int32_t j = 0; j < n; ++j) {
            if (6 * g + 5 > count - 1) return nullptr;
            Shift(list, static_cast<size_t>(g), o * static_cast<float>(p) - s);
            // A skipped character leaves p as it is, so its successor gets the same shift:
            // skipping position 1 of 4 gives p = 0, 1, 1, 2.
            if (!IsSkipped(j, n)) ++p;
            ++g;
        }
        if (feed == std::u16string::npos) break;
        ++g; // the line feed's own slot stays where the generator put it
        start = feed + 1;
    }
    return &list;
}

void UITextExpand::DeclareFields(engine::FieldList<UITextExpand>& f) {
    f.Add("fitWidth", &UITextExpand::fitWidth).Add("skips", &UITextExpand::skips);
}

} // namespace Kalvora
