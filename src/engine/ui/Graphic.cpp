/*
 * Marks a UI element dirty when it changes and later turns those marks into mesh and material
 * data. The setters compare, store and mark; a mark sets a flag and queues the graphic with
 * CanvasUpdate, and Rebuild then handles just the flagged parts and writes the result to
 * renderer_. Marks count only while the graphic is active, so OnEnable finds the canvas and marks
 * everything, while OnDisable drops the flags and the record.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/MeshBuilder.h"

#include "engine/ui/UITypes.h"

namespace engine {

Graphic::Graphic() {
    RegisterUITypes();
}
Graphic::~Graphic() {
    CanvasUpdate::RemoveGraphic(this);
}

void Graphic::SetColor(const Color& color) {
    if (ExactlyEqual(Vector4(color), Vector4(color_))) return;
    color_ = color;
    SetVerticesDirty();
}

Material* Graphic::defaultGraphicMaterial() {
    // Built on the first call and shared, so a change to it shows on every graphic without a
    // material of its own.
    static std::shared_ptr<Material> material = [] {
        auto m = New<Material>(Shader::Find("UI/Default"));
        m->SetName("Default UI Material");
        return m;
    }();
    return material.get();
}

Material* Graphic::material() const {
    return material_ ? material_.get() : defaultGraphicMaterial();
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // Compares the pointer, not the contents: editing the material already set marks nothing
    // dirty.
    if (material_ == material) return;
    material_ = std::move(material);
    SetMaterialDirty();
}

Material* Graphic::materialForRendering() const {
    Material* current = material();
    if (!gameObject()) return current;
    // Each modifier gets the previous one's result: with A before B on the object, the outcome is
    // B applied to A applied to material().
    for (auto& c : gameObject()->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* modifier = dynamic_cast<IMaterialModifier*>(c.get()))
            current = modifier->GetModifiedMaterial(current);
    }
    return current;
}

RectTransform* Graphic::rectTransform() const {
    // An object keeps its transform for life: looked up once.
    if (!rectTransformKnown_) {
        rectTransform_ = dynamic_cast<RectTransform*>(transform());
        // Stays false while there is no transform, so an early call does not fix a null for good.
        // A transform of another kind does count as known, and null is then the lasting answer.
        rectTransformKnown_ = transform() != nullptr;
    }
    return rectTransform_;
}

// Walks the root canvas's tree on each call. If two active graphics come before this one the
// result is 2; an inactive graphic is not counted and gets -1.
int Graphic::depth() const {
    Canvas* c = canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    if (!root) return -1;
    int index = 0, found = -1;
    root->gameObject()->VisitHierarchy([&](const GameObject* go) {
        if (!go->activeInHierarchy()) return false;
        for (auto& comp : go->components()) {
            auto* g = dynamic_cast<const Graphic*>(comp.get());
            if (!g || !g->IsActive()) continue;
            if (g == this) {
                found = index;
                return true;
            }
            ++index;
        }
        return false;
    });
    return found;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}
void Graphic::SetVerticesDirty() {
    // A mark on an inactive graphic is dropped; nothing is lost, since OnEnable marks everything.
    if (!IsActive()) return;
    verticesDirty_ = true;
    CanvasUpdate::QueueGraphic(this);
}
void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    materialDirty_ = true;
    CanvasUpdate::QueueGraphic(this);
}
void Graphic::SetLayoutDirty() {
    if (!IsActive()) return;
    CanvasUpdate::NotifyLayoutDirty(rectTransform());
}

bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (!IsActive() || !raycastTarget) return false;
    if (!CanvasGroup::GroupsBlockRaycasts(gameObject())) return false;
    // This graphic is itself a filter and one of these components, so its own location test runs
    // in this loop. The rectangle is not tested here: GraphicRaycaster does that before it calls.
    for (auto& c : gameObject()->components()) {
        if (c->IsDestroyed()) continue;
        auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
        if (!filter) continue;
        auto* b = dynamic_cast<const Behaviour*>(c.get());
        if (b && !b->enabled()) continue;
        if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    return true;
}

void Graphic::DumpDetails(std::string&) const {}

void Graphic::Rebuild(MeshBuilder& builder) {
    // Cleared first: a mark made while rebuilding queues the next update.
    bool vertices = verticesDirty_, material = materialDirty_;
    verticesDirty_ = materialDirty_ = false;
    if (vertices) UpdateGeometry(builder);
    if (material) UpdateMaterial();
}

void Graphic::UpdateGeometry(MeshBuilder& builder) {
    builder.Clear();
    RectTransform* rt = rectTransform();
    if (rt) {
        Rect r = rt->rect();
        // With a negative width or height the mesh starts empty, but the steps below still run, so
        // the old geometry is replaced and does not linger.
        if (r.width >= 0 && r.height >= 0) OnPopulateMesh(builder);
    }
    // Asked here and not in the constructor, where a cast would see only the base class and miss a
    // subclass that is a modifier.
    if (selfModifier_ < 0) selfModifier_ = dynamic_cast<IMeshModifier*>(this) ? 1 : 0;
    const Component* own = transform();
    for (auto& c : gameObject()->components()) {
        // The transform is never a modifier, this graphic seldom: skipping them saves a
        // cross-cast each per rebuild.
        if (c.get() == own || (c.get() == this && !selfModifier_) || c->IsDestroyed()) continue;
        if (auto* modifier = dynamic_cast<IMeshModifier*>(c.get())) modifier->ModifyMesh(builder);
    }
    renderer_.vertices.assign(builder.vertices().begin(), builder.vertices().end());
    renderer_.indices.assign(builder.indices().begin(), builder.indices().end());
    ++renderer_.meshRebuilds;
}

void Graphic::UpdateMaterial() {
    renderer_.material.Reset(materialForRendering());
    renderer_.texture.Reset(mainTexture());
    ++renderer_.materialRebuilds;
}

void Graphic::OnPopulateMesh(MeshBuilder& builder) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color32 c(color_);
    UIVertex quad[4];
    // Corners run bottom left, top left, top right, bottom right, and uvs must keep the same
    // order. A rect at (-50, -25) sized 100 x 50 gives (-50, -25), (-50, 25), (50, 25), (50, -25).
    Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        quad[i].position = Vector3(corners[i]);
        quad[i].color = c;
        quad[i].uv0 = uvs[i];
    }
    builder.AddQuad(quad);
}

void Graphic::RefreshCanvas() {
    Canvas* found = FindEnabledCanvas(gameObject());
    if (found == canvas_.get()) return;
    // Stored before the call, so an override already sees the new canvas, or null when it was
    // lost.
    canvas_.Reset(found);
    OnCanvasHierarchyChanged();
}

void Graphic::OnEnable() {
    canvas_.Reset(FindEnabledCanvas(gameObject()));
    CanvasUpdate::AddGraphic(this);
    SetAllDirty();
}
void Graphic::OnDisable() {
    CanvasUpdate::RemoveGraphic(this);
    // Pending marks go with the record; enabling again rebuilds both from nothing.
    verticesDirty_ = materialDirty_ = false;
    renderer_.Clear();
    SetLayoutDirty();
}
void Graphic::OnDestroy() {
    CanvasUpdate::RemoveGraphic(this);
}
void Graphic::OnTransformParentChanged() {
    // A move while inactive needs no work, because OnEnable looks the canvas up again.
    if (!IsActive()) return;
    canvas_.Reset(FindEnabledCanvas(gameObject()));
    SetAllDirty();
}

} // namespace engine
