/*
 * Tracks enabled colliders and solves a ray against a box, sphere, capsule or plane in the shape's
 * local space. Enabling and disabling edit one shared list, which active() hands out by reference
 * to the ray queries and the body step. The intersection methods work in double and do not
 * normalise the direction, so t counts in lengths of that direction. Read t and the normal only
 * after a true result, since a miss may already have written t.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Type.h"
#include "engine/physics/Triggers3D.h"
#include "engine/physics/Vector3d.h"

KALVORA_TYPE(engine::Collider, "engine", engine::Behaviour);
KALVORA_TYPE(engine::BoxCollider, "engine", engine::Collider);
KALVORA_TYPE(engine::SphereCollider, "engine", engine::Collider);
KALVORA_TYPE(engine::CapsuleCollider, "engine", engine::Collider);
KALVORA_TYPE(engine::PlaneCollider, "engine", engine::Collider);

namespace engine {

namespace {

std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}

// Ray against a sphere; origin inside or on it misses.
bool RaySphere(const Vector3d& o, const Vector3d& d, const Vector3d& c, double r, double& t, Vector3d& n) {
    // Solves |m + d * t| = r for the nearer root. With o = (0, 0, -3), d = (0, 0, 1), c at the
    // origin and r = 1: cc = 8, b = -3, disc = 1, so t = 2 and n = (0, 0, -1).
    const Vector3d m = o - c;
    const double cc = Dot(m, m) - r * r;
    if (cc <= 0) return false;
    const double a = Dot(d, d);
    const double b = Dot(m, d);
    // From outside, a ray that does not approach the centre cannot enter; a must not be 0 in the
    // division below.
    if (a == 0 || b >= 0) return false;
    const double disc = b * b - a * cc;
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    n = (m + d * t) * (1.0 / r);
    return t > 0;
}

} // namespace

void Collider::DeclareFields(FieldList<Collider>& f) {
    f.Add("center", &Collider::center).Add("isTrigger", &Collider::isTrigger);
}
void BoxCollider::DeclareFields(FieldList<BoxCollider>& f) {
    f.Add("size", &BoxCollider::size);
}
void SphereCollider::DeclareFields(FieldList<SphereCollider>& f) {
    f.Add("radius", &SphereCollider::radius);
}
void CapsuleCollider::DeclareFields(FieldList<CapsuleCollider>& f) {
    f.Add("radius", &CapsuleCollider::radius)
        .Add("height", &CapsuleCollider::height)
        .Add("direction", &CapsuleCollider::direction);
}
void PlaneCollider::DeclareFields(FieldList<PlaneCollider>&) {}

void Collider::OnEnable() {
    Registry().push_back(this);
    Triggers3D::Ensure();
}

void Collider::OnDisable() {
    auto& r = Registry();
    // Erasing keeps the order of the rest, which decides between hits at equal distance.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Collider*>& Collider::active() {
    return Registry();
}

bool BoxCollider::IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                                 Vector3& normal) const {
    const Vector3d o(origin), d(direction), c(center);
    const Vector3d half = Vector3d(size) * 0.5;
    double tNear = -std::numeric_limits<double>::infinity(), tFar = std::numeric_limits<double>::infinity();
    int axis = -1;
    double sign = 0;
    for (int i = 0; i < 3; ++i) {
        const double lo = c[i] - std::abs(half[i]), hi = c[i] + std::abs(half[i]);
        // A ray parallel to these faces is decided by its origin alone, since the divisions below
        // could give NaN. An origin level with a face still passes.
        if (d[i] == 0) {
            if (o[i] < lo || o[i] > hi) return false;
            continue;
        }
        double t0 = (lo - o[i]) / d[i], t1 = (hi - o[i]) / d[i];
        double s = -1; // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        // Strict, so a ray through an edge or corner keeps the normal of the lowest axis.
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear <= 0) return false; // parallel inside, or starting inside / on it
    t = tNear;
    normal = Vector3::zero;
    (axis == 0 ? normal.x : axis == 1 ? normal.y : normal.z) = float(sign);
    return true;
}

bool SphereCollider::IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                                    Vector3& normal) const {
    Vector3d n(0, 0, 0);
    if (!RaySphere(Vector3d(origin), Vector3d(direction), Vector3d(center), std::abs(double(radius)), t, n))
        return false;
    normal = n.f();
    return true;
}

bool CapsuleCollider::IntersectLocal(const Vector3& origin, const Vector3& dir, double& t,
                                     Vector3& normal) const {
    const int ax = std::clamp(direction, 0, 2);
    const double r = std::abs(double(radius));
    // Half the distance between the cap centres: height 2 and radius 0.5 give 0.5. A height below
    // twice the radius gives 0, which leaves a sphere.
    const double half = std::max(0.0, std::abs(double(height)) * 0.5 - r);
    const Vector3d c(center);
    Vector3d axis(ax == 0, ax == 1, ax == 2);
    const Vector3d a = c - axis * half, b = c + axis * half;
    const Vector3d o(origin), d(dir);
    // Inside or on the capsule: the origin lies within r of its segment.
    const double s0 = std::clamp(Dot(o - a, axis), 0.0, 2 * half);
    const Vector3d q = o - (a + axis * s0);
    if (Dot(q, q) <= r * r) return false;
    double best = std::numeric_limits<double>::infinity();
    Vector3d bestN(0, 0, 0);
    // The side: the infinite cylinder, kept where the hit lies between the caps.
    const Vector3d m = o - a;
    const double md = Dot(m, axis), dd = Dot(d, axis);
    const Vector3d mp = m - axis * md, dp = d - axis * dd;
    const double qa = Dot(dp, dp), qb = Dot(mp, dp), qc = Dot(mp, mp) - r * r;
    // From inside the infinite cylinder (qc <= 0) the ray can enter the capsule only through a
    // cap. For a ray along the axis qa is 0 and cannot divide.
    if (qa > 0 && qc > 0 && qb < 0) {
        const double disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const double tc = (-qb - std::sqrt(disc)) / qa;
            const double along = md + dd * tc;
            if (tc > 0 && along >= 0 && along <= 2 * half) {
                best = tc;
                bestN = (mp + dp * tc) * (1.0 / r);
            }
        }
    }
    // Whole spheres will do: a ray that meets the half hidden in the cylinder has already entered
    // the capsule at a smaller t.
    for (const Vector3d& end : {a, b}) {
        double ts;
        Vector3d ns(0, 0, 0);
        if (RaySphere(o, d, end, r, ts, ns) && ts < best) {
            best = ts;
            bestN = ns;
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    normal = bestN.f();
    return true;
}

bool PlaneCollider::IntersectLocal(const Vector3& origin, const Vector3& direction, double& t,
                                   Vector3& normal) const {
    const double height = double(origin.y) - center.y;
    const double dy = direction.y;
    // The ray must head for the plane, so height and dy need opposite signs: height 3 with dy = -2
    // gives t = 1.5 and an upward normal.
    if (height == 0 || dy == 0 || (height > 0) == (dy > 0)) return false;
    t = -height / dy;
    normal = Vector3(0, height > 0 ? 1.f : -1.f, 0);
    return t > 0;
}

} // namespace engine
