#pragma once
// Uniform Catmull-Rom splines through 3D points, in single precision throughout.
//
// Path operations pad the input P0 .. Pn-1 (n >= 2) with 2*P0 - P1 in front and 2*Pn-1 - Pn-2
// behind; segment k runs from Pk to Pk+1 with the padded points k .. k+3 as control points.
// Fewer than two input points raise std::out_of_range. A sampling interval that is not a positive
// number, or that would make more than kMaxSamples samples, raises std::invalid_argument.
#include <vector>

#include "engine/Math.h"

namespace game {

struct PointTangent {
    engine::Vector3 pos;
    engine::Vector3 tan;
};

class CatmullRom {
public:
    // The most samples one call makes.
    static constexpr int kMaxSamples = 1 << 20;

    static engine::Vector3 FindSplinePoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                           const engine::Vector3& p3, float t);
    // The same curve in Hermite form.
    static engine::Vector3 CatmullRomPoint(const engine::Vector3& P0, const engine::Vector3& P1, const engine::Vector3& P2,
                                           const engine::Vector3& P3, float t);
    // Derivative of FindSplinePoint with respect to t.
    static engine::Vector3 FindSplineTangent(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                             const engine::Vector3& p3, float t);

    // Samples every segment: lNum samples each when lNum != 0, else int(length / inteval) + 1;
    // the last segment also gets its end point.
    static std::vector<engine::Vector3> GetAllPoints(const std::vector<engine::Vector3>& Points, float inteval, int lNum = 0);
    // Samples at interval 0.2 with tangents; no extra sample at the end.
    static std::vector<PointTangent> GetAllPointsAndTan(const std::vector<engine::Vector3>& Points);

    // Sum of the straight distances between consecutive entries; 0 for fewer than two.
    static float GetDistance(const std::vector<engine::Vector3>& points);
    static float GetDistance(const std::vector<PointTangent>& points);
    // Position and tangent at a distance along a sampled path; zero vectors past its end.
    static PointTangent GetPositonWithDistance(const std::vector<PointTangent>& Points, float dis);
    // Input index of the end point of the segment whose samples (interval 0.2) include p; -1 if none.
    static int GetIndex(const std::vector<engine::Vector3>& Points, const engine::Vector3& p);
    // (A, B, C) of y = A*x^2 + B*x + C through three points.
    static engine::Vector3 GetParabolaABC(const engine::Vector2& p1, const engine::Vector2& p2, const engine::Vector2& p3);
};

}  // namespace game
