// UIGradient and UIGrayscale as scripts use them, through the real binding registry.
#include "EffectTestSupport.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBindCall.h"
#include "script_api/LuaBinder.h"
#include "ui_visuals/UIGradient.h"
#include "ui_visuals/UIGrayscale.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;

// Runs scripts against the bound classes. Lua code reports through the failures table, and a test
// compares the text returned by Run with an empty string.
class UiVisualSurface : public EffectFixture {
  protected:
    void SetUp() override {
        EffectFixture::SetUp();
        // The reader is installed before the state starts and is handed over as a raw pointer, so
        // the fixture has to keep it alive as long as the state.
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // check collects failures instead of stopping, so one run reports them together. err gives
        // '' when the call succeeds. The last argument of find turns patterns off, so dots in an
        // expected message are taken literally.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
        )");
    }
    void TearDown() override {
        // The state goes first because its file reader is still installed; the fallback hook is
        // cleared last, as it is not owned by the state.
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        EffectFixture::TearDown();
    }
    void SetGlobal(const char* name, engine::Object* object) {
        LuaPushObject(state->L(), object);
        state->LuaSetGlobal(name);
    }
    // Joins the collected failures with line breaks and pops the result, leaving the stack as it
    // was. The failures table is not emptied, so a second Run on the same state would report
    // earlier failures again.
    std::string Run(const std::string& code) {
        state->DoString(code);
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

TEST_F(UiVisualSurface, GradientFormsAndEnumerationValues) {
    engine::Image* a = MakeImage();
    engine::Image* b = MakeImage();
    auto* ga = a->gameObject()->AddComponent<UIGradient>();
    auto* gb = b->gameObject()->AddComponent<UIGradient>();
    // b is the script's source for enumeration values: a plain 2 is refused, but the value read
    // from b is accepted and must arrive in a unchanged.
    gb->SetGradientMode(UIGradient::GradientModeEnum::GlobalTextArea);
    engine::CanvasUpdate::Run();
    SetGlobal("a", ga);
    SetGlobal("b", gb);
    EXPECT_EQ(Run(R"(
        check(err(a.ModifyMesh, a, nil) == '', 'nil takes the mesh form')
        check(has(err(a.ModifyMesh, a, 3), 'invalid arguments to method: Kalvora.UIGradient.ModifyMesh'), 'a number')
        check(has(err(a.ModifyMesh, a), 'invalid arguments to method: Kalvora.UIGradient.ModifyMesh'), 'no argument')
        refused = err(function() a.GradientMode = 2 end)
        check(has(refused, 'GradientModeEnum expected, got number'), 'a plain number is refused: ' .. refused)
        a.GradientMode = b.GradientMode
        check(a.GradientMode == b.GradientMode, 'a value read from another gradient')
        a.GradientDirection = b.GradientDirection
        a.ColorMode = b.ColorMode
        a.Color1 = Color.New(1, 0, 0, 1)
        check(a.Color1.r == 1 and a.Color1.g == 0, 'Color1 reads back')
        a.UseGraphicAlpha = false
        check(a.UseGraphicAlpha == false, 'UseGraphicAlpha')
    )"),
              "");
    EXPECT_EQ(ga->GradientMode(), UIGradient::GradientModeEnum::GlobalTextArea);
    EXPECT_EQ(ga->Color1(), engine::Color::red);
    EXPECT_FALSE(ga->UseGraphicAlpha());
}

// The script sees the full 300, while the material key holds the low byte, 300 - 256 = 44.
TEST_F(UiVisualSurface, GrayScaleReadsBackWhatWasWritten) {
    engine::Image* img = MakeImage();
    auto* gray = img->gameObject()->AddComponent<UIGrayscale>();
    SetGlobal("g", gray);
    EXPECT_EQ(Run(R"(
        g.GrayScale = 300
        check(g.GrayScale == 300, 'GrayScale 300')
    )"),
              "");
    EXPECT_EQ(img->GetComponent<UIMaterialEffect>()->MaterialKey().grayscale, 44);
}

} // namespace
} // namespace kalvora::test
