// The weighted input limit, the raycast blockers and the widget helper methods.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiEventsFixture.h"
#include "assets/pools/PoolsTestSupport.h"
#include "engine/render/Camera.h"
#include "ui/WidgetHelpers.h"

using namespace Kalvora;
using engine::GameObject;

namespace {

// Exercises the helpers on live components, stepping frames so that tweens, loads and raycasts
// take effect. Text meets the field's own character limit while typing and the weighted trim when
// editing ends; blockers are probed by asking the event system what lies topmost at a point;
// tweens and loads are watched through the component's value and a completion counter. Some cases
// destroy the target midway, to pin down what still runs afterwards. The sprite test uses the pool
// fixture, since it checks reference counts.
class Helpers : public kalvora::test::UiEventsFixture {};

TEST_F(Helpers, TrimKeepsUnitsWhileTheWeightStaysWithinTheLimit) {
    const std::string cjk = "\xE4\xB8\xAD";      // one basic-plane unit of weight 1
    const std::string pair = "\xF0\x9F\x98\x80"; // two units of weight 1 each
    struct Case {
        const char* name;
        std::string text;
        int max;
        std::string kept;
    };
    // An ASCII character weighs 0.65, so nine make 5.85 and a tenth would reach 6.5. In the row
    // with two pairs, abcd is 2.6 and the first pair brings it to 4.6; the second pair's first
    // unit fits at 5.6 but the other reaches 6.6, so both go, since half a pair is no valid
    // character.
    const Case cases[] = {
        {"ten ASCII at 6 keep nine (5.85)", "abcdefghij", 6, "abcdefghi"},
        {"two ASCII and five CJK keep two and four (5.3)", "ab" + cjk + cjk + cjk + cjk + cjk, 6,
         "ab" + cjk + cjk + cjk + cjk},
        {"twenty ASCII at 13: the float sum 12.999998 is not above 13", std::string(20, 'x'), 13,
         std::string(20, 'x')},
        {"a pair whose second unit passes the limit goes whole", "abcd" + pair + pair, 6, "abcd" + pair},
        {"a pair at limit 1 goes whole", pair, 1, ""},
        {"a pair after ASCII at limit 2", "a" + pair, 2, "a"},
        {"empty", "", 6, ""},
    };
    // KeptLength weighs units but returns bytes of the UTF-8 text, as substr needs: the kept cjk
    // character counts 3, a pair 4.
    for (const auto& c : cases)
        EXPECT_EQ(c.text.substr(0, TextInputLimitChar::KeptLength(c.text, c.max)), c.kept) << c.name;
}

TEST_F(Helpers, TheLimitOfAFieldTrimsOnEndEditAndWritesNothingBackWithinIt) {
    GameObject* go = UI("Field", canvas->gameObject());
    go->SetActive(false);
    auto* field = go->AddComponent<engine::InputField>();
    auto* limit = go->AddComponent<TextInputLimitChar>();
    go->SetActive(true);
    EXPECT_EQ(field->characterLimit, 12) << "the field refuses more than twice the weight in units";
    int changes = 0;
    field->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    ASSERT_TRUE(field->Focus());
    field->TypeText("abcde");
    // Five ASCII characters weigh 3.25, so ending the edit must leave the text alone; the one
    // change counted is the typing itself.
    field->EndEdit();
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_EQ(changes, 1) << "within the limit: no write-back";
    ASSERT_TRUE(field->Focus());
    // This would make 16 characters; the field stops at 12, and ending the edit then trims to the
    // nine that weigh 5.85.
    field->TypeText("fghijklmnop");
    EXPECT_EQ(field->text(), "abcdefghijkl");
    field->EndEdit();
    EXPECT_EQ(field->text(), "abcdefghi");
    // The trim reads maxCharacters at the time of the call: three letters weigh 1.95 and a fourth
    // would make 2.6.
    limit->maxCharacters = 2;
    limit->OnEditEnd();
    EXPECT_EQ(field->text(), "abc");

    // There is no InputField beside it, so the call has nothing to trim and must return quietly.
    GameObject* bare = UI("Bare");
    EXPECT_NO_THROW(bare->AddComponent<TextInputLimitChar>()->OnEditEnd());
}

TEST_F(Helpers, BlockersTakeRaycastsOverTheirRectangleOrOnlyInsideTheirPolygon) {
    // The first result is taken as the topmost, and "-" stands for no hit, so each point compares
    // with a plain name.
    auto topAt = [&](float x, float y) {
        engine::PointerEventData p(engine::EventSystem::current());
        p.position = At(x, y);
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::current()->RaycastAll(p, hits);
        return hits.empty() ? std::string("-") : hits.front().gameObject->name();
    };
    auto place = [&](GameObject* go, float x) {
        RT(go)->SetAnchoredPosition({x, 0});
        RT(go)->SetSizeDelta({100, 100});
    };
    GameObject* block = UI("block", canvas->gameObject());
    place(block, -200);
    block->AddComponent<UIBlock>();
    GameObject* poly = UI("poly", canvas->gameObject());
    place(poly, 0);
    poly->AddComponent<UIBlockPolygon>();
    // The triangle narrows upwards: at y 40 it reaches 5 to either side of its centre, so (0, 40)
    // hits while (-45, 40) and (45, 40) miss, although they lie inside the 100 by 100 rectangle.
    poly->AddComponent<engine::PolygonCollider2D>()->SetPoints({{-50, -50}, {50, -50}, {0, 50}});
    // Without a collider the polygon blocker has no shape to test, so it takes no raycast even at
    // its centre.
    GameObject* bare = UI("bare", canvas->gameObject());
    place(bare, 200);
    bare->AddComponent<UIBlockPolygon>();
    Step();
    EXPECT_TRUE(block->GetComponent<UIBlock>()->canvasRenderer().vertices.empty()) << "invisible";

    struct Case {
        float x, y;
        const char* top;
    };
    const Case cases[] = {{-245, 45, "block"}, {-200, 0, "block"}, {0, -40, "poly"}, {0, 40, "poly"},
                          {-45, 40, "-"},      {45, 40, "-"},      {200, 0, "-"}};
    for (const auto& c : cases)
        EXPECT_EQ(topAt(c.x, c.y), c.top) << "overlay " << c.x << "," << c.y;

    // Through an event camera the point is taken onto the graphic's plane first.
    auto* camera = engine::GameObject::Create("cam")->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({0, 0, -10});
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    Step();
    for (const auto& c : cases)
        EXPECT_EQ(topAt(c.x, c.y), c.top) << "camera " << c.x << "," << c.y;
}

TEST_F(Helpers, SliderAndCanvasGroupTweens) {
    auto* slider = UI("Slider")->AddComponent<engine::Slider>();
    slider->SetValue(0.2f);
    std::vector<float> seen;
    SliderExtensions::AddValueChangedListener(slider, [&](float v) { seen.push_back(v); });
    int completed = 0;
    // The final true makes the tween start from the current 0.2 and ignore 0.9. Halfway it stands
    // at 0.2 + 0.8 * 0.5 = 0.6, where a start at 0.9 would give 0.95.
    SliderExtensions::DoValueLiner(
        slider, 0.9f, 1.0f, 0.25f, [&] { ++completed; }, true);
    Step(4);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f) << "from the current value, linearly";
    Step(5);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seen.empty()) << "each step is a value change";

    auto* gone = UI("Gone")->AddComponent<engine::Slider>();
    auto tween = SliderExtensions::DoValueLiner(
        gone, 0, 1, 0.25f, [&] { ++completed; }, false);
    // Destroyed with the tween still running; the completion must come all the same and raise the
    // counter from 1 to 2.
    engine::Object::DestroyImmediate(gone->gameObject());
    Step(10);
    EXPECT_EQ(completed, 2) << "runs on without touching the destroyed slider";

    auto* group = UI("Group")->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.3f);
    CanvasGroupExtensions::DoAlpha(group, 1.0f, 0.0f, 0.25f);
    Step();
    EXPECT_GT(group->alpha(), 0.7f) << "starts at `initial`, not at 0.3";
    Step(9);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

    EXPECT_THROW(SliderExtensions::DoValueLiner(nullptr, 0, 1, 1, {}, false), engine::NullReferenceException);
    std::string ended;
    auto* field = UI("Field")->AddComponent<engine::InputField>();
    InputFieldExtensions::AddEndEditListener(field, [&](const std::string& t) { ended = t; });
    field->Focus();
    field->TypeText("ok");
    field->EndEdit();
    EXPECT_EQ(ended, "ok");
}

class LoadSprite : public kalvora::test::PoolsFixture {};

TEST_F(LoadSprite, PutsTheSpriteOnALiveImageAndAlwaysGivesTheLoadsReferenceBack) {
    auto& pool = SpritePool::Instance();
    // Destroyed before the sprite came: the image is left alone, the reference still goes back.
    // With the bundle's opening in flight the sprite arrives on a later frame.
    auto opening = AssetManager::LoadObject(AssetID("sprites", "s2.png"), nullptr);
    GameObject* lost = engine::GameObject::Create("lost");
    auto* lostImage = lost->AddComponent<engine::Image>();
    int completes = 0;
    ImageExtensions::LoadSprite(lostImage, "sprites", "s1", [&] { ++completes; });
    // Confirms that the sprite is still on its way; otherwise destroying the object would not test
    // a late arrival.
    ASSERT_EQ(lostImage->sprite(), nullptr);
    engine::Object::DestroyImmediate(lost);
    // The image is gone, so progress is read from the pool, where the entry for s1 carries the
    // .png ending. The extra step leaves time for a late callback before the counts are checked.
    ASSERT_TRUE(StepUntil([&] {
        auto e = pool.FindEntry(AssetID("sprites", "s1.png"));
        return e && e->IsLoaded();
    }));
    Step();
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(pool.FindEntry(AssetID("sprites", "s1.png"))->ReferenceCount(), 0);

    auto* image = engine::GameObject::Create("shown")->AddComponent<engine::Image>();
    ImageExtensions::LoadSprite(image, "sprites", "s0", [&] { ++completes; });
    ASSERT_TRUE(StepUntil([&] { return completes == 1; }));
    ASSERT_NE(image->sprite(), nullptr);
    // A count of 2 would mean that the load kept its reference after handing the sprite over.
    EXPECT_EQ(pool.FindEntry(AssetID("sprites", "s0.png"))->ReferenceCount(), 1)
        << "the image's own reference";

    ImageExtensions::LoadSprite(image, "sprites", "missing", [&] { ++completes; });
    // No completion will come to wait for, so a fixed number of steps gives the load time to fail.
    Step(20);
    EXPECT_EQ(completes, 1) << "a missing sprite calls nothing";
}

} // namespace
