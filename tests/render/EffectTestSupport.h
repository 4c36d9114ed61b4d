#pragma once
// A recording render-effect kind: the manager notes every call; effects answer with flags.
#include <string>
#include <vector>

#include "render/RenderEffect.h"

namespace kalvora::test {

class RecordingManager : public Kalvora::RenderEffectManager {
  public:
    std::vector<std::string> calls;
    int keywordToAdd = -1; // set by every Start when >= 0
    float blockValue = 0;  // written into the block by Start when not 0
    void SetupRendererStart(Kalvora::KalvoraRenderer& r, Kalvora::ShaderKeywords& k,
                            Kalvora::PropertyBlockSlot& block) override {
        calls.push_back("start " + r.gameObject()->name());
        if (keywordToAdd >= 0) k.SetKeyword(keywordToAdd);
        if (blockValue != 0) {
            if (!block) block = std::make_shared<engine::MaterialPropertyBlock>();
            block->SetFloat("_Fx", blockValue);
        }
    }
    void SetupRendererEffect(Kalvora::KalvoraRenderer&, Kalvora::RenderEffect& e, Kalvora::ShaderKeywords&,
                             Kalvora::PropertyBlockSlot&) override {
        calls.push_back(e.gameObject()->name());
    }
    void SetupRendererEnd(Kalvora::KalvoraRenderer& r, Kalvora::ShaderKeywords&,
                          Kalvora::PropertyBlockSlot&) override {
        calls.push_back("end " + r.gameObject()->name());
    }
};

class TestEffect : public Kalvora::RenderEffect {
  public:
    static inline RecordingManager* manager = nullptr;
    bool isStatic = false;
    bool applies = true;
    bool IsStatic() const override { return isStatic; }
    Kalvora::RenderEffectManager* EffectManager() const override { return manager; }
    bool IsTakeEffect(Kalvora::KalvoraRenderer&) override { return applies; }
};

} // namespace kalvora::test
