/*
 * Binds the minimap camera and the static batching helper to Lua; only the map texture needs local
 * accessors, which convert between the script's plain pointer and the shared ownership the camera
 * works with.
 */
#include "script_api/SceneWraps.h"

#include "render/SceneUtilities.h"

namespace Kalvora {

namespace {

std::shared_ptr<engine::Texture> GetMapTexture(MinimapCamera& m) {
    return m.MapTexture();
}
void SetMapTexture(MinimapCamera& m, engine::Texture* texture) {
    // Ownership is joined through the texture's own control block; wrapping the raw pointer in a
    // new shared_ptr would start a second count and delete the texture twice. A null texture is
    // passed on as null.
    m.SetMapTexture(texture ? std::dynamic_pointer_cast<engine::Texture>(texture->weak_from_this().lock())
                            : nullptr);
}

} // namespace

void Kalvora_MinimapCameraWrap::Register(LuaState& s) {
    using M = MinimapCamera;
    LuaBeginClass<M, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "TransformWorldToUV", LuaMethod<&M::TransformWorldToUV>);
    LuaBind::Function(s, "TransformUVToWorld", LuaMethod<&M::TransformUVToWorld>);
    LuaBind::Function(s, "__eq", LuaEq<M>);
    LuaBind::Function(s, "__tostring", LuaToString<M>);
    LuaBind::StaticVariable(s, "Instance", LuaStaticGetter<&M::Instance>, nullptr);
    LuaBind::Variable(s, "MapTexture", LuaGetter<&GetMapTexture>, LuaSetter<&SetMapTexture>);
    LuaBind::EndClass(s);
}

void SceneOptimizeMgrWrap::Register(LuaState& s) {
    LuaBeginClass<SceneOptimizeMgr, void>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<SceneOptimizeMgr>::Make>>);
    LuaBind::Function(s, "StaticBatch", LuaStatic<&SceneOptimizeMgr::StaticBatch>);
    LuaBind::Function(s, "__tostring", LuaToString<SceneOptimizeMgr>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
