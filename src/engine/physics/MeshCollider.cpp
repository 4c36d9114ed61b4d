/*
 * Finds the nearest triangle of a mesh that a local ray hits, by testing the triangles of each
 * sub-mesh in turn. HitTriangle gives the ray parameter and an unnormalised normal; IntersectLocal
 * keeps the smallest positive one, then turns and normalises only the winner's normal.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/data/Type.h"
#include "engine/physics/Vector3d.h"

KALVORA_TYPE(engine::MeshCollider, "engine", engine::Collider);

namespace engine {

namespace {

// Moller-Trumbore in double, both faces: the ray parameter of the hit, or a negative value.
double HitTriangle(const Vector3d& o, const Vector3d& d, const Vector3d& a, const Vector3d& b,
                   const Vector3d& c, Vector3d& n) {
    // u and v place the hit along e1 and e2. For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a
    // ray from (0.25, 0.25, -2) along +z: det = -1, u = v = 0.25, and the result is 2.
    const Vector3d e1 = b - a, e2 = c - a;
    const Vector3d p = Cross(d, e2);
    const double det = Dot(e1, p);
    if (det == 0 || !std::isfinite(det)) return -1; // parallel or degenerate
    const double inv = 1.0 / det;
    const Vector3d s = o - a;
    const double u = Dot(s, p) * inv;
    if (u < 0 || u > 1) return -1;
    const Vector3d q = Cross(s, e1);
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
    const Vector3d o(origin), d(direction);
    bool found = false;
    double best = 0;
    Vector3d bestNormal(0, 1, 0);
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        const auto& triangles = mesh->GetTriangles(sub); // empty for lines and points
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // The cast makes a negative index huge, so the range check below skips that triangle
            // as well.
            const size_t a = size_t(triangles[i]), b = size_t(triangles[i + 1]), c = size_t(triangles[i + 2]);
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            Vector3d n(0, 0, 0);
            const double s =
                HitTriangle(o, d, Vector3d(vertices[a]), Vector3d(vertices[b]), Vector3d(vertices[c]), n);
            // Strict, so on an edge shared by two triangles an exact tie stays with the first one
            // listed.
            if (s > 0 && (!found || s < best)) {
                found = true;
                best = s;
                bestNormal = n;
            }
        }
    }
    if (!found) return false;
    // The cross product's side depends on the winding, so it is turned against the ray. In the
    // example above (0, 0, 1) becomes (0, 0, -1).
    if (Dot(bestNormal, d) > 0) bestNormal = -bestNormal;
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
