#pragma once
// Shows a text built from a format and parameter variables ({0}, {1:F2}, ...), rendered when
// bound and on every change of a parameter or of the format. The localisation writes the
// translated format through Format, so translations keep their parameters.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/Format.h"
#include "engine/ui/Text.h"
#include "ui/UIVariableBind.h"

namespace Kalvora {

class UIVariableBindText : public UIVariableBind {
  public:
    const engine::NString& Format() const { return format; }
    // A different text (null and empty differ) is stored and rendered at once when bound.
    void SetFormat(const engine::NString& value);

    void Awake() override;
    static void DeclareFields(engine::FieldList<UIVariableBindText>& f);

    engine::NString format;
    std::optional<std::vector<std::string>> paramBinds;

  protected:
    void BindVariables() override;
    void UnbindVariables() override;

  private:
    void Render();
    engine::Ref<engine::Text> text_;
    std::vector<std::shared_ptr<UIVariable>> slots_;
    std::vector<engine::FormatArg> args_; // reused: a render allocates no argument array
    std::string rendered_;
};

} // namespace Kalvora
