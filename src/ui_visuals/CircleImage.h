#pragma once
// An image and a raw image drawn as a triangle fan: a full disc, or the sector `fillPercent`
// of it, of radius pivot.x x width around the pivot. Each slice is a quad whose last two
// corners sit at the centre; the first quad is degenerate (it starts at the centre).
// The image maps positions into its sprite's outer UV rectangle; the raw image maps the whole
// texture onto the disc's bounding rectangle.
#include <cstdint>

#include "engine/data/Field.h"
#include "engine/ui/Image.h"

namespace Kalvora {

// 4 (n + 1) vertices must stay within 16-bit indices: larger counts are cut to this, with a
// warning.
inline constexpr int32_t kMaxCircleSegments = 65000 / 4 - 1;

namespace detail {
// The fan of both circle graphics: texture coordinate (c.x + k.x x, c.y + k.y y).
void FillCircle(engine::MeshBuilder& builder, const engine::Graphic& graphic, int32_t segmentCount,
                int32_t fillPercent, engine::Vector2 c, engine::Vector2 k);
} // namespace detail

// What both circle graphics add to their engine graphic.
template <class Graphic> class CircleFan : public Graphic {
  public:
    int32_t SegmentCount() const { return segmentCount; }
    // A different value rebuilds the vertices; an equal one does nothing.
    void SetSegmentCount(int32_t value) {
        if (segmentCount == value) return;
        segmentCount = value;
        this->SetVerticesDirty();
    }

    int32_t segmentCount = 36;
    int32_t fillPercent = 100;

  protected:
    void Fan(engine::MeshBuilder& builder, engine::Vector2 c, engine::Vector2 k) const {
        detail::FillCircle(builder, *this, segmentCount, fillPercent, c, k);
    }
    template <class Self> static void DeclareFan(engine::FieldList<Self>& f) {
        f.Add("segmentCount", static_cast<int32_t Self::*>(&CircleFan::segmentCount))
            .Add("fillPercent", static_cast<int32_t Self::*>(&CircleFan::fillPercent));
    }
};

class CircleImage : public CircleFan<engine::Image> {
  public:
    static void DeclareFields(engine::FieldList<CircleImage>& f) { DeclareFan(f); }

  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;
};

class CircleRawImage : public CircleFan<engine::RawImage> {
  public:
    static void DeclareFields(engine::FieldList<CircleRawImage>& f) { DeclareFan(f); }

  protected:
    void OnPopulateMesh(engine::MeshBuilder& builder) override;
};

} // namespace Kalvora
