#pragma once
// An engine world with the bridge scheduler's component and the stand-in host installed, every
// facade and channel event as at process start.
#include <string>
#include <vector>

#include "device/ChannelAgent.h"
#include "device/ChannelAgentHost.h"
#include "device/DeviceTool.h"
#include "device/SdkScheduler.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace kalvora::test {

class BridgeFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::SetPlaying(true);
        engine::JavaHost::Reset();
        Kalvora::ChannelAgent::ResetForTest();
        Kalvora::ResetDeviceFacadesForTest();
        ClearEvents();
        Kalvora::AudioPlayer::Listener()->CompleteDelegate = {};
        Kalvora::ChannelAgentHost::Install();
        scheduler = engine::GameObject::Create("SdkScheduler")->AddComponent<Kalvora::SdkScheduler>();
    }
    void TearDown() override {
        Kalvora::ChannelAgentHost::Uninstall();
        ClearEvents();
        engine::JavaHost::Reset();
        EngineFixture::TearDown();
    }
    static void ClearEvents() {
        using E = Kalvora::ChannelAgentEvent;
        E::InitializedEvent.Clear();
        E::LoginEvent.Clear();
        E::ReserveEvent.Clear();
        E::LogoutEvent.Clear();
        E::ExitEvent.Clear();
    }
    // Hands the callback to the host thread and waits until its proxy has posted it.
    static void HostCalls(Kalvora::ChannelAgentHost::Callback cb) {
        Kalvora::ChannelAgentHost::Deliver(std::move(cb));
        Kalvora::ChannelAgentHost::WaitIdle();
    }
    static std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (const auto& c : Kalvora::ChannelAgentHost::Journal())
            out.push_back(c.className + "." + c.method);
        return out;
    }
    Kalvora::SdkScheduler* scheduler = nullptr;
};

} // namespace kalvora::test
