// Digests, 16-bit string operations, skin recolouring and the number tween, from scripts.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "host/ScriptUtilities.h"
#include "host/util/UtilFixture.h"
#include "lua/LuaObjects.h"

using kalvora::test::UtilFixture;

namespace {

class ScriptUtilitiesTest : public UtilFixture {
  protected:
    template <class T> void SetGlobal(const char* name, T* object) {
        Kalvora::LuaPushObject(Lua().L(), object);
        lua_setglobal(Lua().L(), name);
    }
};

TEST_F(ScriptUtilitiesTest, DigestsAndSixteenBitStrings) {
    Start();
    WriteText(persistentDir() + "/abc.txt", "abc");
    Run(R"(
        a = MD5.GetMD5FromString("abc")
        f = MD5.GetMD5FromFile(")" +
        persistentDir() + R"(/abc.txt")
        h = MD52.GetMD5("abc")
        n = StringUtil.GetCharacterCount("a😀b")
        sub = StringUtil.Substring("a😀b", 1, 2)
        last = StringUtil.LastIndexOf("abcabc", "bc")
        none = StringUtil.LastIndexOf("abc", "x")
    )");
    EXPECT_EQ(Text("a"), "2555380112");
    EXPECT_EQ(Text("f"), "2555380112");
    EXPECT_EQ(Text("h"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("n"), "4") << "the emoji counts two";
    EXPECT_EQ(Text("sub"), "😀");
    EXPECT_EQ(Text("last"), "4");
    EXPECT_EQ(Text("none"), "-1");
    try {
        Run("MD5.GetMD5FromFile('/no/such/file')");
        ADD_FAILURE() << "a missing file raises";
    } catch (const Kalvora::LuaException& e) {
        EXPECT_NE(std::string(e.what()).find("GetMD5FromFile fail:"), std::string::npos) << e.what();
    }
    for (const char* call : {"StringUtil.Substring('abc', 2, 5)", "StringUtil.Substring('abc', -1, 1)",
                             "StringUtil.Substring('abc', 4, 0)"})
        EXPECT_THROW(Run(call), Kalvora::LuaException) << call;
}

TEST_F(ScriptUtilitiesTest, SkinColourNeedsBothImageKinds) {
    Start();
    auto* root = engine::GameObject::Create("Screen");
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    auto* c = engine::GameObject::Create("C");
    for (auto* child : {a, b, c})
        child->transform()->SetParent(root->transform());
    c->SetActive(false); // inactive ones are recoloured too
    auto* first = a->AddComponent<engine::Image>();
    auto* second = b->AddComponent<engine::Image>();
    auto* raw = c->AddComponent<engine::RawImage>();
    auto* imagesOnly = engine::GameObject::Create("ImagesOnly");
    auto* lone = imagesOnly->AddComponent<engine::Image>();
    SetGlobal("screen", root);
    SetGlobal("imagesOnly", imagesOnly);

    Run("IosAudit.ChangeUISkinColor(imagesOnly, 'FF000080')");
    EXPECT_EQ(lone->color(), engine::Color(1, 1, 1, 1));
    EXPECT_THROW(Run("IosAudit.ChangeUISkinColor(screen, 'FF00ZZ80')"), Kalvora::LuaException);
    EXPECT_THROW(Run("IosAudit.ChangeUISkinColor(screen, 'FF00')"), Kalvora::LuaException);
    EXPECT_EQ(first->color(), engine::Color(1, 1, 1, 1)) << "a bad colour changes nothing";
    Run("IosAudit.ChangeUISkinColor(screen, 'FF000080')");
    const engine::Color red(1, 0, 0, 128.0f / 255.0f);
    EXPECT_EQ(first->color(), red);
    EXPECT_EQ(second->color(), red);
    EXPECT_EQ(raw->color(), red);
    Run("IosAudit.ChangeUISkinColor(nil, 'FF000080')");
}

TEST_F(ScriptUtilitiesTest, NumberTweenCountsToItsEndAndStopsWithItsText) {
    Start();
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    SetGlobal("label", label);
    Run("done = 0; tween = label:DoNumberTo(0, 100, 1, function() done = done + 1 end)");
    Step(16);
    const int half = std::stoi(label->text());
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 100);
    Step(20);
    EXPECT_EQ(label->text(), "100");
    EXPECT_EQ(Text("done"), "1");

    // Destroying the text stops its updates; a nil completion is allowed.
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Text>();
    SetGlobal("other", other);
    Run("label:DoNumberTo(-5, 5, 1, nil)");
    Step(2);
    EXPECT_EQ(label->text().front(), '-');
    Run("other:DoNumberTo(0, 10, 1, nil)");
    engine::Object::Destroy(other->gameObject());
    Step(40);
    EXPECT_EQ(label->text(), "5");
    EXPECT_FALSE(LogContains("Exception"));
}

} // namespace
