/*
 * Gives the scroller tests their scene and the steps to fill it. SetUp clears the shared canvas
 * and camera state and makes a default cell template; a test then calls Make and after it Feed,
 * which works on the scroller that Make stored. During a reload the scroller asks the delegate for
 * the cell count, sizes and views, and the delegate passes the view request back to the scroller
 * together with the template. The tests then step frames and read the result through the stored
 * pointers.
 */
#pragma once
// A scroller on a scroll rect under a canvas, fed by a delegate with a table of cell sizes and
// one cell template; the test sets the settings before the scroller wakes (as scene data does).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutElementComponent.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIObject.h"
#include "support/FrameworkFixture.h"
#include "ui/SorvaneScroller.h"

namespace kalvora::test {

using SorvaneUI::SorvaneScroller::SorvaneScroller;
using SorvaneUI::SorvaneScroller::SorvaneScrollerCellView;
using Position = SorvaneScroller::CellViewPositionEnum;
using Tween = SorvaneScroller::TweenType;

// A cell view that counts its refreshes.
class TestCell : public SorvaneScrollerCellView {
  public:
    // The count belongs to the view object and nothing here resets it, so compare it before and
    // after a step when views may be reused.
    int refreshes = 0;
    void RefreshCellView() override { ++refreshes; }
};

class TestDelegate : public SorvaneUI::SorvaneScroller::ISorvaneScrollerDelegate {
  public:
    std::vector<float> sizes;
    SorvaneScrollerCellView* cellTemplate = nullptr;
    int sizeCalls = 0;
    int viewCalls = 0;
    int32_t GetNumberOfCells(SorvaneScroller*) override { return static_cast<int32_t>(sizes.size()); }
    float GetCellViewSize(SorvaneScroller*, int32_t dataIndex) override {
        ++sizeCalls;
        // There is no range check: the index must lie below the count that GetNumberOfCells gave,
        // so do not shorten sizes without a reload.
        return sizes[static_cast<size_t>(dataIndex)];
    }
    SorvaneScrollerCellView* GetCellView(SorvaneScroller* scroller, int32_t, int32_t) override {
        ++viewCalls;
        return scroller->GetCellView(cellTemplate);
    }
};

class ScrollerFixture : public FrameworkFixture {
  protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The resets come before the canvas is made, so they cannot wipe what its creation sets
        // up.
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
        canvas = engine::CreateUIObject("Canvas")->AddComponent<engine::Canvas>();
        cellTemplate = MakeTemplate("cell");
    }
    void TearDown() override {
        FrameworkFixture::TearDown();
        engine::CanvasUpdate::ResetForTest();
        engine::Camera::ResetForTest();
    }

    // A template outside every scene.
    TestCell* MakeTemplate(const std::string& identifier) {
        auto go = std::make_shared<engine::GameObject>("Cell " + identifier);
        go->AttachComponent(std::make_shared<engine::RectTransform>());
        auto* cell = go->AddComponent<TestCell>();
        cell->cellIdentifier = identifier;
        // The fixture's list owns the template, and the returned pointer stays good for the whole
        // test.
        templates.push_back(go);
        return cell;
    }

    // Builds the scroller with a view of `view` units along the axis; `configure` sets the
    // settings before it wakes.
    SorvaneScroller* Make(float view, const std::function<void(SorvaneScroller&)>& configure = {},
                          bool horizontal = false) {
        root = engine::CreateUIObject("Scroller", canvas->transform());
        // The object stays inactive while components and settings are added; activating it at the
        // end lets the scroller wake with its final values.
        root->SetActive(false);
        rect = dynamic_cast<engine::RectTransform*>(root->transform());
        rect->SetSizeDelta(horizontal ? engine::Vector2{view, 100} : engine::Vector2{100, view});
        scrollRect = root->AddComponent<engine::ScrollRect>();
        scroller = root->AddComponent<SorvaneScroller>();
        if (horizontal) scroller->scrollDirection = SorvaneScroller::ScrollDirectionEnum::Horizontal;
        // Runs after the direction is set and with root, rect, scrollRect and scroller already
        // stored, so it can use them, override the direction or add more components to the
        // sleeping object.
        if (configure) configure(*scroller);
        root->SetActive(true);
        return scroller;
    }
    // Sets the delegate with these sizes and reloads at once.
    void Feed(std::vector<float> sizes) {
        // Each call makes a new delegate, so sizeCalls and viewCalls start at 0 and count this
        // reload as well.
        data = std::make_shared<TestDelegate>();
        data->sizes = std::move(sizes);
        data->cellTemplate = cellTemplate;
        scroller->SetDelegate(data);
        scroller->ReloadData();
    }
    std::vector<int> ActiveIndices() const {
        std::vector<int> out;
        const auto& list = scroller->ActiveCellViews();
        // Count is the number of entries in use, so the loop goes by it and not by the size of the
        // buffer behind it.
        for (int i = 0; i < list.Count; ++i)
            out.push_back(list.data[i]->cellIndex);
        return out;
    }
    static float PadderLength(const SorvaneScroller& s, engine::LayoutElement* p) {
        return s.scrollDirection == SorvaneScroller::ScrollDirectionEnum::Horizontal ? p->minWidth()
                                                                                     : p->minHeight();
    }
    template <class T> static std::vector<T> Values(const SorvaneUI::SmallList<T>& list) {
        return std::vector<T>(list.data.get(), list.data.get() + list.Count);
    }

    engine::Canvas* canvas = nullptr;
    engine::GameObject* root = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    SorvaneScroller* scroller = nullptr;
    TestCell* cellTemplate = nullptr;
    std::shared_ptr<TestDelegate> data;
    std::vector<std::shared_ptr<engine::GameObject>> templates;
};

} // namespace kalvora::test
