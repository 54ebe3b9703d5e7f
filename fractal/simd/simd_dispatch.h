#pragma once
// Which vector path the kernel runs: chosen once per process from the
// processor's features, or forced to the AVX2 baseline by ORBELLE_SIMD=avx2
// (so that both paths can be tested and timed on a processor that has both).
namespace fractal {

enum class SimdPath { Avx2, Avx512 };

// What the choice depends on. AVX2 + FMA are taken as given: every supported
// processor has them.
struct CpuFeatures {
    bool avx512f = false;
    bool avx512dq = false;
    // The operating system saves the mask and 512-bit register state on a
    // context switch (XCR0, read with XGETBV).
    bool osSavesAvx512State = false;
};

// The features of the processor this runs on (CPUID, XGETBV).
CpuFeatures DetectCpuFeatures();

// AVX-512 where the processor and the operating system support it, unless
// `simdVariable` (the value of ORBELLE_SIMD, or null) is "avx2".
SimdPath ChooseSimdPath(const CpuFeatures& features, const char* simdVariable);

// True when this processor can run `path`.
bool CanRunSimdPath(SimdPath path);

// The path of this process: ChooseSimdPath of this processor and the
// environment, taken on the first call and kept.
SimdPath ActiveSimdPath();

const char* SimdPathName(SimdPath path);

}  // namespace fractal
