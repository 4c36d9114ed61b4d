#pragma once
// A single-line text field. Headless, it is driven by its API: Focus (also on a left press
// while interactable), TypeText (only while focused), EndEdit (also on deselect and disable).
// A different text raises onValueChanged(text). The character limit (0: none) counts 16-bit
// units and applies to typed input: typing stops at the first character that does not fit,
// so a pair of 16-bit units never gets split. EndEdit raises onEndEdit(text).
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable {
  public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<Text> textComponent;
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    bool isFocused() const { return focused_; }
    // Starts an edit while active and interactable; true when focused afterwards.
    bool Focus();
    // Appends what fits of `typed` (UTF-8) to the text; nothing while not focused.
    void TypeText(std::string_view typed);
    // Ends the edit of a focused field.
    void EndEdit();

    void OnPointerDown(PointerEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    void OnDisable() override;

  private:
    void Set(const std::string& text, bool send);
    std::string text_;
    bool focused_ = false;
};

void DeclareInputFieldFields(FieldList<InputField>& f);

} // namespace engine
