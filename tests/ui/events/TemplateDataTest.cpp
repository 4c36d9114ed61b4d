// The components of this folder come from template data: their fields, records and references
// load from a document and survive Instantiate.
#include <gtest/gtest.h>

#include "UiEventsFixture.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "ui/ButtonComponents.h"
#include "ui/UIEventBind.h"
#include "ui/WidgetHelpers.h"

using namespace Kalvora;

namespace {

class TemplateData : public kalvora::test::UiEventsFixture {};

// Loads a template, instantiates it under the canvas and checks the copy. A "$ref" gives the id of
// an object or a component: 2 is the event table, 3 is Row and 4 is Move. Row's components refer
// to Move before the document reaches it, and to Row itself, so references must resolve regardless
// of order.
TEST_F(TemplateData, FieldsRecordsAndReferencesLoadAndCopy) {
    auto templ = engine::LoadTemplate(R"({"kalvora": "template", "version": 1, "root": {
        "id": 1, "name": "Screen", "components": [
            {"type": "RectTransform"},
            {"id": 2, "type": "Kalvora.UIEventTable", "fields": {"events": ["send", "toggled"]}}],
        "children": [
            {"id": 3, "name": "Row", "components": [
                {"type": "RectTransform"},
                {"type": "engine.Toggle"},
                {"type": "Kalvora.UIEventBindToggle", "fields": {"eventTable": {"$ref": 2}, "eventName": "toggled"}},
                {"type": "ShrinkButton", "fields": {"normalWidth": 101, "spaceing": 4, "changeTime": 0.25,
                    "transList": [{"gameObj": {"$ref": 3}, "move": {"$ref": 4}, "redPoint": null}]}},
                {"type": "Kalvora.ToggleActivator", "fields": {"transitionMode": "Fade", "actives": [{"$ref": 4}]}},
                {"type": "Kalvora.ClickSound", "fields": {"audioAsset": {"bundleName": "sfx", "assetName": "click", "assetGUID": ""}}}],
             "children": [{"id": 4, "name": "Move", "components": [{"type": "RectTransform"}]}]},
            {"name": "Field", "components": [
                {"type": "RectTransform"},
                {"type": "engine.InputField"},
                {"type": "Kalvora.UIEventBindInputFieldKey", "fields": {"keyEvents": [{"eventName": "send", "keyCode": 13}]}},
                {"type": "TextInputLimitChar", "fields": {"maxCharacters": 4}}]}]}})",
                                      "ui/row.json");
    // A failed load gives null; the last log line is then printed as the reason. The check is
    // fatal because everything below needs the template.
    ASSERT_NE(templ, nullptr) << (LogLines().empty() ? "" : LogLines().back());
    engine::GameObject* copy = engine::Instantiate(templ.get(), canvas->transform());
    engine::GameObject* row = copy->transform()->Find("Row")->gameObject();
    auto* table = copy->GetComponent<UIEventTable>();
    auto* bind = row->GetComponent<UIEventBindToggle>();
    EXPECT_EQ(bind->EventTable(), table) << "the reference is remapped to the copy";
    EXPECT_EQ(bind->eventName, "toggled");
    auto* shrink = row->GetComponent<ShrinkButton>();
    ASSERT_EQ(shrink->transList.size(), 1u);
    // A self-reference: the record sits on Row and names Row, and must lead to the copied Row.
    EXPECT_EQ(shrink->transList[0].GetGameObj(), row);
    EXPECT_EQ(shrink->transList[0].GetMoveObj()->name(), "Move");
    EXPECT_EQ(shrink->normalWidth, 101);
    EXPECT_EQ(row->GetComponent<ToggleActivator>()->transitionMode, TransitionModeEnum::Fade);
    // The nested record must compare equal to an identity built from just the bundle and asset
    // names.
    EXPECT_EQ(row->GetComponent<ClickSound>()->audioAsset, AssetID("sfx", "click"));
    engine::GameObject* field = copy->transform()->Find("Field")->gameObject();
    auto* keys = field->GetComponent<UIEventBindInputFieldKey>();
    ASSERT_EQ(keys->keyEvents.size(), 1u);
    // The document gives the key as the number 13, which has to load as the Return enumerator.
    EXPECT_EQ(keys->keyEvents[0].keyCode, engine::KeyCode::Return);
    // The document holds no signal and this component names no table. The signal must come from
    // looking up "send", which the table on the root lists.
    EXPECT_NE(keys->keyEvents[0].signal, nullptr) << "looked up on creation";
    // The document sets maxCharacters to 4 and says nothing of the input field's own limit, so the
    // 8, twice that value, must have been written by TextInputLimitChar.
    EXPECT_EQ(field->GetComponent<engine::InputField>()->characterLimit, 8);
}

} // namespace
