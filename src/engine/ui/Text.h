#pragma once
// The UI text graphic: a text laid out by the text generator in the graphic's rectangle, one
// quad per character (text corner order, see TextGenerator.h). It keeps the generator of its last
// generation (cachedTextGenerator) for the mesh effects that read line starts and the visible
// count, and answers the layout system with the text's preferred sizes.
//
// While enabled it is tracked with its font in the font update registry, so a rebuild of the
// font's atlas marks its vertices dirty; changing the font moves the tracking. Setters change
// nothing for an equal value. Without a font it draws nothing.
#include <memory>
#include <string>

#include "engine/assets/Font.h"
#include "engine/ui/FontUpdateTracker.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/MaskableGraphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public MaskableGraphic, public ILayoutElement, public ITextGraphic {
  public:
    Text();
    ~Text() override;

    const std::string& text() const { return text_; }
    // A different text marks vertices and layout dirty.
    void SetText(std::string_view value);
    void SetText(const std::string& value) { SetText(std::string_view(value)); }
    void SetText(const char* value) { SetText(std::string_view(value)); }
    Font* font() const { return font_.get(); }
    const std::shared_ptr<Font>& fontAsset() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor anchor);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    HorizontalWrapMode horizontalOverflow() const { return horizontal_; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return vertical_; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);

    // The generator of the last mesh generation.
    TextGenerator& cachedTextGenerator() { return generator_; }
    // The generator the preferred sizes are measured with.
    TextGenerator& cachedTextGeneratorForLayout() const { return layoutGenerator_; }
    TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;

    Texture* mainTexture() const override { return nullptr; }
    void DumpDetails(std::string& out) const override;
    void FontTextureChanged() override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    // Minimum 0; preferred: the widest line unwrapped, and the height wrapped at the current
    // width; flexible -1; priority 0.
    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }
    int layoutPriority() const override { return 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    void OnPopulateMesh(MeshBuilder& builder) override;

  private:
    void Track();
    void Untrack();
    template <class T> void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }

    std::string text_;
    std::shared_ptr<Font> font_;
    Font* tracked_ = nullptr; // the font it is registered with
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode horizontal_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vertical_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1.0f;
    TextGenerator generator_;
    mutable TextGenerator layoutGenerator_;
    bool generating_ = false; // its own generation grew the atlas: no second rebuild
};

} // namespace engine
