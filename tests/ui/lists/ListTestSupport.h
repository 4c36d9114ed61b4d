#pragma once
// A 200 x 200 scroll rect (viewport of the same size) on a canvas, with a list of type L on
// it whose cells are made on demand and recorded as they come and go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/GameObjectPool.h"
#include "core/LogSystem.h"
#include "core/Scheduler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UITestSupport.h"

namespace kalvora::test {

template <class L> class ListFixture : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        Kalvora::LogSystem::ClearAppenders();
        Kalvora::GameObjectPool::ResetForTest();
        ASSERT_NE(Kalvora::Scheduler::EnsureInstance(), nullptr);
        canvas = MakeCanvas();
        listObject = UI("List", canvas->gameObject());
        RT(listObject)->SetSizeDelta({200, 200});
        viewport = UI("Viewport", listObject);
        RT(viewport)->SetSizeDelta({200, 200});
        content = UI("Content", viewport);
        bin = UI("Bin", canvas->gameObject());
        scroll = listObject->AddComponent<engine::ScrollRect>();
        scroll->viewport = RT(viewport);
        scroll->content = RT(content);
        scroll->inertia = false;
        list = listObject->AddComponent<L>();
        list->SetCellCountDel([this] { return count; });
        list->SetGetCellDel([this](int32_t i) -> engine::GameObject* {
            created.push_back(i);
            auto* cell = UI("Cell" + std::to_string(i));
            RT(cell)->SetSizeDelta({30, 30});
            cell->transform()->SetLocalScale({1, 1, 3}); // z: undone only by the recycle reset
            return cell;
        });
        list->SetRecycleCellDel([this](int32_t i, engine::GameObject* go) {
            recycled.push_back(i);
            recycledObjects.push_back(go);
            go->transform()->SetParent(bin->transform(), false);
        });
    }
    void TearDown() override {
        UIFixture::TearDown();
        Kalvora::GameObjectPool::ResetForTest();
    }
    engine::RectTransform* Content() { return RT(content); }
    // The live cell that shows `index`, or null.
    engine::GameObject* CellOf(int32_t index) {
        auto name = "Cell" + std::to_string(index);
        for (auto* go : list->ActiveCells())
            if (go->name() == name) return go;
        return nullptr;
    }
    std::vector<int32_t> ActiveIndices() {
        std::vector<int32_t> out;
        for (auto* go : list->ActiveCells())
            out.push_back(std::stoi(go->name().substr(4)));
        return out;
    }
    // A cell's rectangle in the viewport's frame (lower-left origin).
    engine::Rect InView(engine::GameObject* go) {
        engine::Vector3 c[4], v[4];
        RT(go)->GetWorldCorners(c);
        RT(viewport)->GetWorldCorners(v);
        return engine::Rect(c[0].x - v[0].x, c[0].y - v[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    }
    void ClearRecords() {
        created.clear();
        recycled.clear();
        recycledObjects.clear();
    }

    engine::Canvas* canvas = nullptr;
    engine::GameObject* listObject = nullptr;
    engine::GameObject* viewport = nullptr;
    engine::GameObject* content = nullptr;
    engine::GameObject* bin = nullptr; // recycled cells
    engine::ScrollRect* scroll = nullptr;
    L* list = nullptr;
    int32_t count = 0;
    std::vector<int32_t> created, recycled;
    std::vector<engine::GameObject*> recycledObjects;
};

} // namespace kalvora::test
