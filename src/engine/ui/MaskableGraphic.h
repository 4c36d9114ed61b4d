#pragma once
// A graphic that rectangular masks clip. The canvas update gives it, in the root canvas's
// local space, the intersection of the rectangular masks above it (SetClipRect, only when
// it changed or the graphic is new to a mask; one (empty, invalid) call after it left its
// last mask) and culls it while it lies wholly outside that rectangle.
//
// Its material step returns the material unchanged: no Part draws under a stencil mask, so
// there is no stencil variant to substitute.
#include "engine/ui/Graphic.h"

namespace engine {

class MaskableGraphic : public Graphic, public IMaterialModifier {
  public:
    bool maskable = true;

    // Records the clip on the canvas-renderer record. Subclasses that override it call this
    // first, then do their own step.
    virtual void SetClipRect(const Rect& clipRect, bool validRect);
    // Culled when the clip is invalid or does not overlap the graphic's rectangle (both in
    // the root canvas's space).
    virtual void Cull(const Rect& clipRect, bool validRect);
    Material* GetModifiedMaterial(Material* baseMaterial) override { return baseMaterial; }

    // The graphic's rectangle in its root canvas's local space (its own local rect without
    // a canvas).
    Rect canvasRect() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class CanvasUpdate;
    Rect deliveredClip_;
    bool deliveredValid_ = false;
    bool clipDelivered_ = false;
};

} // namespace engine
