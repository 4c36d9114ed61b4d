/*
 * Gives each engine test a fresh world on a manual clock and lets it read back what was logged.
 * SetUp clears the console, application and build list before it creates the world, so nothing
 * carries over from an earlier test. Time moves only through Step, which advances the world by
 * `dt` per frame, and the log helpers read the console's captured lines.
 */
#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"

namespace kalvora::test {

void EngineFixture::SetUp() {
    engine::Console::Reset();
    engine::Application::Reset();
    engine::SceneManager::ClearBuildList();
    clock_ = std::make_shared<engine::ManualClock>();
    world_ = &engine::World::Create(clock_);
}

void EngineFixture::TearDown() {
    // The world goes first, so anything logged while it is destroyed is cleared by the console
    // reset below.
    engine::World::Destroy();
    world_ = nullptr;
    engine::SceneManager::ClearBuildList();
    engine::Console::Reset();
}

void EngineFixture::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        world_->Step(dt);
}

std::vector<std::string> EngineFixture::LogLines() const {
    std::vector<std::string> out;
    for (auto& l : engine::Console::Captured())
        out.push_back(l.message);
    return out;
}

std::vector<std::string> EngineFixture::ErrorLines() const {
    std::vector<std::string> out;
    for (auto& l : engine::Console::Captured())
        if (l.type == engine::LogType::Error || l.type == engine::LogType::Exception)
            out.push_back(l.message);
    return out;
}

bool EngineFixture::LogContains(const std::string& fragment) const {
    return engine::Console::CapturedContains(fragment);
}
void EngineFixture::ClearLog() {
    engine::Console::ClearCapture();
}

} // namespace kalvora::test
