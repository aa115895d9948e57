// Catmull-Rom spline maths in single precision.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "game/CatmullRom.h"

using engine::Vector2;
using engine::Vector3;
using game::CatmullRom;
using game::PointTangent;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
const std::vector<Vector3> kUnit{{0, 0, 0}, {1, 0, 0}};
}  // namespace

TEST(CatmullRom, PointFormsAgreeAndTangentIsTheDerivative) {
    const Vector3 p0{-1, 2, 0.5f}, p1{0, 0, 0}, p2{3, 1, -2}, p3{4, 4, 1};
    EXPECT_EQ(CatmullRom::FindSplinePoint(p0, p1, p2, p3, 0), p1);
    ExpectNear(CatmullRom::FindSplinePoint(p0, p1, p2, p3, 1), p2);
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        ExpectNear(CatmullRom::CatmullRomPoint(p0, p1, p2, p3, t), CatmullRom::FindSplinePoint(p0, p1, p2, p3, t), 1e-4f);
        const float h = 1e-2f;
        Vector3 numeric = (CatmullRom::FindSplinePoint(p0, p1, p2, p3, t + h) - CatmullRom::FindSplinePoint(p0, p1, p2, p3, t - h)) / (2 * h);
        ExpectNear(CatmullRom::FindSplineTangent(p0, p1, p2, p3, t), numeric, 1e-2f);
    }
}

TEST(CatmullRom, SampleCounts) {
    // Interval 0.25 over a unit segment: 5 samples plus the end point.
    auto pts = CatmullRom::GetAllPoints(kUnit, 0.25f);
    ASSERT_EQ(pts.size(), 6u);
    for (int i = 0; i < 6; ++i) ExpectNear(pts[i], {i * 0.2f, 0, 0});
    EXPECT_EQ(pts.back(), Vector3(1, 0, 0));

    // An explicit count wins over the interval (which then may be anything).
    pts = CatmullRom::GetAllPoints(kUnit, 0.0f, 3);
    ASSERT_EQ(pts.size(), 4u);
    for (int i = 0; i < 4; ++i) ExpectNear(pts[i], {i / 3.0f, 0, 0});

    // A negative count makes a segment emit nothing, end point included.
    EXPECT_TRUE(CatmullRom::GetAllPoints(kUnit, 0.25f, -2).empty());

    // Interval 0.2 in single precision: 1 / 0.2f is 5, so 6 samples (5 in double), none at the end.
    auto pt = CatmullRom::GetAllPointsAndTan(kUnit);
    ASSERT_EQ(pt.size(), 6u);
    EXPECT_EQ(pt.front().pos, Vector3(0, 0, 0));
    for (auto& e : pt) EXPECT_LT(e.pos.x, 1.0f);
    ExpectNear(pt.front().tan, {1, 0, 0});

    // Two segments: the first without its end point, the last with it.
    pts = CatmullRom::GetAllPoints({{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}}, 0.5f);
    EXPECT_EQ(pts.size(), 3u + 2u + 1u);
}

TEST(CatmullRom, CollinearEvenPointsStayOnTheirLine) {
    const std::vector<Vector3> line{{0, 0, 0}, {1, 2, 3}, {2, 4, 6}};
    for (auto& p : CatmullRom::GetAllPoints(line, 0.1f)) {
        EXPECT_NEAR(p.y, 2 * p.x, 1e-4f);
        EXPECT_NEAR(p.z, 3 * p.x, 1e-4f);
    }
    for (auto& e : CatmullRom::GetAllPointsAndTan(line)) {
        EXPECT_NEAR(e.pos.z, 3 * e.pos.x, 1e-4f);
        EXPECT_NEAR(e.tan.z, 3 * e.tan.x, 1e-4f);
    }
}

TEST(CatmullRom, BadIntervalsRaiseBeforeAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float interval : {0.0f, -0.5f, nan, -inf, 1e-30f, std::numeric_limits<float>::denorm_min()})
        EXPECT_THROW(CatmullRom::GetAllPoints(kUnit, interval), std::invalid_argument) << interval;
    EXPECT_THROW(CatmullRom::GetAllPoints(kUnit, 0.25f, CatmullRom::kMaxSamples), std::invalid_argument);
    // Points so far apart (or not numbers) that the fixed interval would explode.
    for (const std::vector<Vector3>& far : {std::vector<Vector3>{{0, 0, 0}, {1e30f, 0, 0}}, std::vector<Vector3>{{0, 0, 0}, {nan, 0, 0}}}) {
        EXPECT_THROW(CatmullRom::GetAllPointsAndTan(far), std::invalid_argument);
        EXPECT_THROW(CatmullRom::GetIndex(far, {0, 0, 0}), std::invalid_argument);
    }
    // Many small segments that each fit but together pass the limit.
    std::vector<Vector3> many;
    for (int i = 0; i < 20; ++i) many.push_back({float(i) * 1000, 0, 0});
    EXPECT_THROW(CatmullRom::GetAllPoints(many, 0.01f), std::invalid_argument);
}

TEST(CatmullRom, FewerThanTwoPoints) {
    for (const std::vector<Vector3>& pts : {std::vector<Vector3>{}, std::vector<Vector3>{{1, 2, 3}}}) {
        EXPECT_THROW(CatmullRom::GetAllPoints(pts, 0.25f), std::out_of_range);
        EXPECT_THROW(CatmullRom::GetAllPointsAndTan(pts), std::out_of_range);
        EXPECT_THROW(CatmullRom::GetIndex(pts, {1, 2, 3}), std::out_of_range);
        EXPECT_EQ(CatmullRom::GetDistance(pts), 0.0f);
    }
    EXPECT_EQ(CatmullRom::GetDistance(std::vector<PointTangent>{{{5, 5, 5}, {1, 1, 1}}}), 0.0f);
    PointTangent none = CatmullRom::GetPositonWithDistance({{{5, 5, 5}, {1, 1, 1}}}, 0);
    EXPECT_EQ(none.pos, Vector3());
    EXPECT_EQ(none.tan, Vector3());
}

TEST(CatmullRom, PositionAtDistance) {
    const std::vector<PointTangent> path{{{0, 0, 0}, {1, 0, 0}}, {{2, 0, 0}, {0, 1, 0}}, {{2, 0, 3}, {0, 0, 1}}};
    EXPECT_FLOAT_EQ(CatmullRom::GetDistance(path), 5.0f);
    struct Case { float dis; Vector3 pos; Vector3 tan; };
    for (const Case& c : {Case{0, {0, 0, 0}, {1, 0, 0}},
                          Case{0.5f, {0.5f, 0, 0}, {0.75f, 0.25f, 0}},
                          Case{2, {2, 0, 0}, {0, 1, 0}},
                          Case{3.5f, {2, 0, 1.5f}, {0, 0.5f, 0.5f}},
                          Case{5, {2, 0, 3}, {0, 0, 1}},
                          Case{5.01f, {0, 0, 0}, {0, 0, 0}}}) {
        PointTangent r = CatmullRom::GetPositonWithDistance(path, c.dis);
        ExpectNear(r.pos, c.pos);
        ExpectNear(r.tan, c.tan);
    }
    // A negative distance lands on the line behind the first entry.
    PointTangent before = CatmullRom::GetPositonWithDistance(path, -1);
    ExpectNear(before.pos, {-1, 0, 0});
    ExpectNear(before.tan, {0.5f, 0.5f, 0});
}

TEST(CatmullRom, EqualConsecutivePointsGiveNumbers) {
    const std::vector<PointTangent> path{{{1, 1, 1}, {1, 0, 0}}, {{1, 1, 1}, {0, 1, 0}}, {{2, 1, 1}, {0, 0, 1}}};
    PointTangent r = CatmullRom::GetPositonWithDistance(path, 0);
    EXPECT_EQ(r.pos, Vector3(1, 1, 1));
    EXPECT_EQ(r.tan, Vector3(1, 0, 0));
    // A tiny span that is not zero: no direction, so the position is B's, and the ratio divides (1).
    const std::vector<PointTangent> tiny{{{0, 0, 0}, {1, 0, 0}}, {{4e-6f, 0, 0}, {0, 1, 0}}};
    PointTangent t = CatmullRom::GetPositonWithDistance(tiny, 0);
    EXPECT_EQ(t.pos, Vector3(4e-6f, 0, 0));
    EXPECT_EQ(t.tan, Vector3(0, 1, 0));
    // Samples of a path with a repeated point: numbers everywhere, zero tangent on the empty segment.
    auto samples = CatmullRom::GetAllPointsAndTan({{0, 0, 0}, {0, 0, 0}});
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].tan, Vector3());
    for (auto& e : CatmullRom::GetAllPointsAndTan({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}})) {
        EXPECT_FALSE(std::isnan(e.pos.x + e.pos.y + e.pos.z + e.tan.x + e.tan.y + e.tan.z));
    }
}

TEST(CatmullRom, IndexOfASampledPoint) {
    const std::vector<Vector3> pts{{0, 0, 0}, {1, 0, 0}, {1, 0, 2}};
    EXPECT_EQ(CatmullRom::GetIndex(pts, pts[0]), 1);
    EXPECT_EQ(CatmullRom::GetIndex(pts, pts[1]), 2);  // the second segment's first sample
    EXPECT_EQ(CatmullRom::GetIndex(pts, pts[2]), -1);  // never sampled
    auto second = CatmullRom::GetAllPointsAndTan(pts);
    EXPECT_EQ(CatmullRom::GetIndex(pts, second[7].pos), 2);
    EXPECT_EQ(CatmullRom::GetIndex(pts, {0.5f, 0.5f, 0}), -1);
}

TEST(CatmullRom, ParabolaThroughThreePoints) {
    Vector3 abc = CatmullRom::GetParabolaABC({1, 1}, {2, 4}, {3, 9});
    ExpectNear(abc, {1, 0, 0});
    abc = CatmullRom::GetParabolaABC({-1, 6}, {0, 3}, {2, 3});  // y = x^2 - 2x + 3
    ExpectNear(abc, {1, -2, 3});
    abc = CatmullRom::GetParabolaABC({1, 1}, {1, 2}, {3, 9});
    EXPECT_FALSE(std::isfinite(abc.x));
}
