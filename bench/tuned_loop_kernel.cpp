// The tuned loop on AVX2: four vectors of four lanes, leaving the hot loop to
// refill (sixteen registers do not hold the lanes through an in-loop refill).
#include "bench/tuned_loop_kernel.h"

#include <immintrin.h>

#include "bench/tuned_loop.h"

namespace bench {
namespace {

struct Avx2Ops {
    using Vec = __m256d;
    using Mask = __m256d;  // all ones in a lane that passes
    static constexpr int kWidth = 4;
    static Vec Set1(double x) { return _mm256_set1_pd(x); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
    static Vec MulAdd(Vec a, Vec b, Vec c) { return _mm256_fmadd_pd(a, b, c); }
    static Vec MulSub(Vec a, Vec b, Vec c) { return _mm256_fmsub_pd(a, b, c); }
    static Mask Gt(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static Mask NoMask() { return _mm256_setzero_pd(); }
    static Mask Or(Mask a, Mask b) { return _mm256_or_pd(a, b); }
    static bool AnyOf(Mask m) { return !_mm256_testz_pd(m, m); }
    static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
    // Blends `value` into one lane, in registers.
    static Vec Put(Vec v, int lane, double value) {
        alignas(32) static const int64_t kLaneMasks[4][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, -1}};
        const __m256d m = _mm256_castsi256_pd(_mm256_load_si256(reinterpret_cast<const __m256i*>(kLaneMasks[lane])));
        return _mm256_blendv_pd(v, _mm256_set1_pd(value), m);
    }
};

}  // namespace

int64_t TunedLoopSampleRow(const fractal::RenderParams& params, int32_t sampleRow, int32_t sampleCols,
                           int32_t sampleRows, float* smoothIter, float* stripeAvg, float* tiaAvg) {
    return TunedLoop<Avx2Ops, 4, false>(params, sampleRow, sampleCols, sampleRows, smoothIter, stripeAvg, tiaAvg).Run();
}

}  // namespace bench
