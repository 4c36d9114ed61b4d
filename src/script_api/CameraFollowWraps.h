#pragma once
// The follow camera and the small movers the scripts drive: CameraFollow, CurveMove,
// LockRotation, FollowTarget and TrailRendererController. Numbers that would put a camera or
// a mover at no finite place (swipes, pinches, angles, distances, offsets, move distances and
// times) are refused here with a warning; the component keeps what it had.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

#define KALVORA_CAMERA_FOLLOW_WRAP(Wrap, Script)                                                             \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Script;                                                     \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_CAMERA_FOLLOW_WRAP(CameraFollowWrap, "CameraFollow")
KALVORA_CAMERA_FOLLOW_WRAP(CurveMoveWrap, "CurveMove")
KALVORA_CAMERA_FOLLOW_WRAP(LockRotationWrap, "LockRotation")
KALVORA_CAMERA_FOLLOW_WRAP(FollowTargetWrap, "FollowTarget")
KALVORA_CAMERA_FOLLOW_WRAP(TrailRendererControllerWrap, "TrailRendererController")

#undef KALVORA_CAMERA_FOLLOW_WRAP

} // namespace Kalvora
