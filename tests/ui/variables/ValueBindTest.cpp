// Value binds: texts from formats, sprites and textures from pools whose completions the test
// releases, URL, attach, dropdown and slider, and the name-field attribute.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UIImageLoads.h"
#include "ui/UIVariableBindImage.h"
#include "ui/UIVariableBindText.h"
#include "ui/UIVariableBindValues.h"

using namespace Kalvora;
using namespace KalvoraTest;
using engine::NString;

namespace {

// A pool whose loads wait until the test completes them, unless the asset is "cached" (then
// the completion runs inside the Load call). Counts every reference it hands out and takes back.
class HeldLoads : public UIImageLoads {
  public:
    // One request that is still waiting. One of the two callbacks is set and the other stays
    // empty, and Complete tells sprites from textures by that.
    struct Pending {
        AssetID id;
        SpriteDone sprite;
        TextureDone texture;
    };
    void LoadSprite(const AssetID& id, SpriteDone done) override {
        // The completion runs before LoadSprite returns, so the bind gets its sprite while it is
        // still inside its own request.
        if (Cached(id)) return done(MakeSprite(id));
        pending.push_back({id, std::move(done), {}});
    }
    // The bare address is enough, because `sprites` keeps every sprite made here alive and so no
    // address is used twice during a test.
    void FreeSprite(const std::shared_ptr<engine::Sprite>& s) override { spriteFrees.push_back(s.get()); }
    // A null sprite is ignored here. An image is therefore not cleared through this call, and the
    // bind has to clear it in another way.
    void SetImageSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& s) override {
        if (s) image->SetSprite(s);
    }
    void LoadTexture(const AssetID& id, TextureDone done) override {
        if (Cached(id)) return done(MakeTexture(id));
        pending.push_back({id, {}, std::move(done)});
    }
    void FreeTexture(const std::shared_ptr<engine::Texture>& t) override { textureFrees.push_back(t.get()); }

    // Completes the pending load of `asset` (null when it fails).
    void Complete(const std::string& asset, bool fail = false) {
        // Matches by asset name and takes the oldest request. The bundle is not compared, so a
        // test should give its assets different names.
        auto it = std::find_if(pending.begin(), pending.end(),
                               [&](const Pending& p) { return *p.id.assetName == asset; });
        // A failed ASSERT leaves this function and not the calling test, which goes on with its
        // next line.
        ASSERT_NE(it, pending.end()) << asset;
        // Moved out and erased before the callback runs. The callback may start another load,
        // which would append to `pending` and could invalidate the iterator.
        Pending p = std::move(*it);
        pending.erase(it);
        // A failure delivers null and makes no sprite, so `sprites` lists just those that were
        // really handed out.
        if (p.sprite) p.sprite(fail ? nullptr : MakeSprite(p.id));
        if (p.texture) p.texture(fail ? nullptr : MakeTexture(p.id));
    }
    // The presence of the name counts and the stored bool is not read, so setting an entry to
    // false would still make the asset cached.
    bool Cached(const AssetID& id) const { return cached.count(*id.assetName) > 0; }
    std::shared_ptr<engine::Sprite> MakeSprite(const AssetID& id) {
        auto s = engine::New<engine::Sprite>();
        s->SetName(*id.assetName);
        // The extra reference lasts as long as the pool. The list is in order of delivery, so
        // back() is the latest sprite.
        sprites.push_back(s);
        return s;
    }
    std::shared_ptr<engine::Texture> MakeTexture(const AssetID& id) {
        auto t = engine::New<engine::Texture2D>();
        t->SetName(*id.assetName);
        textures.push_back(t);
        return t;
    }
    std::vector<Pending> pending;
    std::map<std::string, bool> cached;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    std::vector<const engine::Sprite*> spriteFrees;
    std::vector<const engine::Texture*> textureFrees;
};

class ValueBinds : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Installed before a test creates its first bind, so every load request goes to the held
        // pool.
        UIImageLoads::Install(&loads);
    }
    void TearDown() override {
        // The screen is torn down while the pool is still installed, so binds destroyed here can
        // still give their references back. After that the global pointer is cleared, before
        // `loads` dies with the fixture.
        ScreenFixture::TearDown();
        UIImageLoads::Install(nullptr);
    }
    // Makes a text that already reads "template" and a bind for it. The marker tells a bind that
    // rendered nothing (the text is unchanged) from one that rendered an empty string. The fields
    // are set before Show, and `text` receives the widget.
    UIVariableBindText* TextBind(const char* name, NString format,
                                 std::optional<std::vector<std::string>> params, engine::Text** text) {
        auto* go = Child(name);
        *text = go->AddComponent<engine::Text>();
        (*text)->SetText("template");
        auto* b = go->AddComponent<UIVariableBindText>();
        b->format = std::move(format);
        b->paramBinds = std::move(params);
        return b;
    }
    HeldLoads loads;
};

TEST_F(ValueBinds, TextFromFormatAndParameters) {
    Var("count", UIVariableType::Integer).integerValue = 3;
    Var("total", UIVariableType::Integer).integerValue = 10;
    Var("ratio", UIVariableType::Float).floatValue = 2.5f;
    Var("label", UIVariableType::String);
    Var("flag", UIVariableType::Boolean).booleanValue = true;
    engine::Text *slash, *fixed, *plain, *nullText, *bad, *none, *mixed;
    // Parameters are numbered from 0, so "{0}/{1}" with count 3 and total 10 gives "3/10", and
    // "{1:F2}" skips count and prints 2.5 as "2.50".
    TextBind("Slash", "{0}/{1}", std::vector<std::string>{"count", "total"}, &slash);
    TextBind("Fixed", "{1:F2}", std::vector<std::string>{"count", "ratio"}, &fixed);
    // An empty or a null format shows the first parameter's value by itself. For "Null" below that
    // value is a null string, and so the text is left alone.
    TextBind("Plain", "", std::vector<std::string>{"ratio"}, &plain);
    TextBind("Null", NString(), std::vector<std::string>{"label"}, &nullText);
    // Two parameters fill the slots 0 and 1, so "{2}" is out of range.
    TextBind("Bad", "{2}", std::vector<std::string>{"count", "total"}, &bad);
    auto* noParams = TextBind("None", "{0}", std::nullopt, &none);
    // Slot 1 has an empty name, slot 2 a null string and slot 3 an unknown name. Each prints as
    // nothing but keeps its number, which leaves the two spaces after "True", the empty brackets
    // and the space at the end.
    TextBind("Mixed", "{0} {1} [{2}] {3}", std::vector<std::string>{"flag", "", "label", "missing"}, &mixed);
    Show();
    EXPECT_EQ(slash->text(), "3/10");
    EXPECT_EQ(fixed->text(), "2.50");
    EXPECT_EQ(plain->text(), "2.5");
    EXPECT_EQ(nullText->text(), "template") << "a null value leaves the text";
    EXPECT_EQ(bad->text(), "template") << "a format error keeps the text";
    // The one error line belongs to the bad format. The unknown variable name in "Mixed" adds
    // none.
    EXPECT_EQ(ErrorLines().size(), 1u) << testing::PrintToString(LogLines());
    EXPECT_EQ(none->text(), "template");
    EXPECT_EQ(mixed->text(), "True  [] ") << "empty and missing slots print nothing";

    // A change in one parameter renders the whole text again with the current values of the
    // others, here the unchanged 3.
    table->FindVariable("total")->SetInteger(12);
    EXPECT_EQ(slash->text(), "3/12");
    table->FindVariable("count")->InitInteger(4);
    EXPECT_EQ(slash->text(), "4/12") << "initialising renders too";
    noParams->SetFormat("changed {0}");
    EXPECT_EQ(none->text(), "template") << "without parameter names never";
}

TEST_F(ValueBinds, FormatWritesRenderOnceAndNotBeforeBinding) {
    Var("n", UIVariableType::Integer).integerValue = 1;
    engine::Text* text;
    auto* bind = TextBind("Label", "a{0}", std::vector<std::string>{"n"}, &text);
    // Before binding, the format is just stored. Show then renders once with the new format, which
    // gives "b1" and not "a1".
    bind->SetFormat("b{0}");
    EXPECT_EQ(text->text(), "template") << "not bound yet";
    Show();
    EXPECT_EQ(text->text(), "b1");
    // The edit marks the text: any further rendering would overwrite it.
    text->SetText("edited");
    bind->SetFormat("b{0}");
    EXPECT_EQ(text->text(), "edited") << "the same format renders nothing";
    bind->SetFormat(std::string());
    EXPECT_EQ(text->text(), "1") << "an empty format shows the first value";
}

TEST_F(ValueBinds, ImageSpritesFromThePool) {
    UIVariable& icon = Var("icon", UIVariableType::Asset);
    Var("fill", UIVariableType::Float).floatValue = 0.25f;
    auto* go = Child("Icon");
    auto* image = go->AddComponent<engine::Image>();
    auto* bind = go->AddComponent<UIVariableBindImage>();
    bind->spriteBind = "icon";
    bind->fillAmountBind = "fill";
    // This bind has no Image on its object. It listens to the same two variables, so every change
    // below also has to pass through it without a widget to write to.
    auto* bare = Child("NoImage")->AddComponent<UIVariableBindImage>();
    bare->spriteBind = "icon";
    bare->fillAmountBind = "fill";
    Show();
    EXPECT_FALSE(image->enabled()) << "no sprite: hidden";
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    table->FindVariable("fill")->SetFloat(0.5f); // also reaches the bind without an image
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);

    // Two requests are open and the older one completes first. Its sprite is not shown, because
    // the variable already names "b", but its reference still has to go back to the pool.
    icon.SetAsset(AssetID("ui", "a"));
    icon.SetAsset(AssetID("ui", "b"));
    loads.Complete("a"); // stale by now
    EXPECT_EQ(image->sprite(), nullptr);
    ASSERT_EQ(loads.spriteFrees.size(), 1u);
    EXPECT_EQ(loads.spriteFrees[0], loads.sprites[0].get()) << "the load's own reference, at once";
    loads.Complete("b");
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name(), "b");
    EXPECT_TRUE(image->enabled());

    // The pool reports a failure as a null sprite. The bind logs it by bundle and asset name and
    // leaves the image as it was.
    icon.SetAsset(AssetID("ui", "broken"));
    loads.Complete("broken", true);
    EXPECT_TRUE(LogContains("Load sprite ui: broken failed."));
    EXPECT_EQ(image->sprite()->name(), "b") << "a failed load keeps the previous sprite";

    // No Complete call follows: the load finishes inside SetAsset, so the bind has to be ready for
    // its callback before it asks the pool.
    loads.cached["c"] = true;
    icon.SetAsset(AssetID("ui", "c"));
    EXPECT_EQ(image->sprite()->name(), "c") << "a synchronous completion shows at once";

    icon.ResetAsset();
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_FALSE(image->enabled());

    // A completion after the bind is gone only gives the reference back.
    icon.SetAsset(AssetID("ui", "late"));
    engine::Object::Destroy(go);
    Step();
    // The pool still holds the callback of a destroyed bind. It may not touch the bind or the
    // image any more, but the sprite it receives still has to be returned, or the count of
    // references would not come out even.
    loads.Complete("late");
    EXPECT_EQ(loads.spriteFrees.back(), loads.sprites.back().get());
}

TEST_F(ValueBinds, RawImageReleasesEveryTextureOnce) {
    UIVariable& picture = Var("picture", UIVariableType::Asset);
    // Written straight into the field before Show, so no event is raised and binding has to read
    // the value that is already there.
    picture.assetValue = AssetID("ui", "first");
    loads.cached["first"] = true; // already in the pool: completes inside the binding walk
    auto* go = Child("Picture");
    auto* raw = go->AddComponent<engine::RawImage>();
    auto* bind = go->AddComponent<UIVariableBindRawImage>();
    bind->textureBind = "picture";
    Show();
    ASSERT_NE(raw->texture(), nullptr) << "held from the walk and shown by the creation step";
    EXPECT_EQ(raw->texture()->name(), "first");
    EXPECT_TRUE(raw->enabled());

    // While "slow" and then "second" are loading, "first" stays on show. The late arrival of
    // "slow" neither replaces nor clears it.
    picture.SetAsset(AssetID("ui", "slow"));
    picture.SetAsset(AssetID("ui", "second"));
    loads.Complete("slow"); // no longer current
    EXPECT_EQ(raw->texture()->name(), "first") << "a stale completion changes nothing";
    loads.Complete("second");
    EXPECT_EQ(raw->texture()->name(), "second");
    // Unlike the sprite bind, which keeps its old sprite, this one ends up without a texture after
    // a failure.
    picture.SetAsset(AssetID("ui", "missing"));
    loads.Complete("missing", true);
    EXPECT_EQ(raw->texture(), nullptr) << "a failure shows no texture";
    EXPECT_TRUE(LogContains("Load texture ui: missing failed."));
    // Leaves one request that is stale when it completes and one that completes after the bind is
    // gone. Together with the replaced and failed ones above, these are the ways in which a
    // texture can leave the bind.
    picture.SetAsset(AssetID("ui", "third"));
    picture.SetAsset(AssetID("ui", "pending"));
    loads.Complete("third");
    engine::Object::Destroy(go);
    Step();
    loads.Complete("pending"); // after unbinding

    // Five textures were delivered: first, slow, second, third and pending. The failed load made
    // none. Sorting both lists takes the order of release out of the comparison, while a texture
    // freed twice or not at all still makes them differ.
    std::vector<const engine::Texture*> delivered;
    for (auto& t : loads.textures)
        delivered.push_back(t.get());
    auto freed = loads.textureFrees;
    std::sort(delivered.begin(), delivered.end());
    std::sort(freed.begin(), freed.end());
    EXPECT_EQ(freed, delivered) << "each texture loaded for the bind given back exactly once";
}

TEST_F(ValueBinds, SliderTweensAndJumps) {
    // `wraps` says whether the slider has to pass over the end of its range. Going from 0.8 to 0.2
    // by increasing alone means running up to the end, starting again at the other end and
    // climbing to 0.2. DecreaseOnly is the mirror image, and DoubleWay takes the direct way.
    struct Case {
        UIVariableBindSlider::TweenType type;
        float from, to;
        bool wraps;
    };
    using T = UIVariableBindSlider::TweenType;
    const Case cases[] = {{T::IncreaseOnly, 0.8f, 0.2f, true},
                          {T::IncreaseOnly, 0.2f, 0.8f, false},
                          {T::DecreaseOnly, 0.2f, 0.8f, true},
                          {T::DecreaseOnly, 0.8f, 0.2f, false},
                          {T::DoubleWay, 0.8f, 0.2f, false}};
    int i = 0;
    std::vector<engine::Slider*> sliders;
    std::vector<UIVariable*> values;
    for (const auto& c : cases) {
        // Each case gets a variable and a slider of its own, "v0" to "v4", so that all of them can
        // tween during the same frames.
        const std::string name = "v" + std::to_string(i++);
        Var(name, UIVariableType::Float).floatValue = c.from;
        auto* go = Child(name);
        sliders.push_back(go->AddComponent<engine::Slider>());
        auto* bind = go->AddComponent<UIVariableBindSlider>();
        bind->valueBind = name;
        bind->tweenSpeed = 1.0f;
        bind->tweenType = c.type;
    }
    Show();
    // Show put each slider on its first value without a tween. SetFloat then just sets the target,
    // and the slider stays where it is until a frame passes.
    for (size_t k = 0; k < std::size(cases); ++k) {
        EXPECT_FLOAT_EQ(sliders[k]->value(), cases[k].from) << "binding jumps";
        values.push_back(table->FindVariable("v" + std::to_string(k)));
        values[k]->SetFloat(cases[k].to);
        EXPECT_FLOAT_EQ(sliders[k]->value(), cases[k].from) << "a change tweens";
    }
    std::vector<bool> wrapped(std::size(cases), false);
    for (int frame = 0; frame < 64; ++frame) {
        std::vector<float> before;
        for (auto* s : sliders)
            before.push_back(s->value());
        Step();
        for (size_t k = 0; k < std::size(cases); ++k) {
            const float jump = sliders[k]->value() - before[k];
            // An ordinary frame moves a slider a little, while a wrap takes it from one end to the
            // other at once. The limit of 0.5 also catches a direct jump from 0.8 to 0.2, which is
            // 0.6, so a false result shows that the slider really tweened.
            if (std::abs(jump) > 0.5f) wrapped[k] = true;
        }
    }
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Compared with the exact target, so a tween has to stop on it and not run past it.
        EXPECT_FLOAT_EQ(sliders[k]->value(), cases[k].to) << k;
        EXPECT_EQ(wrapped[k], cases[k].wraps) << k;
    }

    // The slider rests at 0.2 and may only increase, so 0.1 lies a long way off and the tween is
    // still running after one frame. The InitFloat call has to cancel it.
    values[0]->SetFloat(0.1f);
    Step();
    values[0]->InitFloat(0.6f);
    EXPECT_FLOAT_EQ(sliders[0]->value(), 0.6f) << "initialising jumps and stops the tween";
    // More frames pass, to show that the old tween towards 0.1 does not go on.
    Step(4);
    EXPECT_FLOAT_EQ(sliders[0]->value(), 0.6f);
}

TEST_F(ValueBinds, ASpeedOfZeroSetsEveryChangeAtOnce) {
    UIVariable& v = Var("v", UIVariableType::Float);
    auto* go = Child("Slider");
    auto* slider = go->AddComponent<engine::Slider>();
    // `tweenSpeed` is left at its default here, and no Step runs before the check.
    go->AddComponent<UIVariableBindSlider>()->valueBind = "v";
    Show();
    v.SetFloat(0.7f);
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
}

TEST_F(ValueBinds, DropdownUrlAndAttachTakeTheirValue) {
    // The value is 2^32 + 2. Cut to its low 32 bits it is 2, a valid index among the four options
    // below, while the full number would lie far outside them.
    Var("index", UIVariableType::Integer).integerValue = (int64_t(1) << 32) + 2;
    Var("url", UIVariableType::String).stringValue = "http://127.0.0.1/p.png";
    Var("model", UIVariableType::Asset).assetValue = AssetID("actors", "hero");
    auto* drop = Child("Drop");
    auto* dropdown = drop->AddComponent<engine::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"a", "b", "c", "d"});
    drop->AddComponent<UIVariableBindDrapdown>()->valueBind = "index";
    auto* pic = Child("Url");
    auto* loader = pic->AddComponent<LoadRawImageURL>();
    pic->AddComponent<UIVariableBindRawImageURL>()->urlBind = "url";
    auto* att = Child("Attach");
    auto* attach = att->AddComponent<GameObjectAttach>();
    att->AddComponent<UIVariableBindAttach>()->assetBind = "model";
    // The object has no GameObjectAttach. Binding it and the later change of "model" have to pass
    // without one.
    Child("NoWidget")->AddComponent<UIVariableBindAttach>()->assetBind = "model";
    Show();
    EXPECT_EQ(dropdown->value(), 2) << "the low 32 bits";
    EXPECT_EQ(loader->URL(), "http://127.0.0.1/p.png");
    EXPECT_EQ(attach->Asset(), AssetID("actors", "hero"));
    table->FindVariable("model")->SetAsset(AssetID("actors", "villain"));
    EXPECT_EQ(attach->Asset(), AssetID("actors", "villain"));
}

// Each type number n takes the bit n modulo 32. Boolean, Integer and Float take the bits 0, 1 and
// 2, which add up to 1 + 2 + 4 = 7. Without arguments the mask is 31, the five bits 0 to 4. Type
// 33 falls on bit 1, which is set in 7, and so it counts as valid.
TEST(VariableNameAttribute, MasksAndTypeNumbersModulo32) {
    EXPECT_EQ(VariableNameAttribute().Mask(), 31);
    const VariableNameAttribute numbers(UIVariableType::Boolean, UIVariableType::Integer,
                                        UIVariableType::Float);
    EXPECT_EQ(numbers.Mask(), 7);
    EXPECT_TRUE(numbers.IsValid(UIVariableType::Float));
    EXPECT_FALSE(numbers.IsValid(UIVariableType::String));
    EXPECT_TRUE(numbers.IsValid(static_cast<UIVariableType>(33))) << "33 is bit 1";
    // The slider's value field accepts Float alone, which is bit 2.
    EXPECT_EQ(UIVariableBindSlider::kValueBindTypes.Mask(), 1 << 2);
}

} // namespace
