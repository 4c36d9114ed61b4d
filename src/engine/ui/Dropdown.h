#pragma once
// A dropdown's options (text, image) and the index of the chosen one, held inside the options;
// without options it holds 0 and raises nothing. onValueChanged(index) is raised only when the
// held index changes. The caption text and image show the chosen option.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable {
  public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
        static void DeclareFields(FieldList<OptionData>& f);
    };

    UIEvent<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;

    const std::vector<OptionData>& options() const { return options_; }
    // Replacing, adding or clearing options re-holds the index (raising on a change).
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<OptionData>& options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Shows the chosen option in the caption.
    void RefreshShownValue();

    void OnEnable() override;

  private:
    int Clamp(int v) const;
    void Set(int v, bool send);
    std::vector<OptionData> options_;
    int value_ = 0;
};

void DeclareDropdownFields(FieldList<Dropdown>& f);

} // namespace engine
