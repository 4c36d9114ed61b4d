#pragma once
// The recycling scroller and its adapters as the scripts see them.
//
// The toolkit's callbacks (UIDelegate) are made from script functions keyed by the function's
// target, so a callback read back from a variable is the script's own delegate, and adding and
// removing one function acts on one listener. A callback set by the host has no script form
// and reads as nil. The argument-less UIDelegate is the class library's action for scripts.
#include <memory>

#include "core/Scheduler.h"
#include "engine/ui/LayoutGroup.h"
#include "script_api/LuaBindCall.h"
#include "ui/ListViewAdapters.h"
#include "ui/SorvaneScroller.h"
#include "ui/UIDelegate.h"

namespace Kalvora {

// The scroller's padding is carried to the scripts as an opaque value they can hand back.
template <> inline constexpr bool LuaValueType<engine::RectOffset> = true;

inline const char kUIDelegateScriptOrigin = 0;

template <class R, class... A, class Tag> struct LuaDelegateOf<UIDelegate<R(A...), Tag>> {
    static UIDelegate<R(A...), Tag> Make(const LuaDelegate& d) {
        if (d.IsEmpty()) return {};
        return UIDelegate<R(A...), Tag>::WithKey(
            [d](A... args) -> R { return d.template Invoke<R>(args...); }, d.Target(),
            &kUIDelegateScriptOrigin);
    }
};

template <> struct LuaDelegateType<UIDelegate<void()>> {
    static const void* Kind() { return LuaDelegateType<Action>::Kind(); }
    static std::string& Name() { return LuaDelegateType<Action>::Name(); }
    static const std::shared_ptr<LuaDelegateBox>& Empty() { return LuaDelegateType<Action>::Empty(); }
};

// A callback read from a variable: the script delegate it was made from, or nil.
template <class D> struct UIScriptDelegate { D value; };

template <class D> struct LuaTraits<UIScriptDelegate<D>> {
    static void Push(lua_State* L, const UIScriptDelegate<D>& d) {
        if (d.value.IsEmpty() || d.value.Origin() != &kUIDelegateScriptOrigin) {
            lua_pushnil(L);
            return;
        }
        auto target = std::const_pointer_cast<LuaDelegateTarget>(
            std::static_pointer_cast<const LuaDelegateTarget>(d.value.Key()));
        auto box = std::make_shared<LuaDelegateBox>();
        box->delegate = LuaDelegate(std::move(target));
        box->kind = LuaDelegateType<D>::Kind();
        detail::PushDelegateBox(L, std::move(box));
    }
};

template <class C, class D, D C::*F> UIScriptDelegate<D> ReadUIDelegate(C& c) {
    return {c.*F};
}
template <class C, class D, D C::*F> void WriteUIDelegate(C& c, D d) {
    c.*F = std::move(d);
}

struct SorvaneUI_SorvaneScroller_SorvaneScrollerWrap {
    static constexpr const char* kScriptName = "SorvaneScroller";
    static constexpr const char* kFullName = "SorvaneUI.SorvaneScroller.SorvaneScroller";
    static void Register(LuaState& state);
};

struct SorvaneUI_SorvaneScroller_SorvaneScrollerCellViewWrap {
    static constexpr const char* kScriptName = "SorvaneScrollerCellView";
    static constexpr const char* kFullName = "SorvaneUI.SorvaneScroller.SorvaneScrollerCellView";
    static void Register(LuaState& state);
};

struct ListViewCellWrap {
    static constexpr const char* kScriptName = "ListViewCell";
    static constexpr const char* kFullName = "ListViewCell";
    static void Register(LuaState& state);
};

struct ListViewDelegateWrap {
    static constexpr const char* kScriptName = "ListViewDelegate";
    static constexpr const char* kFullName = "ListViewDelegate";
    static void Register(LuaState& state);
};

struct ListViewSimpleDelegateWrap {
    static constexpr const char* kScriptName = "ListViewSimpleDelegate";
    static constexpr const char* kFullName = "ListViewSimpleDelegate";
    static void Register(LuaState& state);
};

struct ListViewPageScrollWrap {
    static constexpr const char* kScriptName = "ListViewPageScroll";
    static constexpr const char* kFullName = "ListViewPageScroll";
    static void Register(LuaState& state);
};

struct ListViewPageScroll2Wrap {
    static constexpr const char* kScriptName = "ListViewPageScroll2";
    static constexpr const char* kFullName = "ListViewPageScroll2";
    static void Register(LuaState& state);
};

// The delegate constructors of the scroller's module, with their real types.
void RegisterScrollerDelegates(LuaState& state);

} // namespace Kalvora
