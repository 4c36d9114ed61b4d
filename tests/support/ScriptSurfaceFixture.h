#pragma once
// The framework fixture plus a started script state with every class bound: for tests that
// drive components the way scripts do. Header-only, so only programs that link the script
// interface include it.
#include <memory>
#include <string>

#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "support/FrameworkFixture.h"

namespace kalvora::test {

class ScriptSurfaceFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        Kalvora::LuaFileReader::Install(reader.get());
        state = std::make_unique<Kalvora::LuaState>();
        state->Start();
        Kalvora::LuaBinder::Bind(*state);
    }
    void TearDown() override {
        state.reset();
        reader.reset();
        FrameworkFixture::TearDown();
    }
    template <class T> void Global(const char* name, T* object) {
        Kalvora::LuaPushObject(state->L(), object);
        state->LuaSetGlobal(name);
    }
    void Run(const std::string& code) { state->DoString(code); }
    std::string Eval(const std::string& expr) {
        Run("result = tostring(" + expr + ")");
        state->LuaGetGlobal("result");
        std::string v = Kalvora::LuaTo<std::string>(state->L(), -1);
        state->LuaPop(1);
        return v;
    }
    // The first line of the error a chunk raises ("" when it runs).
    std::string Error(const std::string& code) {
        const std::string e = Eval("select(2, pcall(function() " + code + " end)) or ''");
        return e.substr(0, e.find('\n'));
    }

    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<Kalvora::LuaState> state;
};

} // namespace kalvora::test
