/*
 * Exercises the asset side of the engine: type lookup, image decoding, materials, data assets, and
 * text, mesh, audio and collection callbacks. Each test runs on a fixture that empties the static
 * registries before and after, because tracked assets, shaders and the hook log live outside any
 * one test. The central path loads a data asset from JSON, resolves its icon through a resolver,
 * checks the life-cycle hooks, then gives the references up one by one until unloading may free
 * both objects. Images are encoded in memory by small helpers, so the expected pixel values can be
 * computed from the coordinates.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Probes.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Resources.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/data/Document.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Type.h"
#include "engine/support/Errors.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Data asset whose hooks write to one log shared by all instances. Each entry carries the title,
// so a hook that ran before the fields were filled would show up as "Awake:" with nothing after
// it.
class Quest : public ScriptableObject {
  public:
    std::string title;
    int reward = 0;
    std::shared_ptr<Sprite> icon;
    std::vector<std::string>* hooks = &Hooks();
    // The function-local static is built on first use, so the pointer above is valid in any
    // instance, whatever creates it. The log keeps growing until a test clears it.
    static std::vector<std::string>& Hooks() {
        static std::vector<std::string> h;
        return h;
    }
    // Only declared fields can be filled from JSON. The hooks pointer is left out and so keeps its
    // initial value in a loaded asset.
    static void DeclareFields(FieldList<Quest>& f) {
        f.Add("title", &Quest::title).Add("reward", &Quest::reward).Add("icon", &Quest::icon);
    }

  protected:
    void Awake() override { hooks->push_back("Awake:" + title); }
    void OnEnable() override { hooks->push_back("OnEnable:" + title); }
    void OnDisable() override { hooks->push_back("OnDisable:" + title); }
    void OnDestroy() override { hooks->push_back("OnDestroy:" + title); }
};
// The registered name is what the "type" key in the JSON below refers to, and "Tests" is the
// namespace the type test expects.
KALVORA_TYPE(Quest, "Tests", engine::ScriptableObject);

class Assets : public kalvora::test::EngineFixture {
  protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the registries are reset while
        // the engine is up.
        EngineFixture::SetUp();
        Quest::Hooks().clear();
        Resources::Reset();
        Shader::ClearRegistry();
    }
    void TearDown() override {
        Resources::Reset();
        Shader::ClearRegistry();
        EngineFixture::TearDown();
    }
};

// The image writer may hand over its output in several pieces, so each call adds to the end of the
// vector passed as context.
void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A w x h image, top row first, pixel (x, y) = (x*40, y*40, 100, alpha).
std::vector<uint8_t> Encode(bool png, int comp, int w, int h) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Coordinates up to 6 keep x * 40 and y * 40 within a byte. For a 5 x 3 image the last
            // pixel is (160, 80, 100, 215).
            uint8_t c[4] = {uint8_t(x * 40), uint8_t(y * 40), 100, uint8_t(255 - x * 10)};
            // Copies just the first comp channels, so with comp 3 the alpha value is dropped.
            pixels.insert(pixels.end(), c, c + comp);
        }
    std::vector<uint8_t> out;
    // Rows are packed without gaps, hence a PNG stride of w * comp bytes. JPEG is written at
    // quality 100 to keep its loss within the caller's tolerance.
    if (png)
        stbi_write_png_to_func(&Append, &out, w, h, comp, pixels.data(), w * comp);
    else
        stbi_write_jpg_to_func(&Append, &out, w, h, comp, pixels.data(), 100);
    return out;
}

TEST_F(Assets, TypesKnowTheirHierarchy) {
    // The two flags look in opposite directions: subclass asks whether type derives from other,
    // assignable whether an other can stand in for a type. A type is assignable from itself but is
    // no subclass of itself, and a null other gives false for both.
    struct Case {
        const Type* type;
        const Type* other;
        bool subclass, assignable;
    };
    auto T = [](const char* n) { return Type::Find(n); };
    std::vector<Case> cases = {
        {T("Texture2D"), T("Texture"), true, false},
        {T("Texture"), T("Texture2D"), false, true},
        {T("RenderTexture"), T("Object"), true, false},
        {T("Texture2D"), T("Texture2D"), false, true},
        {T("Texture2D"), T("RenderTexture"), false, false},
        {T("RectTransform"), T("Component"), true, false},
        {T("Behaviour"), T("Tests.ProbeChild"), false, true},
        {T("Tests.ProbeChild"), T("Tests.Probe"), true, false},
        {Type::Of<Quest>(), T("ScriptableObject"), true, false},
        {T("Material"), T("ScriptableObject"), false, false},
        {T("Material"), nullptr, false, false},
    };
    for (auto& c : cases) {
        // Stops on a first-column name that the lookup does not know, before the pointer is used.
        ASSERT_TRUE(c.type);
        SCOPED_TRACE(c.type->FullName() + " vs " + (c.other ? c.other->FullName() : "null"));
        EXPECT_EQ(c.type->IsSubclassOf(c.other), c.subclass);
        EXPECT_EQ(c.type->IsAssignableFrom(c.other), c.assignable);
    }
    const Type* t2d = Type::Of<Texture2D>();
    EXPECT_EQ(t2d->Name(), "Texture2D");
    EXPECT_EQ(t2d->FullName(), "engine.Texture2D");
    EXPECT_EQ(t2d->BaseType(), Type::Of<Texture>());
    // The short name and the name with its namespace lead to the same Type object, so comparing
    // pointers is enough.
    EXPECT_EQ(Type::Find("engine.Texture2D"), t2d);
    EXPECT_EQ(Type::Find("Quest")->Namespace(), "Tests");
    EXPECT_EQ(Type::Find("NoSuchType"), nullptr);
    EXPECT_TRUE(Type::Of<Texture>()->IsAbstract());
    // An abstract type yields null instead of an instance.
    EXPECT_EQ(Type::Of<Texture>()->CreateInstance(), nullptr);
    auto made = t2d->CreateInstance();
    EXPECT_TRUE(std::dynamic_pointer_cast<Texture2D>(made));
    EXPECT_EQ(TypeOf(*made), t2d);
    probes::Unregistered stray;
    EXPECT_EQ(TypeOf(stray), Type::Of<Behaviour>())
        << "an unregistered class maps to its nearest registered base";
    EXPECT_EQ(Type::Of<probes::ProbeChild>()->Fields().back()->name(), "extra");
    EXPECT_EQ(Type::Of<probes::ProbeChild>()->FindField("speed")->kind(), FieldKind::Float);
}

TEST_F(Assets, ImagesDecodeIntoTheTexture) {
    struct Case {
        const char* name;
        bool png;
        int comp;
        TextureFormat format;
        int tolerance;
    };
    std::vector<Case> cases = {
        {"png rgba", true, 4, TextureFormat::RGBA32, 0},
        {"png rgb", true, 3, TextureFormat::RGB24, 0},
        {"jpeg rgb", false, 3, TextureFormat::RGB24, 12},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 2 x 2, so the 5 x 3 checks show that loading takes size and format from the
        // image.
        auto tex = New<Texture2D>(2, 2);
        ASSERT_TRUE(tex->LoadImage(Encode(c.png, c.comp, 5, 3)));
        EXPECT_EQ(tex->width(), 5);
        EXPECT_EQ(tex->height(), 3);
        EXPECT_EQ(tex->format(), c.format);
        ASSERT_EQ(tex->GetPixels32().size(), 15u);
        // Bottom row first: texture row 0 is the image's last row (y = 2).
        Color32 p = tex->GetPixel(4, 0);
        // Texture pixel (4, 0) is image pixel (4, 2): red 4 * 40 = 160 and green 2 * 40 = 80.
        EXPECT_NEAR(p.r, 160, c.tolerance);
        EXPECT_NEAR(p.g, 80, c.tolerance);
        EXPECT_NEAR(p.b, 100, c.tolerance);
        // Alpha is 255 - 4 * 10 = 215 where the image has it; three-channel images read as opaque.
        EXPECT_EQ(p.a, c.comp == 4 ? 215 : 255);
    }
    // Round trip through the texture's own encoders.
    auto tex = New<Texture2D>(3, 2);
    // The pixel is off centre in the top row, so a flip done in only one of encoding and decoding
    // would move it.
    tex->SetPixel(2, 1, Color32(9, 8, 7, 6));
    auto back = New<Texture2D>();
    ASSERT_TRUE(back->LoadImage(tex->EncodeToPNG()));
    EXPECT_EQ(back->GetPixel(2, 1).a, 6);
    EXPECT_TRUE(back->LoadImage(tex->EncodeToJPG(90)));
}

TEST_F(Assets, CorruptImageFailsAndKeepsTheTexture) {
    auto tex = New<Texture2D>(2, 2);
    tex->SetPixel(0, 0, Color32(1, 2, 3, 4));
    auto png = Encode(true, 4, 4, 4);
    // Forty bytes hold the PNG signature and image header (8 + 25 = 33) but end before any pixel
    // data, so a decoder that trusts the header alone would already have changed the size.
    std::vector<std::vector<uint8_t>> bad = {
        {}, {1, 2, 3}, std::vector<uint8_t>(png.begin(), png.begin() + 40)};
    auto flipped = png;
    flipped[png.size() / 2] ^= 0xFF; // breaks the compressed stream or its checksum
    bad.push_back(flipped);
    for (auto& bytes : bad) {
        EXPECT_FALSE(tex->LoadImage(bytes));
        EXPECT_EQ(tex->width(), 2);
        EXPECT_EQ(tex->GetPixel(0, 0).b, 3);
    }
    // The undamaged bytes still load, so the refusals came from the damage. The second argument
    // gives up the readable pixels, after which reading them throws.
    EXPECT_TRUE(tex->LoadImage(png, true));
    EXPECT_FALSE(tex->isReadable());
    EXPECT_THROW(tex->GetPixels32(), InvalidOperationException);
}

TEST_F(Assets, MaterialKeywordsPropertiesAndCopy) {
    auto shader = New<Shader>(
        "UI/Default", std::vector<std::string>{"GRAY"},
        std::vector<ShaderProperty>{{"_Cutoff", ShaderPropertyType::Float, Vector4(0.5f, 0, 0, 0)},
                                    {"_Color", ShaderPropertyType::Color, Vector4(1, 1, 1, 1)}},
        3000);
    Shader::Register(shader);
    EXPECT_EQ(Shader::Find("UI/Default"), shader);
    EXPECT_EQ(Shader::Find("Missing"), nullptr);

    Material m(Shader::Find("UI/Default"));
    EXPECT_EQ(m.renderQueue(), 3000);
    m.SetRenderQueue(2450);
    m.EnableKeyword("GRAY");
    // Enabling twice leaves one entry and disabling an absent keyword changes nothing; the list
    // keeps the order of enabling.
    m.EnableKeyword("GRAY");
    m.EnableKeyword("BLUR");
    m.DisableKeyword("NOT_THERE");
    EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"GRAY", "BLUR"}));
    m.DisableKeyword("GRAY");
    EXPECT_FALSE(m.IsKeywordEnabled("GRAY"));
    EXPECT_TRUE(m.IsKeywordEnabled("BLUR"));

    EXPECT_TRUE(m.HasProperty("_Cutoff")) << "declared by the shader";
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.5f) << "shader default";
    EXPECT_EQ(m.color(), Color(1, 1, 1, 1));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    // A property that neither the shader nor the material knows reads as zero, without throwing.
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    auto tex = New<Texture2D>(2, 2);
    m.SetFloat("_Glow", 2.5f);
    m.SetInt("_Stencil", 3);
    m.SetColor("_Color", Color(1, 0, 0, 1));
    // Written through the id and read back by name below, so both must reach the same slot.
    m.SetVector(Shader::PropertyToID("_Offset"), Vector4(1, 2, 3, 4));
    m.SetMainTexture(tex);
    EXPECT_TRUE(m.HasProperty("_Glow"));
    EXPECT_EQ(m.GetInt("_Stencil"), 3);
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(Shader::PropertyToID("_Glow"), Shader::PropertyToID("_Glow"));

    // Copied before the next two changes, so the copy must keep 2.5 and lack "LATE". Values are
    // separate, while the shader stays the same shared object.
    auto copy = New<Material>(m);
    m.SetFloat("_Glow", 9);
    m.EnableKeyword("LATE");
    EXPECT_FLOAT_EQ(copy->GetFloat("_Glow"), 2.5f);
    EXPECT_FALSE(copy->IsKeywordEnabled("LATE"));
    EXPECT_EQ(copy->renderQueue(), 2450);
    EXPECT_EQ(copy->shader(), shader);
    EXPECT_EQ(copy->color(), Color(1, 0, 0, 1));
    // Cloned after the change, hence 9. The clone's name builds on the material's, which came from
    // the shader.
    auto clone = std::dynamic_pointer_cast<Material>(Instantiate(m));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), "UI/Default(Clone)");
    EXPECT_FLOAT_EQ(clone->GetFloat("_Glow"), 9);
}

TEST_F(Assets, DataAssetsLoadWithHooksAndUnloadWhenUnused) {
    auto tex = New<Texture2D>(8, 8);
    auto icon = Sprite::Create(tex, Rect(2, 4, 4, 4), Vector2(0.5f, 0.5f), 100, Vector4(1, 1, 1, 1));
    ASSERT_TRUE(icon);
    // Edges divided by the 8-pixel side: left 2/8, bottom 4/8, right 6/8, top 8/8. The inner
    // rectangle moves each edge in by the border of 1, giving 3/8, 5/8, 5/8 and 7/8.
    EXPECT_EQ(icon->outerUV(), Vector4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(icon->innerUV(), Vector4(0.375f, 0.625f, 0.625f, 0.875f));
    // The pivot is kept in pixels from the rect's corner: 0.5 * 4 = 2.
    EXPECT_EQ(icon->pivot(), Vector2(2, 2));
    // The rect would reach 6 + 4 = 10 on a texture 8 wide, so no sprite is made.
    EXPECT_EQ(Sprite::Create(tex, Rect(6, 6, 4, 4), Vector2()), nullptr);
    MapAssetResolver assets;
    assets.Add("icons", "star", icon);

    auto loaded = LoadDataAsset(R"({"kalvora":"asset","version":1,"type":"Quest","name":"q1",
        "fields":{"title":"Dragon","reward":50,"icon":{"$asset":{"bundleName":"icons","assetName":"star"}}}})",
                                "quests/q1.json", &assets);
    auto quest = std::dynamic_pointer_cast<Quest>(loaded);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->name(), "q1");
    // The reference resolves to the registered sprite itself, not to a copy.
    EXPECT_EQ(quest->icon, icon);
    EXPECT_EQ(Quest::Hooks(), (std::vector<std::string>{"Awake:Dragon", "OnEnable:Dragon"}))
        << "hooks see the fields";
    EXPECT_EQ(LoadDataAsset(R"({"kalvora":"asset","version":1,"type":"Quest","fields":{"reward":"many"}})",
                            "q2", &assets),
              nullptr);
    EXPECT_TRUE(LogContains("Asset 'q2' refused: $.fields.reward: expected an integer"));

    auto made = ScriptableObject::CreateInstance<Quest>();
    ASSERT_TRUE(made);
    // Material is a known type but no ScriptableObject, so creation by name gives null.
    EXPECT_EQ(ScriptableObject::CreateInstance("Material"), nullptr);
    auto copy = std::dynamic_pointer_cast<Quest>(Instantiate(*quest));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->title, "Dragon");
    EXPECT_EQ(copy->name(), "q1(Clone)");
    EXPECT_EQ(copy->icon, icon);
    EXPECT_EQ(Quest::Hooks().back(), "OnEnable:Dragon") << "a copied data asset is enabled too";
    // The copy holds the icon too and would keep it in use during the unload checks.
    copy.reset();

    Quest::Hooks().clear();
    auto keep = quest;
    // Both pointers name the same quest, so tracking it twice counts once: quest and icon make 2.
    // Moving them leaves keep as the test's only hold on the quest.
    Resources::Track(std::move(loaded));
    Resources::Track(std::move(quest));
    Resources::Track(icon);
    // The local pointer and the resolver must both let go, so that only the quest holds the icon.
    icon.reset();
    assets = MapAssetResolver();
    EXPECT_EQ(Resources::trackedCount(), 2u);
    auto op = Resources::UnloadUnusedAssets();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(Resources::trackedCount(), 2u) << "the quest is held, and it holds the icon";
    EXPECT_TRUE(Quest::Hooks().empty());
    // Now nothing outside holds the quest. The first pass destroys it, the step frees it and
    // releases its icon, and the second pass can then drop the icon.
    keep.reset();
    Resources::UnloadUnusedAssets();
    Step(); // destroyed objects are freed at the frame's end
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::trackedCount(), 0u);
    EXPECT_EQ(Quest::Hooks(), (std::vector<std::string>{"OnDisable:Dragon", "OnDestroy:Dragon"}));
}

TEST_F(Assets, TextMeshAudioAndCollection) {
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    std::string raw("a\0b\xEF", 4);
    TextAsset bin(raw, "blob");
    EXPECT_EQ(bin.length(), 4u);
    EXPECT_EQ(bin.bytes(), (std::vector<uint8_t>{'a', 0, 'b', 0xEF}));
    TextAsset bom("\xEF\xBB\xBFhi");
    EXPECT_EQ(bom.text(), "hi");

    Mesh mesh;
    mesh.SetVertices({Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 3, -1)});
    mesh.SetTriangles({0, 1, 2});
    // Extents are x 0 to 2, y 0 to 3 and z -1 to 0.
    EXPECT_EQ(mesh.bounds().size(), Vector3(2, 3, 1));
    // Index 5 is past the three vertices, and two indices are not a whole triangle. Both refusals
    // leave the earlier triangles in place.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 5}, 0));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}, 0));
    mesh.SetNormals({Vector3(0, 0, 1)});
    EXPECT_TRUE(mesh.normals().empty()) << "a channel of the wrong length is refused";
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2}));
    mesh.SetSubMeshCount(2);
    EXPECT_TRUE(mesh.SetTriangles({2, 1, 0}, 1));
    EXPECT_EQ(mesh.triangles().size(), 6u);
    // One line for each refusal: the bad index, the bad count and the short normals.
    EXPECT_EQ(ErrorLines().size(), 3u);
    auto loadedMesh = std::dynamic_pointer_cast<Mesh>(LoadDataAsset(
        R"({"kalvora":"asset","version":1,"type":"Mesh","fields":{"uv":[[0,0],[1,1]],"vertices":[[0,0,0],[1,1,1]],"subMeshes":[[0,1,1]]}})",
        "mesh.json"));
    ASSERT_TRUE(loadedMesh) << "fields load in declaration order, whatever the key order";
    EXPECT_EQ(loadedMesh->uv(0).size(), 2u);

    auto clip = AudioClip::Create("beep", 22050, 2, 44100);
    ASSERT_TRUE(clip);
    // 22050 samples per channel at 44100 a second; the two channels do not lengthen the clip.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_TRUE(clip->SetData({0.5f, -0.5f}, 10));
    std::vector<float> out(2);
    EXPECT_TRUE(clip->GetData(out, 10));
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f}));
    // One past the 22050 samples, so the read is refused.
    EXPECT_FALSE(clip->GetData(out, 22051));
    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 44100), nullptr);

    std::vector<int> calls;
    int a = GC::AddCollectCallback([&] { calls.push_back(1); });
    // A throwing callback must neither escape Collect nor keep the next one from running. The
    // first run adds 1 and 3, the second, with the first callback removed, just 3.
    int b = GC::AddCollectCallback([&] { throw std::runtime_error("boom"); });
    int c = GC::AddCollectCallback([&] { calls.push_back(3); });
    int before = GC::CollectionCount();
    GC::Collect();
    GC::RemoveCollectCallback(a);
    GC::Collect();
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(GC::CollectionCount(), before + 2);
    EXPECT_TRUE(LogContains("boom"));
    // The callbacks outlive this scope unless removed, and the third one refers to the local
    // vector.
    GC::RemoveCollectCallback(b);
    GC::RemoveCollectCallback(c);
}

} // namespace
