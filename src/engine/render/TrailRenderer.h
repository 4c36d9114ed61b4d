#pragma once
// The trail renderer as a recording stand-in: no geometry, only what callers do to it. A clear
// drops the trail drawn so far (counted, for tests); the trail follows its object's world
// position.
#include "engine/data/Field.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class TrailRenderer : public Behaviour {
  public:
    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }
    Vector3 position() const;

    float time = 5.0f; // seconds a trail point lives
    bool emitting = true;

    static void DeclareFields(FieldList<TrailRenderer>& f);

  private:
    int clearCount_ = 0;
};

} // namespace engine
