/*
 * Registers the grayscale and gradient components with Lua, so that scripts can read and write
 * their settings and call the gradient's mesh step. Both Register functions open a class, add its
 * functions and variables and close it again, and the entries must stand between the opening and
 * closing calls. Script writes go through the components' setters, not straight to a field.
 */
#include "script_api/UiVisualWraps.h"

#include "engine/assets/Mesh.h"
#include "script_api/LuaBindCall.h"
#include "ui_visuals/UIGradient.h"
#include "ui_visuals/UIGrayscale.h"

namespace Kalvora {

namespace {

// The two ModifyMesh forms, tried in this order: the mesh form of the mesh-effect base, then
// the mesh-builder form the gradient overrides. Both are virtual calls on the object.
void ModifyMeshForm(UIGradient& g, engine::Mesh* mesh) {
    // A null mesh is passed on unchanged; handling it is left to the virtual method.
    g.ModifyMesh(mesh);
}
void ModifyBuilderForm(UIGradient& g, engine::MeshBuilder* builder) {
    // This overload takes a reference, so a null builder has to stop here: dereferencing it would
    // be undefined behaviour.
    if (builder) g.ModifyMesh(*builder);
}

} // namespace

void Kalvora_UIGrayscaleWrap::Register(LuaState& s) {
    LuaBeginClass<UIGrayscale, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<UIGrayscale>);
    LuaBind::Function(s, "__tostring", LuaToString<UIGrayscale>);
    LuaBind::Variable(s, "GrayScale", LuaGetter<&UIGrayscale::GrayScale>,
                      LuaSetter<&UIGrayscale::SetGrayScale>);
    LuaBind::EndClass(s);
}

void Kalvora_UIGradientWrap::Register(LuaState& s) {
    LuaBeginClass<UIGradient, engine::BaseMeshEffect>(s, kScriptName, kFullName, "Engine.UI.BaseMeshEffect");
    // Both forms share one script name. The order of the list is the order of trial, so swapping
    // the entries could change which form an ambiguous argument reaches.
    LuaBind::Function(s, "ModifyMesh", LuaOverloads<M<&ModifyMeshForm>, M<&ModifyBuilderForm>>);
    LuaBind::Function(s, "__eq", LuaEq<UIGradient>);
    LuaBind::Function(s, "__tostring", LuaToString<UIGradient>);
    LuaBind::Variable(s, "GradientMode", LuaGetter<&UIGradient::GradientMode>,
                      LuaSetter<&UIGradient::SetGradientMode>);
    LuaBind::Variable(s, "GradientDirection", LuaGetter<&UIGradient::GradientDirection>,
                      LuaSetter<&UIGradient::SetGradientDirection>);
    LuaBind::Variable(s, "ColorMode", LuaGetter<&UIGradient::ColorMode>,
                      LuaSetter<&UIGradient::SetColorMode>);
    LuaBind::Variable(s, "Color1", LuaGetter<&UIGradient::Color1>, LuaSetter<&UIGradient::SetColor1>);
    LuaBind::Variable(s, "Color2", LuaGetter<&UIGradient::Color2>, LuaSetter<&UIGradient::SetColor2>);
    LuaBind::Variable(s, "UseGraphicAlpha", LuaGetter<&UIGradient::UseGraphicAlpha>,
                      LuaSetter<&UIGradient::SetUseGraphicAlpha>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
