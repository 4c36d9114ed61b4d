/*
 * Decides from a fixed list of formats whether a texture counts as having alpha, and builds a
 * second mesh by reading each part of the origin and setting it on a new one. The functions that
 * take a pointer throw on a null or destroyed object before reading it.
 */
#include "core/AssetExtensions.h"

#include "engine/support/Errors.h"

namespace Kalvora {

bool Texture2DExtensions::HasAlpha(engine::TextureFormat format) {
    using F = engine::TextureFormat;
    switch (format) {
    case F::Alpha8:
    case F::ARGB4444:
    case F::RGBA32:
    case F::ARGB32:
    case F::DXT5:
    case F::RGBA4444:
    case F::BGRA32:
    case F::RGBAHalf:
    case F::RGBAFloat:
    case F::BC6H:
    case F::BC7:
    case F::DXT5Crunched:
    case F::PVRTC_RGBA2:
    case F::PVRTC_RGBA4:
    case F::ATC_RGBA8:
    case F::ETC2_RGBA1:
    case F::ETC2_RGBA8:
    case F::ASTC_RGBA_4x4:
    case F::ASTC_RGBA_5x5:
    case F::ASTC_RGBA_6x6:
    case F::ASTC_RGBA_8x8:
    case F::ASTC_RGBA_10x10:
    case F::ASTC_RGBA_12x12:
    case F::ETC_RGBA8_3DS:
        return true;
    // A format not in the list above answers false, so a new alpha format must be added there.
    default:
        return false;
    }
}

bool Texture2DExtensions::HasAlpha(const engine::Texture2D* texture) {
    if (!engine::IsAlive(texture))
        throw engine::NullReferenceException("The texture is missing (null or destroyed).");
    // Only the format is looked at, not the pixels: a fully opaque RGBA32 texture still gives
    // true.
    return HasAlpha(texture->format());
}

std::shared_ptr<engine::Mesh> MeshExtensions::Duplicate(const engine::Mesh* origin) {
    if (!engine::IsAlive(origin))
        throw engine::NullReferenceException("The mesh is missing (null or destroyed).");
    auto mesh = engine::New<engine::Mesh>();
    mesh->SetName(origin->name() + " (Clone)");
    mesh->SetVertices(origin->vertices());
    // Sub-mesh by sub-mesh, so that a multi-part mesh keeps its parts apart.
    mesh->SetSubMeshes(origin->subMeshes());
    for (int channel = 0; channel < 4; ++channel)
        mesh->SetUVs(channel, origin->uv(channel));
    mesh->SetNormals(origin->normals());
    mesh->SetTangents(origin->tangents());
    mesh->SetColors(origin->colors());
    // Carries over the origin's stored bounds instead of working them out from the vertices.
    mesh->SetBounds(origin->bounds());
    mesh->SetBoneWeights(origin->boneWeights());
    mesh->bindposes = origin->bindposes;
    return mesh;
}

} // namespace Kalvora
