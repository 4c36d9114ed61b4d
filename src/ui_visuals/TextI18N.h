#pragma once
// Translated texts placed in UI templates. Translatable holds a source text (with its gettext
// context and plural text), translates once at creation and again at every language change
// announced while it is enabled. TextI18N writes the translation into the UI text on its
// object (or into the format of a text bind there) and, with a font table, first switches
// the text to the language's font from the font pool.
//
// The lookups always pass the context, and an empty one still counts as a context: catalogue
// entries for texts without one are written with msgctxt "".
//
// Fonts: the component holds at most one pooled font, giving the previous one back when
// another is applied and the held one when it is destroyed. A font that failed to load keeps
// the text's current font (the translation is still written). A font that arrives after the
// component or its text is gone is given back and nothing is written.
#include <cstdint>
#include <memory>
#include <string>

#include "core/LogSystem.h"
#include "engine/data/Field.h"
#include "engine/scene/Component.h"
#include "ui_visuals/I18N.h"

namespace engine {
class Font;
class Text;
} // namespace engine

namespace Kalvora {

class ITranslatable {
  public:
    virtual ~ITranslatable() = default;
    virtual const std::string& Context() const = 0;
    virtual const std::string& Text() const = 0;
    virtual const std::string& PluralText() const = 0;
};

class Translatable : public engine::Behaviour, public ITranslatable {
  public:
    const std::string& Context() const override { return context; }
    const std::string& Text() const override { return text; }
    const std::string& PluralText() const override { return pluralText; }
    virtual void TranslateText() = 0;

    // The count that picks the plural form; the next pass uses it.
    int32_t Number() const { return number_; }
    void SetNumber(int32_t number) { number_ = number; }

    static void DeclareFields(engine::FieldList<Translatable>& f);

    std::string context;
    std::string text;
    std::string pluralText;

  protected:
    std::string GetText() const;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    I18N::Handle listenerHandle_;
    int32_t number_ = 0;
};

class TextI18N : public Translatable {
  public:
    void TranslateText() override;

    static void DeclareFields(engine::FieldList<TextI18N>& f);

    std::shared_ptr<I18NFont> font;

  protected:
    void OnDestroy() override;

  private:
    void ApplyText(engine::Text& graphic);
    void LoadFont(engine::Text& graphic, const AssetID& id, engine::SystemLanguage language);
    void Hold(std::shared_ptr<engine::Font> font);

    std::shared_ptr<engine::Font> held_;
};

} // namespace Kalvora
