// The audio manager as scripts call it: the overload forms in the order tried and their
// failures, through the real binding registry.
#include <gtest/gtest.h>

#include "audio/AudioItem.h"
#include "audio/AudioManager.h"
#include "engine/assets/AudioClip.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"

using namespace Kalvora;
using namespace KalvoraTest;

namespace {

class AudioSurface : public kalvora::test::FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        item = engine::ScriptableObject::CreateInstance<AudioItem>();
        item->SetName("item");
        AudioSubItem sub;
        sub.audioClip = engine::AudioClip::Create("c", 1000, 1, 1000);
        item->subItems = {sub};
        LuaPushObject(state->L(), item);
        state->LuaSetGlobal("item");
    }
    void TearDown() override {
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        FrameworkFixture::TearDown();
    }
    // The error text of the call, or "".
    std::string Error(const std::string& call) {
        state->DoString("local ok, e = pcall(function() " + call +
                        " end); result = ok and '' or tostring(e)");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    std::shared_ptr<AudioItem> item;
};

TEST_F(AudioSurface, OverloadFormsAndTheirFailures) {
    const std::string overload = "invalid arguments to method: Kalvora.AudioManager.PlayAndForget";
    struct Case {
        const char* call;
        const char* error; // "" none, "*" an argument error that is not the overload message
    };
    const Case cases[] = {
        {"assert(AudioManager.Play(item) ~= nil)", ""},
        {"AudioManager.Play(AssetID.New('a', 'b'))", "*"},
        {"assert(AudioManager.Play(item, nil) ~= nil)", ""},
        {"AudioManager.Play(item, Vector3.New(1, 2, 3))", ""},
        {"AudioManager.PlayAndForget('a', 'b', nil)", ""},
        {"AudioManager.PlayAndForget('a', 'b', Vector3.New(1, 2, 3))", ""},
        {"AudioManager.PlayAndForget('a', 'b', 5)", "overload"},
        {"AudioManager.PlayAndForget(nil)", ""},
        {"AudioManager.PlayAndForget(5)", "overload"},
        {"AudioManager.PlayAndForget(AssetID.New('a', 'b'))", ""},
        {"AudioManager.PlayAndForget(item, Vector3.New(1, 2, 3))", ""},
        {"AudioManager.StopAll()", ""},
        {"assert(Kalvora.ComponentSingleton_Kalvora_AudioManager.InstanceExisted == true)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string e = Error(c.call);
        if (std::string(c.error) == "overload") {
            EXPECT_NE(e.find(overload), std::string::npos) << e;
        } else if (std::string(c.error) == "*") {
            EXPECT_FALSE(e.empty());
            EXPECT_EQ(e.find("invalid arguments"), std::string::npos) << e;
        } else {
            EXPECT_EQ(e, "");
        }
    }
    EXPECT_TRUE(LogContains("the item is missing")) << "nil took the item form";
}

} // namespace
