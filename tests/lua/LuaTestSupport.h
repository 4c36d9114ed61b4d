#pragma once
// Shared pieces of the Lua layer tests: a reader serving in-memory files (recording every
// name asked for) with the shipped start script behind it, and a started state.
#include "engine/support/Console.h"
#include "lua/LuaFileReader.h"
#include "lua/LuaState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KalvoraTest {

inline std::string ScriptsFolder() {
    return (std::filesystem::path(KALVORA_SOURCE_ROOT) / "src/lua/scripts").lexically_normal().string();
}

class MemoryReader : public Kalvora::LuaFileReader {
  public:
    MemoryReader() : scripts_({ScriptsFolder()}) {}
    std::optional<std::vector<uint8_t>> ReadFile(const std::string& name) override {
        asked.push_back(name);
        auto it = files.find(name);
        if (it != files.end()) return std::vector<uint8_t>(it->second.begin(), it->second.end());
        return scripts_.ReadFile(name);
    }
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;

  private:
    Kalvora::LuaPlainFileReader scripts_;
};

// A started state over a MemoryReader installed before the state is created.
class LuaFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Console::Reset();
        reader = std::make_unique<MemoryReader>();
        Kalvora::LuaFileReader::Install(reader.get());
        state = std::make_unique<Kalvora::LuaState>();
        state->Start();
    }
    void TearDown() override {
        state.reset();
        reader.reset(); // uninstalls itself
    }
    // Runs code and returns the global `result` as T.
    template <class T> T Eval(const std::string& code) {
        state->DoString(code);
        state->LuaGetGlobal("result");
        T value = Kalvora::LuaTo<T>(state->L(), -1);
        state->LuaPop(1);
        return value;
    }

    std::unique_ptr<MemoryReader> reader;
    std::unique_ptr<Kalvora::LuaState> state;
};

} // namespace KalvoraTest
