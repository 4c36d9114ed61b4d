// Seeded random mutations of a valid document: every load either succeeds (and then saves,
// reloads and instantiates) or is refused with exactly one error line; nothing crashes.
#include <gtest/gtest.h>

#include <random>

#include "Probes.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Holds a valid template and the one texture it can refer to. Tests mutate copies, so base stays
// valid from case to case.
class Fuzz : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto skin = New<Texture2D>(2, 2);
        skin->SetName("skin");
        // The same bundle and asset name appear in the value pool, so a mutation can also put in a
        // reference that resolves.
        assets.Add("tex", "skin", skin);
        base = Json::parse(probes::kPanel);
    }
    MapAssetResolver assets;
    Json base;
};

Json RandomValue(std::mt19937& rng) {
    // Mixes plausible values with ones at the edge of a type: 256 is one past a byte, -2147483649
    // one below a 32-bit int, 4294967296 is 2^32, and 1e40 exceeds a float. References come as
    // possible, unknown and wrongly typed ids.
    static const std::vector<Json> pool = {
        nullptr,
        true,
        false,
        0,
        -1,
        1,
        255,
        256,
        -2147483649LL,
        4294967296LL,
        1e40,
        -0.0,
        0.5,
        "",
        "x",
        "Infinity",
        "Angry",
        "Transform",
        "Probe",
        "Material",
        Json::array(),
        Json::object(),
        Json::array({1, 2}),
        Json::array({1, 2, 3, 4}),
        Json::array({Json::array({1})}),
        Json{{"$ref", 1}},
        Json{{"$ref", 999}},
        Json{{"$ref", "1"}},
        Json{{"$asset", {{"bundleName", "tex"}, {"assetName", "skin"}}}},
        Json{{"$asset", {{"assetName", 5}}}},
        Json{{"type", "Probe"}},
        Json{{"id", 1}, {"name", "dup"}},
        Json{{"keys", Json::array({Json::array({0, 1})})}},
    };
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
}

// Picks a random node of the tree (by a random walk) and mutates it.
void Mutate(Json& doc, std::mt19937& rng) {
    Json* node = &doc;
    // Each level stops the walk with a chance of one in four, so the whole document can be the
    // target as well as a deep leaf.
    std::uniform_int_distribution<int> coin(0, 3);
    // Empty containers end the walk, which keeps size() - 1 below from wrapping around.
    while ((node->is_object() || node->is_array()) && !node->empty() && coin(rng) != 0) {
        auto pick = std::uniform_int_distribution<size_t>(0, node->size() - 1)(rng);
        auto it = node->begin();
        std::advance(it, std::ptrdiff_t(pick));
        node = &*it;
    }
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
    case 0:
        *node = RandomValue(rng);
        break;
    case 1:
        if (node->is_object() && !node->empty())
            node->erase(node->begin());
        else
            *node = RandomValue(rng);
        break;
    // A scalar or an empty array is left as it is here, so a round may change nothing.
    case 2:
        if (node->is_array() && !node->empty())
            node->push_back(node->front()); // duplicates ids too
        else if (node->is_object())
            (*node)["extra"] = RandomValue(rng);
        break;
    case 3:
        // An object gets its first key overwritten, or a key "k" if it has none; anything else is
        // wrapped in an array of one.
        if (node->is_object())
            (*node)[node->empty() ? "k" : node->begin().key()] = RandomValue(rng);
        else
            *node = Json::array({*node});
        break;
    default:
        *node = Json::array({RandomValue(rng), RandomValue(rng)});
        break;
    }
}

TEST_F(Fuzz, MutatedTemplatesLoadOrAreRefusedCleanly) {
    int loaded = 0, refused = 0;
    for (uint32_t seed : {20261230u, 1u, 99u}) {
        for (int i = 0; i < 700; ++i) {
            // Each case has its own generator, so a failing one can be replayed from its seed and
            // i alone.
            std::mt19937 rng(seed * 7919u + uint32_t(i));
            Json doc = base;
            int rounds = 1 + int(rng() % 3);
            for (int r = 0; r < rounds; ++r)
                Mutate(doc, rng);
            // Half the cases go through the text path, some of them cut short.
            std::string text = doc.dump();
            // Odd cases use the text: i % 4 == 1 cuts it to between zero and all of its bytes, i %
            // 4 == 3 overwrites one byte. Even cases pass the parsed document and leave the text
            // for messages.
            if (i % 4 == 1) text.resize(rng() % (text.size() + 1));
            if (i % 4 == 3 && !text.empty()) text[rng() % text.size()] = char(rng());
            // Without this, errors from earlier cases would count towards the single line allowed
            // below.
            ClearLog();
            std::shared_ptr<GameObject> root =
                i % 2 == 0 ? LoadTemplateJson(doc, "fuzz", &assets) : LoadTemplate(text, "fuzz", &assets);
            if (!root) {
                ++refused;
                ASSERT_EQ(ErrorLines().size(), 1u) << text;
                continue;
            }
            ++loaded;
            // Whatever loaded must save to a form that loads again, even if the input was odd.
            Json saved = SaveTemplate(*root);
            auto again = LoadTemplateJson(saved, "saved", &assets);
            ASSERT_TRUE(again) << saved.dump() << "\n" << (ErrorLines().empty() ? "" : ErrorLines().back());
            if (i % 10 == 0) {
                GameObject* copy = Instantiate(root.get());
                ASSERT_TRUE(copy);
                // Destruction is completed by the step, so copies do not pile up over the run.
                Object::Destroy(copy);
                Step();
            }
        }
    }
    // Of 2100 cases, both outcomes must occur often enough to mean something. The standard does
    // not fix how its distributions draw, so counts can differ between libraries; a lower bound
    // allows for that.
    EXPECT_GT(loaded, 40);
    EXPECT_GT(refused, 400);
}

TEST_F(Fuzz, MutatedScenesLeaveNothingWhenRefused) {
    std::mt19937 rng(7);
    // Reuses the template's root and its second child as two scene objects, so a mutation can
    // spoil one and leave the other valid.
    Json scene = {{"kalvora", "scene"},
                  {"version", 1},
                  {"objects", Json::array({base["root"], base["root"]["children"][1]})}};
    for (int i = 0; i < 300; ++i) {
        Json doc = scene;
        Mutate(doc, rng);
        size_t before = SceneManager::GetActiveScene()->rootCount();
        ClearLog();
        bool ok = BuildScene(doc, "fuzz-scene", &assets);
        size_t after = SceneManager::GetActiveScene()->rootCount();
        if (!ok) {
            // A scene refused halfway must also take back the roots it had already made.
            EXPECT_EQ(after, before);
            EXPECT_EQ(ErrorLines().size(), 1u);
        }
        // Clears the scene after success and refusal alike, so the next round does not build on
        // top of this one.
        for (auto* root : SceneManager::GetActiveScene()->GetRootGameObjects())
            Object::Destroy(root);
        Step();
    }
}

} // namespace
