#pragma once
// 2D trigger entry. Once per frame, in the input phase, every enabled 2D trigger collider is
// tested against every other enabled 2D collider of another object; when a pair starts to
// overlap, the components of the trigger's object that implement ITriggerEnter2D get
// OnTriggerEnter2D with the entering collider. A pair reports again only after it has stopped
// overlapping. The step runs from the first 2D collider enabled in a world.
namespace engine {

class PolygonCollider2D;

class ITriggerEnter2D {
  public:
    virtual ~ITriggerEnter2D() = default;
    virtual void OnTriggerEnter2D(PolygonCollider2D* other) = 0;
};

namespace Triggers2D {
// Starts the per-frame step in the current world if it is not running.
void Ensure();
// Runs the step now (the world runs it every frame).
void Step();
} // namespace Triggers2D

} // namespace engine
