// The localisation library through the real binding.
#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/EngineFixture.h"
#include "ui_visuals/I18N.h"
#include "ui_visuals/i18n/MoFixtures.h"

using Kalvora::I18N;

namespace {

// Holds a started Lua state with the bindings in place. I18N and the system language are static,
// so they are reset around the tests to keep one test's language or catalogue out of the next.
class I18NSurface : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        I18N::ResetForTest();
        reader_ = std::make_unique<KalvoraTest::MemoryReader>();
        Kalvora::LuaFileReader::Install(reader_.get());
        state_ = std::make_unique<Kalvora::LuaState>();
        state_->Start();
        state_->LuaSetTop(0);
        Kalvora::LuaBinder::Bind(*state_);
    }
    void TearDown() override {
        // The state is destroyed before the reader it was started with.
        state_.reset();
        reader_.reset();
        I18N::ResetForTest();
        engine::Application::SetSystemLanguage(engine::SystemLanguage::Unknown);
        EngineFixture::TearDown();
    }
    // Returns the first value of the expression as text, so nil comes back as "nil" and a boolean
    // as "true". A Lua error is not caught here and ends the test.
    std::string Eval(const std::string& expression) {
        state_->DoString("__r = tostring(" + expression + ")");
        state_->LuaGetGlobal("__r");
        std::string text = Kalvora::LuaTo<std::string>(state_->L(), -1);
        state_->LuaPop(1);
        return text;
    }
    // An empty string means that the code ran without a Lua error; exceptions of other types pass
    // through.
    std::string Error(const std::string& code) {
        try {
            state_->DoString(code);
        } catch (const Kalvora::LuaException& e) {
            return e.what();
        }
        return "";
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader_;
    std::unique_ptr<Kalvora::LuaState> state_;
};

TEST_F(I18NSurface, LookupFormsByCount) {
    const auto mo = kalvora::test::CompileMo(kalvora::test::kRussianPo);
    // The catalogue as a script string, zero bytes and all.
    lua_pushlstring(state_->L(), reinterpret_cast<const char*>(mo.data()), mo.size());
    lua_setglobal(state_->L(), "mo");
    state_->DoString("I18N.LoadMO(mo)");
    EXPECT_EQ(Eval("I18N.GetString('Hello')"), "Привет");
    EXPECT_EQ(Eval("I18N.GetString('Hello {0}, you have {1}', 'Ann', 3)"), "Привет Ann, у вас 3");
    // Russian has three forms, chosen by the count: 3 takes the second, 5 the third, and 21 takes
    // the first again, as 1 does.
    EXPECT_EQ(Eval("I18N.GetPluralString('apple', 'apples', 3)"), "яблока");
    // The third value picks the form and is not used for formatting; the fourth fills {0}.
    EXPECT_EQ(Eval("I18N.GetPluralString('{0} day', '{0} days', 5, 5)"), "5 дней")
        << "the fourth value alone";
    EXPECT_EQ(Eval("I18N.GetParticularString('menu', 'Open')"), "Открыть");
    EXPECT_EQ(Eval("I18N.GetParticularPluralString('menu', 'file', 'files', 21)"), "файл");
    // From here on each call has a wrong type or too few arguments, and the message has to name
    // the method that refused it.
    EXPECT_NE(Error("I18N.GetString(5)").find("invalid arguments to method: Kalvora.I18N.GetString"),
              std::string::npos);
    EXPECT_NE(Error("I18N.GetPluralString('a', 'b')")
                  .find("invalid arguments to method: Kalvora.I18N.GetPluralString"),
              std::string::npos);
    EXPECT_NE(Error("I18N.GetParticularString('a')").find("Kalvora.I18N.GetParticularString"),
              std::string::npos);
    EXPECT_NE(Error("I18N.GetParticularPluralString('a', 'b', 'c', 'd')")
                  .find("Kalvora.I18N.GetParticularPluralString"),
              std::string::npos);
    EXPECT_NE(Error("I18N.LoadMO('not a catalogue')").find("Invalid MO catalogue"), std::string::npos);
    // The refused LoadMO must leave the earlier catalogue in use.
    EXPECT_EQ(Eval("I18N.GetString('Hello')"), "Привет");
}

// Counts listener calls from a script: the first write switches, writing back the value just read
// does not. Enumeration values come from other properties, since numbers and strings are refused.
TEST_F(I18NSurface, LanguageTakesOnlyLanguageValues) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Russian);
    state_->DoString(R"(
        calls = 0
        handle = I18N.ListenLanguageChanged(function() calls = calls + 1 end)
        -- Before any read the stored language is not the device's: writing it switches.
        I18N.Language = Engine.Application.systemLanguage
        first = calls
        device = I18N.Language
        I18N.Language = device -- what was read back is stored: nothing to do
        second = calls
    )");
    EXPECT_EQ(Eval("first"), "1");
    EXPECT_EQ(Eval("second"), "1");
    EXPECT_EQ(Eval("device == Engine.Application.systemLanguage"), "true");
    EXPECT_EQ(I18N::Language(), engine::SystemLanguage::Russian);
    EXPECT_FALSE(Error("I18N.Language = 30").empty()) << "a number is refused";
    EXPECT_FALSE(Error("I18N.Language = 'Russian'").empty());
    // A value read elsewhere switches (no table: listeners at once); after unlistening, nobody.
    I18N::SetLanguage(engine::SystemLanguage::German);
    EXPECT_EQ(Eval("calls"), "2");
    // The switch back to Russian still takes effect, as the check of I18N::Language shows, but the
    // removed listener is not called and the count stays at 2.
    state_->DoString("german = I18N.Language; I18N.UnlistenLanguageChanged(handle); I18N.Language = device");
    EXPECT_EQ(Eval("calls"), "2");
    EXPECT_EQ(I18N::Language(), engine::SystemLanguage::Russian);
    // No table was set in this test, and a null table reaches the script as nil.
    EXPECT_EQ(Eval("I18N.Catalog"), "nil");
}

} // namespace
