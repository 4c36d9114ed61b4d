#pragma once
// Radar (spider) charts in the graphic's rectangle. Axes spread clockwise from the top; a value
// v lies at v / 2 of the rectangle's size from its centre, so 1 touches the edge and charts with
// the same maxVolume stacked in one rectangle line up. The line chart draws the outer ring, one
// spoke per axis and optional grid rings; the polygon chart fills one value per axis.
#include <cstdint>
#include <vector>

#include "engine/data/Field.h"
#include "engine/ui/Graphic.h"

namespace Kalvora {

class RadarChartLine : public engine::Graphic {
  public:
    // Grid rings drawn at most (a tiny interval would make the count unbounded).
    static constexpr int kMaxGridRings = 100;

    static void DeclareFields(engine::FieldList<RadarChartLine>& f);

    int32_t verticesCount = 5;
    float maxVolume = 1.0f;
    float lineWidth = 0.02f;
    bool drawMajorGrid = true;
    float majorGridInterval = 0.2f;

  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;

  private:
    void DrawRing(engine::MeshBuilder& builder, float volume) const;
    void DrawSpokes(engine::MeshBuilder& builder, float volume) const;
};

class RadarChartPolygon : public engine::Graphic {
  public:
    // Grows `volumes` to index + 1 entries when needed, stores the value and rebuilds; a
    // negative index is refused with a warning.
    void SetVolume(int32_t index, float value);
    // 0 past the end (or below 0); else the value, at most maxVolume.
    float GetVolume(int32_t index) const;

    static void DeclareFields(engine::FieldList<RadarChartPolygon>& f);

    int32_t verticesCount = 5;
    float maxVolume = 1.0f;
    std::vector<float> volumes;

  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;
};

} // namespace Kalvora
