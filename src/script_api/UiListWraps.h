#pragma once
// The recycling lists, the page view and its adapter, the flow layout group and the accordion
// element as the scripts see them. The lists' delegate types share signatures (a recycle and a
// refresh callback are both (index, object)), so each gets a tagged type of its own here: a
// script delegate made for one is not taken for another, and messages name the right type.
#include <functional>

#include "script_api/LuaBindCall.h"
#include "script_api/NetWraps.h"
#include "ui/ListView.h"
#include "ui/PageViewSimpleDelegate.h"

namespace Kalvora {

template <class Tag, class Sig> struct UiScriptDelegate;
template <class Tag, class R, class... A> struct UiScriptDelegate<Tag, R(A...)> : std::function<R(A...)> {
    using Signature = std::function<R(A...)>;
    UiScriptDelegate() = default;
    explicit UiScriptDelegate(Signature f) : Signature(std::move(f)) {}
};

template <class Tag, class R, class... A> struct LuaDelegateOf<UiScriptDelegate<Tag, R(A...)>> {
    static UiScriptDelegate<Tag, R(A...)> Make(const LuaDelegate& d) {
        return UiScriptDelegate<Tag, R(A...)>(LuaDelegateOf<std::function<R(A...)>>::Make(d));
    }
};

namespace ui_delegates {
struct GetCell;
struct CellCount;
struct GetCellSize;
struct RecycleCell;
struct NumberOfCells;
struct CellRefresh;
struct CellRecycle;
} // namespace ui_delegates

using ScriptGetCellDelegate = UiScriptDelegate<ui_delegates::GetCell, engine::GameObject*(int32_t)>;
using ScriptCellCountDelegate = UiScriptDelegate<ui_delegates::CellCount, int32_t()>;
using ScriptGetCellSizeDelegate = UiScriptDelegate<ui_delegates::GetCellSize, engine::Vector2(int32_t)>;
using ScriptRecycleCellDelegate =
    UiScriptDelegate<ui_delegates::RecycleCell, void(int32_t, engine::GameObject*)>;
using ScriptNumberOfCellsDelegate = UiScriptDelegate<ui_delegates::NumberOfCells, int32_t()>;
using ScriptCellRefreshDelegate =
    UiScriptDelegate<ui_delegates::CellRefresh, void(int32_t, engine::GameObject*)>;
using ScriptCellRecycleDelegate =
    UiScriptDelegate<ui_delegates::CellRecycle, void(int32_t, engine::GameObject*)>;

// The delegate constructors that the registry places in the modules Kalvora.ListView and
// PageViewSimpleDelegate.
void RegisterListViewDelegates(LuaState& state);
void RegisterPageViewSimpleDelegateDelegates(LuaState& state);

#define KALVORA_UI_LIST_WRAP(Wrap, Script, Full)                                                             \
    struct Wrap {                                                                                            \
        static constexpr const char* kScriptName = Script;                                                   \
        static constexpr const char* kFullName = Full;                                                       \
        static void Register(LuaState& state);                                                               \
    };

KALVORA_UI_LIST_WRAP(Kalvora_ListViewWrap, "ListView", "Kalvora.ListView")
KALVORA_UI_LIST_WRAP(Kalvora_PageViewWrap, "PageView", "Kalvora.PageView")
KALVORA_UI_LIST_WRAP(PageViewSimpleDelegateWrap, "PageViewSimpleDelegate", "PageViewSimpleDelegate")
KALVORA_UI_LIST_WRAP(Kalvora_FlowLayoutGroupWrap, "FlowLayoutGroup", "Kalvora.FlowLayoutGroup")
KALVORA_UI_LIST_WRAP(Kalvora_AccordionElementWrap, "AccordionElement", "Kalvora.AccordionElement")

#undef KALVORA_UI_LIST_WRAP

} // namespace Kalvora
