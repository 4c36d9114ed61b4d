// The lists, the page view with its adapter, the flow group and the accordion element as the
// scripts reach them through the real binding.
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "engine/ui/LayoutElementComponent.h"
#include "lua/LuaTestSupport.h"
#include "script_api/LuaBinder.h"
#include "ui/Accordion.h"
#include "ui/FlowLayoutGroup.h"
#include "ui/LinearView.h"
#include "ui/PageView.h"
#include "ui/PageViewSimpleDelegate.h"

using namespace engine;
using namespace Kalvora;

namespace {

// A linear list of cells the test made, which the scripts hand out from the table `cells`.
class ListSurface : public kalvora::test::ListFixture<LinearView> {
  protected:
    // The order matters: the reader is installed before the state starts, and the classes are
    // bound before any object is pushed. Install gets a raw pointer, so the fixture stays the
    // owner and must outlive its use by the state.
    void SetUp() override {
        ListFixture::SetUp();
        reader = std::make_unique<KalvoraTest::MemoryReader>();
        LuaFileReader::Install(reader.get());
        state = std::make_unique<LuaState>();
        state->Start();
        LuaBinder::Bind(*state);
        lua_State* L = state->L();
        // The keys start at 0 to match cell indices, so a script can write cells[i] with the index
        // it is given. Each pushed object lies above the table, hence -2; lua_rawseti pops it and
        // leaves the table on top for LuaSetGlobal.
        lua_createtable(L, 0, 0);
        for (int i = 0; i < 100; ++i) {
            auto* cell = UI("Cell" + std::to_string(i), canvas->gameObject());
            LuaPushObject(L, cell);
            lua_rawseti(L, -2, i);
        }
        state->LuaSetGlobal("cells");
        Push("list", list);
        // Drops the base fixture's host delegates so that only the script's functions answer. The
        // fixture's count and its created and recycled records therefore play no part in these
        // tests.
        list->SetGetCellDel(nullptr);
        list->SetCellCountDel(nullptr);
        list->SetRecycleCellDel(nullptr);
        // A hundred cells 50 wide make 5000 of content; in a view 200 wide that leaves 4800 to
        // scroll, the divisor in the jump checks below.
        Run(R"(
            list.CellCountDel = function() return 100 end
            list.GetCellSizeDel = function(i) return Vector2.New(50, 40) end
            list.GetCellDel = function(i) return cells[i] end
            list.RecycleCellDel = function(i, go) recycled = (recycled or 0) + 1 end
        )");
    }
    // The state goes first, while the reader and the pushed objects still exist.
    void TearDown() override {
        state.reset();
        reader.reset();
        ListFixture::TearDown();
    }
    template <class T> void Push(const char* name, T* object) {
        LuaPushObject(state->L(), object);
        state->LuaSetGlobal(name);
    }
    void Run(const std::string& code) { state->DoString(code); }
    // The and/or pair turns any Lua value into a real boolean, so nil counts as false and 0 as
    // true. The answer travels through the global `result`, and the pop keeps the stack level
    // between calls.
    bool Truth(const std::string& expr) {
        Run("result = (" + expr + ") and true or false");
        state->LuaGetGlobal("result");
        const bool v = lua_toboolean(state->L(), -1) != 0;
        state->LuaPop(1);
        return v;
    }
    // The code becomes the body of a function run by pcall, so it may be a `return` statement, and
    // a raised error comes back as text. Success gives an empty string. tostring makes sure
    // lua_tostring has a string to return even when the error value is not one.
    std::string Error(const std::string& code) {
        Run("local ok, e = pcall(function() " + code + " end); result = ok and '' or tostring(e)");
        state->LuaGetGlobal("result");
        std::string v = lua_tostring(state->L(), -1);
        state->LuaPop(1);
        return v.substr(0, v.find('\n')); // without the traceback
    }
    // Declared before the state, so that if the members are destroyed without TearDown the state
    // still goes first.
    std::unique_ptr<KalvoraTest::MemoryReader> reader;
    std::unique_ptr<LuaState> state;
};

// The list is pushed in SetUp and again here, so a count of one shows that the second push stays
// silent. Both globals must also compare equal, as they stand for the same object.
TEST_F(ListSurface, ALinearListAnswersThroughListViewWithOneWarning) {
    Push("again", list);
    int warnings = 0;
    for (const auto& line : LogLines())
        if (line.find(
                "Type Kalvora.LinearView not wrap to lua, push as Kalvora.ListView, the warning is only "
                "raised once") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Truth("list == again and type(list.GetCellDel) ~= 'nil'"));
    EXPECT_TRUE(Truth("list.RecycleCellDel ~= nil and list.IsJumping == false"));
    Run("list:Reload(function() reloaded = list.ActiveCellsEndIndex end)");
    Step();
    scroll->SetHorizontalNormalizedPosition(0);
    Step();
    // The table of active cells counts from 1 as Lua arrays do, while cell indices count from 0.
    // Four cells of 50 fill the 200 wide view, indices 0 to 3, so the end index of 4 is one past
    // the last.
    EXPECT_TRUE(Truth("reloaded ~= nil and #list.ActiveCells == 4 and list.ActiveCells[1] == cells[0]"));
    EXPECT_TRUE(Truth("list.ActiveCellsStartIndex == 0 and list.ActiveCellsEndIndex == 4"));
    // Written nil, a delegate is gone; a delegate set by the host reads as nil.
    Run("list.RecycleCellDel = nil");
    EXPECT_FALSE(list->RecycleCellDel());
    list->SetRecycleCellDel([](int32_t, GameObject*) {});
    EXPECT_TRUE(Truth("list.RecycleCellDel == nil"));
}

TEST_F(ListSurface, ReloadAndJumpToIndexTakeTheirFormsByCount) {
    Run("list:Reload()");
    Step();
    EXPECT_EQ(list->ActiveCells().size(), 5u); // the centred start shows 47 to 51
    Run("list:Reload(function() ran = true end)");
    // Reload does not run its callback itself; that happens in the step that follows.
    EXPECT_FALSE(Truth("ran"));
    Step();
    EXPECT_TRUE(Truth("ran"));
    Run("list:JumpToIndex(10)"); // offset 0, speed -1: lands at once
    Step();
    // Cell 10 starts at 10 * 50 = 500. The second argument is added to that, so the next jump,
    // with 10.9 cut to 10, ends at 550.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 500.0f / 4800, 1e-5);
    Run("list:JumpToIndex(10.9, 50)"); // truncated toward zero
    Step();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 550.0f / 4800, 1e-5);
    Run("list:JumpToIndex(20, 0, 100)");
    Step();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1000.0f / 4800, 1e-5);
    // The bound methods choose a form by the number of arguments: JumpToIndex takes one to three,
    // so both four and none are refused with the same message.
    EXPECT_EQ(Error("list:JumpToIndex(1, 0, 1, 2)"),
              "invalid arguments to method: Kalvora.ListView.JumpToIndex");
    EXPECT_EQ(Error("list:JumpToIndex()"), "invalid arguments to method: Kalvora.ListView.JumpToIndex");
    EXPECT_EQ(Error("list:Reload(nil, 1)"), "invalid arguments to method: Kalvora.ListView.Reload");
    Run("list:OnBeginDrag(nil) list:OnEndDrag(nil)");
}

// A delegate property takes a plain function, as in SetUp, or a delegate object built by the
// constructor of its own type, as here. The new count is read after a reload and a step.
TEST_F(ListSurface, DelegateConstructorsMakeTheirOwnTypes) {
    EXPECT_TRUE(Truth("type(Kalvora.ListView.GetCellDelegate) == 'function'"));
    Run("list.CellCountDel = Kalvora.ListView.CellCountDelegate(function() return 3 end)");
    list->Reload();
    Step();
    EXPECT_EQ(list->CellCount(), 3);
    // Same shape, other type: refused, naming the type it wanted.
    const std::string e =
        Error("list.RecycleCellDel = PageViewSimpleDelegate.CellRecycleDelegate(function() end)");
    EXPECT_NE(e.find("Kalvora.ListView.RecycleCellDelegate"), std::string::npos) << e;
}

TEST_F(ListSurface, ThePageViewTheAdapterTheFlowGroupAndTheAccordionElement) {
    auto* pagesObject = UI("Pages", canvas->gameObject());
    auto* pageScroll = pagesObject->AddComponent<ScrollRect>();
    pageScroll->content = RT(UI("Content", pagesObject));
    auto* pages = pagesObject->AddComponent<PageView>();
    auto* adapter = pagesObject->AddComponent<PageViewSimpleDelegate>();
    Push("pv", pages);
    Push("adapter", adapter);
    // The base's members reach the page view although ListView is declared after it.
    Run(R"(
        pv:Reload()
        adapter.NumberOfCellsDel = function() return 2 end
        pv:JumpToIndex(1)
        middle = pv.ActiveCellsMiddleIndex
    )");
    // `middle` was read in the same chunk as the jump, with no step between, and is still 0. The
    // page view answers nil for a cell delegate that was not set.
    EXPECT_TRUE(Truth("pv.GetCellDel == nil and adapter.NumberOfCellsDel ~= nil and middle == 0"));
    EXPECT_EQ(adapter->NumberOfCellsDel(), 2);
    // The page view and the adapter sit on one object, yet the adapter does not answer to the drag
    // handlers that scripts can call on a list.
    EXPECT_NE(Error("adapter:OnEndDrag(nil)")
                  .find("field or property OnEndDrag does not exist in PageViewSimpleDelegate"),
              std::string::npos);

    auto* flowObject = UI("Flow", canvas->gameObject());
    auto* flow = flowObject->AddComponent<FlowLayoutGroup>();
    flow->spacing = {4, 6};
    flow->workingRowWidth = 33;
    Push("flow", flow);
    // The 12 is there to be overwritten: a measuring pass over no children must bring the width
    // back to 0. It is written again below, without a pass, to show that the script's value
    // reaches the host.
    Run("flow.LastRowWidth = 12 flow:UpdateLayoutHorizontal()");
    EXPECT_TRUE(Truth("flow.Spacing.x == 4 and flow.Spacing.y == 6 and flow.WorkingRowWidth == 33"));
    EXPECT_TRUE(Truth("flow.LastRowWidth == 0")); // no children
    Run("flow.LastRowWidth = 12");
    EXPECT_FLOAT_EQ(flow->LastRowWidth(), 12);

    auto* elementObject = UI("Element", canvas->gameObject());
    auto* element = elementObject->AddComponent<AccordionElement>();
    Push("element", element);
    element->content = UI("Block", canvas->gameObject())->AddComponent<LayoutElement>();
    Run("element:Refresh()"); // off, with no accordion: the block hides at once
    EXPECT_FALSE(element->content->gameObject()->activeSelf());
    EXPECT_TRUE(Truth("element == element and tostring(element) ~= nil"));

    // Freed objects read as missing receivers.
    Object::DestroyImmediate(listObject);
    Object::DestroyImmediate(pagesObject);
    Object::DestroyImmediate(flowObject);
    Step();
    // The Lua globals still hold their values; it is the access to a member of a destroyed object
    // that raises the error, which names that member. The host pointers to these objects dangle
    // from here on, so checks that use them belong above.
    EXPECT_EQ(Error("return list.GetCellDel"), "attempt to index GetCellDel on a nil value");
    EXPECT_EQ(Error("return pv.ActiveCellsMiddleIndex"),
              "attempt to index ActiveCellsMiddleIndex on a nil value");
    EXPECT_EQ(Error("return flow.LastRowWidth"), "attempt to index LastRowWidth on a nil value");
}

} // namespace
