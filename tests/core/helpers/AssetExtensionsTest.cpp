/*
 * Checks two asset helpers: one tells from a texture's format whether it carries alpha, the other
 * makes an independent copy of a mesh. The alpha query takes either a format or a texture pointer,
 * and both helpers raise the engine's null reference error for a null pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/AssetExtensions.h"
#include "engine/support/Errors.h"

using engine::TextureFormat;
using Kalvora::MeshExtensions;
using Kalvora::Texture2DExtensions;

TEST(Texture2DExtensions, HasAlphaByFormat) {
    struct Case {
        TextureFormat format;
        bool alpha;
    };
    const std::vector<Case> cases = {
        {TextureFormat::Alpha8, true},
        {TextureFormat::RGBA32, true},
        {TextureFormat::BC6H, true},
        {TextureFormat::ETC2_RGBA1, true},
        {TextureFormat::ASTC_RGBA_12x12, true},
        {TextureFormat::ETC_RGBA8_3DS, true},
        {TextureFormat::RGB24, false},
        {TextureFormat::DXT1, false},
        {TextureFormat::ETC2_RGB, false},
        {TextureFormat::ASTC_RGB_4x4, false},
        {TextureFormat::RGHalf, false},
        {TextureFormat::R8, false},
    };
    // The format number is printed on failure because the rows have no names.
    for (const auto& c : cases)
        EXPECT_EQ(Texture2DExtensions::HasAlpha(c.format), c.alpha) << int(c.format);
    const engine::Texture2D rgb(4, 4, TextureFormat::RGB24);
    EXPECT_FALSE(Texture2DExtensions::HasAlpha(&rgb));
    EXPECT_THROW(Texture2DExtensions::HasAlpha(static_cast<const engine::Texture2D*>(nullptr)),
                 engine::NullReferenceException);
}

TEST(MeshExtensions, DuplicateCopiesEveryChannelAndKeepsSubMeshesApart) {
    auto origin = engine::New<engine::Mesh>();
    origin->SetName("rock");
    // Four vertices shared by two triangles, one per sub-mesh. A copy that merged the index lists
    // would lose the count of 2 checked below.
    origin->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    origin->SetSubMeshes({{0, 1, 2}, {1, 3, 2}});
    origin->SetUVs(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Channel 3 gets values unlike channel 0, so a copy that handles just the first channel, or
    // writes it to the wrong slot, is noticed.
    origin->SetUVs(3, {{5, 5}, {5, 5}, {5, 5}, {5, 5}});
    origin->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    origin->SetColors({engine::Color::red, engine::Color::red, engine::Color::blue, engine::Color::blue});
    engine::Bounds custom;
    // The vertices span 0 to 1 in x and y, so a box recomputed from them would have extents {0.5,
    // 0.5, 0}. The value 9 proves that the bounds were copied.
    custom.extents = {9, 9, 9};
    origin->SetBounds(custom);
    origin->bindposes = {engine::Matrix4x4::identity};

    const auto copy = MeshExtensions::Duplicate(origin.get());
    ASSERT_NE(copy, nullptr);
    // The copy must be a separate object, with the clone suffix added to its name.
    EXPECT_NE(copy.get(), origin.get());
    EXPECT_EQ(copy->name(), "rock (Clone)");
    EXPECT_EQ(copy->vertices(), origin->vertices());
    EXPECT_EQ(copy->subMeshCount(), 2);
    EXPECT_EQ(copy->GetTriangles(1), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(copy->uv(3), origin->uv(3));
    EXPECT_EQ(copy->normals(), origin->normals());
    EXPECT_EQ(copy->colors(), origin->colors());
    EXPECT_EQ(copy->bounds(), custom);
    EXPECT_EQ(copy->bindposes.size(), 1u);
    EXPECT_THROW(MeshExtensions::Duplicate(nullptr), engine::NullReferenceException);
}
