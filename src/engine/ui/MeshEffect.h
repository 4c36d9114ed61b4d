#pragma once
// Mesh effects: components beside a graphic that rewrite its mesh on every rebuild, in
// component order. Enabling or disabling one marks the graphic's vertices dirty, so the mesh
// is rebuilt with or without it.
//
// Shadow and Outline hold an effect colour and distance and add no copies of the vertices:
// no Part reads shadow or outline geometry, only their settings.
#include "engine/math/Color.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIInterfaces.h"

namespace engine {

class Graphic;
class Mesh;

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
  public:
    // The graphic on the same object, or null.
    Graphic* graphic() const;
    using IMeshModifier::ModifyMesh;
    // The mesh form: the mesh goes through ModifyMesh(MeshBuilder&) and back. Without a mesh
    // there is nothing to rewrite.
    virtual void ModifyMesh(Mesh* mesh);
    void OnEnable() override;
    void OnDisable() override;

  protected:
    void SetGraphicVerticesDirty() const;
};

class Shadow : public BaseMeshEffect {
  public:
    const Color& effectColor() const { return effectColor_; }
    void SetEffectColor(const Color& color);
    const Vector2& effectDistance() const { return effectDistance_; }
    void SetEffectDistance(const Vector2& distance);
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool use);
    using BaseMeshEffect::ModifyMesh;
    void ModifyMesh(MeshBuilder&) override {}

  private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vector2 effectDistance_{1, -1};
    bool useGraphicAlpha_ = true;
};

class Outline : public Shadow {};

} // namespace engine
