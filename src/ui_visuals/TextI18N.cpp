/*
 * Looks up a translation and writes it to the text component on the same object, after fetching a
 * font for the language if a font table is set. Awake and the language listener both lead to
 * TranslateText, which either applies the text directly or goes through LoadFont, whose callback
 * sets the font, swaps the held reference and then applies the text. Since the font may arrive
 * after another language change or after the object is gone, the callback checks both before it
 * writes.
 */
#include "ui_visuals/TextI18N.h"

#include "assets/AssetPools.h"
#include "engine/assets/Font.h"
#include "engine/data/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/KindCache.h"
#include "engine/ui/Text.h"
#include "ui/UIVariableBindText.h"

KALVORA_TYPE(Kalvora::Translatable, "Kalvora", engine::Behaviour);
KALVORA_TYPE(Kalvora::TextI18N, "Kalvora", Kalvora::Translatable);

namespace Kalvora {

namespace {
const LoggerPtr& Log() {
    static const LoggerPtr logger = LogSystem::GetLogger("TextI18N");
    return logger;
}

// A language switch walks every translated text: the component look-ups skip the run-time
// type search after the first of each component type.
template <class T> T* Find(const engine::GameObject* go) {
    static engine::KindCache<T> kinds;
    // A destroyed component can still be in the list, so it is passed over and the search goes on
    // to a live one.
    for (const auto& c : go->components())
        if (T* t = kinds.Cast(c.get()); t && !t->IsDestroyed()) return t;
    return nullptr;
}
} // namespace

std::string Translatable::GetText() const {
    // Without a plural text the number plays no part in the lookup.
    if (pluralText.empty()) return I18N::GetParticularString(context, text);
    return I18N::GetParticularPluralString(context, text, pluralText, static_cast<int64_t>(number_));
}

void Translatable::Awake() {
    TranslateText();
}

void Translatable::OnEnable() {
    // The listener holds a reference instead of `this`, so a call after the component is gone does
    // nothing.
    engine::Ref<Translatable> self(this);
    listenerHandle_ = I18N::ListenLanguageChanged([self] {
        if (Translatable* t = self.get()) t->TranslateText();
    });
}

void Translatable::OnDisable() {
    // Resetting the handle makes a second OnDisable do nothing.
    if (listenerHandle_) {
        I18N::UnlistenLanguageChanged(listenerHandle_);
        listenerHandle_.reset();
    }
}

void Translatable::DeclareFields(engine::FieldList<Translatable>& f) {
    f.Add("context", &Translatable::context)
        .Add("text", &Translatable::text)
        .Add("pluralText", &Translatable::pluralText);
}

void TextI18N::OnDestroy() {
    Translatable::OnDestroy();
    Hold(nullptr);
}

void TextI18N::Hold(std::shared_ptr<engine::Font> next) {
    // Each delivered font carries one pool reference and one is kept. If font A arrives while A is
    // held, the extra reference is freed; if B arrives, A's is freed and B's kept. Null just gives
    // up the held one.
    if (held_ && held_ != next)
        FontPool::Instance().Free(held_, false);
    else if (held_ && held_ == next)
        FontPool::Instance().Free(next, false); // this pass's extra reference
    held_ = std::move(next);
}

void TextI18N::TranslateText() {
    auto* graphic = Find<engine::Text>(gameObject());
    if (!graphic) return;
    if (!font || font->IsDestroyed()) {
        ApplyText(*graphic);
        return;
    }
    const engine::SystemLanguage language = I18N::Language();
    const AssetID id = font->FindFont(language);
    if (id.IsEmpty()) {
        Log()->LogError("The text {0} can not find font for language: {1}", gameObject()->name(),
                        engine::SystemLanguageName(language));
        // The text is moved to the built-in font before Hold gives the pooled one back, so it does
        // not go on using a freed font.
        graphic->SetFont(engine::Font::GetBuiltinResource("Arial.ttf"));
        Hold(nullptr);
        return;
    }
    LoadFont(*graphic, id, language);
}

void TextI18N::ApplyText(engine::Text& graphic) {
    const std::string_view translation = I18N::Translate(context, text, pluralText, Number());
    // With a bind on the object the translation becomes its format, and the text component is not
    // written here.
    if (auto* bind = Find<UIVariableBindText>(gameObject()))
        bind->SetFormat(std::string(translation));
    else
        graphic.SetText(translation);
}

void TextI18N::LoadFont(engine::Text& graphic, const AssetID& id, engine::SystemLanguage language) {
    engine::Ref<TextI18N> self(this);
    engine::Ref<engine::Text> text(&graphic);
    FontPool::Instance().Load(id, [self, text, language](const std::shared_ptr<engine::Font>& arrived) {
        // If the language goes from French to German before the French font arrives, that font is
        // given back here; the pass started by the later change loads its own.
        if (language != I18N::Language()) {
            FontPool::Instance().Free(arrived, false); // a missing font is the pool's to report
            return;
        }
        TextI18N* component = self.get();
        engine::Text* graphic = text.get();
        if (!component || !graphic) {
            if (arrived) FontPool::Instance().Free(arrived, false);
            return;
        }
        if (arrived) {
            // The new font is set before Hold frees the old one. When nothing arrived, both the
            // text's font and the held reference stay as they were.
            graphic->SetFont(arrived);
            component->Hold(arrived);
        }
        component->ApplyText(*graphic);
    });
}

void TextI18N::DeclareFields(engine::FieldList<TextI18N>& f) {
    f.Add("font", &TextI18N::font);
}

} // namespace Kalvora
