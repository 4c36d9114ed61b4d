#pragma once
// The base of every UI graphic. A graphic belongs to its nearest enabled canvas (re-homed at
// once when a canvas above it is added, enabled, disabled or destroyed, or when it moves) and
// is rebuilt by the canvas update after something marked it dirty:
// - vertices: OnPopulateMesh fills the mesh builder, then each mesh modifier of the object
//   rewrites it in component order; the result goes to the canvas-renderer record;
// - material: the material for rendering is the fold of the object's material modifiers in
//   component order, starting from `material()`; it goes to the record with mainTexture();
// - layout: the layout system is told (it queues the layout rebuild).
// However many marks a frame sees, a graphic is rebuilt at most once per canvas update.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class Canvas;
class MeshBuilder;
class RectTransform;

class Graphic : public UIBehaviour, public ICanvasRaycastFilter {
  public:
    Graphic();
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(const Color& color);
    bool raycastTarget = true;

    // The graphic's own material, else the default UI material.
    Material* material() const;
    void SetMaterial(std::shared_ptr<Material> material);
    const std::shared_ptr<Material>& materialAsset() const { return material_; }
    // A shared default (shader "UI/Default") used when no material is set.
    static Material* defaultGraphicMaterial();
    // The fold of the object's material modifiers over material().
    Material* materialForRendering() const;
    virtual Texture* mainTexture() const { return nullptr; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const { return canvas_.get(); }
    CanvasRenderer& canvasRenderer() { return renderer_; }
    const CanvasRenderer& canvasRenderer() const { return renderer_; }
    // Position among the active graphics of its root canvas in hierarchy order (0 first);
    // -1 outside a canvas.
    int depth() const;

    void SetAllDirty();
    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }

    // Active, a raycast target, not blocked by a canvas group, and accepted by every raycast
    // filter of its object (this graphic's own test included) in component order.
    virtual bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;
    // The graphic's own raycast-location test (subclasses narrow it); every point by default.
    bool IsRaycastLocationValid(const Vector2&, const Camera*) const override { return true; }

    // What the hierarchy dump shows of the graphic after its colour (sprite, texture, text).
    virtual void DumpDetails(std::string& out) const;

    // --- used by the canvas update ---
    void Rebuild(MeshBuilder& builder);
    void RefreshCanvas();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  protected:
    // Fills the mesh: the rectangle as one quad in the graphic's colour by default.
    virtual void OnPopulateMesh(MeshBuilder& builder);
    virtual void UpdateGeometry(MeshBuilder& builder);
    virtual void UpdateMaterial();
    // The canvas it belongs to changed (or was lost).
    virtual void OnCanvasHierarchyChanged() { SetAllDirty(); }

  private:
    friend class CanvasUpdate;
    Color color_ = Color::white;
    std::shared_ptr<Material> material_;
    Ref<Canvas> canvas_;
    CanvasRenderer renderer_;
    bool verticesDirty_ = false;
    bool materialDirty_ = false;
    bool queued_ = false;
    mutable RectTransform* rectTransform_ = nullptr;
    mutable bool rectTransformKnown_ = false;
    int selfModifier_ = -1; // whether this graphic is a mesh modifier too (-1: not asked yet)
};

} // namespace engine
