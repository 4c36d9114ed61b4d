#pragma once
// Skill sounds of actors: the class-wide cap on how many sounds of other players' actors may
// play at once. Only the cap today; the trigger itself comes with the actors.
#include <cstdint>

namespace Kalvora {

class ActorTriggerSound {
  public:
    static void SetOtherRoleMaxCount(int32_t maxCount) { otherRoleMaxCount_ = maxCount; }
    static int32_t OtherRoleMaxCount() { return otherRoleMaxCount_; }

  private:
    static inline int32_t otherRoleMaxCount_ = 0;
};

} // namespace Kalvora
