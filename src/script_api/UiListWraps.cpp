#include "script_api/UiListWraps.h"

#include "engine/ui/EventData.h"
#include "ui/Accordion.h"
#include "ui/FlowLayoutGroup.h"
#include "ui/GridView.h"
#include "ui/LinearView.h"
#include "ui/PageView.h"

namespace Kalvora {

namespace {

using engine::GameObject;
using engine::PointerEventData;

// A host delegate made from a script delegate; it keeps the script delegate so that reading
// the variable gives it back. A delegate set by the host itself reads as nil.
template <class D> struct Held {
    LuaDelegate script;
    D fn;
    template <class... A> auto operator()(A... args) const { return fn(args...); }
};

template <class D, class F> void Store(F& slot, const NetScriptDelegate<D>& d) {
    if (d.script.IsEmpty())
        slot = nullptr;
    else
        slot = Held<D>{d.script, d.value};
}

template <class D, class F> NetScriptDelegate<D> Read(const F& slot) {
    if (const auto* held = slot.template target<Held<D>>()) return {held->script, held->fn};
    return {};
}

// ---- ListView ----

void BeginDrag(ListView& v, PointerEventData* e) {
    PointerEventData none;
    v.OnBeginDrag(e ? *e : none);
}
void EndDrag(ListView& v, PointerEventData* e) {
    PointerEventData none;
    v.OnEndDrag(e ? *e : none);
}
void Reload0(ListView& v) {
    v.Reload();
}
void Reload1(ListView& v, ListView::ReloadCallback callback) {
    v.Reload(std::move(callback));
}
void Jump1(ListView& v, int32_t index) {
    v.JumpToIndex(index);
}
void Jump2(ListView& v, int32_t index, float offset) {
    v.JumpToIndex(index, offset);
}

// A delegate variable over a list's getter and setter.
template <class D, auto Getter, auto Setter> struct ListSlot {
    static NetScriptDelegate<D> Get(ListView& v) { return Read<D>((v.*Getter)()); }
    static void Set(ListView& v, NetScriptDelegate<D> d) {
        std::remove_cvref_t<decltype((v.*Getter)())> f;
        Store(f, d);
        (v.*Setter)(std::move(f));
    }
};
using GetCellSlot = ListSlot<ScriptGetCellDelegate, &ListView::GetCellDel, &ListView::SetGetCellDel>;
using CellCountSlot = ListSlot<ScriptCellCountDelegate, &ListView::CellCountDel, &ListView::SetCellCountDel>;
using GetCellSizeSlot =
    ListSlot<ScriptGetCellSizeDelegate, &ListView::GetCellSizeDel, &ListView::SetGetCellSizeDel>;
using RecycleCellSlot =
    ListSlot<ScriptRecycleCellDelegate, &ListView::RecycleCellDel, &ListView::SetRecycleCellDel>;

// The active cells as a script array (1-based), in index order.
struct CellArray {
    std::vector<GameObject*> cells;
};
CellArray ActiveCells(ListView& v) {
    return {v.ActiveCells()};
}

// ---- PageViewSimpleDelegate ----

using Adapter = PageViewSimpleDelegate;
// A delegate variable over one of the adapter's fields.
template <class D, auto Field> struct AdapterSlot {
    static NetScriptDelegate<D> Get(Adapter& a) { return Read<D>(a.*Field); }
    static void Set(Adapter& a, NetScriptDelegate<D> d) { Store(a.*Field, d); }
};
using NumberOfCellsSlot = AdapterSlot<ScriptNumberOfCellsDelegate, &Adapter::NumberOfCellsDel>;
using CellRefreshSlot = AdapterSlot<ScriptCellRefreshDelegate, &Adapter::CellRefreshDel>;
using CellRecycleSlot = AdapterSlot<ScriptCellRecycleDelegate, &Adapter::CellRecycleDel>;

template <class D> void Ctor(LuaState& s, const std::string& owner, const char* name) {
    LuaRegisterDelegate<D>(s, name, owner + "." + name);
}

void ListViewDelegates(LuaState& s) {
    Ctor<ScriptGetCellDelegate>(s, "Kalvora.ListView", "GetCellDelegate");
    Ctor<ScriptCellCountDelegate>(s, "Kalvora.ListView", "CellCountDelegate");
    Ctor<ScriptGetCellSizeDelegate>(s, "Kalvora.ListView", "GetCellSizeDelegate");
    Ctor<ScriptRecycleCellDelegate>(s, "Kalvora.ListView", "RecycleCellDelegate");
}

void AdapterDelegates(LuaState& s) {
    Ctor<ScriptNumberOfCellsDelegate>(s, "PageViewSimpleDelegate", "NumberOfCellsDelegate");
    Ctor<ScriptCellRefreshDelegate>(s, "PageViewSimpleDelegate", "CellRefreshDelegate");
    Ctor<ScriptCellRecycleDelegate>(s, "PageViewSimpleDelegate", "CellRecycleDelegate");
}

} // namespace

template <> struct LuaTraits<CellArray> {
    static void Push(lua_State* L, const CellArray& a) {
        lua_createtable(L, static_cast<int>(a.cells.size()), 0);
        int k = 1;
        for (GameObject* go : a.cells) {
            LuaPushObject(L, go);
            lua_rawseti(L, -2, k++);
        }
    }
};

void RegisterListViewDelegates(LuaState& s) {
    ListViewDelegates(s);
}

void RegisterPageViewSimpleDelegateDelegates(LuaState& s) {
    AdapterDelegates(s);
}

void Kalvora_ListViewWrap::Register(LuaState& s) {
    LuaBeginClass<ListView, engine::UIBehaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    // The linear list and the grid have no class: they are pushed as ListView, with the
    // binding layer's one warning per type.
    LuaTypes::Declare<LinearView, ListView>("Kalvora.LinearView");
    LuaTypes::Declare<GridView, ListView>("Kalvora.GridView");
    LuaBind::Function(s, "OnBeginDrag", LuaMethod<&BeginDrag>);
    LuaBind::Function(s, "OnEndDrag", LuaMethod<&EndDrag>);
    LuaBind::Function(s, "Reload", LuaOverloads<M<&Reload0>, M<&Reload1>>);
    LuaBind::Function(s, "JumpToIndex", LuaOverloads<M<&Jump1>, M<&Jump2>, M<&ListView::JumpToIndex>>);
    LuaBind::Function(s, "__eq", LuaEq<ListView>);
    LuaBind::Function(s, "__tostring", LuaToString<ListView>);
    LuaBind::Variable(s, "GetCellDel", LuaGetter<&GetCellSlot::Get>, LuaSetter<&GetCellSlot::Set>);
    LuaBind::Variable(s, "CellCountDel", LuaGetter<&CellCountSlot::Get>, LuaSetter<&CellCountSlot::Set>);
    LuaBind::Variable(s, "GetCellSizeDel", LuaGetter<&GetCellSizeSlot::Get>,
                      LuaSetter<&GetCellSizeSlot::Set>);
    LuaBind::Variable(s, "RecycleCellDel", LuaGetter<&RecycleCellSlot::Get>,
                      LuaSetter<&RecycleCellSlot::Set>);
    LuaBind::Variable(s, "ActiveCellsStartIndex", LuaGetter<&ListView::ActiveCellsStartIndex>, nullptr);
    LuaBind::Variable(s, "ActiveCellsEndIndex", LuaGetter<&ListView::ActiveCellsEndIndex>, nullptr);
    LuaBind::Variable(s, "IsJumping", LuaGetter<&ListView::IsJumping>, nullptr);
    LuaBind::Variable(s, "ActiveCells", LuaGetter<&ActiveCells>, nullptr);
    Ctor<ScriptRecycleCellDelegate>(s, "Kalvora.ListView", "RecycleCellDelegate");
    Ctor<ScriptGetCellSizeDelegate>(s, "Kalvora.ListView", "GetCellSizeDelegate");
    Ctor<ScriptCellCountDelegate>(s, "Kalvora.ListView", "CellCountDelegate");
    Ctor<ScriptGetCellDelegate>(s, "Kalvora.ListView", "GetCellDelegate");
    LuaBind::EndClass(s);
}

void Kalvora_PageViewWrap::Register(LuaState& s) {
    LuaBeginClass<PageView, ListView>(s, kScriptName, kFullName, "Kalvora.ListView");
    LuaBind::Function(s, "__eq", LuaEq<PageView>);
    LuaBind::Function(s, "__tostring", LuaToString<PageView>);
    LuaBind::Variable(s, "ActiveCellsMiddleIndex", LuaGetter<&PageView::ActiveCellsMiddleIndex>, nullptr);
    LuaBind::EndClass(s);
}

// The end-of-drag handler stays out: only the event system calls it.
void PageViewSimpleDelegateWrap::Register(LuaState& s) {
    LuaBeginClass<Adapter, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "__eq", LuaEq<Adapter>);
    LuaBind::Function(s, "__tostring", LuaToString<Adapter>);
    LuaBind::Variable(s, "NumberOfCellsDel", LuaGetter<&NumberOfCellsSlot::Get>,
                      LuaSetter<&NumberOfCellsSlot::Set>);
    LuaBind::Variable(s, "CellRefreshDel", LuaGetter<&CellRefreshSlot::Get>,
                      LuaSetter<&CellRefreshSlot::Set>);
    LuaBind::Variable(s, "CellRecycleDel", LuaGetter<&CellRecycleSlot::Get>,
                      LuaSetter<&CellRecycleSlot::Set>);
    Ctor<ScriptCellRecycleDelegate>(s, "PageViewSimpleDelegate", "CellRecycleDelegate");
    Ctor<ScriptCellRefreshDelegate>(s, "PageViewSimpleDelegate", "CellRefreshDelegate");
    Ctor<ScriptNumberOfCellsDelegate>(s, "PageViewSimpleDelegate", "NumberOfCellsDelegate");
    LuaBind::EndClass(s);
}

// The C++ base is the UI behaviour, the nearest engine class with a host type; the script base
// is the engine's layout group (and toggle, below), whose registered members reach through.
void Kalvora_FlowLayoutGroupWrap::Register(LuaState& s) {
    using G = FlowLayoutGroup;
    LuaBeginClass<G, engine::UIBehaviour>(s, kScriptName, kFullName, "Engine.UI.LayoutGroup");
    LuaBind::Function(s, "CalculateLayoutInputHorizontal", LuaMethod<&G::CalculateLayoutInputHorizontal>);
    LuaBind::Function(s, "CalculateLayoutInputVertical", LuaMethod<&G::CalculateLayoutInputVertical>);
    LuaBind::Function(s, "SetLayoutHorizontal", LuaMethod<&G::SetLayoutHorizontal>);
    LuaBind::Function(s, "SetLayoutVertical", LuaMethod<&G::SetLayoutVertical>);
    LuaBind::Function(s, "UpdateLayoutHorizontal", LuaMethod<&G::UpdateLayoutHorizontal>);
    LuaBind::Function(s, "UpdateLayoutVertical", LuaMethod<&G::UpdateLayoutVertical>);
    LuaBind::Function(s, "__eq", LuaEq<G>);
    LuaBind::Function(s, "__tostring", LuaToString<G>);
    LuaBind::Variable(s, "Spacing", LuaGetter<&G::Spacing>, nullptr);
    LuaBind::Variable(s, "WorkingRowWidth", LuaGetter<&G::WorkingRowWidth>, nullptr);
    LuaBind::Variable(s, "LastRowWidth", LuaGetter<&G::LastRowWidth>, LuaSetter<&G::SetLastRowWidth>);
    LuaBind::EndClass(s);
}

void Kalvora_AccordionElementWrap::Register(LuaState& s) {
    LuaBeginClass<AccordionElement, engine::UIBehaviour>(s, kScriptName, kFullName, "Engine.UI.Toggle");
    LuaBind::Function(s, "Refresh", LuaMethod<&AccordionElement::Refresh>);
    LuaBind::Function(s, "__eq", LuaEq<AccordionElement>);
    LuaBind::Function(s, "__tostring", LuaToString<AccordionElement>);
    LuaBind::EndClass(s);
}

} // namespace Kalvora
