// Sibling order after many detach, attach, reorder and destroy operations, against a plain
// vector model, with seeded random operations. The order is read back only now and then, so
// detached children's holes pile up between reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;

class TransformChildrenTest : public kalvora::test::EngineFixture {};

void ExpectOrder(Transform* parent, const std::vector<GameObject*>& model) {
    ASSERT_EQ(parent->childCount(), int(model.size()));
    for (size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(parent->GetChild(int(i))->gameObject(), model[i]) << "child " << i;
        ASSERT_EQ(model[i]->transform()->GetSiblingIndex(), int(i));
    }
    EXPECT_THROW(parent->GetChild(int(model.size())), engine::IndexOutOfRangeException);
}

TEST_F(TransformChildrenTest, SiblingOrderMatchesAVectorModelUnderRandomOperations) {
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
        Transform* p = GameObject::Create("P")->transform();
        Transform* q = GameObject::Create("Q")->transform();
        std::vector<GameObject*> mp, mq;
        for (int i = 0; i < 200; ++i) {
            auto* g = GameObject::Create("c" + std::to_string(i));
            g->transform()->SetParent(i % 2 ? p : q, false);
            (i % 2 ? mp : mq).push_back(g);
        }
        int made = 200;
        for (int op = 0; op < 4000; ++op) {
            const int kind = int(pick(10));
            if (kind < 4 && !mp.empty()) { // detach from P (to Q)
                size_t i = pick(mp.size());
                mp[i]->transform()->SetParent(q, false);
                mq.push_back(mp[i]);
                mp.erase(mp.begin() + std::ptrdiff_t(i));
            } else if (kind < 8 && !mq.empty()) { // attach to P (from Q)
                size_t i = pick(mq.size());
                mq[i]->transform()->SetParent(p, false);
                mp.push_back(mq[i]);
                mq.erase(mq.begin() + std::ptrdiff_t(i));
            } else if (kind == 8 && !mp.empty()) { // reorder within P
                size_t i = pick(mp.size());
                int to = int(pick(mp.size() + 2)) - 1; // past both ends too: clamped
                GameObject* g = mp[i];
                g->transform()->SetSiblingIndex(to);
                mp.erase(mp.begin() + std::ptrdiff_t(i));
                mp.insert(mp.begin() + std::clamp(to, 0, int(mp.size())), g);
            } else if (!mp.empty()) { // destroy a child of P, or make a new one
                if (pick(2)) {
                    size_t i = pick(mp.size());
                    engine::Object::DestroyImmediate(mp[i]);
                    mp.erase(mp.begin() + std::ptrdiff_t(i));
                } else {
                    auto* g = GameObject::Create("c" + std::to_string(made++));
                    g->transform()->SetParent(p, false);
                    mp.push_back(g);
                }
            }
            ASSERT_EQ(p->childCount(), int(mp.size()));
            if (op % 37 == 0) {
                ExpectOrder(p, mp);
                ExpectOrder(q, mq);
            }
        }
        ExpectOrder(p, mp);
        ExpectOrder(q, mq);
        // Finding by name sees only children still there.
        if (!mp.empty()) {
            EXPECT_EQ(p->Find(mp.back()->name()), mp.back()->transform());
        }
        engine::Object::DestroyImmediate(p->gameObject());
        engine::Object::DestroyImmediate(q->gameObject());
    }
}

} // namespace
