// Condition binds: evaluating and combining conditions, and what each member does with the
// result.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScreenFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "ui/UIVariableBindActive.h"
#include "ui/UIVariableBindStates.h"

using namespace Kalvora;
using namespace KalvoraTest;
using Ref = UIVariableBindBool::VariableRef;
using Mode = UIVariableBindBool::CompareModeEnum;
using Logic = UIVariableBindBool::BooleanLogic;

namespace {

// Builds one condition for a bind's list. The compare mode and reference values matter for numeric
// variables; a Boolean variable counts as its own value, so Cond("yes") is true although the
// defaults read "Equal 0". With `reverse` set, the result is inverted after the comparison.
std::shared_ptr<Ref> Cond(const char* name, Mode mode = Mode::Equal, int32_t refInt = 0, float refFloat = 0,
                          bool reverse = false) {
    auto c = std::make_shared<Ref>();
    c->variableName = name;
    c->compareMode = mode;
    c->referenceInt = refInt;
    c->referenceFloat = refFloat;
    c->reverse = reverse;
    return c;
}

// Supplies the variables the conditions refer to, with values chosen for their edge cases. They
// are added while the root is still inactive, so they exist when Show binds the subtree.
class Conditions : public ScreenFixture {
  protected:
    // The base SetUp has to run first, as it creates the table that Var appends to.
    void SetUp() override {
        ScreenFixture::SetUp();
        Var("yes", UIVariableType::Boolean).booleanValue = true;
        Var("no", UIVariableType::Boolean);
        // One float step above 0.3: equal only approximately.
        Var("sum", UIVariableType::Float).floatValue = std::nextafter(0.3f, 1.0f);
        Var("nan", UIVariableType::Float).floatValue = std::numeric_limits<float>::quiet_NaN();
        // Cut down to 32 bits this value is 1, which shows whether a comparison uses the full
        // 64-bit integer.
        Var("big", UIVariableType::Integer).integerValue = (int64_t(1) << 32) + 1;
        Var("text", UIVariableType::String);
    }
    // Puts a bind of type B on a new child of the root. The child's name is the one that appears
    // in log messages. Passing nullopt leaves the list absent, which is evaluated differently from
    // an empty list. Widgets may be added after this call, since nothing is bound until Show.
    template <class B>
    B* Bind(const char* name, Logic logic, std::optional<std::vector<std::shared_ptr<Ref>>> refs) {
        auto* b = Child(name)->AddComponent<B>();
        b->booleanLogic = logic;
        b->variables = std::move(refs);
        return b;
    }
    // Counts whole matching lines since the log was last cleared, so each evaluation of the String
    // condition adds one.
    int TypeErrors() const {
        int n = 0;
        for (const auto& l : LogLines())
            n += l == "Variable text type is String, does not support this variable type." ? 1 : 0;
        return n;
    }
};

// Each case becomes a toggle whose state shows the combined result. An empty And is true and an
// empty Or false, while an absent list is false under both.
TEST_F(Conditions, EvaluatingAndCombining) {
    struct Case {
        const char* what;
        Logic logic;
        std::optional<std::vector<std::shared_ptr<Ref>>> refs;
        bool expected;
        int typeErrors;
    };
    using List = std::vector<std::shared_ptr<Ref>>;
    // Equal accepts a float one step away from the reference, but LessEqual compares exactly and
    // fails for that value. Integers are compared by their low 32 bits, so 2^32 + 1 equals 1 and
    // is not greater. Reversing inverts a real comparison, even one with NaN, but a missing or
    // String variable makes the condition false regardless. The error counts show where evaluation
    // stops: And ends at the first false and Or at the first true, so a "text" entry behind that
    // point logs nothing.
    const Case cases[] = {
        {"empty And", Logic::And, List{}, true, 0},
        {"empty Or", Logic::Or, List{}, false, 0},
        {"absent And", Logic::And, std::nullopt, false, 0},
        {"absent Or", Logic::Or, std::nullopt, false, 0},
        {"null entries are skipped", Logic::And, List{nullptr, Cond("yes")}, true, 0},
        {"0.1 + 0.2 Equal 0.3", Logic::And, List{Cond("sum", Mode::Equal, 0, 0.3f)}, true, 0},
        {"0.1 + 0.2 LessEqual 0.3", Logic::And, List{Cond("sum", Mode::LessEqual, 0, 0.3f)}, false, 0},
        {"NaN Less", Logic::And, List{Cond("nan", Mode::Less, 0, 1.0f)}, false, 0},
        {"NaN Less reversed", Logic::And, List{Cond("nan", Mode::Less, 0, 1.0f, true)}, true, 0},
        {"2^32 + 1 Equal 1", Logic::And, List{Cond("big", Mode::Equal, 1)}, true, 0},
        {"2^32 + 1 Great 1", Logic::And, List{Cond("big", Mode::Great, 1)}, false, 0},
        {"a bool reversed", Logic::And, List{Cond("no", Mode::Equal, 0, 0, true)}, true, 0},
        {"missing reversed", Logic::Or, List{Cond("missing", Mode::Equal, 0, 0, true)}, false, 0},
        {"missing in And", Logic::And, List{Cond("yes"), Cond("missing")}, false, 0},
        {"a String variable", Logic::Or, List{Cond("text", Mode::Equal, 0, 0, true)}, false, 1},
        {"And stops at false", Logic::And, List{Cond("no"), Cond("text")}, false, 0},
        {"Or stops at true", Logic::Or, List{Cond("yes"), Cond("text")}, true, 0},
        {"Or goes on past false", Logic::Or, List{Cond("no"), Cond("text"), Cond("yes")}, true, 1},
    };
    std::vector<UIVariableBindToggle*> binds;
    for (const auto& c : cases) {
        auto* b = Bind<UIVariableBindToggle>(c.what, c.logic, c.refs);
        // Starts at the opposite of the expected state, so a bind that does nothing fails its
        // case.
        b->gameObject()->AddComponent<engine::Toggle>()->SetIsOn(!c.expected);
        binds.push_back(b);
    }
    Show();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(binds[i]->GetComponent<engine::Toggle>()->isOn(), cases[i].expected) << cases[i].what;
    // The sum of the typeErrors column: one from "a String variable" and one from "Or goes on past
    // false".
    EXPECT_EQ(TypeErrors(), 2) << "one per evaluation of a String condition";
    EXPECT_TRUE(LogContains("missing reversed can not find a variable missing"));

    ClearLog();
    // The two binds that stop before reaching "text" still log nothing, so the count is 2 again
    // after clearing.
    table->FindVariable("text")->SetString("again"); // both String binds evaluate again
    EXPECT_EQ(TypeErrors(), 2);
}

// A fade needs a canvas group and an object that is active in the hierarchy. When either is
// lacking, the result is applied to the active flag directly.
TEST_F(Conditions, ActiveFadeWithoutGroupAndUnderAnInactiveParent) {
    auto* plain = Bind<UIVariableBindActive>("Plain", Logic::And, std::vector{Cond("no")});
    plain->transitionMode = UIVariableBindActive::TransitionModeEnum::Fade;

    auto* parent = Child("Parent");
    parent->SetActive(false);
    auto* hidden = Child("Hidden", parent);
    auto* group = hidden->AddComponent<engine::CanvasGroup>();
    // A value that neither end of a fade would leave behind, so any write to the alpha would be
    // noticed.
    group->SetAlpha(0.5f);
    auto* faded = hidden->AddComponent<UIVariableBindActive>();
    faded->transitionMode = UIVariableBindActive::TransitionModeEnum::Fade;
    // The logic is left at its default, which makes no difference for a single condition.
    faded->variables = std::vector{Cond("no")};
    Show();
    EXPECT_FALSE(plain->gameObject()->activeSelf()) << "no canvas group: at once";
    EXPECT_FALSE(hidden->activeSelf()) << "not in the hierarchy: the own flag at once";
    EXPECT_EQ(group->alpha(), 0.5f) << "no fade ran";
    // The parent is still inactive, so only the object's own flag can show that the change
    // arrived.
    table->FindVariable("no")->SetBoolean(true);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_TRUE(plain->gameObject()->activeSelf());
}

TEST_F(Conditions, AFadeOutInterruptedByAFadeInRisesFromWhereItWas) {
    auto* panel = Child("Panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* bind = panel->AddComponent<UIVariableBindActive>();
    bind->transitionMode = UIVariableBindActive::TransitionModeEnum::Fade;
    bind->transitionTime = 0.25f; // 8 frames of 1/32 s
    bind->variables = std::vector{Cond("yes")};
    Show();
    // Two frames more than a fade takes, so the panel is fully visible before the fade out begins.
    Step(10);
    EXPECT_EQ(group->alpha(), 1.0f);

    UIVariable* yes = table->FindVariable("yes");
    yes->SetBoolean(false);
    Step(2);
    // Two of 8 frames have passed: 1 - 2/8 = 0.75.
    EXPECT_FLOAT_EQ(group->alpha(), 0.75f);
    EXPECT_TRUE(panel->activeSelf()) << "visible while fading out";
    yes->SetBoolean(true);
    Step(2);
    // The new fade starts at the current alpha and takes the full time for the rest of the way:
    // 0.75 + (1 - 0.75) * 2/8 = 0.8125.
    EXPECT_FLOAT_EQ(group->alpha(), 0.8125f) << "from 0.75 toward 1, a quarter of the way";
    // Long enough for the first fade out to have finished as well. If it were still running, it
    // would have hidden the panel by now.
    Step(10);
    EXPECT_TRUE(panel->activeSelf()) << "the fade out was stopped";
    EXPECT_EQ(group->alpha(), 1.0f);

    yes->SetBoolean(false);
    // Exactly the 8 frames of one fade. The object is switched off only when the alpha reaches 0.
    Step(8);
    EXPECT_FALSE(panel->activeSelf()) << "hidden at the end of a fade out";
    EXPECT_EQ(group->alpha(), 0.0f);
}

// The transition time is read again in each frame of a running fade. When it drops to 0 the fade
// must count as complete, without the elapsed time being divided by it.
TEST_F(Conditions, AFadeTimeOfZeroOnALaterFrameEndsTheFade) {
    auto* panel = Child("Panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    auto* bind = panel->AddComponent<UIVariableBindActive>();
    bind->transitionMode = UIVariableBindActive::TransitionModeEnum::Fade;
    bind->transitionTime = 1.0f;
    bind->variables = std::vector{Cond("yes")};
    Show();
    table->FindVariable("yes")->SetBoolean(false);
    Step();
    bind->transitionTime = 0.0f;
    Step();
    EXPECT_EQ(group->alpha(), 0.0f) << "factor 1, no NaN";
}

// Each bind looks for its widget on its own object, and the outline is optional beside the image.
// Both states are checked, since the colour bind treats the two differently: the image switches
// between two configured colours, while the outline takes only the disabled one and otherwise
// keeps its own.
TEST_F(Conditions, MembersSetTheirWidgetAndDoNothingWithoutIt) {
    auto* colored = Bind<UIVariableBindColor>("Colored", Logic::And, std::vector{Cond("yes")});
    auto* image = colored->gameObject()->AddComponent<engine::Image>();
    auto* shadow = colored->gameObject()->AddComponent<engine::Outline>();
    // Set before Show, so this red is the colour that must survive a change to disabled and back.
    shadow->SetEffectColor(engine::Color(1, 0, 0, 1));
    auto* gray = Bind<UIVariableBindGray>("Gray", Logic::And, std::vector{Cond("yes")});
    auto* grayscale = gray->gameObject()->AddComponent<UIGrayscale>();
    auto* sprites = Bind<UIVariableBindImageBool>("Sprites", Logic::And, std::vector{Cond("yes")});
    sprites->on = engine::New<engine::Sprite>();
    sprites->off = engine::New<engine::Sprite>();
    auto* spriteImage = sprites->gameObject()->AddComponent<engine::Image>();
    auto* interactable = Bind<UIVariableBindInteractable>("Button", Logic::And, std::vector{Cond("yes")});
    auto* selectable = interactable->gameObject()->AddComponent<engine::Selectable>();
    // Without their widgets: nothing happens, nothing fails.
    Bind<UIVariableBindColor>("NoGraphic", Logic::And, std::vector{Cond("yes")});
    Bind<UIVariableBindGray>("NoGray", Logic::And, std::vector{Cond("yes")});
    Bind<UIVariableBindImageBool>("NoImage", Logic::And, std::vector{Cond("yes")});
    Bind<UIVariableBindInteractable>("NoSelectable", Logic::And, std::vector{Cond("yes")});
    Bind<UIVariableBindToggle>("NoToggle", Logic::And, std::vector{Cond("yes")});
    Show();
    EXPECT_EQ(image->color(), colored->enabledColor);
    EXPECT_EQ(shadow->effectColor(), engine::Color(1, 0, 0, 1));
    // The condition being true means full colour: 0 when it holds and 255 when it does not.
    EXPECT_EQ(grayscale->GrayScale(), 0);
    EXPECT_EQ(spriteImage->sprite(), sprites->on.get());
    EXPECT_TRUE(selectable->interactable());

    UIVariable* yes = table->FindVariable("yes");
    yes->SetBoolean(false);
    EXPECT_EQ(image->color(), colored->disabledColor);
    EXPECT_EQ(shadow->effectColor(), colored->disabledColor);
    EXPECT_EQ(grayscale->GrayScale(), 255);
    EXPECT_EQ(spriteImage->sprite(), sprites->off.get());
    EXPECT_FALSE(selectable->interactable());
    yes->SetBoolean(true);
    EXPECT_EQ(shadow->effectColor(), engine::Color(1, 0, 0, 1)) << "the shadow gets its own colour back";
    // Covers the five binds without a widget through the first evaluation and both changes.
    EXPECT_TRUE(ErrorLines().empty());
}

} // namespace
