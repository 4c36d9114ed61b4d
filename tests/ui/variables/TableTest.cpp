// Tables: look-ups built once, the name table's released pairs, the subtree walk, and screens
// authored as template data.
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "engine/support/Errors.h"
#include "ui/UINameTable.h"
#include "ui/UIVariableBindActive.h"
#include "ui/UIVariableBindStates.h"
#include "ui/UIVariableBindValues.h"

using namespace Kalvora;
using namespace KalvoraTest;
using engine::NString;

namespace {

using Tables = ScreenFixture;

// The first look-up enters the names in order and throws at the second "a", when "a" and "b" are
// already in. That partial map stays in use, so "a" and "b" are found afterwards, while "c", which
// was not reached, reads as missing without a further error.
TEST_F(Tables, ARepeatedNameLeavesThePartialLookupForGood) {
    for (const char* n : {"a", "b", "a", "c"})
        Var(n, UIVariableType::Boolean);
    EXPECT_THROW(table->FindVariable("a"), engine::ArgumentException);
    EXPECT_NE(table->FindVariable("a"), nullptr);
    EXPECT_NE(table->FindVariable("b"), nullptr);
    EXPECT_EQ(table->FindVariable("c"), nullptr) << "never rebuilt";
    // A null name is an error, whereas an unknown name just gives null.
    EXPECT_THROW(table->FindVariable(NString()), engine::ArgumentNullException);
    EXPECT_EQ(table->FindVariable("A"), nullptr) << "ordinal";
}

// The first Find turns the pairs into a look-up and then drops `binds`. Code that needs the pairs
// themselves has to read them before any look-up, and pairs missing from that first build are not
// found later.
TEST_F(Tables, NameTableReleasesItsPairsAfterACompleteBuild) {
    auto* names = root->AddComponent<UINameTable>();
    auto* button = Child("Button");
    names->binds = std::vector<BindPair>{{"ok", button}, {"cancel", Child("Cancel")}};
    EXPECT_EQ(names->Find("ok"), button);
    EXPECT_FALSE(names->binds.has_value()) << "released";
    EXPECT_EQ(names->Find("ok"), button) << "answered from the look-up";
    EXPECT_EQ(names->Find("missing"), nullptr);
    EXPECT_THROW(names->Find(NString()), engine::ArgumentNullException);

    auto* twice = Child("Twice")->AddComponent<UINameTable>();
    // The build stops at the second "x", so "x" is entered and "y" is not. The pairs are released
    // after the last one is entered, which is why they survive here.
    twice->binds = std::vector<BindPair>{{"x", button}, {"x", button}, {"y", button}};
    // Lookup does the building here, so it is the call that throws. The Find calls below read what
    // it left behind.
    EXPECT_THROW(twice->Lookup(), engine::ArgumentException);
    EXPECT_TRUE(twice->binds.has_value()) << "kept after a failed build";
    EXPECT_EQ(twice->Find("x"), button);
    EXPECT_EQ(twice->Find("y"), nullptr);
}

// Both tables have a variable called "flag", but only the outer one is set to true. A bind
// attached to the wrong table would therefore show in the table pointer it reports.
TEST_F(Tables, ANestedTableBindsOnlyItsOwnSubtreeInactivePartsIncluded) {
    Var("flag", UIVariableType::Boolean).booleanValue = true;
    auto* hidden = Child("Hidden");
    // Hidden before its child and the bind are added, so the bind has to be reached by the table's
    // walk and not by its own activation.
    hidden->SetActive(false);
    auto* outerBind = Child("Toggle", hidden)->AddComponent<UIVariableBindToggle>();
    // `variables` is an optional list, so it has to be created before a reference can be pushed
    // into it.
    outerBind->variables.emplace();
    outerBind->variables->push_back(std::make_shared<UIVariableBindBool::VariableRef>());
    outerBind->variables->back()->variableName = "flag";
    auto* toggle = outerBind->gameObject()->AddComponent<engine::Toggle>();

    auto* inner = Child("Inner");
    auto* innerTable = inner->AddComponent<UIVariableTable>();
    Var("flag", UIVariableType::Boolean, innerTable);
    auto* innerBind = Child("InnerToggle", inner)->AddComponent<UIVariableBindToggle>();
    innerBind->variables.emplace();
    innerBind->variables->push_back(std::make_shared<UIVariableBindBool::VariableRef>());
    innerBind->variables->back()->variableName = "flag";

    Show();
    EXPECT_TRUE(outerBind->IsBound()) << "a hidden part is bound before it is shown";
    EXPECT_EQ(outerBind->VariableTable(), table);
    EXPECT_TRUE(toggle->isOn());
    // The inner bind also lies below the outer table. The outer walk has to leave it to the nested
    // table.
    EXPECT_EQ(innerBind->VariableTable(), innerTable) << "the nearest table above binds it";

    // The toggle's object is still inactive here, yet the change gets through, because the bind
    // listens from the time it is bound and not from the time it is shown.
    table->FindVariable("flag")->SetBoolean(false);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(Tables, FindingOnABindWithoutTableOrName) {
    auto* loneObject = engine::GameObject::Create("Lone");
    // Kept inactive while the bind is added and given its name, so that activation finds the field
    // filled in.
    loneObject->SetActive(false);
    auto* lone = loneObject->AddComponent<UIVariableBindSlider>();
    lone->valueBind = "v";
    loneObject->SetActive(true);
    EXPECT_EQ(lone->VariableTable(), nullptr);
    // Without a table the result is null, not an exception, and the log line names both the object
    // and the variable.
    EXPECT_EQ(lone->FindVariable("v"), nullptr);
    EXPECT_TRUE(LogContains("Lone can not find a variable v"));

    Var("v", UIVariableType::Float);
    auto* bind = Child("Bound")->AddComponent<UIVariableBindSlider>();
    Show();
    // An empty or null name means that nothing is bound, so the bind answers null. This differs
    // from the table's own FindVariable, which throws on a null name.
    EXPECT_EQ(bind->FindVariable(""), nullptr);
    EXPECT_EQ(bind->FindVariable(NString()), nullptr);
    EXPECT_NE(bind->FindVariable("v"), nullptr);

    // An explicit table is used even when it is not above the bind.
    auto* other = engine::GameObject::Create("Other")->AddComponent<UIVariableTable>();
    auto* elsewhere = engine::GameObject::Create("Elsewhere");
    elsewhere->SetActive(false);
    auto* explicitBind = elsewhere->AddComponent<UIVariableBindSlider>();
    // Assigned while the object is inactive, so it is in place at activation. "Elsewhere" has no
    // parent, so a search upwards would find no table, as with "Lone" above.
    explicitBind->variableTable = other;
    elsewhere->SetActive(true);
    EXPECT_EQ(explicitBind->VariableTable(), other);
}

// Binding subscribes to the variable even though the bind's object is never active. Destroying
// that object has to undo the subscription, or the variable would go on calling a handler of a
// destroyed bind.
TEST_F(Tables, ADestroyedBindLeavesNoHandlerEvenIfNeverCreated) {
    UIVariable& v = Var("on", UIVariableType::Boolean);
    auto* hidden = Child("Hidden");
    hidden->SetActive(false);
    auto* bind = hidden->AddComponent<UIVariableBindInteractable>();
    bind->variables.emplace();
    bind->variables->push_back(std::make_shared<UIVariableBindBool::VariableRef>());
    bind->variables->back()->variableName = "on";
    Show();
    // One handler, so binding subscribed the reference once.
    EXPECT_EQ(v.OnValueChanged().Count(), 1);
    engine::Object::Destroy(hidden);
    Step();
    EXPECT_EQ(v.OnValueChanged().Count(), 0);
    EXPECT_EQ(v.OnValueInitialized().Count(), 0);
    v.SetBoolean(true); // nothing left to call
}

// A screen authored as data, instantiated: the values come from the document, the bind's
// table reference points into the copy.
TEST_F(Tables, ScreensAuthoredAsTemplateData) {
    // The "$ref" numbers point to "id" values in the same document. The name table refers to
    // object 4 before it appears, so references have to be resolved after everything is created.
    // Variable types are written both by name and by number. The null in the active bind's list is
    // kept as an empty slot, and code that walks the list has to skip it.
    const char* doc = R"({"kalvora": "template", "version": 1, "root": {
        "id": 1, "name": "Panel",
        "components": [{"id": 2, "type": "Kalvora.UIVariableTable", "fields": {"variables": [
            {"name": "count", "type": "Integer", "integerValue": 3},
            {"name": "icon", "type": 4, "assetValue": {"bundleName": "ui", "assetName": "gem"}},
            {"name": "title", "type": "String", "stringValue": null}]}},
          {"id": 3, "type": "Kalvora.UINameTable", "fields": {"binds": [{"Name": "label", "Widget": {"$ref": 4}}]}}],
        "children": [{"id": 4, "name": "Label", "components": [
            {"id": 5, "type": "Kalvora.UIVariableBindText",
             "fields": {"variableTable": {"$ref": 2}, "format": "{0} left", "paramBinds": ["count"]}},
            {"id": 6, "type": "Kalvora.UIVariableBindActive",
             "fields": {"booleanLogic": 1, "transitionMode": 1, "transitionTime": 0.25,
                        "variables": [{"variableName": "count", "compareMode": 3, "referenceInt": 0}, null]}}]}]}})";
    auto prefab = engine::LoadTemplate(doc, "ui/panel.json");
    ASSERT_NE(prefab, nullptr) << testing::PrintToString(LogLines());
    auto* screen = engine::Instantiate(prefab.get());
    ASSERT_NE(screen, nullptr);
    auto* t = screen->GetComponent<UIVariableTable>();
    ASSERT_NE(t->FindVariable("count"), nullptr);
    EXPECT_EQ(t->FindVariable("count")->integerValue, 3);
    EXPECT_EQ(t->FindVariable("icon")->GetAsset(), AssetID("ui", "gem"));
    EXPECT_FALSE(t->FindVariable("title")->GetString().has_value());
    // The pointers are compared, not the values. If the copy shared its variables with the
    // template, changing one screen would change every later copy.
    EXPECT_NE(t->FindVariable("count"), prefab->GetComponent<UIVariableTable>()->FindVariable("count"))
        << "the copy has variables of its own";
    auto* label = screen->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(screen->GetComponent<UINameTable>()->Find("label"), label);
    auto* active = label->GetComponent<UIVariableBindActive>();
    // Reference 2 has to lead to the copy's table. If it led to the template's table, the
    // SetInteger call below would not reach this bind.
    EXPECT_EQ(active->variableTable.get(), t) << "remapped into the copy";
    EXPECT_EQ(active->transitionTime, 0.25f);
    ASSERT_EQ(active->variables->size(), 2u);
    EXPECT_EQ(active->variables->at(1), nullptr);
    EXPECT_TRUE(label->activeSelf()) << "count 3 is greater than 0";
    // The condition is "greater than 0", so 3 shows the label and 0 hides it. No Step runs before
    // the check, so the transition time of 0.25 plays no part without a canvas group.
    t->FindVariable("count")->SetInteger(0);
    EXPECT_FALSE(label->activeSelf()) << "no canvas group: switched at once";
}

} // namespace
