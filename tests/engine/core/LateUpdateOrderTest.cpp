// After-update hooks run in creation order, whatever the order of enabling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Tags in the order their late hooks ran; shared by all probes and emptied before each measured
// frame.
std::vector<std::string> g_late;

class LateProbe : public Behaviour {
  public:
    std::string tag;
    // Runs after the tag is recorded, so a probe that changes the scene still counts in that pass.
    std::function<void()> onLate;
    void LateUpdate() override {
        g_late.push_back(tag);
        if (onLate) onLate();
    }
};

class LateUpdateOrder : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_late.clear();
        for (const char* tag : {"a", "b", "c"}) {
            auto* p = GameObject::Create(tag)->AddComponent<LateProbe>();
            // Setting the tag after AddComponent is early enough, as only LateUpdate reads it and
            // no frame has run yet.
            p->tag = tag;
            probes.push_back(p);
        }
    }
    // Runs one frame and returns just the tags recorded in it.
    std::vector<std::string> Frame() {
        g_late.clear();
        Step();
        return g_late;
    }
    std::vector<LateProbe*> probes;
};

using Tags = std::vector<std::string>;

TEST_F(LateUpdateOrder, CreationOrderSurvivesReEnablingAndChangesDuringThePass) {
    EXPECT_EQ(Frame(), (Tags{"a", "b", "c"}));
    probes[0]->SetEnabled(false);
    EXPECT_EQ(Frame(), (Tags{"b", "c"}));
    probes[0]->SetEnabled(true);
    // Toggles the object and not the component, so both ways of leaving and rejoining the pass are
    // covered.
    probes[1]->gameObject()->SetActive(false);
    probes[1]->gameObject()->SetActive(true);
    EXPECT_EQ(Frame(), (Tags{"a", "b", "c"})) << "re-enabled ones keep their creation place";

    // During the pass: a destroys c at once (c does not run) and creates d (it starts next
    // frame, after b).
    probes[0]->onLate = [this] {
        probes[0]->onLate = nullptr;
        Object::DestroyImmediate(probes[2]->gameObject());
        auto* d = GameObject::Create("d")->AddComponent<LateProbe>();
        d->tag = "d";
    };
    EXPECT_EQ(Frame(), (Tags{"a", "b"}));
    // c is gone for good, and d comes last because it was created last.
    EXPECT_EQ(Frame(), (Tags{"a", "b", "d"}));
}

} // namespace
