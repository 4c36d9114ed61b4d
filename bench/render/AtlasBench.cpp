// The texture combiner's cache hit and its packing of 8 and 64 textures, against a
// hand-written shelf pack (with the same pixel copy) of the same rectangles; and the merge of
// 8 skinned parts of 2,000 vertices against a plain copy of the same vertex arrays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/World.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "render/SkinnedMeshBinder.h"
#include "render/TextureCombiner.h"

using namespace engine;
using namespace Kalvora;

namespace {

// The seed is fixed, so within one build calls with the same n draw the same sizes. The hit, miss
// and shelf benchmarks therefore work on equal rectangles, with sides from 16 to 128 pixels, both
// ends included.
TextureCombiner::TextureList Textures(int n) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> size(16, 128);
    TextureCombiner::TextureList out;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_shared<Texture2D>(size(random), size(random), TextureFormat::RGBA32, false);
        t->SetName("tex" + std::to_string(i));
        out.push_back(std::move(t));
    }
    return out;
}

void BM_CombineHit(benchmark::State& state) {
    auto textures = Textures(int(state.range(0)));
    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    // This untimed call packs the list. The loop then passes the same texture objects, and atlas
    // holds a reference to the result until the loop is over.
    TextureCombiner::Instance().Combine(textures, atlas, rects);
    for (auto _ : state) {
        std::shared_ptr<Texture2D> hit;
        TextureCombiner::RectArray hitRects;
        TextureCombiner::Instance().Combine(textures, hit, hitRects);
        benchmark::DoNotOptimize(hit.get());
    }
    TextureCombiner::ResetForTest();
}

void BM_CombineMiss(benchmark::State& state) {
    auto textures = Textures(int(state.range(0)));
    std::shared_ptr<Texture2D> atlas;
    TextureCombiner::RectArray rects;
    for (auto _ : state) {
        TextureCombiner::Instance().Combine(textures, atlas, rects);
        benchmark::DoNotOptimize(atlas.get());
        // Destroying the atlas is kept off the clock. The reset also drops the local reference, so
        // each Combine is handed a null pointer.
        state.PauseTiming();
        Object::DestroyImmediate(atlas.get()); // the next call packs again
        atlas.reset();
        state.ResumeTiming();
    }
    TextureCombiner::ResetForTest();
}

// Rows of textures sorted by height, in a power-of-two atlas that doubles until they fit,
// then the same pixel copy into a new atlas.
void BM_ShelfPack(benchmark::State& state) {
    auto textures = Textures(int(state.range(0)));
    // The pointers are collected before timing and read in every iteration, so the textures have
    // to stay alive and unchanged until the last copy.
    std::vector<const std::vector<Color32>*> pixels;
    for (auto& t : textures)
        pixels.push_back(&t->GetPixels32());
    for (auto _ : state) {
        const size_t n = textures.size();
        std::vector<int> order(n);
        int64_t area = 0;
        int side = 1, largest = 1;
        for (size_t i = 0; i < n; ++i) {
            order[i] = int(i);
            area += int64_t(textures[i]->width()) * textures[i]->height();
            largest = std::max({largest, textures[i]->width(), textures[i]->height()});
        }
        // Finds the smallest power of two that is no less than the largest side and whose square
        // covers the total area. Two 100 x 60 textures cover 12,000 pixels, so side grows to 128
        // (16,384). Rows waste space, so this is only a first guess.
        while (side < largest || int64_t(side) * side < area)
            side <<= 1;
        // With the tallest first, the first texture of a row sets the row's height. Only the
        // indices are sorted, so rects[i] still belongs to textures[i].
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return textures[size_t(a)]->height() > textures[size_t(b)]->height();
        });
        std::vector<Rect> rects(n);
        int width = side, height = side;
        // Each try starts over and overwrites the rectangles of a failed one. Two 100 x 70
        // textures start at 128 x 128: the second wraps to y = 70, would end at 140, and the try
        // fails. Width doubles to 256 and both fit side by side.
        for (bool fits = false; !fits;) {
            int x = 0, y = 0, row = 0;
            fits = true;
            for (int i : order) {
                const int w = textures[size_t(i)]->width(), h = textures[size_t(i)]->height();
                // After a wrap no second width check is needed, because width is never below the
                // largest side.
                if (x + w > width) x = 0, y += row, row = 0;
                if (y + h > height) {
                    fits = false;
                    break;
                }
                rects[size_t(i)] = Rect(float(x), float(y), float(w), float(h));
                x += w, row = std::max(row, h);
            }
            // Equal sides double the width, otherwise the height catches up: 128 x 128, 256 x 128,
            // 256 x 256.
            if (!fits) (width <= height ? width : height) *= 2;
        }
        std::vector<Color32> atlas(size_t(width) * size_t(height));
        for (size_t i = 0; i < n; ++i) {
            const int w = textures[i]->width(), h = textures[i]->height();
            for (int row = 0; row < h; ++row)
                std::copy_n(pixels[i]->begin() + ptrdiff_t(size_t(row) * size_t(w)), w,
                            atlas.begin() + ptrdiff_t((size_t(rects[i].y) + size_t(row)) * size_t(width) +
                                                      size_t(rects[i].x)));
            // Has to follow the row copy, which reads x and y as pixel offsets. A 100 x 60 texture
            // at y = 60 in a 128 x 128 atlas gets y 0.46875, width 0.78125 and height 0.46875.
            rects[i] = Rect(rects[i].x / float(width), rects[i].y / float(height), float(w) / float(width),
                            float(h) / float(height));
        }
        benchmark::DoNotOptimize(atlas.data());
        benchmark::DoNotOptimize(rects.data());
    }
}

constexpr int kParts = 8;
constexpr int kVertices = 2000;

struct Skeleton {
    Transform* root = nullptr;
    std::vector<Ref<Transform>> bones;
};

// Builds 24 bones as a binary tree: bone i hangs under bone (i - 1) / 2, so 1 and 2 are children
// of 0, and 23 of 11. The parent's index is smaller than i, so the parent already exists. The root
// is also bones[0].
Skeleton MakeSkeleton() {
    Skeleton s;
    s.root = GameObject::Create("b0")->transform();
    s.bones.emplace_back(s.root);
    for (int i = 1; i < 24; ++i) {
        auto* t = GameObject::Create("b" + std::to_string(i))->transform();
        t->SetParent(s.bones[size_t((i - 1) / 2)].get());
        t->SetLocalPosition({0.1f * float(i % 3), 0.2f, 0});
        s.bones.emplace_back(t);
    }
    return s;
}

std::shared_ptr<Mesh> PartMesh(int part, int bones) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices(kVertices);
    std::vector<Vector3> normals(kVertices, Vector3(0, 1, 0));
    std::vector<Vector2> uvs(kVertices);
    std::vector<BoneWeight> weights(kVertices);
    for (int v = 0; v < kVertices; ++v) {
        vertices[size_t(v)] = {0.001f * float(v), float(part), 0.002f * float(v % 7)};
        uvs[size_t(v)] = {float(v % 10) / 10, float(v % 13) / 13};
        auto& w = weights[size_t(v)];
        // Indices count within the part's own bone list. With 6 bones, vertex 5 takes bone 5 at
        // 0.6 and wraps to bone 0 at 0.4; the two weights add up to 1.
        w.boneIndex0 = v % bones, w.weight0 = 0.6f;
        w.boneIndex1 = (v + 1) % bones, w.weight1 = 0.4f;
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUv0(std::move(uvs));
    mesh->SetBoneWeights(std::move(weights));
    std::vector<int> triangles;
    // Triangles share no vertices. The last one starts at 1995, which makes 666; vertices 1998 and
    // 1999 belong to none.
    for (int v = 0; v + 2 < kVertices; v += 3)
        triangles.insert(triangles.end(), {v, v + 1, v + 2});
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

void BM_CombineSkinedMeshes(benchmark::State& state) {
    Application::Reset();
    World::Create();
    {
        // The enclosing block ends before World::Destroy, so the skeleton's references are
        // released while the world still exists.
        Skeleton skeleton = MakeSkeleton();
        auto textures = Textures(kParts);
        std::vector<std::shared_ptr<Mesh>> meshes;
        std::vector<std::shared_ptr<Material>> materials;
        for (int p = 0; p < kParts; ++p) {
            meshes.push_back(PartMesh(p, 6));
            materials.push_back(std::make_shared<Material>());
            materials.back()->SetMainTexture(textures[size_t(p)]);
        }
        for (auto _ : state) {
            state.PauseTiming();
            SkinnedMeshBinder binder;
            std::vector<GameObject*> made;
            for (int p = 0; p < kParts; ++p) {
                auto* go = GameObject::Create("part");
                auto* r = go->AddComponent<SkinnedMeshRenderer>();
                r->sharedMesh = meshes[size_t(p)];
                r->SetSharedMaterial(materials[size_t(p)]);
                // Part p takes bones p to p + 5, the six that PartMesh(p, 6) indexes. The last
                // part reaches bone 12 of 24, and neighbouring parts share five bones.
                r->SetBones({skeleton.bones.begin() + p, skeleton.bones.begin() + p + 6});
                binder.AddRenderer(r, nullptr);
                made.push_back(go);
            }
            binder.Bind(skeleton.root);
            auto* target = GameObject::Create("body");
            state.ResumeTiming();
            benchmark::DoNotOptimize(binder.CombineSkinedMeshes(target));
            state.PauseTiming();
            for (auto* go : made)
                Object::DestroyImmediate(go);
            Object::DestroyImmediate(target);
            state.ResumeTiming();
        }
        // An item is one source vertex, 16,000 per iteration here and in the plain copy, so the
        // two rates compare directly.
        state.SetItemsProcessed(state.iterations() * kParts * kVertices);
    }
    World::Destroy();
    TextureCombiner::ResetForTest();
}

// The same arrays copied by hand: positions moved by each part's matrix, weights remapped
// through a bone table, coordinates into a rectangle, indices shifted.
void BM_CombinePlainCopy(benchmark::State& state) {
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int p = 0; p < kParts; ++p)
        meshes.push_back(PartMesh(p, 6));
    // One placement serves all eight parts. Its scale is 1, so the normals keep their length
    // without normalizing.
    const Matrix4x4 placement = Matrix4x4::TRS({0.5f, 1, 0}, Quaternion::Euler(0, 30, 0), {1, 1, 1});
    // Maps bones 0 to 5 onto 3 to 8. The lookups below are unchecked, so all four indices of a
    // weight must be under 6, even the two PartMesh leaves unset.
    std::vector<int> remap(6);
    for (int i = 0; i < 6; ++i)
        remap[size_t(i)] = i + 3;
    const Rect rect(0.25f, 0.5f, 0.25f, 0.125f);
    for (auto _ : state) {
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uvs;
        std::vector<BoneWeight> weights;
        std::vector<int> indices;
        for (const auto& m : meshes) {
            // Taken before this part's vertices are appended. For the third part it is 4,000, so
            // index 5 becomes 4,005.
            const int base = int(vertices.size());
            for (const auto& v : m->vertices())
                vertices.push_back(placement.MultiplyPoint3x4(v));
            for (const auto& n : m->normals())
                normals.push_back(placement.MultiplyVector(n));
            for (const auto& uv : m->uv0())
                uvs.push_back({uv.x * rect.width + rect.x, uv.y * rect.height + rect.y});
            for (auto w : m->boneWeights()) {
                w.boneIndex0 = remap[size_t(w.boneIndex0)], w.boneIndex1 = remap[size_t(w.boneIndex1)];
                w.boneIndex2 = remap[size_t(w.boneIndex2)], w.boneIndex3 = remap[size_t(w.boneIndex3)];
                weights.push_back(w);
            }
            for (int i : m->GetTriangles(0))
                indices.push_back(base + i);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(weights.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * kParts * kVertices);
}

} // namespace

BENCHMARK(BM_CombineHit)->Arg(8)->Arg(64);
BENCHMARK(BM_CombineMiss)->Arg(8)->Arg(64);
BENCHMARK(BM_ShelfPack)->Arg(8)->Arg(64);
BENCHMARK(BM_CombineSkinedMeshes);
BENCHMARK(BM_CombinePlainCopy);
