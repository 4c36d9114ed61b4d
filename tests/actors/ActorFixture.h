#pragma once
// An actor on a walkable floor (top at y = 0, x and z in -50..50) with a capsule collider on
// the Role layer, fixed steps of 1/64 s, and the layer names the movement code reads.
#include <memory>
#include <string>
#include <vector>

#include "actors/ActorQingGong.h"
#include "actors/ActorQingGongObject.h"
#include "actors/GridFindWay.h"
#include "actors/MoveableObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LayerNames.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/GameLayers.h"
#include "support/MaskMaker.h"
#include "support/ScriptSurfaceFixture.h"

namespace kalvora::test {

constexpr float kFixed = 1.0f / 64.0f;

// A started script state is at hand too (ScriptSurfaceFixture) for tests that drive the actor
// the way scripts do.
class ActorFixture : public ScriptSurfaceFixture {
  public:
    struct Report {
        int frame;
        QingGongState state;
        bool operator==(const Report&) const = default;
    };

  protected:
    void SetUp() override {
        ScriptSurfaceFixture::SetUp();
        const char* names[] = {"Walkable", "Clickable", "MainRole", "Role", "BigBuilding", "SmallBuilding"};
        for (int i = 0; i < 6; ++i)
            engine::LayerMask::SetLayerName(8 + i, names[i]);
        GameLayers::ResetForTest();
        engine::Time::SetFixedDeltaTime(kFixed);
        Box("floor", {0, -1, 0}, {100, 2, 100}, GameLayers::Walkable());
        engine::GameObject* go = engine::GameObject::Create("actor");
        go->SetLayer(GameLayers::Role());
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 1, 0};
        mover = go->AddComponent<MoveableObject>();
        mover->SetStateChangeCallBack([this](QingGongState s) { states.push_back({frame, s}); });
        mover->SetMoveCallback([this](int code) { moves.push_back(code); });
        mover->SetRotateCallback([this](int code) { rotates.push_back(code); });
    }
    void TearDown() override {
        ScriptSurfaceFixture::TearDown();
        ActorQingGong::ResetForTest();
        MoveableObject::heightDifference = 1;
        engine::LayerMask::ResetForTest();
        GameLayers::ResetForTest();
    }
    engine::GameObject* Box(const char* name, engine::Vector3 at, engine::Vector3 size, int layer) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    // A leap asset with constant speed curves (flat keys at 0 and at the given end times).
    std::shared_ptr<ActorQingGongObject> Leap(float up, float upEnd, float forward = 0,
                                              float forwardEnd = 0) {
        auto a = engine::ScriptableObject::CreateInstance<ActorQingGongObject>();
        if (upEnd > 0) {
            a->verticalCurve = engine::AnimationCurve({{0, up}, {upEnd, up}});
            a->enableVerticalCurve = true;
        }
        if (forwardEnd > 0) {
            a->horizonCurve = engine::AnimationCurve({{0, forward}, {forwardEnd, forward}});
            a->enableHorizonCurve = true;
        }
        return a;
    }
    // A grid of '.' Way, '#' Obstacle, 'b' Border, 't' Tunnel rows (y from 0), cells of 1 unit
    // from the world origin.
    void Grid(const std::vector<std::string>& rows) {
        std::vector<uint8_t> cells;
        for (const auto& row : rows)
            for (char c : row)
                cells.push_back(c == '#' ? 0 : c == 'b' ? 8 : c == 't' ? 7 : 1);
        const int w = int(rows[0].size()), h = int(rows.size());
        auto g = std::make_shared<Kalvora::GridFindWay>(w, h);
        g->LoadData(w, h, MakeMask(cells));
        MoveableObject::SetGridFindWay(g);
        MoveableObject::SetLogicMap(0, 0, 1, 1);
    }
    // One frame of one fixed step.
    void Fixed(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            ++frame;
            Step(1, kFixed);
        }
    }
    // Fixed steps until the actor is back on the ground (at least one, at most `bound`).
    void UntilLanded(int bound = 1000) {
        Fixed();
        for (int i = 1; i < bound && !mover->IsOnGround(); ++i)
            Fixed();
    }
    engine::Vector3 Position() const { return mover->transform()->position(); }

    MoveableObject* mover = nullptr;
    int frame = 0;
    std::vector<Report> states;
    std::vector<int> moves, rotates;
};

inline std::ostream& operator<<(std::ostream& os, const ActorFixture::Report& r) {
    return os << "step " << r.frame << ": " << int(r.state);
}

} // namespace kalvora::test
