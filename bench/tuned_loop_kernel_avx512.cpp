// The tuned loop on AVX-512: four vectors of eight lanes, compares into mask
// registers, refills inside the hot loop. This file alone is built for AVX-512; call it only where the
// processor runs it.
#pragma GCC diagnostic ignored "-Wuninitialized"  // GCC 12's AVX-512 intrinsics, as in the kernel
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include "bench/tuned_loop.h"
#include "bench/tuned_loop_kernel.h"

namespace bench {
namespace {

struct Avx512Ops {
    using Vec = __m512d;
    using Mask = __mmask8;
    static constexpr int kWidth = 8;
    static Vec Set1(double x) { return _mm512_set1_pd(x); }
    static Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
    static Vec Add(Vec a, Vec b) { return _mm512_add_pd(a, b); }
    static Vec MulAdd(Vec a, Vec b, Vec c) { return _mm512_fmadd_pd(a, b, c); }
    static Vec MulSub(Vec a, Vec b, Vec c) { return _mm512_fmsub_pd(a, b, c); }
    static Mask Gt(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static Mask NoMask() { return 0; }
    static Mask Or(Mask a, Mask b) { return a | b; }
    static bool AnyOf(Mask m) { return m != 0; }
    static unsigned Bits(Mask m) { return m; }
    static Vec Put(Vec v, int lane, double value) {
        return _mm512_mask_mov_pd(v, static_cast<__mmask8>(1u << lane), _mm512_set1_pd(value));
    }
};

}  // namespace

int64_t TunedLoopSampleRowAvx512(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                                 int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    return TunedLoop<Avx512Ops, 4, true>(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg)
        .Run();
}

}  // namespace bench
