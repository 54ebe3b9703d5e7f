#pragma once
// Bivariate linear approximation over a reference orbit. While a sample's
// delta z is small, l steps from reference index m are close to linear:
// z(n+l) = A z(n) + B c. The table holds steps of 1, 2, 4, ... iterations,
// each merged from two of the level below, with the radius that |z| must stay
// under for the step to be as exact as one perturbation step. A level of odd
// size passes its last step up as it is, so the last step of a level may be
// shorter than the others and the end of the orbit keeps long steps too.
#include <algorithm>
#include <bit>
#include <cmath>
#include <type_traits>
#include <cstdint>
#include <vector>

#include "fractal/deep/deep_complex.h"
#include "fractal/deep/reference_orbit.h"

namespace fractal::deep {

template <class T>
struct BlaStep {
    Complex<T> a, b;
    T radius;      // valid while |z| is below it
    T radiusNorm;  // the same as ScaledNorm compares: ScaledSquare(radius)
};

template <class T>
class BlaTable {
public:
    // Single steps are valid while the z^2 they drop stays below 2^-24 of
    // the 2 Z z they keep: |z| < kEpsilon |2 Z|. Against samples iterated in
    // full precision at twice the reference's precision, every smooth count
    // stays within 0.01 of the truth's but for a thousandth of the samples
    // (deep_render_test.cpp), as with 2^-30; the steps grow longer: 1.2x as
    // fast at c = i, 1e-80 and 1.5x at 1e-200 than 2^-30, whose margin cost
    // that much for nothing the tests could see.
    static constexpr double kEpsilon = 0x1p-24;

    // A table for samples whose |c| is at most cMax.
    BlaTable(const ReferenceOrbit& orbit, const T& cMax) {
        BuildSingleSteps(orbit);
        while (levels_.back().size() > 1) MergeLevel(cMax);
    }

    // The longest step from reference index m (1 and up) that is valid at
    // zNorm = ScaledNorm(z) and runs at most `room` iterations; null if none.
    // Steps at level k start where (m - 1) is a multiple of 2^k. A step's
    // radius is at most that of its first half (or that of the step it
    // carries up) and its length at least as long, so a step valid at level k
    // is valid at every level below: the longest is found by bisection.
    const BlaStep<T>* Find(int32_t m, const T& zNorm, int64_t room, int32_t& length) const {
        const uint32_t offset = static_cast<uint32_t>(m - 1);
        const int32_t top = static_cast<int32_t>(levels_.size()) - 1;
        const auto valid = [&](int32_t level) {
            const std::size_t j = offset >> level;
            return j < levels_[level].size() && StepLength(offset, level) <= room &&
                   zNorm < levels_[level][j].radiusNorm;
        };
        int32_t low = -1;  // the longest level known valid
        int32_t high = offset == 0 ? top : std::min<int32_t>(std::countr_zero(offset), top);  // the longest to try
        while (low < high) {
            const int32_t middle = (low + high + 1) / 2;
            if (valid(middle)) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        if (low < 0) return nullptr;
        length = static_cast<int32_t>(StepLength(offset, low));
        return &levels_[low][offset >> low];
    }

    // The steps of one iteration, from m = 1 on: each is valid at every |z|
    // where any longer step from the same m is (see Find), so its radius
    // alone tells whether there is a step at all.
    const BlaStep<T>* SingleSteps() const { return levels_.front().data(); }

private:
    // The iterations of the step at `level` from `offset` (a multiple of
    // 2^level within the orbit's single steps): 2^level, but the carried last
    // step of a level covers only the rest of the orbit.
    int64_t StepLength(uint32_t offset, int32_t level) const {
        return std::min<int64_t>(int64_t{1} << level, static_cast<int64_t>(levels_.front().size()) - offset);
    }

    void BuildSingleSteps(const ReferenceOrbit& orbit) {
        // The step from index m to m + 1, for m = 1 .. Length() - 1: z' = 2 Z(m) z + c.
        std::vector<BlaStep<T>> steps;
        for (int32_t m = 1; m < orbit.Length(); ++m) {
            const Complex<T> a{T(2.0 * orbit.re[m]), T(2.0 * orbit.im[m])};
            const T radius = T(kEpsilon) * Modulus(a);
            steps.push_back({a, {T(1.0), T(0.0)}, radius, ScaledSquare(radius)});
        }
        if (steps.empty()) steps.push_back({{T(0.0), T(0.0)}, {T(1.0), T(0.0)}, T(0.0), T(0.0)});
        levels_.push_back(std::move(steps));
    }

    // Step x, then step y: A = Ay Ax, B = Ay Bx + By, and |z| must keep both
    // valid: R = max(0, min(Rx, (Ry - |Bx| cMax) / |Ax|)).
    void MergeLevel(const T& cMax) {
        const std::vector<BlaStep<T>>& below = levels_.back();
        std::vector<BlaStep<T>> merged;
        merged.reserve(below.size() / 2);
        for (std::size_t j = 0; j + 1 < below.size(); j += 2) {
            const BlaStep<T>& x = below[j];
            const BlaStep<T>& y = below[j + 1];
            BlaStep<T> step{y.a * x.a, y.a * x.b + y.b, T(0.0), T(0.0)};
            const T slack = y.radius - Modulus(x.b) * cMax;
            const T ax = Modulus(x.a);
            if (slack > T(0.0) && ax > T(0.0) && IsUsable(step)) {
                step.radius = Min(x.radius, slack / ax);
                step.radiusNorm = ScaledSquare(step.radius);
            }
            merged.push_back(step);
        }
        if (below.size() % 2 == 1) merged.push_back(below.back());
        levels_.push_back(std::move(merged));
    }

    static const T& Min(const T& a, const T& b) { return b < a ? b : a; }
    // Coefficients past the double range (in the double table) make no step.
    static bool IsUsable(const BlaStep<T>& step) {
        if constexpr (std::is_same_v<T, double>) {
            return std::isfinite(Modulus(step.a)) && std::isfinite(Modulus(step.b));
        }
        return true;
    }

    std::vector<std::vector<BlaStep<T>>> levels_;
};

}  // namespace fractal::deep
