/*
 * Resets the temporary texture pool around each test and offers helpers that create a sized
 * graphic and return its mesh.
 */
#pragma once
// Shared pieces of the display tests: a UI world, and a graphic's mesh built on demand.
#include "engine/assets/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshBuilder.h"
#include "engine/ui/UITestSupport.h"

namespace kalvora::test {

class DisplayFixture : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::RenderTexture::ResetTemporaryPoolForTest();
    }
    void TearDown() override {
        // The world goes first, so that dying displays return their textures before the pool is
        // emptied.
        UIFixture::TearDown();
        engine::RenderTexture::ResetTemporaryPoolForTest();
    }
    static engine::MeshBuilder Fill(engine::Graphic* graphic) {
        engine::MeshBuilder builder;
        // Marked dirty because tests change public fields directly, which bypasses the setters.
        graphic->SetVerticesDirty();
        graphic->Rebuild(builder);
        return builder;
    }
    template <class G> G* Shape(float width, float height, engine::Vector2 pivot = {0.5f, 0.5f}) {
        auto* go = UI("shape", MakeCanvas()->gameObject());
        RT(go)->SetSizeDelta({width, height});
        RT(go)->SetPivot(pivot);
        return go->AddComponent<G>();
    }
};

} // namespace kalvora::test
