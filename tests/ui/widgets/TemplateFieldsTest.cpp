/*
 * Loads a small template from JSON text, instantiates it and reads the widget settings back from
 * the copy. This covers the whole path from a field name in the data to the C++ member: plain
 * numbers and flags, an enum given by name, a curve, and references between objects inside the
 * template.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "ui/OverrideOrder.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIJoystick.h"

using engine::GameObject;

namespace {

using TemplateFieldsTest = kalvora::test::WidgetFixture;

TEST_F(TemplateFieldsTest, WidgetSettingsLoadFromTemplatesAndSurviveInstantiation) {
    // The two references differ in kind: visibleRoot names the id of an object (10), while thumb
    // names the id of a RectTransform component (21) on the knob below it.
    const char* text = R"({ "kalvora": "template", "version": 1, "root": {
      "id": 1, "name": "Stick",
      "components": [
        { "id": 2, "type": "RectTransform", "fields": {} },
        { "id": 3, "type": "UIJoystick", "fields": { "radius": 55, "mode": "Dynamic", "eventInterval": 0.2,
          "rotateBG": true, "isAutoFade": true, "visibleRoot": {"$ref": 10}, "thumb": {"$ref": 21} } },
        { "id": 4, "type": "UIFollowDistance", "fields": { "minDistance": 3, "maxDistance": 9,
          "curve": {"keys": [[0, 1, 0, 0], [1, 0.25, 0, 0]], "preWrapMode": 0, "postWrapMode": 0} } },
        { "id": 5, "type": "Kalvora.SortingOrderOverrider", "fields": { "sortingOrder": 42 } }
      ],
      "children": [
        { "id": 10, "name": "root", "components": [ { "id": 11, "type": "RectTransform", "fields": {} } ],
          "children": [ { "id": 20, "name": "knob", "components": [ { "id": 21, "type": "RectTransform", "fields": {} } ] } ] }
      ]
    } })";
    auto prefab = engine::LoadTemplate(text, "stick");
    ASSERT_NE(prefab, nullptr) << ::testing::PrintToString(LogLines());
    auto* copy = engine::Instantiate(prefab.get());
    auto* j = copy->GetComponent<UIJoystick>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->radius, 55);
    EXPECT_EQ(j->mode, UIJoystick::JoystickMode::Dynamic);
    EXPECT_FLOAT_EQ(j->eventInterval, 0.2f);
    EXPECT_TRUE(j->rotateBG && j->isAutoFade);
    EXPECT_EQ(j->visibleRoot.get(), copy->transform()->GetChild(0)->gameObject()); // remapped to the copy
    EXPECT_EQ(j->thumb.get(), copy->transform()->GetChild(0)->GetChild(0));
    auto* d = copy->GetComponent<UIFollowDistance>();
    EXPECT_EQ(d->maxDistance, 9);
    // The curve's last key holds 0.25 at time 1, so the value there needs no interpolation.
    EXPECT_FLOAT_EQ(d->curve.Evaluate(1), 0.25f);
    EXPECT_EQ(copy->GetComponent<Kalvora::SortingOrderOverrider>()->SortingOrder(), 42);
}

} // namespace
