#include "script_api/UiDisplayWraps.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "engine/ui/EventData.h"
#include "ui_visuals/UI3DDisplay.h"

namespace Kalvora {

namespace {

void OnDrag(UI3DDisplay& display, engine::PointerEventData* eventData) {
    if (!eventData) throw engine::ArgumentNullException("eventData");
    display.OnDrag(*eventData);
}

} // namespace

void UI3DDisplayWrap::Register(LuaState& s) {
    LuaBeginClass<UI3DDisplay, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "SetDragSpeed", LuaMethod<&UI3DDisplay::SetDragSpeed>);
    LuaBind::Function(s, "DisplayPerspective", LuaMethod<&UI3DDisplay::DisplayPerspective>);
    LuaBind::Function(s, "DisplayPerspectiveSimple", LuaMethod<&UI3DDisplay::DisplayPerspectiveSimple>);
    LuaBind::Function(s, "DisplayPerspectiveWithOffset",
                      LuaMethod<&UI3DDisplay::DisplayPerspectiveWithOffset>);
    LuaBind::Function(s, "DisplayOrthographic", LuaMethod<&UI3DDisplay::DisplayOrthographic>);
    LuaBind::Function(s, "DisplayOrthographicSimple", LuaMethod<&UI3DDisplay::DisplayOrthographicSimple>);
    LuaBind::Function(s, "Display", LuaMethod<&UI3DDisplay::Display>);
    LuaBind::Function(s, "ClearDisplay", LuaMethod<&UI3DDisplay::ClearDisplay>);
    LuaBind::Function(s, "ResetRotation", LuaMethod<&UI3DDisplay::ResetRotation>);
    LuaBind::Function(s, "SetRotation", LuaMethod<&UI3DDisplay::SetRotation>);
    LuaBind::Function(s, "SetScale", LuaMethod<&UI3DDisplay::SetScale>);
    LuaBind::Function(s, "OnDrag", LuaMethod<&OnDrag>);
    LuaBind::Function(s, "__eq", LuaEq<UI3DDisplay>);
    LuaBind::Function(s, "__tostring", LuaToString<UI3DDisplay>);
    LuaBind::Variable(s, "FitScaleRoot", LuaGetter<&UI3DDisplay::FitScaleRoot>, nullptr);
    LuaBind::Variable(s, "DisplayCamera", LuaGetter<&UI3DDisplay::DisplayCamera>,
                      LuaSetter<&UI3DDisplay::SetDisplayCamera>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
