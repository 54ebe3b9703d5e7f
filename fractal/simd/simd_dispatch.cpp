/*
 * Reads the processor's features with CPUID and XGETBV and turns them into a vector path.
 * Detection feeds the choice, and the two cached results are each computed on first use, so later
 * changes to the environment have no effect.
 */
#include "fractal/simd/simd_dispatch.h"

#include <cpuid.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fractal {
namespace {

// XCR0 bits: SSE, AVX, and the AVX-512 opmask, upper ZMM0-15 and ZMM16-31 state.
constexpr uint64_t kAvx512StateBits = 0x2 | 0x4 | 0x20 | 0x40 | 0x80;

// XGETBV faults unless OSXSAVE is set, so the caller tests that bit first.
uint64_t ReadXcr0() {
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<uint64_t>(high) << 32) | low;
}

bool SupportsAvx512(const CpuFeatures& f) { return f.avx512f && f.avx512dq && f.osSavesAvx512State; }

}  // namespace

CpuFeatures DetectCpuFeatures() {
    CpuFeatures features;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // An early return leaves the flags not yet read false, which leads to AVX2.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_OSXSAVE) == 0) return features;
    features.osSavesAvx512State = (ReadXcr0() & kAvx512StateBits) == kAvx512StateBits;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return features;
    features.avx512f = (ebx & bit_AVX512F) != 0;
    features.avx512dq = (ebx & bit_AVX512DQ) != 0;
    return features;
}

SimdPath ChooseSimdPath(const CpuFeatures& features, const char* simdVariable) {
    // Only the exact lower-case "avx2" forces a path; other values, "avx512" included, leave the
    // choice to the features.
    if (simdVariable != nullptr && std::strcmp(simdVariable, "avx2") == 0) return SimdPath::Avx2;
    return SupportsAvx512(features) ? SimdPath::Avx512 : SimdPath::Avx2;
}

bool CanRunSimdPath(SimdPath path) {
    // Ignores ORBELLE_SIMD: it tells what can run, not what was chosen.
    static const bool avx512 = SupportsAvx512(DetectCpuFeatures());
    return path == SimdPath::Avx2 || avx512;
}

SimdPath ActiveSimdPath() {
    static const SimdPath path = ChooseSimdPath(DetectCpuFeatures(), std::getenv("ORBELLE_SIMD"));
    return path;
}

const char* SimdPathName(SimdPath path) { return path == SimdPath::Avx512 ? "avx512" : "avx2"; }

}  // namespace fractal
