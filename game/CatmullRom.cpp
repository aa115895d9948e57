/*
 * Evaluates uniform Catmull-Rom segments and walks the sampled paths they give. The path functions
 * share one sequence: Padded adds a control point at each end, SampleCount turns a segment's
 * straight length into a number of steps, and the evaluators run at t = i / count.
 * GetPositonWithDistance walks a list of the kind GetAllPointsAndTan returns, and GetIndex
 * recomputes the same samples to tell which segment a point came from. No state is kept between
 * calls.
 */
#include "game/CatmullRom.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

// Mirrors the second and second-last points through the ends, so that the first and last segments
// have four control points too: on one axis, 1, 3 becomes -1, 1, 3, 5.
std::vector<Vector3> Padded(const std::vector<Vector3>& pts) {
    if (pts.size() < 2) throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    std::vector<Vector3> out;
    out.reserve(pts.size() + 2);
    out.push_back(pts[0] * 2.0f - pts[1]);
    out.insert(out.end(), pts.begin(), pts.end());
    out.push_back(pts[pts.size() - 1] * 2.0f - pts[pts.size() - 2]);
    return out;
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// int(length / interval) + 1, refused before the conversion when it cannot be a sane count.
int SampleCount(float length, float interval) {
    // The negated comparison refuses NaN along with zero and negative intervals.
    if (!(interval > 0.0f))
        throw std::invalid_argument("CatmullRom: the sampling interval must be a positive number, got " + Num(interval));
    float q = length / interval;
    // NaN and infinity fail this test as well; the cast to int below would be undefined for them.
    // Length 1 at interval 0.4 gives 2.5 and so 3 samples.
    if (!(q < static_cast<float>(CatmullRom::kMaxSamples)))
        throw std::invalid_argument("CatmullRom: a segment of length " + Num(length) + " at interval " + Num(interval) +
                                    " needs more than " + std::to_string(CatmullRom::kMaxSamples) + " samples");
    return static_cast<int>(q) + 1;
}

void CheckTotal(long long total) {
    if (total > CatmullRom::kMaxSamples)
        throw std::invalid_argument("CatmullRom: the path needs more than " + std::to_string(CatmullRom::kMaxSamples) + " samples");
}

}  // namespace

Vector3 CatmullRom::FindSplinePoint(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    // At t = 0 the sum is p1 * 2 and at t = 1 it is p2 * 2, which the final half turns into p1 and
    // p2.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 CatmullRom::CatmullRomPoint(const Vector3& P0, const Vector3& P1, const Vector3& P2, const Vector3& P3, float t) {
    Vector3 m1 = (P2 - P0) * 0.5f;
    Vector3 m2 = (P3 - P1) * 0.5f;
    float t2 = t * t;
    float t3 = t2 * t;
    return (m1 + m2 - (P2 - P1) * 2.0f) * t3 + ((P2 - P1) * 3.0f - m2 - m1 * 2.0f) * t2 + m1 * t + P1;
}

Vector3 CatmullRom::FindSplineTangent(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    // The half is already multiplied in, which leaves 1 as the factor of t and 1.5 as that of t *
    // t. The result is not normalised.
    return (p2 - p0) * 0.5f + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t +
           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (1.5f * t * t);
}

std::vector<Vector3> CatmullRom::GetAllPoints(const std::vector<Vector3>& Points, float inteval, int lNum) {
    std::vector<Vector3> c = Padded(Points);
    const std::size_t segments = Points.size() - 1;
    // Counts first, so that a bad interval or an oversized path allocates nothing.
    std::vector<int> counts(segments);
    // Starts at 1 for the end point that the last segment adds.
    long long total = 1;
    for (std::size_t k = 0; k < segments; ++k) {
        // A non-zero lNum bypasses SampleCount, so inteval is then not checked. A negative one
        // gives no samples and an empty result.
        counts[k] = lNum != 0 ? lNum : SampleCount(Distance(Points[k], Points[k + 1]), inteval);
        if (counts[k] > 0) total += counts[k];
        CheckTotal(total);
    }
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(total));
    for (std::size_t k = 0; k < segments; ++k) {
        const int s = counts[k];
        if (s < 1) continue;
        const bool last = k + 1 == segments;
        // A segment stops short of t = 1 because that point is the next one's t = 0; the last one
        // runs on to i == s. Three points with lNum 4 give 4 + 5 = 9 samples.
        for (int i = 0; i < s + (last ? 1 : 0); ++i)
            out.push_back(FindSplinePoint(c[k], c[k + 1], c[k + 2], c[k + 3], static_cast<float>(i) / static_cast<float>(s)));
    }
    return out;
}

std::vector<PointTangent> CatmullRom::GetAllPointsAndTan(const std::vector<Vector3>& Points) {
    std::vector<Vector3> c = Padded(Points);
    const std::size_t segments = Points.size() - 1;
    std::vector<int> counts(segments);
    long long total = 0;
    for (std::size_t k = 0; k < segments; ++k) {
        // GetIndex repeats this interval and the same i / s. Change both together, or it no longer
        // finds the points of this list.
        counts[k] = SampleCount(Distance(Points[k], Points[k + 1]), 0.2f);
        total += counts[k];
        CheckTotal(total);
    }
    std::vector<PointTangent> out;
    out.reserve(static_cast<std::size_t>(total));
    for (std::size_t k = 0; k < segments; ++k) {
        const int s = counts[k];
        for (int i = 0; i < s; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(s);
            out.push_back({FindSplinePoint(c[k], c[k + 1], c[k + 2], c[k + 3], t),
                           FindSplineTangent(c[k], c[k + 1], c[k + 2], c[k + 3], t)});
        }
    }
    return out;
}

float CatmullRom::GetDistance(const std::vector<Vector3>& points) {
    float sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += Distance(points[i], points[i - 1]);
    return sum;
}

float CatmullRom::GetDistance(const std::vector<PointTangent>& points) {
    float sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += Distance(points[i].pos, points[i - 1].pos);
    return sum;
}

PointTangent CatmullRom::GetPositonWithDistance(const std::vector<PointTangent>& Points, float dis) {
    float sum = 0;
    for (std::size_t i = 1; i < Points.size(); ++i) {
        sum += Distance(Points[i].pos, Points[i - 1].pos);
        // A NaN distance never passes this test and ends in the zero result.
        if (!(sum >= dis)) continue;
        const PointTangent& a = Points[i - 1];
        const PointTangent& b = Points[i];
        // The position is found by walking back from b. With entries at 0, 2 and 4 on a line and
        // dis 3, the sum is 4, the overshoot 1, and the result lies at 3 with f = 0.5.
        const float overshoot = sum - dis;
        const float span = Distance(b.pos, a.pos);
        // A span this short gives no usable direction, so the result stays on b.
        const Vector3 dir = span <= 1e-5f ? Vector3{} : (a.pos - b.pos) / span;
        PointTangent r;
        r.pos = b.pos + dir * overshoot;
        // Two entries at one place: the tangent of the first, never 0 / 0. Any other span divides.
        float f = span == 0.0f ? 0.0f : Distance(r.pos, a.pos) / span;
        if (f > 1.0f) f = 1.0f;
        r.tan = a.tan + (b.tan - a.tan) * f;
        return r;
    }
    return {};
}

int CatmullRom::GetIndex(const std::vector<Vector3>& Points, const Vector3& p) {
    std::vector<Vector3> c = Padded(Points);
    const std::size_t segments = Points.size() - 1;
    for (std::size_t k = 0; k < segments; ++k) {
        const int s = SampleCount(Distance(Points[k], Points[k + 1]), 0.2f);
        for (int i = 0; i < s; ++i) {
            Vector3 d = FindSplinePoint(c[k], c[k + 1], c[k + 2], c[k + 3], static_cast<float>(i) / static_cast<float>(s)) - p;
            // The distance is compared squared, so the tolerance is about 1e-5, and the first
            // match wins. An inner input point is sample 0 of the segment it starts: the second of
            // three points normally gives 2.
            if (Vector3::Dot(d, d) < 9.99999944e-11f) return static_cast<int>(k) + 1;
        }
    }
    return -1;
}

Vector3 CatmullRom::GetParabolaABC(const Vector2& p1, const Vector2& p2, const Vector2& p3) {
    const float x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
    // The three x values must differ from each other, otherwise d is 0 and the quotients are
    // infinite or NaN. For (0,0), (1,1), (2,4), d is -2 and the result is (1, 0, 0).
    const float d = (x1 - x2) * (x1 - x3) * (x2 - x3);
    const float a = (x3 * (y2 - y1) + x2 * (y1 - y3) + x1 * (y3 - y2)) / d;
    const float b = (x3 * x3 * (y1 - y2) + x2 * x2 * (y3 - y1) + x1 * x1 * (y2 - y3)) / d;
    const float c = (x2 * x3 * (x2 - x3) * y1 + x3 * x1 * (x3 - x1) * y2 + x1 * x2 * (x1 - x2) * y3) / d;
    return {a, b, c};
}

}  // namespace game
