#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/data/Type.h"

KALVORA_TYPE(engine::MeshCollider, "engine", engine::Collider);

namespace engine {

namespace {

struct V3d {
    double x, y, z;
};
V3d D(const Vector3& v) {
    return {v.x, v.y, v.z};
}
V3d Sub(const V3d& a, const V3d& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3d Cross(const V3d& a, const V3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const V3d& a, const V3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Moller-Trumbore in double, both faces: the ray parameter of the hit, or a negative value.
double HitTriangle(const V3d& o, const V3d& d, const V3d& a, const V3d& b, const V3d& c, V3d& n) {
    const V3d e1 = Sub(b, a), e2 = Sub(c, a);
    const V3d p = Cross(d, e2);
    const double det = Dot(e1, p);
    if (det == 0 || !std::isfinite(det)) return -1; // parallel or degenerate
    const double inv = 1.0 / det;
    const V3d s = Sub(o, a);
    const double u = Dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const V3d q = Cross(s, e1);
    const double v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1) return -1;
    n = Cross(e1, e2);
    return Dot(e2, q) * inv;
}

} // namespace

bool MeshCollider::IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                                  Vector3& normal) const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh || mesh->IsDestroyed()) return false;
    const auto& vertices = mesh->vertices();
    const V3d o = D(origin), d = D(direction);
    bool found = false;
    double best = 0;
    V3d bestNormal{0, 1, 0};
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        const auto& triangles = mesh->GetTriangles(sub); // empty for lines and points
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const size_t a = size_t(triangles[i]), b = size_t(triangles[i + 1]), c = size_t(triangles[i + 2]);
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            V3d n;
            const double s = HitTriangle(o, d, D(vertices[a]), D(vertices[b]), D(vertices[c]), n);
            if (s > 0 && (!found || s < best)) {
                found = true;
                best = s;
                bestNormal = n;
            }
        }
    }
    if (!found) return false;
    if (Dot(bestNormal, d) > 0) bestNormal = {-bestNormal.x, -bestNormal.y, -bestNormal.z};
    const double len = std::sqrt(Dot(bestNormal, bestNormal));
    normal = Vector3(float(bestNormal.x / len), float(bestNormal.y / len), float(bestNormal.z / len));
    t = best;
    return true;
}

Bounds MeshCollider::LocalBounds() const {
    if (!sharedMesh || sharedMesh->IsDestroyed()) return Bounds();
    return sharedMesh->bounds();
}

void MeshCollider::DeclareFields(FieldList<MeshCollider>& f) {
    f.Add("sharedMesh", &MeshCollider::sharedMesh);
}

} // namespace engine
