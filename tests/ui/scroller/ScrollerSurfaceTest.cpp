// The scroller and its adapters as scripts use them, through the real binding registry.
#include <gtest/gtest.h>

#include "ScrollerFixture.h"
#include "engine/ui/Toggle.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "script_api/UiScrollerWraps.h"
#include "ui/ListViewAdapters.h"

namespace kalvora::test {
namespace {

using namespace Kalvora;

// Runs script code against a live scroller. The script's checks gather their messages in a Lua
// table, and the C++ side compares the joined text with an empty string, so a failed check shows
// its own words in the test output.
class ScrollerSurface : public ScrollerFixture {
  protected:
    void SetUp() override {
        ScrollerFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        // The memory reader is installed before the state starts, so that script files asked for
        // during the start already go through it.
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        // err turns a raised error into its text and a normal return into an empty string. has
        // searches for plain text, so dots, brackets and plus signs in an error message are not
        // taken as pattern characters.
        state->DoString(R"(
            failures = {}
            function check(c, what) if not c then failures[#failures + 1] = what end end
            function err(f, ...) local ok, e = pcall(f, ...); return ok and '' or tostring(e) end
            function has(text, part) return text:find(part, 1, true) ~= nil end
        )");

        auto go = std::make_shared<engine::GameObject>("ListCell");
        auto rt = std::make_shared<engine::RectTransform>();
        go->AttachComponent(rt);
        // The height of 30 matters: the simple delegate reports it as the cell size along the
        // vertical axis.
        rt->SetSizeDelta({100, 30});
        listCell = go->AddComponent<ListViewCell>();
        listCell->cellIdentifier = "list";
        templates.push_back(go);

        // Both components are added while the scroller's object is still inactive, so they wake
        // together with it.
        Make(150, [this](SorvaneScroller& s) {
            s.spacing = 10;
            simple = s.gameObject()->AddComponent<ListViewSimpleDelegate>();
            pager = s.gameObject()->AddComponent<ListViewPageScroll>();
        });
        Global("scroller", scroller);
        Global("simple", simple);
        Global("pager", pager);
        Global("template", listCell);
    }
    void TearDown() override {
        // The Lua state goes first, while the reader and the scene objects it can refer to still
        // exist. The hook is static and is emptied so that it does not reach into the next test.
        state.reset();
        reader.reset();
        LuaTypes::SetFallbackHook({});
        ScrollerFixture::TearDown();
    }
    template <class T> void Global(const char* name, T* object) {
        LuaPushObject(state->L(), object);
        // Setting the global takes the pushed object off the stack again, so the stack is level
        // after each call.
        state->LuaSetGlobal(name);
    }
    // Returns the messages of the failed checks, one to a line, or an empty string if there are
    // none. The table is not emptied between calls, so an earlier failure shows up again in later
    // results. Locals end with their chunk; whatever a later call needs must be a global.
    std::string Run(const std::string& code) {
        state->DoString(code);
        state->DoString("result = table.concat(failures, '\\n')");
        state->LuaGetGlobal("result");
        std::string v = LuaTo<std::string>(state->L(), -1);
        // Popped only after the text has been copied into a C++ string, since Lua may free a
        // string that is no longer on its stack.
        state->LuaPop(1);
        return v;
    }
    // A plain delegate of `count` cells of 100 made by the script.
    void ScriptList(int count) {
        // The result of this Run is not looked at, but a failed check would appear in the test's
        // next one. With the spacing of 10 from SetUp, cell i starts at 110 * i, and the numbers
        // in the tests below rest on that.
        Run("count = " + std::to_string(count) + R"(
            d = ListViewDelegate.New()
            d.numberOfCellsDel = function() return count end
            d.cellViewSizeDel = function(i) return 100 end
            d.cellViewDel = function(s, dataIndex, cellIndex) return s:GetCellView(template) end
            scroller.Delegate = d
        )");
        // The script sets the delegate without asking for a reload, so a frame has to pass before
        // the cells are there.
        Step();
    }
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
    ListViewCell* listCell = nullptr;
    ListViewSimpleDelegate* simple = nullptr;
    ListViewPageScroll* pager = nullptr;
};

TEST_F(ScrollerSurface, APlainDelegateFeedsTheScrollerFromScriptFunctions) {
    ScriptList(10);
    EXPECT_EQ(scroller->NumberOfCells(), 10);
    // Cells 0 to 100 and 110 to 210 touch the view of 150; the third starts at 220.
    EXPECT_EQ(scroller->ActiveCellViews().Count, 2);
    // The methods are handed to err as bare functions, so the object has to be passed as the first
    // argument. The two delegates differ when the count callback is missing: the plain one raises
    // an error, the simple one answers 0.
    EXPECT_EQ(Run(R"(
        check(scroller.Delegate == d, 'Delegate reads back the plain object')
        check(scroller.NumberOfCells == 10 and scroller.StartCellViewIndex == 0, 'counts')
        local size = d:GetCellViewSize(scroller, 3)
        check(size == 100 and math.floor(size) == size, 'a whole size')
        check(has(err(function() scroller.Delegate = {} end), 'ISorvaneScrollerDelegate'), 'a table is refused')
        local bare = ListViewDelegate.New()
        check(has(err(bare.GetNumberOfCells, bare, scroller), 'Object reference not set'), 'no count callback raises')
        check(has(err(ListViewDelegate.New, 1), 'invalid arguments to ctor method: ListViewDelegate.New'), 'New takes nothing')
        check(simple:GetNumberOfCells(scroller) == 0, 'the simple delegate counts 0 without a callback')
        scroller.Delegate = simple
        check(scroller.Delegate == simple, 'a component delegate')
    )"),
              "");
}

// Scripts have to fetch position values from the two getters, since the numbers 0 and 1 are
// refused. Before gives the cell's start, 2 * 110 = 220, and After adds its length of 100.
// Position 150 falls in cell 1, which covers 110 to 210.
TEST_F(ScrollerSurface, PositionValuesComeOnlyFromTheGetters) {
    ScriptList(10);
    EXPECT_EQ(Run(R"(
        local before, after = scroller:GetPositionBeforeEnum(), scroller:GetPositionAfterEnum()
        check(scroller:GetScrollPositionForDataIndex(2, before) == 220, 'Before of data 2')
        check(scroller:GetScrollPositionForDataIndex(2, after) == 320, 'After of data 2')
        check(scroller:GetScrollPositionForCellViewIndex(0, after) == 100, 'After of view 0')
        check(err(scroller.GetScrollPositionForDataIndex, scroller, 2, 0) ~= '', 'a number is not a position')
        check(err(scroller.GetScrollPositionForDataIndex, scroller, 2, 1) ~= '', 'nor is 1')
        check(scroller:GetCellViewIndexAtPosition(150) == 1, 'index at a position')
        check(err(function() scroller.snapTweenType = 1 end) ~= '', 'a number is not a tween type')
        check(err(function() scroller.scrollDirection = 0 end) ~= '', 'nor a direction')
        local pad = scroller.padding
        scroller.padding = pad
        check(err(function() scroller.padding = 3 end) ~= '', 'padding takes only a padding object')
    )"),
              "");
}

// The binding picks the form by the number of arguments. One argument uses the defaults and takes
// a gap off: 330 - 10 = 320. With spacing set to false, data 5 lands on 550 and data 1 on 110. The
// nil before the final 5 still counts, which makes eight arguments, one too many. The tween type
// is read from snapTweenType because a plain number is not accepted.
TEST_F(ScrollerSurface, JumpFormsArePickedByTheirCount) {
    ScriptList(10);
    EXPECT_EQ(Run(R"(
        scroller:JumpToDataIndex(3)
        check(scroller.ScrollPosition == 320, 'one argument: immediate, spacing used')
        local done = 0
        local immediate = scroller.snapTweenType
        scroller:JumpToDataIndex(5, 0, 0, false, immediate, 0, function() done = done + 1 end)
        check(scroller.ScrollPosition == 550 and done == 1, 'seven arguments')
        scroller:JumpToDataIndexForce(1, 0, 0, false)
        check(scroller.ScrollPosition == 110, 'the forced form')
        local e = err(scroller.JumpToDataIndex, scroller, 1, 0, 0, true, immediate, 0, nil, 5)
        check(has(e, 'invalid arguments to method: SorvaneUI.SorvaneScroller.SorvaneScroller.JumpToDataIndex'), e)
        e = err(scroller.JumpToDataIndexForce, scroller, 1, 0, 0, true, 4)
        check(e ~= '', 'a number is not a tween type')
        scroller:JumpToDataIndex(2, 0, 0, false, immediate, 0, System.Action(function() done = done + 1 end))
        check(done == 2, 'an action object')
    )"),
              "");
}

TEST_F(ScrollerSurface, ReloadAndRefreshForms) {
    ScriptList(10);
    // Moves away from the start first; otherwise the reload's return to 0 would prove nothing.
    scroller->SetScrollPosition(300);
    // Ten cells and nine gaps are 1090 long, so the scroll size is 1090 - 150 = 940, and that is
    // where factor 1 leads. The form with one parameter must hold that place, while the form with
    // a factor moves to it. Missing or surplus arguments raise an error that gives the method's
    // full name.
    EXPECT_EQ(Run(R"(
        scroller:ReloadData()
        check(scroller.ScrollPosition == 0, 'ReloadData with no argument is factor 0')
        scroller:ReloadData(1)
        check(scroller.ScrollPosition == scroller.ScrollSize, 'factor 1')
        scroller:RefreshAndReloadActiveCellViews(true)
        check(scroller.ScrollPosition == scroller.ScrollSize, 'the one-parameter form keeps the place')
        scroller:RefreshAndReloadActiveCellViews(false, 0)
        check(scroller.ScrollPosition == 0, 'the two-parameter form')
        local e = err(scroller.RefreshAndReloadActiveCellViews, scroller)
        check(has(e, 'invalid arguments to method: SorvaneUI.SorvaneScroller.SorvaneScroller.RefreshAndReloadActiveCellViews'), e)
        e = err(scroller.ReloadData, scroller, 1, 2)
        check(has(e, 'invalid arguments to method: SorvaneUI.SorvaneScroller.SorvaneScroller.ReloadData'), e)
    )"),
              "");
}

TEST_F(ScrollerSurface, NotificationVariablesReadBackAndClear) {
    ScriptList(10);
    // scrolled and last are globals because the later chunks read them. A function can be assigned
    // directly or wrapped in the matching delegate type; a wrapper of another delegate type raises
    // an error.
    EXPECT_EQ(Run(R"(
        scrolled = 0
        local f = function(s, val, position) scrolled = scrolled + 1; last = position end
        scroller.scrollerScrolled = f
        check(scroller.scrollerScrolled ~= nil, 'the delegate reads back')
        scroller.cellViewVisibilityChanged = SorvaneUI.SorvaneScroller.CellViewVisibilityChangedDelegate(function(v) end)
        check(err(function() scroller.cellViewWillRecycle = SorvaneUI.SorvaneScroller.ScrollerScrolledDelegate(f) end) ~= '',
              'a delegate of another type is refused')
        scroller.ScrollPosition = 200
    )"),
              "");
    // Setting the position does not call the handler within the chunk; the call comes with the
    // next frame, once.
    Step();
    EXPECT_EQ(Run("check(scrolled == 1 and math.abs(last - 200) < 1e-3, 'scrolled once at 200')"), "");
    EXPECT_EQ(Run("scroller.scrollerScrolled = nil; check(scroller.scrollerScrolled == nil, 'cleared')"), "");
    EXPECT_TRUE(scroller->scrollerScrolled.IsEmpty());
    // Makes a real move after the clearing. A handler that was still attached would raise the
    // count to 2.
    scroller->SetScrollPosition(0);
    Step();
    EXPECT_EQ(Run("check(scrolled == 1, 'no call after clearing')"), "");
}

TEST_F(ScrollerSurface, ListViewCellsAnswerTheirBaseAndRefreshThroughTheScript) {
    // The template and the callbacks are set before the delegate is assigned, so they are in place
    // when the scroller first asks for cells.
    EXPECT_EQ(Run(R"(
        refreshed = {}
        simple.CellPrefab = template
        simple.NumberOfCellsDel = function() return 20 end
        simple.CellRefreshDel = function(cell, dataIndex, cellIndex) refreshed[#refreshed + 1] = cell.dataIndex .. ':' .. dataIndex end
        scroller.Delegate = simple
    )"),
              "");
    Step();
    ASSERT_EQ(scroller->ActiveCellViews().Count, 4); // 30 long cells with 10 between them
    // The cast holds because the simple delegate copies the ListViewCell template. Index 1 is used
    // so that a wrong index cannot hide behind a default of 0.
    auto* cell = static_cast<ListViewCell*>(scroller->ActiveCellViews()[1]);
    Global("cell", cell);
    // The four visible cells start at 0, 40, 80 and 120, and filling them calls the callback once
    // each. A refresh set by the host reads back as nil, though calling it still reaches the
    // script's callback. Once the script sets its own RefreshCell, that one runs and reads back.
    EXPECT_EQ(Run(R"(
        check(#refreshed == 4, 'four cells filled: ' .. #refreshed)
        check(cell.cellIndex == 1 and cell.dataIndex == 1 and cell.cellIdentifier == 'list' and cell.active, 'base variables')
        check(cell.refreshCell == nil, 'a host-made refresh has no script form')
        local n = #refreshed
        cell:RefreshCellView()
        check(#refreshed == n + 1, 'refresh runs the callback')
        cell.refreshCell = ListViewCell.RefreshCell(function() mine = true end)
        cell:RefreshCellView()
        check(mine and cell.refreshCell ~= nil, 'a script refresh')
        check(simple:GetCellViewSize(scroller, 0) == 30, 'the template height')
        check(simple:CreateCell() ~= nil, 'a copy of the template')
    )"),
              "");
}

TEST_F(ScrollerSurface, ThePagerEventTakesOnlyAddAndRemove) {
    // Adding to or taking from the event gives a value that may be assigned back, whereas a bare
    // function is refused with an error. The same f has to be used for adding and removing, so it
    // is kept in a local. After the removal the jump to page 2 must leave the count at 1.
    EXPECT_EQ(Run(R"(
        jumps = 0
        local f = function() jumps = jumps + 1 end
        pager.JumpToPageEvent = pager.JumpToPageEvent + f
        local e = err(function() pager.JumpToPageEvent = f end)
        check(has(e, "The event 'ListViewPageScroll.JumpToPageEvent' can only appear on the left hand side of += or -= when used outside of the type 'ListViewPageScroll'"), e)
        pager:SetPageCount(3)
        pager:SetPageCellNumBer(2)
        pager:JumpToPage(1)
        check(jumps == 1 and pager:GetNowPage() == 1, 'a page jump raises the event')
        pager.JumpToPageEvent = pager.JumpToPageEvent - f
        pager:JumpToPage(2)
        check(jumps == 1, 'removed')
        check(err(pager.OnBeginDrag, pager, nil) ~= '', 'a drag needs its event data')
    )"),
              "");
}

} // namespace
} // namespace kalvora::test
