#pragma once
// The scene's audio listener as a recording stand-in: where it hears from is its object's
// world position; nothing is mixed. Moves are counted for tests.
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Behaviour {
  public:
    Vector3 position() const;
    // Moves the listener's object to `world`.
    void SetPosition(const Vector3& world);
    int positionWrites() const { return positionWrites_; }

    static void DeclareFields(FieldList<AudioListener>& f);
    // The first listener active and enabled in a loaded scene, in the order they were enabled;
    // null when there is none.
    static AudioListener* FirstActive();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int positionWrites_ = 0;
};

} // namespace engine
