#pragma once
// The lanes of the vector kernel and what one pass does to them: the state of
// kVectors vectors of samples, the step, the orbit sums and the cheap tests
// that the opening blocks, the lockstep blocks and the refilled lanes share.
// Written over the lane operations of simd_avx2.h / simd_avx512.h.
#include <cstdint>
#include <limits>

#include "fractal/kernel/kernel_shared.h"
#include "fractal/kernel/orbit_math.h"

namespace fractal::kernel {
namespace {  // instantiated per file, for the target that file is built for

// Vectors in flight: enough independent chains to cover the step's latency.
// Without orbit sums both widths run four: with the periodicity test off most
// passes, a fourth chain pays for itself (AVX2, which keeps some state in
// memory: the deep and interior views about 1.17x, the seahorse 1.08x
// against three; AVX-512, whose 32 registers hold it all: the deep view
// about 1.16x, the seahorse 1.04x). Four vectors of eight lanes are the 32
// lanes that the stages' 32-bit lane masks hold (see FirstLanes). The
// stripe sum on AVX2 runs two: with its terms, three vectors' state leaves
// too few of the sixteen registers, and the loop spends more on the stack
// than the third chain saves. The sums otherwise run three.
template <class V, OrbitSum kSum>
constexpr int VectorsInFlight() {
    if constexpr (kSum == OrbitSum::None) return 4;
    return V::kWidth == 4 && kSum == OrbitSum::Stripe ? 2 : 3;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The state of all lanes, kept in registers while a loop runs. In the
// refilled lanes there is no per-lane counter: every lane steps once per
// pass, so a lane's i is the pass number less `start`, the pass at which it
// was (or would have been) at i = 32. `refAt` is the pass of the lane's next
// Brent reference. Both hold whole numbers as doubles (exact far beyond any
// pass count), so a compare with the broadcast pass finds the lanes due. An
// idle lane holds NaN in z, which fails every test, and +inf in refAt. (The
// blocks of the opening use the same struct without start and refAt.)
template <class V, OrbitSum kSum>
struct Lanes {
    using Vec = typename V::Vec;
    static constexpr int kVectors = VectorsInFlight<V, kSum>();
    static constexpr int kCount = V::kWidth * kVectors;
    Vec zx[kVectors], zy[kVectors], cx[kVectors], refX[kVectors], refY[kVectors];
    Vec start[kVectors], refAt[kVectors];
    Vec stripe[kVectors], tia[kVectors];
    typename V::Floats prevModulus[kVectors], cAbs[kVectors];  // the TIA term's moduli, in single precision
};

// The state of a sample that goes on past the opening, at its i (32 or more)
// before that iteration's tests.
struct Survivor {
    int32_t col;
    int32_t i;
    double zx, zy, refX, refY, stripe, tia, prevModulus;
};

// The finishing tests of the fast loops, as the sign of a difference each:
// R^2 - P is negative exactly when P > R^2, and (zx - refX)^2 - near^2,
// fused, when the real parts of z and its reference are that close. The
// squared distance to the reference is below epsilon only then (near^2 is a
// hair above it), so the one difference stands in for the distance; when a
// test fires, the exact tests settle the pass. Every lane here is at i >= 32,
// so the periodicity test is on in all of them (on the passes of its
// stride; the others take EscapesFire). The two differences are
// folded into the caller's running value by or-ing their bits, whose sign is
// set when either sign is: logic operations, which need not wait for the two
// floating-point ports that the step keeps busy (AVX-512 folds all three in
// one). Idle lanes hold a NaN with the sign clear, which every operation here
// passes on, so they fire nothing. An orbit that overflows escapes on the
// infinity it passes through; only with a bailout radius whose square is
// infinite does it reach the NaN after it, whose sign is set, and fire: the
// exact tests then settle it as the limit it would have run to.
template <class V, OrbitSum kSum>
typename V::Vec FastTests(const Lanes<V, kSum>& r, int v, typename V::Vec p, typename V::Vec bailout,
                          typename V::Vec nearSquared, typename V::Vec fired) {
    const typename V::Vec ex = V::Sub(r.zx[v], r.refX[v]);
    return V::OrBits(V::Sub(bailout, p), V::MulSub(ex, ex, nearSquared), fired);
}

// One pass's squares zy^2 and P for every vector, and whether the fast tests
// fire in any lane.
template <class V, OrbitSum kSum>
bool TestsFire(const Lanes<V, kSum>& r, typename V::Vec* zy2, typename V::Vec* p, typename V::Vec bailout,
               typename V::Vec nearSquared) {
    typename V::Vec fired = V::Zero();
    for (int v = 0; v < r.kVectors; ++v) {
        zy2[v] = V::Mul(r.zy[v], r.zy[v]);
        p[v] = V::MulAdd(r.zx[v], r.zx[v], zy2[v]);  // SquaredModulus, with zy^2 kept for the step
        fired = FastTests(r, v, p[v], bailout, nearSquared, fired);
    }
    return V::AnyNegative(fired);
}

// The same on a pass off the periodicity stride: the escape test alone.
template <class V, OrbitSum kSum>
bool EscapesFire(const Lanes<V, kSum>& r, typename V::Vec* zy2, typename V::Vec* p, typename V::Vec bailout) {
    typename V::Vec past[Lanes<V, kSum>::kVectors];
    for (int v = 0; v < r.kVectors; ++v) {
        zy2[v] = V::Mul(r.zy[v], r.zy[v]);
        p[v] = V::MulAdd(r.zx[v], r.zx[v], zy2[v]);
        past[v] = V::Sub(bailout, p[v]);
    }
    typename V::Vec fired = V::OrBits(past[0], past[1], past[r.kVectors > 2 ? 2 : 1]);
    for (int v = 3; v < r.kVectors; ++v) fired = V::OrBits(fired, past[v], past[v]);
    return V::AnyNegative(fired);
}

// The term of the sum the style shows, for vector v; nothing for the other
// styles. The TIA term needs |z| of the previous iterate: the square root
// taken one step ago. The other sum stays 0.
template <class V, OrbitSum kSum>
[[gnu::always_inline]] inline void AddOrbitSum(Lanes<V, kSum>& r, int v, typename V::Vec p) {
    if constexpr (kSum == OrbitSum::Stripe) {
        r.stripe[v] = V::Add(r.stripe[v], StripeTerm<V>(r.zx[v], r.zy[v], p));
    } else if constexpr (kSum == OrbitSum::Tia) {
        const typename V::Floats modulus = ModulusInFloat<V>(p);
        r.tia[v] = V::Add(r.tia[v], TiaTerm<V>(modulus, r.prevModulus[v], r.cAbs[v]));
        r.prevModulus[v] = modulus;
    }
}

// The update of one pass for every vector, given its zy^2 and P: the sum,
// then the step. Always inlined: with the sums GCC would call it, and a call
// keeps the lanes in memory.
template <class V, OrbitSum kSum>
[[gnu::always_inline]] inline void StepLanes(Lanes<V, kSum>& r, const typename V::Vec* zy2, const typename V::Vec* p, typename V::Vec cy) {
    for (int v = 0; v < r.kVectors; ++v) {
        AddOrbitSum<V, kSum>(r, v, p[v]);
        const Point<V> next = StepOrbit<V>(r.zx[v], r.zy[v], zy2[v], r.cx[v], cy);
        r.zx[v] = next.x;
        r.zy[v] = next.y;
    }
}

// A block's lanes are all at the same i: at a reference point z becomes the
// reference of every lane.
template <class V, OrbitSum kSum>
void TakeBlockReferences(Lanes<V, kSum>& g) {
    for (int v = 0; v < g.kVectors; ++v) {
        g.refX[v] = g.zx[v];
        g.refY[v] = g.zy[v];
    }
}

}  // namespace
}  // namespace fractal::kernel
