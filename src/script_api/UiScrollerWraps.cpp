/*
 * Exposes the recycling scroller, its cell views, its data delegates and the two pagers to Lua. A
 * Register function opens one class with LuaBeginClass, adds entries to it and closes it with
 * EndClass, so new entries belong between those two calls. Small free functions above them adapt
 * host methods that have several argument counts, or that need a null check before the call.
 * Script callbacks pass through ReadUIDelegate and WriteUIDelegate from the header, while the
 * scroller's data source passes through ScrollerDelegateValue, which is converted in both
 * directions here.
 */
#include "script_api/UiScrollerWraps.h"

#include "engine/support/Errors.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ScrollRect.h"

namespace Kalvora {

using SorvaneUI::SorvaneScroller::SorvaneScroller;
using SorvaneUI::SorvaneScroller::SorvaneScrollerCellView;
using TweenType = SorvaneScroller::TweenType;
namespace SS = SorvaneUI::SorvaneScroller;

namespace {

// The data delegate as a script value: a plain ListViewDelegate or any component that
// implements the interface.
struct ScrollerDelegateValue {
    // At most one of the two fields is set, and both empty means no delegate. This one shares
    // ownership of the object, so a delegate made by a script stays alive while the value is
    // carried to the scroller.
    std::shared_ptr<ListViewDelegate> plain;
    // A borrowed pointer that does not keep the component alive. It is held as engine::Object
    // because that is the form Lua is given; SetDelegate casts it back to the interface.
    engine::Object* component = nullptr;
};

} // namespace

// Reads a data delegate from the Lua stack. Test answers quietly whether a value fits and Get
// reports a mismatch, and both go through Fetch, so they accept the same values.
template <> struct LuaArg<ScrollerDelegateValue> {
    static bool Test(lua_State* L, int i) {
        // Nil fits, which lets a script clear the scroller's delegate. Get then returns the empty
        // value.
        if (lua_isnil(L, i)) return true;
        ScrollerDelegateValue v;
        return Fetch(L, i, v);
    }
    static ScrollerDelegateValue Get(lua_State* L, int i) {
        ScrollerDelegateValue v;
        if (lua_isnil(L, i)) return v;
        // Nil has already been handled, so the error is for a value of the wrong kind or for a
        // component that is gone.
        if (!Fetch(L, i, v))
            LuaBindErrors::Expected(L, i, "SorvaneUI.SorvaneScroller.ISorvaneScrollerDelegate");
        return v;
    }
    // Fills v only when it returns true; on false v is still as the caller passed it. The plain
    // delegate is tried first, then the engine component.
    static bool Fetch(lua_State* L, int i, ScrollerDelegateValue& v) {
        if (auto plain = LuaToShared<ListViewDelegate>(L, i)) {
            v.plain = std::move(plain);
            return true;
        }
        LuaHostBox* box = LuaHostAt(L, i);
        // Refuses a value that is no host object, a host object that is no engine object, and an
        // engine object whose weak handle has expired. This has to come before EngineObject, which
        // is only asked about a live handle.
        if (!box || !box->engine || box->weak.expired()) return false;
        engine::Object* object = box->EngineObject();
        // engine::Object does not know the interface, so the cast looks across the concrete
        // component's bases at run time. It gives null for a component that does not implement the
        // interface, and also for a null object.
        if (!dynamic_cast<SS::ISorvaneScrollerDelegate*>(object)) return false;
        v.component = object;
        return true;
    }
};

// The reverse of LuaArg: the shared object or the component is pushed as itself, not as a wrapper,
// so the script sees the object's own methods. The empty value becomes nil.
template <> struct LuaTraits<ScrollerDelegateValue> {
    static void Push(lua_State* L, const ScrollerDelegateValue& v) {
        if (v.plain)
            LuaPushObject(L, v.plain);
        else if (v.component)
            LuaPushObject(L, v.component);
        else
            lua_pushnil(L);
    }
};

namespace {

// Works out which kind of delegate the scroller holds now. The shared one is asked first, because
// only a ListViewDelegate held that way can be handed out with ownership.
ScrollerDelegateValue GetDelegate(SorvaneScroller& s) {
    ScrollerDelegateValue v;
    if (auto plain = std::dynamic_pointer_cast<ListViewDelegate>(s.SharedDelegate())) {
        v.plain = std::move(plain);
        return v;
    }
    // The raw interface pointer is looked at only when there is no shared delegate. A shared
    // delegate of some other type therefore leaves both fields empty and reads as nil, as does a
    // scroller with no delegate.
    if (!s.SharedDelegate()) v.component = dynamic_cast<engine::Object*>(s.Delegate());
    return v;
}

// Takes the ownership form of the host's SetDelegate for a plain delegate and the raw pointer form
// for a component.
void SetDelegate(SorvaneScroller& s, ScrollerDelegateValue v) {
    if (v.plain) {
        s.SetDelegate(std::shared_ptr<SS::ISorvaneScrollerDelegate>(v.plain));
        return;
    }
    // Also the path for nil: the cast of a null component is a null interface pointer, which is
    // passed on to the scroller.
    s.SetDelegate(dynamic_cast<SS::ISorvaneScrollerDelegate*>(v.component));
}

// Calls ReloadData without a factor, so the scroller's own choice applies. A member pointer cannot
// carry a default argument, which is why each argument count has its own function.
void Reload0(SorvaneScroller& s) {
    s.ReloadData();
}
void Reload1(SorvaneScroller& s, float factor) {
    s.ReloadData(factor);
}
// The recycle flag is required in both forms and only the factor may be left out.
void RefreshReload1(SorvaneScroller& s, bool recycle) {
    s.RefreshAndReloadActiveCellViews(recycle);
}
void RefreshReload2(SorvaneScroller& s, bool recycle, float factor) {
    s.RefreshAndReloadActiveCellViews(recycle, factor);
}

// One form per count of the jump's arguments; the missing ones take their defaults.
template <bool Force, class... A> void JumpForm(SorvaneScroller& s, int32_t dataIndex, A... args) {
    // Force is known at compile time, so only the chosen call is compiled. As an example,
    // JumpToDataIndex(5, 0.5, 0) from a script fits JumpForm<false, float, float> and becomes
    // s.JumpToDataIndex(5, 0.5f, 0.0f). The arguments are moved because the longest form ends in
    // an Action.
    if constexpr (Force)
        s.JumpToDataIndexForce(dataIndex, std::move(args)...);
    else
        s.JumpToDataIndex(dataIndex, std::move(args)...);
}

// Seven forms, taking from one to seven arguments. Arguments can be dropped only from the end: a
// script that wants to pass the final Action must also give the index, two floats, the bool, the
// tween type and the third float. A new parameter on the host's jump needs one more form here.
template <bool Force>
constexpr lua_CFunction kJump =
    LuaOverloads<M<&JumpForm<Force>>, M<&JumpForm<Force, float>>, M<&JumpForm<Force, float, float>>,
                 M<&JumpForm<Force, float, float, bool>>, M<&JumpForm<Force, float, float, bool, TweenType>>,
                 M<&JumpForm<Force, float, float, bool, TweenType, float>>,
                 M<&JumpForm<Force, float, float, bool, TweenType, float, Action>>>;

// Binds one callback field for reading and writing. The field is a template argument, so each
// field gets its own pair of plain functions and nothing has to be looked up at run time. Writing
// replaces the whole callback, so a listener set by the host is dropped even though it had read as
// nil.
template <class C, class D, D C::*F> void BindDelegateVariable(LuaState& s, const char* name) {
    LuaBind::Variable(s, name, LuaGetter<&ReadUIDelegate<C, D, F>>, LuaSetter<&WriteUIDelegate<C, D, F>>);
}

// Turns a nil event from a script into an exception instead of a null dereference. The drag
// helpers below evaluate it as an argument, so it throws before the pager's method is entered.
engine::PointerEventData& Pointer(engine::PointerEventData* e) {
    if (!e) throw engine::NullReferenceException("Object reference not set to an instance of an object.");
    return *e;
}
// The Pager helpers serve both pager classes. P is the concrete class, so the bound function takes
// that class as its self even where the method is declared in a base.
template <class P> void PagerBeginDrag(P& p, engine::PointerEventData* e) {
    p.OnBeginDrag(Pointer(e));
}
template <class P> void PagerEndDrag(P& p, engine::PointerEventData* e) {
    p.OnEndDrag(Pointer(e));
}
template <class P> void PagerJump(P& p, int32_t page) {
    p.JumpToPage(page);
}
// Scripts call this under the host method's exact spelling, and the string in each Register must
// stay the same as the name the scripts use.
template <class P> void PagerJumpImmediate(P& p, int32_t page) {
    p.JumpToPageImmidate(page);
}
template <class P> int32_t PagerNowPage(P& p) {
    return p.GetNowPage();
}
template <class P> void PagerCellNumber(P& p, int32_t num) {
    p.SetPageCellNumBer(num);
}
template <class P> void PagerCount(P& p, int32_t count) {
    p.SetPageCount(count);
}

} // namespace

void SorvaneUI_SorvaneScroller_SorvaneScrollerWrap::Register(LuaState& s) {
    using S = SorvaneScroller;
    // The base is given twice, as a C++ type and as a script class name, and the two names differ:
    // engine::Behaviour is Engine.ScriptBehaviour to scripts. The other component classes here do
    // the same.
    LuaBeginClass<S, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "GetPositionBeforeEnum", LuaMethod<&S::GetPositionBeforeEnum>);
    LuaBind::Function(s, "GetPositionAfterEnum", LuaMethod<&S::GetPositionAfterEnum>);
    LuaBind::Function(s, "GetCellView", LuaMethod<&S::GetCellView>);
    // One form takes no argument and the other takes a float, so the argument count tells them
    // apart.
    LuaBind::Function(s, "ReloadData", LuaOverloads<M<&Reload0>, M<&Reload1>>);
    LuaBind::Function(s, "RefreshActiveCellViews", LuaMethod<&S::RefreshActiveCellViews>);
    LuaBind::Function(s, "RefreshActiveCellViewAtIndex", LuaMethod<&S::RefreshActiveCellViewAtIndex>);
    LuaBind::Function(s, "RefreshAndReloadActiveCellViews",
                      LuaOverloads<M<&RefreshReload1>, M<&RefreshReload2>>);
    LuaBind::Function(s, "ClearAll", LuaMethod<&S::ClearAll>);
    LuaBind::Function(s, "ClearActive", LuaMethod<&S::ClearActive>);
    LuaBind::Function(s, "ClearRecycled", LuaMethod<&S::ClearRecycled>);
    LuaBind::Function(s, "ToggleLoop", LuaMethod<&S::ToggleLoop>);
    // Both jump names share the list of forms in kJump and differ only in the host method that is
    // finally called.
    LuaBind::Function(s, "JumpToDataIndex", kJump<false>);
    LuaBind::Function(s, "JumpToDataIndexForce", kJump<true>);
    LuaBind::Function(s, "Snap", LuaMethod<&S::Snap>);
    LuaBind::Function(s, "SnapTest", LuaMethod<&S::SnapTest>);
    LuaBind::Function(s, "GetScrollPositionForCellViewIndex",
                      LuaMethod<&S::GetScrollPositionForCellViewIndex>);
    LuaBind::Function(s, "GetScrollPositionForDataIndex", LuaMethod<&S::GetScrollPositionForDataIndex>);
    LuaBind::Function(s, "GetCellViewIndexAtPosition", LuaMethod<&S::GetCellViewIndexAtPosition>);
    LuaBind::Function(s, "__eq", LuaEq<S>);
    LuaBind::Function(s, "__tostring", LuaToString<S>);
    // Where getter and setter name the same member, the variable is a plain field. Assigning it
    // stores the value and calls no setter of the scroller, unlike ScrollPosition or Loop further
    // down.
    LuaBind::Variable(s, "scrollDirection", LuaGetter<&S::scrollDirection>, LuaSetter<&S::scrollDirection>);
    LuaBind::Variable(s, "spacing", LuaGetter<&S::spacing>, LuaSetter<&S::spacing>);
    // Relies on the LuaValueType specialization for engine::RectOffset in the header, so that
    // header must be seen before this line is compiled.
    LuaBind::Variable(s, "padding", LuaGetter<&S::padding>, LuaSetter<&S::padding>);
    LuaBind::Variable(s, "snapping", LuaGetter<&S::snapping>, LuaSetter<&S::snapping>);
    LuaBind::Variable(s, "snapVelocityThreshold", LuaGetter<&S::snapVelocityThreshold>,
                      LuaSetter<&S::snapVelocityThreshold>);
    LuaBind::Variable(s, "snapWatchOffset", LuaGetter<&S::snapWatchOffset>, LuaSetter<&S::snapWatchOffset>);
    LuaBind::Variable(s, "snapJumpToOffset", LuaGetter<&S::snapJumpToOffset>,
                      LuaSetter<&S::snapJumpToOffset>);
    LuaBind::Variable(s, "snapCellCenterOffset", LuaGetter<&S::snapCellCenterOffset>,
                      LuaSetter<&S::snapCellCenterOffset>);
    LuaBind::Variable(s, "snapUseCellSpacing", LuaGetter<&S::snapUseCellSpacing>,
                      LuaSetter<&S::snapUseCellSpacing>);
    LuaBind::Variable(s, "snapTweenType", LuaGetter<&S::snapTweenType>, LuaSetter<&S::snapTweenType>);
    LuaBind::Variable(s, "snapTweenTime", LuaGetter<&S::snapTweenTime>, LuaSetter<&S::snapTweenTime>);
    // The six callbacks use the delegate types that RegisterScrollerDelegates makes available; a
    // callback added here needs its type added there too.
    BindDelegateVariable<S, SS::CellViewVisibilityChangedDelegate, &S::cellViewVisibilityChanged>(
        s, "cellViewVisibilityChanged");
    BindDelegateVariable<S, SS::CellViewWillRecycleDelegate, &S::cellViewWillRecycle>(s,
                                                                                      "cellViewWillRecycle");
    BindDelegateVariable<S, SS::ScrollerScrolledDelegate, &S::scrollerScrolled>(s, "scrollerScrolled");
    BindDelegateVariable<S, SS::ScrollerSnappedDelegate, &S::scrollerSnapped>(s, "scrollerSnapped");
    BindDelegateVariable<S, SS::ScrollerScrollingChangedDelegate, &S::scrollerScrollingChanged>(
        s, "scrollerScrollingChanged");
    BindDelegateVariable<S, SS::ScrollerTweeningChangedDelegate, &S::scrollerTweeningChanged>(
        s, "scrollerTweeningChanged");
    // Uses the two adapters above instead of the scroller's own accessors, because the stored
    // interface pointer has no script form by itself.
    LuaBind::Variable(s, "Delegate", LuaGetter<&GetDelegate>, LuaSetter<&SetDelegate>);
    // Reading and writing go through methods, so an assignment runs the scroller's
    // SetScrollPosition.
    LuaBind::Variable(s, "ScrollPosition", LuaGetter<&S::ScrollPosition>, LuaSetter<&S::SetScrollPosition>);
    // A null setter means that the variable can only be read. The state that the scroller works
    // out for itself, such as the index ranges and the scrolling flags, is bound this way.
    LuaBind::Variable(s, "ScrollSize", LuaGetter<&S::ScrollSize>, nullptr);
    LuaBind::Variable(s, "NormalizedScrollPosition", LuaGetter<&S::NormalizedScrollPosition>, nullptr);
    LuaBind::Variable(s, "Loop", LuaGetter<&S::Loop>, LuaSetter<&S::SetLoop>);
    LuaBind::Variable(s, "ScrollbarVisibility", LuaGetter<&S::ScrollbarVisibility>,
                      LuaSetter<&S::SetScrollbarVisibility>);
    LuaBind::Variable(s, "Velocity", LuaGetter<&S::Velocity>, LuaSetter<&S::SetVelocity>);
    LuaBind::Variable(s, "LinearVelocity", LuaGetter<&S::LinearVelocity>, LuaSetter<&S::SetLinearVelocity>);
    LuaBind::Variable(s, "IsScrolling", LuaGetter<&S::IsScrolling>, nullptr);
    LuaBind::Variable(s, "IsTweening", LuaGetter<&S::IsTweening>, nullptr);
    LuaBind::Variable(s, "StartCellViewIndex", LuaGetter<&S::StartCellViewIndex>, nullptr);
    LuaBind::Variable(s, "EndCellViewIndex", LuaGetter<&S::EndCellViewIndex>, nullptr);
    LuaBind::Variable(s, "StartDataIndex", LuaGetter<&S::StartDataIndex>, nullptr);
    LuaBind::Variable(s, "EndDataIndex", LuaGetter<&S::EndDataIndex>, nullptr);
    LuaBind::Variable(s, "NumberOfCells", LuaGetter<&S::NumberOfCells>, nullptr);
    LuaBind::Variable(s, "ScrollRect", LuaGetter<&S::ScrollRect>, nullptr);
    LuaBind::Variable(s, "ScrollRectSize", LuaGetter<&S::ScrollRectSize>, nullptr);
    LuaBind::EndClass(s);
}

void SorvaneUI_SorvaneScroller_SorvaneScrollerCellViewWrap::Register(LuaState& s) {
    using V = SorvaneScrollerCellView;
    LuaBeginClass<V, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "RefreshCellView", LuaMethod<&V::RefreshCellView>);
    LuaBind::Function(s, "__eq", LuaEq<V>);
    LuaBind::Function(s, "__tostring", LuaToString<V>);
    // These are plain fields that scripts may write as well as read. A write changes the field
    // alone and does not refresh the cell; RefreshCellView is a separate call.
    LuaBind::Variable(s, "cellIdentifier", LuaGetter<&V::cellIdentifier>, LuaSetter<&V::cellIdentifier>);
    LuaBind::Variable(s, "cellIndex", LuaGetter<&V::cellIndex>, LuaSetter<&V::cellIndex>);
    LuaBind::Variable(s, "dataIndex", LuaGetter<&V::dataIndex>, LuaSetter<&V::dataIndex>);
    LuaBind::Variable(s, "active", LuaGetter<&V::active>, LuaSetter<&V::active>);
    LuaBind::EndClass(s);
}

void ListViewCellWrap::Register(LuaState& s) {
    // The base is the scroller's cell view, named by the same full name that its own wrap carries,
    // so cellIndex, dataIndex and the other base variables are not bound again.
    LuaBeginClass<ListViewCell, SorvaneScrollerCellView>(s, kScriptName, kFullName,
                                                         "SorvaneUI.SorvaneScroller.SorvaneScrollerCellView");
    LuaBind::Function(s, "RefreshCellView", LuaMethod<&ListViewCell::RefreshCellView>);
    LuaBind::Function(s, "__eq", LuaEq<ListViewCell>);
    LuaBind::Function(s, "__tostring", LuaToString<ListViewCell>);
    BindDelegateVariable<ListViewCell, ListViewCell::RefreshCell, &ListViewCell::refreshCell>(s,
                                                                                              "refreshCell");
    // Registered while the class is open, so scripts find the constructor as
    // ListViewCell.RefreshCell. It differs only in case from refreshCell, which is the callback
    // held by one cell.
    LuaRegisterDelegate<ListViewCell::RefreshCell>(s, "RefreshCell", "ListViewCell.RefreshCell");
    LuaBind::EndClass(s);
}

// A plain host object, not a component. A script creates it with New, fills in the three callbacks
// and assigns it to a scroller's Delegate, where it is taken as a shared pointer.
void ListViewDelegateWrap::Register(LuaState& s) {
    using D = ListViewDelegate;
    LuaBeginClass<D>(s, kScriptName, kFullName, "");
    LuaBind::Function(s, "GetNumberOfCells", LuaMethod<&D::GetNumberOfCells>);
    LuaBind::Function(s, "GetCellViewSize", LuaMethod<&D::GetCellViewSize>);
    LuaBind::Function(s, "GetCellView", LuaMethod<&D::GetCellView>);
    // S is the binding layer's template here. The alias S for the scroller exists only inside that
    // class's Register, and an alias of that name in this function would hide the template.
    LuaBind::Function(s, "New", LuaCtor<S<&LuaNew<D>::Make>>);
    LuaBind::Function(s, "__tostring", LuaToString<D>);
    BindDelegateVariable<D, D::NumberOfCellsDelegate, &D::numberOfCellsDel>(s, "numberOfCellsDel");
    BindDelegateVariable<D, D::CellViewSizeDelegate, &D::cellViewSizeDel>(s, "cellViewSizeDel");
    BindDelegateVariable<D, D::CellViewDelegate, &D::cellViewDel>(s, "cellViewDel");
    LuaRegisterDelegate<D::CellViewDelegate>(s, "CellViewDelegate", "ListViewDelegate.CellViewDelegate");
    LuaRegisterDelegate<D::CellViewSizeDelegate>(s, "CellViewSizeDelegate",
                                                 "ListViewDelegate.CellViewSizeDelegate");
    LuaRegisterDelegate<D::NumberOfCellsDelegate>(s, "NumberOfCellsDelegate",
                                                  "ListViewDelegate.NumberOfCellsDelegate");
    LuaBind::EndClass(s);
}

void ListViewSimpleDelegateWrap::Register(LuaState& s) {
    using D = ListViewSimpleDelegate;
    // Offers the same three queries as ListViewDelegate, but as an engine component, so no New is
    // bound.
    LuaBeginClass<D, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "GetNumberOfCells", LuaMethod<&D::GetNumberOfCells>);
    LuaBind::Function(s, "GetCellViewSize", LuaMethod<&D::GetCellViewSize>);
    LuaBind::Function(s, "GetCellView", LuaMethod<&D::GetCellView>);
    LuaBind::Function(s, "CreateCell", LuaMethod<&D::CreateCell>);
    LuaBind::Function(s, "__eq", LuaEq<D>);
    LuaBind::Function(s, "__tostring", LuaToString<D>);
    // Assigning the prefab goes through SetCellPrefab, while the callbacks below are written
    // straight into their fields.
    LuaBind::Variable(s, "CellPrefab", LuaGetter<&D::CellPrefab>, LuaSetter<&D::SetCellPrefab>);
    BindDelegateVariable<D, D::NumberOfCellsDelegate, &D::NumberOfCellsDel>(s, "NumberOfCellsDel");
    BindDelegateVariable<D, D::CellSizeDelegate, &D::CellSizeDel>(s, "CellSizeDel");
    BindDelegateVariable<D, D::CellRefreshDelegate, &D::CellRefreshDel>(s, "CellRefreshDel");
    // These types are separate from those of ListViewDelegate, even where the short name is the
    // same, as with NumberOfCellsDelegate. The full name keeps them apart.
    LuaRegisterDelegate<D::CellRefreshDelegate>(s, "CellRefreshDelegate",
                                                "ListViewSimpleDelegate.CellRefreshDelegate");
    LuaRegisterDelegate<D::CellSizeDelegate>(s, "CellSizeDelegate",
                                             "ListViewSimpleDelegate.CellSizeDelegate");
    LuaRegisterDelegate<D::NumberOfCellsDelegate>(s, "NumberOfCellsDelegate",
                                                  "ListViewSimpleDelegate.NumberOfCellsDelegate");
    LuaBind::EndClass(s);
}

void ListViewPageScrollWrap::Register(LuaState& s) {
    using P = ListViewPageScroll;
    // ListViewPagerBase is not named as the script base, so the members that both pagers have are
    // bound once in each class.
    LuaBeginClass<P, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "JumpToPage", LuaMethod<&PagerJump<P>>);
    LuaBind::Function(s, "GetNowPage", LuaMethod<&PagerNowPage<P>>);
    LuaBind::Function(s, "SetPageCellNumBer", LuaMethod<&PagerCellNumber<P>>);
    LuaBind::Function(s, "SetPageCount", LuaMethod<&PagerCount<P>>);
    LuaBind::Function(s, "JumpToPageImmidate", LuaMethod<&PagerJumpImmediate<P>>);
    LuaBind::Function(s, "OnBeginDrag", LuaMethod<&PagerBeginDrag<P>>);
    LuaBind::Function(s, "OnEndDrag", LuaMethod<&PagerEndDrag<P>>);
    LuaBind::Function(s, "__eq", LuaEq<P>);
    LuaBind::Function(s, "__tostring", LuaToString<P>);
    // An event has its own getter and setter instead of those for callback fields. It is named
    // through the base class, so the same member pointer serves both pagers.
    LuaBind::Variable(s, "JumpToPageEvent", LuaEventGetter<&ListViewPagerBase::JumpToPageEvent>,
                      LuaEventSetter<&ListViewPagerBase::JumpToPageEvent>);
    LuaBind::EndClass(s);
}

void ListViewPageScroll2Wrap::Register(LuaState& s) {
    using P = ListViewPageScroll2;
    LuaBeginClass<P, engine::Behaviour>(s, kScriptName, kFullName, "Engine.ScriptBehaviour");
    LuaBind::Function(s, "JumpToPage", LuaMethod<&PagerJump<P>>);
    LuaBind::Function(s, "JumpToPageImmidate", LuaMethod<&PagerJumpImmediate<P>>);
    // Only this pager binds this method, so it needs no shared helper and is bound directly.
    LuaBind::Function(s, "JumpToPageImmidateWithoutToggle", LuaMethod<&P::JumpToPageImmidateWithoutToggle>);
    LuaBind::Function(s, "GetNowPage", LuaMethod<&PagerNowPage<P>>);
    LuaBind::Function(s, "SetPageCellNumBer", LuaMethod<&PagerCellNumber<P>>);
    LuaBind::Function(s, "SetPageCount", LuaMethod<&PagerCount<P>>);
    LuaBind::Function(s, "OnBeginDrag", LuaMethod<&PagerBeginDrag<P>>);
    LuaBind::Function(s, "OnEndDrag", LuaMethod<&PagerEndDrag<P>>);
    LuaBind::Function(s, "__eq", LuaEq<P>);
    LuaBind::Function(s, "__tostring", LuaToString<P>);
    LuaBind::Variable(s, "JumpToPageEvent", LuaEventGetter<&ListViewPagerBase::JumpToPageEvent>,
                      LuaEventSetter<&ListViewPagerBase::JumpToPageEvent>);
    LuaBind::EndClass(s);
}

// These types belong to the namespace and not to a class, so they are registered apart from the
// classes. The function opens no module itself; the caller must have the right one open.
void RegisterScrollerDelegates(LuaState& s) {
    LuaRegisterDelegate<SS::CellViewVisibilityChangedDelegate>(
        s, "CellViewVisibilityChangedDelegate",
        "SorvaneUI.SorvaneScroller.CellViewVisibilityChangedDelegate");
    LuaRegisterDelegate<SS::CellViewWillRecycleDelegate>(
        s, "CellViewWillRecycleDelegate", "SorvaneUI.SorvaneScroller.CellViewWillRecycleDelegate");
    LuaRegisterDelegate<SS::ScrollerScrolledDelegate>(s, "ScrollerScrolledDelegate",
                                                      "SorvaneUI.SorvaneScroller.ScrollerScrolledDelegate");
    LuaRegisterDelegate<SS::ScrollerSnappedDelegate>(s, "ScrollerSnappedDelegate",
                                                     "SorvaneUI.SorvaneScroller.ScrollerSnappedDelegate");
    LuaRegisterDelegate<SS::ScrollerScrollingChangedDelegate>(
        s, "ScrollerScrollingChangedDelegate", "SorvaneUI.SorvaneScroller.ScrollerScrollingChangedDelegate");
    LuaRegisterDelegate<SS::ScrollerTweeningChangedDelegate>(
        s, "ScrollerTweeningChangedDelegate", "SorvaneUI.SorvaneScroller.ScrollerTweeningChangedDelegate");
}

} // namespace Kalvora
