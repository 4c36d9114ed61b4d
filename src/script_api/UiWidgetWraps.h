#pragma once
// Binding classes of the UI toolkit's widget, input and screen-adaptation components, and
// the script forms of their callbacks: a script function becomes a widget callback keyed by
// the function, so removing "the same function" removes it.
#include <any>
#include <memory>
#include <new>

#include "lua/LuaDelegate.h"
#include "script_api/LuaBindCall.h"
#include "ui/UIAction.h"
#include "ui/UIDrag.h"
#include "ui/UIJoystick.h"

namespace Kalvora {

// The drag data as a script reads it: the stored script value, else what the kind allows.
struct UIDragDataValue {
    const std::any* value = nullptr;
};
template <> struct LuaTraits<UIDragDataValue> { static void Push(lua_State* L, const UIDragDataValue& v); };

// The kind of key a script function's widget callback carries: its delegate target.
inline const void* UIActionScriptKey() {
    static const char tag = 0;
    return &tag;
}

template <class... A> struct LuaDelegateOf<UIAction<A...>> {
    static UIAction<A...> Make(const LuaDelegate& d) {
        if (d.IsEmpty()) return {};
        return UIAction<A...>::WithKey([d](A... args) { d.Invoke(args...); }, d.Target(),
                                       UIActionScriptKey());
    }
};
template <> struct LuaDelegateOf<UIDrag::DropCallBackAction> {
    static UIDrag::DropCallBackAction Make(const LuaDelegate& d) {
        if (d.IsEmpty()) return {};
        return UIDrag::DropCallBackAction::WithKey(
            [d](const std::any& data, engine::GameObject* go) { d.Invoke(UIDragDataValue{&data}, go); },
            d.Target(), UIActionScriptKey());
    }
};

// A widget callback field as a script reads it: nil when empty, the script function itself
// when it holds just one, else a function that calls them all.
template <class... A> struct UIActionRead { UIAction<A...> action; };

namespace detail {
template <class T> T UIActionArg(lua_State* L, int i) {
    if constexpr (std::is_same_v<T, bool>)
        return lua_toboolean(L, i) != 0;
    else
        return static_cast<T>(luaL_checknumber(L, i));
}
template <class... A> struct UIActionBox {
    UIAction<A...> action;
    static const char* MetaName() {
        static const std::string name = "Kalvora.UIActionBox." + LuaTypes::Demangle(typeid(UIAction<A...>));
        return name.c_str();
    }
    static int Gc(lua_State* L) {
        static_cast<UIActionBox*>(lua_touserdata(L, 1))->~UIActionBox();
        return 0;
    }
    static int Call(lua_State* L) {
        auto* box = static_cast<UIActionBox*>(lua_touserdata(L, lua_upvalueindex(1)));
        [&]<size_t... I>(std::index_sequence<I...>) {
            box->action(UIActionArg<A>(L, static_cast<int>(I) + 1)...);
        }
        (std::index_sequence_for<A...>{});
        return 0;
    }
};
} // namespace detail

template <class... A> struct LuaTraits<UIActionRead<A...>> {
    static void Push(lua_State* L, const UIActionRead<A...>& v) {
        const auto* entries = v.action.entries();
        if (!entries) {
            lua_pushnil(L);
            return;
        }
        if (entries->size() == 1 && entries->front().keyKind == UIActionScriptKey()) {
            auto target = std::static_pointer_cast<const LuaDelegateTarget>(entries->front().key);
            if (!target->hasSelf) {
                target->function.Push(L);
                return;
            }
        }
        using Box = detail::UIActionBox<A...>;
        void* mem = lua_newuserdata(L, sizeof(Box));
        new (mem) Box{v.action};
        if (luaL_newmetatable(L, Box::MetaName())) {
            lua_pushcfunction(L, &Box::Gc);
            lua_setfield(L, -2, "__gc");
        }
        lua_setmetatable(L, -2);
        lua_pushcclosure(L, &LuaBindGuarded<&Box::Call>, 1);
    }
};

#define KALVORA_UI_WIDGET_WRAP(Wrap, Script, Full)                                                           \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_UI_WIDGET_WRAP(UIJoystickWrap, "UIJoystick", "UIJoystick")
KALVORA_UI_WIDGET_WRAP(UIJoystick_JoystickModeWrap, "JoystickMode", "UIJoystick.JoystickMode")
KALVORA_UI_WIDGET_WRAP(UIDragWrap, "UIDrag", "UIDrag")
KALVORA_UI_WIDGET_WRAP(Kalvora_UIFollowTargetWrap, "UIFollowTarget", "Kalvora.UIFollowTarget")
KALVORA_UI_WIDGET_WRAP(UIFollowDistanceWrap, "UIFollowDistance", "UIFollowDistance")
KALVORA_UI_WIDGET_WRAP(UIEffectWrap, "UIEffect", "UIEffect")
KALVORA_UI_WIDGET_WRAP(SafeAreaAdpaterWrap, "SafeAreaAdpater", "SafeAreaAdpater")
KALVORA_UI_WIDGET_WRAP(Kalvora_SortingOrderOverriderWrap, "SortingOrderOverrider",
                       "Kalvora.SortingOrderOverrider")

#undef KALVORA_UI_WIDGET_WRAP

} // namespace Kalvora
