/*
 * Asks the neighbouring graphic for new vertices when an effect is switched on or off or one of
 * its settings changes, and applies effects to a plain Mesh through a temporary MeshBuilder.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshBuilder.h"

namespace engine {

Graphic* BaseMeshEffect::graphic() const {
    return GetComponent<Graphic>();
}
void BaseMeshEffect::SetGraphicVerticesDirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}
void BaseMeshEffect::ModifyMesh(Mesh* mesh) {
    if (!mesh) return;
    MeshBuilder builder;
    builder.ReadMesh(*mesh);
    // Calls the overload that concrete effects implement, on a builder already holding the mesh's
    // geometry, which FillMesh then writes back over the old contents.
    ModifyMesh(builder);
    builder.FillMesh(*mesh);
}
void BaseMeshEffect::OnEnable() {
    SetGraphicVerticesDirty();
}
void BaseMeshEffect::OnDisable() {
    SetGraphicVerticesDirty();
}

void Shadow::SetEffectColor(const Color& color) {
    // Setting the same value again costs no mesh rebuild.
    if (effectColor_ == color) return;
    effectColor_ = color;
    SetGraphicVerticesDirty();
}
void Shadow::SetEffectDistance(const Vector2& distance) {
    if (effectDistance_ == distance) return;
    effectDistance_ = distance;
    SetGraphicVerticesDirty();
}
void Shadow::SetUseGraphicAlpha(bool use) {
    if (useGraphicAlpha_ == use) return;
    useGraphicAlpha_ = use;
    SetGraphicVerticesDirty();
}

} // namespace engine
