#pragma once
// Shows a pooled click effect at the pointer whenever a press lands on a UI object, cycling
// through its effect templates. The effect goes back to the pool on the next press or when
// its animator raises "exit"; each shown effect's "exit" subscription is dropped with it, and
// a late "exit" of an effect already returned does nothing.
#include <vector>

#include "core/Signal.h"
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Canvas;
}

class UIMouseClick : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> effects;

    engine::GameObject* effectInstance() const { return effectInstance_.get(); }
    int index() const { return index_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void DeclareFields(engine::FieldList<UIMouseClick>& f);

  private:
    void ShowEffect(const engine::Vector2& screenPosition);
    void ReturnEffect();
    engine::Ref<engine::GameObject> effectInstance_;
    Kalvora::SignalHandle exitHandle_;
    engine::Ref<engine::Canvas> canvas_;
    int index_ = 0;
    engine::Vector3 normal_scale_{1, 1, 1};
};
