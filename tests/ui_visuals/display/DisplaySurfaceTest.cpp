// UI3DDisplay as scripts use it, through the real binding registry.
#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "engine/ui/EventData.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "ui_visuals/UI3DDisplay.h"

using namespace engine;
using Kalvora::UI3DDisplay;

namespace {

// Runs the real bindings in a live LuaState. SetUp builds a small scene, with a display under its
// camera and a separate model, and publishes them as the globals display, model and cam. Tests
// drive them through DoString, then check the C++ objects directly or read Lua values back with
// Eval.
class DisplaySurface : public kalvora::test::DisplayFixture {
  protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        // The reader is installed by raw pointer before the state exists, so it has to stay alive
        // until the state is gone.
        Kalvora::LuaFileReader::Install(reader.get());
        state = std::make_unique<Kalvora::LuaState>();
        state->Start();
        Kalvora::LuaBinder::Bind(*state);

        camera = GameObject::Create("camera")->AddComponent<Camera>();
        GameObject* go = UI("display");
        go->transform()->SetParent(camera->transform());
        image = go->AddComponent<RawImage>();
        display = go->AddComponent<UI3DDisplay>();
        display->displayCamera = camera;
        GameObject* root = GameObject::Create("fit");
        root->transform()->SetParent(go->transform());
        display->fitScaleRoot = root->transform();
        model = GameObject::Create("model");
        Set("display", display);
        Set("model", model);
        Set("cam", camera);
        // err gives '' when the call succeeds and the error text when it raises, so a test that
        // expects a failure compares the result with an empty string.
        state->DoString(R"(
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
        )");
    }
    void TearDown() override {
        // The state goes before the reader installed for it, and the scene its globals point into
        // is torn down last.
        state.reset();
        reader.reset();
        Kalvora::LuaTypes::SetFallbackHook({});
        DisplayFixture::TearDown();
    }
    template <class T> void Set(const char* name, T* object) {
        Kalvora::LuaResult(state->L(), object);
        state->LuaSetGlobal(name);
    }
    // Assigns the expression to a global, converts the value on top of the stack, then pops it so
    // that repeated calls leave the stack level. The code must be an expression, not a statement.
    template <class T> T Eval(const std::string& code) {
        state->DoString("result = " + code);
        state->LuaGetGlobal("result");
        T v = Kalvora::LuaTo<T>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }

    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<Kalvora::LuaState> state;
    Camera* camera = nullptr;
    RawImage* image = nullptr;
    UI3DDisplay* display = nullptr;
    GameObject* model = nullptr;
};

TEST_F(DisplaySurface, DisplayCallsTakeVectorTables) {
    state->DoString("display:DisplayPerspectiveWithOffset(model, Vector3.New(0, 0, 2), Vector3.New(0, 1, -5),"
                    " Vector3.New(10, 0, 0))");
    EXPECT_EQ(display->shownObject(), model);
    EXPECT_EQ(model->transform()->localPosition(), Vector3(0, 0, 2));
    // Object offset plus camera position: (0, 0, 2) + (0, 1, -5) = (0, 1, -3).
    kalvora::test::ExpectNear(camera->transform()->localPosition(), Vector3(0, 1, -3));
    state->DoString(
        "display:DisplayOrthographic(model, Vector3.New(0, 0, -9), Vector3.New(0, 0, 0), 7, 0.5, 50)");
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->farClipPlane, 50.0f);
    state->DoString("display:SetScale(Vector3.New(2, 2, 2)) display:SetRotation(Vector3.New(0, 90, 0))");
    EXPECT_EQ(model->transform()->localScale(), Vector3(2, 2, 2));
    kalvora::test::ExpectNear(model->transform()->eulerAngles(), Vector3(0, 90, 0));
    // A plain number where a vector table is due must raise an error that names Vector3.
    EXPECT_EQ(Eval<std::string>("err(display.SetScale, display, 3)").find("Vector3") != std::string::npos,
              true);
    state->DoString("display:ClearDisplay()");
    EXPECT_EQ(display->shownObject(), nullptr);
}

TEST_F(DisplaySurface, DragSpeedTruncatesAndOnDragTakesPointerEventData) {
    state->DoString("display:SetDragSpeed(2.7)");
    EXPECT_EQ(display->dragSpeed, 2.0f);
    state->DoString("display:DisplayPerspectiveSimple(model, Vector3.New(0, 0, -5), Vector3.New(0, 0, 0))");
    Step(1, 0.5f);
    auto drag = std::make_shared<PointerEventData>(nullptr);
    drag->delta = {-4, 0};
    Kalvora::LuaPushObject(state->L(), drag);
    state->LuaSetGlobal("drag");
    state->DoString("display:OnDrag(drag)");
    // The angle is -(delta x speed x frame time): -(-4 x 2 x 0.5) = 4 with the truncated speed,
    // where 2.7 would give 5.4.
    EXPECT_NEAR(display->dragAngle(), 4.0f, 1e-4f);
    EXPECT_NE(Eval<std::string>("err(display.OnDrag, display, nil)"), "");
}

TEST_F(DisplaySurface, FitScaleRootIsReadOnlyAndDisplayCameraReadsAndWrites) {
    EXPECT_TRUE(Eval<bool>("display.FitScaleRoot == display.transform:Find('fit')"));
    // The assignment sits inside a function so that pcall can catch the error it raises.
    EXPECT_NE(Eval<std::string>("err(function() display.FitScaleRoot = nil end)"), "");
    EXPECT_EQ(display->FitScaleRoot()->name(), "fit");
    EXPECT_TRUE(Eval<bool>("display.DisplayCamera == cam"));
    // Unlike FitScaleRoot, this property accepts nil, which arrives as a null pointer.
    state->DoString("display.DisplayCamera = nil");
    EXPECT_EQ(display->DisplayCamera(), nullptr);
    EXPECT_NE(Eval<std::string>("err(function() local d = nil; return d.DisplayCamera end)"), "");
}

} // namespace
