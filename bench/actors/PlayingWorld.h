#pragma once
// A fresh playing world with the scheduler's object and frames of 1/32 s, for the benchmarks of
// components that read the frame time; and a target too far away for anything to reach.
#include "core/Scheduler.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace kalvora::bench {

constexpr float kFrame = 1.0f / 32.0f;

struct PlayingWorld {
    PlayingWorld() {
        if (engine::World::TryCurrent()) engine::World::Destroy();
        engine::World::Create();
        engine::Application::SetPlaying(true);
        Kalvora::Scheduler::EnsureInstance();
        engine::World::Current().time.deltaTime = kFrame;
    }
    ~PlayingWorld() { engine::World::Destroy(); }
};

inline engine::Transform* FarTarget() {
    auto* t = engine::GameObject::Create("target")->transform();
    t->SetPosition(engine::Vector3(0, 0, 1e7f));
    return t;
}

} // namespace kalvora::bench
