#pragma once
// Attached effects, mounts and attach points, fades, attached objects, magic circles, skins,
// asset attachment and cut-scene control as the scripts see them. The physique table reaches
// the scripts as a host object holding the array; scripts hand it back as it is.
#include "script_api/LuaBindCall.h"

namespace Kalvora {

#define KALVORA_LOOKS_WRAP(Wrap, Script, Full)                                                               \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_LOOKS_WRAP(ActorAttachmentWrap, "ActorAttachment", "ActorAttachment")
KALVORA_LOOKS_WRAP(AttachObjectWrap, "AttachObject", "AttachObject")
KALVORA_LOOKS_WRAP(CGControllerWrap, "CGController", "CGController")
KALVORA_LOOKS_WRAP(FazhenWrap, "Fazhen", "Fazhen")
KALVORA_LOOKS_WRAP(ActorFadeoutWrap, "ActorFadeout", "ActorFadeout")
KALVORA_LOOKS_WRAP(ActorAttachEffectWrap, "ActorAttachEffect", "ActorAttachEffect")
KALVORA_LOOKS_WRAP(CGNextWrap, "CGNext", "CGNext")
KALVORA_LOOKS_WRAP(Game_AttachSkinWrap, "AttachSkin", "Game.AttachSkin")
KALVORA_LOOKS_WRAP(Game_AttachSkinObjectWrap, "AttachSkinObject", "Game.AttachSkinObject")
KALVORA_LOOKS_WRAP(Kalvora_GameObjectAttachWrap, "GameObjectAttach", "Kalvora.GameObjectAttach")

#undef KALVORA_LOOKS_WRAP

} // namespace Kalvora
