#pragma once
// A started application root whose scripts drive the utility libraries, with the loopback
// HTTP server and helpers to read script globals.
#include <string>

#include "engine/platform/ScreenCapture.h"
#include "host/DeveloperTools.h"
#include "host/HostFixture.h"
#include "host/UtilGame.h"
#include "support_http/HttpTestServer.h"

namespace kalvora::test {

class UtilFixture : public HostFixture {
  protected:
    void SetUp() override {
        HostFixture::SetUp();
        UtilGame::ResetForTest();
        Kalvora::DeveloperGm::ResetForTest();
        Kalvora::DeveloperHotupdate::ResetForTest();
        engine::ScreenCapture::Reset();
        server_.Start();
    }
    void TearDown() override {
        server_.Stop();
        engine::ScreenCapture::Reset();
        engine::Console::SetFilter(engine::LogType::Log);
        HostFixture::TearDown();
    }

    Kalvora::GameRoot* Start(const std::string& main = "calls = {}") {
        BuildContent({{"main", main}});
        Kalvora::GameRoot* root = StartUp();
        EXPECT_TRUE(Kalvora::GameRoot::StartupDone()) << Kalvora::GameRoot::StartupError();
        return root;
    }
    Kalvora::LuaState& Lua() { return *Kalvora::GameRoot::Instance()->GetLuaState(); }
    void Run(const std::string& code) { Lua().DoString(code); }
    std::string Text(const std::string& expression) {
        return Global(Kalvora::GameRoot::Instance(), expression);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.Port()) + path;
    }

    engine::test::HttpTestServer server_;
};

} // namespace kalvora::test
