// orbelle-render on both sides of the switch point: views that doubles
// resolve keep the screen saver's kernel and bytes, deeper views go by
// perturbation, and --counts writes the samples' smooth counts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fractal/deep/decimal_text.h"
#include "fractal/deep/perturbation_renderer.h"
#include "fractal/deep/view_precision.h"
#include "fractal/kernel/kernel.h"
#include "tests/tools/tool_test_support.h"

namespace {

using namespace render_tool::testing_support;
using fractal::deep::FloatExp;

using DeepRenderToolTest = ToolTest;

// The file is read as bare floats in the machine's own byte order. The division drops a trailing
// partial value, and memcpy avoids reading floats through a char buffer that may not be aligned
// for them.
std::vector<float> ReadFloats(const std::string& path) {
    const std::string bytes = ReadText(path);
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

TEST(DoublesResolve, TheSwitchPointLiesPastEveryRouteAndBeforeTheBlocks) {
    struct Case {
        double x, y, height;
        int32_t sampleRows;
        bool resolved;
    };
    // What matters is the sample spacing against the step between doubles at the centre. At
    // -1.7487 that step is 2.2e-16: height 3e-12 over 2160 rows gives 1.4e-15, about six steps,
    // and resolves, while 1e-12 gives 4.6e-16, about two steps, and no longer counts as resolved.
    // Height 1e-320 over 2160 rows is about 4.6e-324, less than the smallest positive double.
    const Case cases[] = {
        {-0.5, 0.0, 3.0, 2160, true},
        // The deepest route's end (zoom 1e12) at 1080p, 2x2 samples.
        {-1.7487645201947886, 3.039776013681214e-13, 3e-12, 2160, true},
        {-0.7746806106269039, -0.1374168856037867, 3.0 / 664000000000, 2160, true},
        // Near 1e-13 at 1080p neighbouring samples share one c.
        {-0.743643887037151, 0.131825904205312, 1e-13, 2160, false},
        {-1.7487645201947886, 0.0, 1e-12, 2160, false},
        // Near 0 doubles go much deeper.
        {1e-30, 1e-30, 1e-40, 2160, true},
        {0.0, 0.0, 1e-320, 2160, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fractal::deep::DoublesResolve(c.x, c.y, FloatExp(c.height), 16.0f / 9.0f, c.sampleRows), c.resolved)
            << c.x << "," << c.y << " height " << c.height;
    }
    // 1e-1000 would be zero as a double, so this height can only be passed in as a parsed
    // FloatExp.
    EXPECT_FALSE(fractal::deep::DoublesResolve(0.3, 0.0, *fractal::deep::ParseDecimal("1e-1000"), 1.0f, 36));
}

// The samples behind the picture, through the kernel or by perturbation,
// are the ones the tool shades: the same pixels with and without --counts.
TEST_F(DeepRenderToolTest, CountsAreTheSamplesOfThePicture) {
    // No --samples here: the 48x27 picture takes the tool's default of two samples each way, which
    // makes 96 x 54 counts.
    const std::string shallow = "--center -0.743643887037151,0.131825904205312 --height 3e-9 --iterations 3000 --size 48x27";
    const ToolRun plain = Run(shallow + " --raw " + PathOf("plain.raw"));
    const ToolRun counted = Run(shallow + " --raw " + PathOf("counted.raw") + " --counts " + PathOf("shallow.counts"));
    ASSERT_EQ(plain.exitCode, 0) << plain.errorText;
    ASSERT_EQ(counted.exitCode, 0) << counted.errorText;
    EXPECT_EQ(ReadRaw(PathOf("counted.raw")), ReadRaw(PathOf("plain.raw")));

    // These fields must repeat the options in the string above. Colours are left alone because
    // only iteration counts are compared.
    fractal::RenderParams p;
    p.centerX = -0.743643887037151;
    p.centerY = 0.131825904205312;
    p.viewHeight = 3e-9;
    p.maxIterations = 3000;
    p.aspectRatio = 48.0f / 27.0f;
    std::vector<float> smooth(96), stripe(96), tia(96), expected;
    for (int32_t row = 0; row < 54; ++row) {
        // The kernel fills all three rows, but the counts file holds the smooth values only, row
        // after row from row 0.
        fractal::IterateSampleRow(p, row, 96, 54, smooth.data(), stripe.data(), tia.data());
        expected.insert(expected.end(), smooth.begin(), smooth.end());
    }
    // The floats must be equal exactly, which holds only if the tool ran the same kernel on the
    // same parameters.
    EXPECT_EQ(ReadFloats(PathOf("shallow.counts")), expected);
}

TEST_F(DeepRenderToolTest, DeepStillsGoByPerturbationWithOneSamplePerPixel) {
    // The centre stays text all the way. At height 5e-32 over 36 rows the samples lie about
    // 1.4e-33 apart, while doubles next to 1 are 2.2e-16 apart, so a centre rounded to double
    // would miss the view altogether.
    const std::string re = "0.00000000000000015200609467559407569035954486455407";
    const std::string im = "1.00000000000000035755844194774754648080342670642929";
    const ToolRun run = Run("--center " + re + "," + im + " --height 5e-32 --iterations 5000 --samples 1 --size 64x36 "
                            "--counts " + PathOf("deep.counts") + " --out " + PathOf("deep.png"));
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    const std::vector<float> counts = ReadFloats(PathOf("deep.counts"));
    ASSERT_EQ(counts.size(), 64u * 36u);

    const FloatExp height = *fractal::deep::ParseDecimal("5e-32");
    // The expected counts come from the library directly: an orbit at the precision this height
    // asks for, then the renderer row by row. The frame keeps only the orbit's address, so the
    // orbit has to outlive its use.
    const fractal::deep::ReferenceOrbit orbit =
        fractal::deep::ComputeReferenceOrbit(re, im, fractal::deep::ReferencePrecisionBits(height), 5000, 256.0);
    fractal::deep::DeepFrame frame;
    frame.orbit = &orbit;
    frame.viewHeight = height;
    frame.aspectRatio = 64.0f / 36.0f;
    frame.maxIterations = 5000;
    const fractal::deep::PerturbationRenderer renderer(frame, 64, 36);
    // With --samples 1 a row has as many samples as the picture has pixels, 64 rather than 128.
    std::vector<float> smooth(64), stripe(64), tia(64), expected;
    for (int32_t row = 0; row < 36; ++row) {
        renderer.IterateSampleRow(row, smooth.data(), stripe.data(), tia.data());
        expected.insert(expected.end(), smooth.begin(), smooth.end());
    }
    EXPECT_EQ(counts, expected);
    // The minibrot in the middle, escaped samples around it, and no blocks:
    // neighbours differ across the whole picture.
    EXPECT_EQ(counts[18 * 64 + 32], 5000.0f);
    // Pairs across row ends are compared too, which adds only 35 of the 2303. Blocks two samples
    // wide would already make about half the pairs equal, and the limit is 576. Samples that reach
    // the full 5000 iterations count as equal as well.
    int32_t sameAsLeft = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) sameAsLeft += counts[i] == counts[i - 1];
    EXPECT_LT(sameAsLeft, 64 * 36 / 4);
    int32_t width = 0, pictureHeight = 0;
    EXPECT_EQ(ReadPng(PathOf("deep.png"), width, pictureHeight).size(), 64u * 36u);
}

TEST_F(DeepRenderToolTest, HeightsPastTheDoubleRangeAndBadNumbersAreTold) {
    // A height that is zero as a double must still give a full file: 8 x 4 pixels with one sample
    // each are 32 counts.
    const ToolRun deep = Run("--center 0.25,0 --height 1e-1000 --iterations 50 --samples 1 --size 8x4 --counts " +
                             PathOf("tiny.counts"));
    ASSERT_EQ(deep.exitCode, 0) << deep.errorText;
    EXPECT_EQ(ReadFloats(PathOf("tiny.counts")).size(), 32u);
    // This is 1e-120001 written out digit by digit, so the depth limit must hold without an
    // exponent in the text. Linux caps a single argument at 128 KiB with 4 KiB pages, which leaves
    // little room for a longer one.
    const std::string tooDeep = "--height 0." + std::string(120000, '0') + "1";
    for (const std::string& args : {std::string("--height 1e-100001"), std::string("--height -1e-5"),
                                    std::string("--height 0"), std::string("--center 1e5x,0"),
                                    std::string("--samples 3"), std::string("--height 1e400"),
                                    std::string("--center 1e400,0"), std::string("--center 5,0"), tooDeep}) {
        // Every case starts with the option at fault, and the text up to the first space, such as
        // "--height", must turn up in the error.
        const ToolRun run = Run(args + " --counts " + PathOf("bad.counts"));
        // Cutting to 40 characters keeps 120000 zeros out of a failure message.
        EXPECT_EQ(run.exitCode, 2) << args.substr(0, 40);
        EXPECT_NE(run.errorText.find(args.substr(0, args.find(' '))), std::string::npos) << run.errorText;
    }
    // The nine refused runs share one file name, so a single check after the loop covers them all.
    EXPECT_FALSE(fs::exists(PathOf("bad.counts")));
}

// A zoom to 1e-40: the kernel while doubles resolve, then perturbation, and
// the deepest frame shows detail, not blocks.
TEST_F(DeepRenderToolTest, DeepFlightsSwitchToPerturbationAndStaySharp) {
    const std::string re = "0.00000000000000015200609467559407569035954486455407";
    const std::string im = "1.00000000000000035755844194774754648080342670642929";
    // One second at 12 fps is 12 frames, hence 11 steps from height 3 to 1e-31, nearly 2.9 decades
    // each. The log below must show the kernel at the first frame and perturbation at the last.
    const ToolRun run = Run("--flight-to " + re + "," + im + " --depth 1e-31 --seconds 1 --fps 12 --size 96x54 "
                            "--iterations 4000 --verbose --threads 2 --out " + PathOf("zoom") + "/");
    ASSERT_EQ(run.exitCode, 0) << run.errorText;
    EXPECT_NE(run.outputText.find("frames=12 "), std::string::npos) << run.outputText;
    EXPECT_NE(run.outputText.find("frame=0 height=3.0000e+0 iterations=1000 path=kernel"), std::string::npos)
        << run.outputText;
    EXPECT_NE(run.outputText.find("frame=11 height=1.0000e-31 iterations=4000 path=perturbation"), std::string::npos)
        << run.outputText;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> last = ReadPng(PathOf("zoom/frame_00011.png"), width, height);
    ASSERT_EQ(last.size(), 96u * 54u);
    // Here shaded pixels are compared, not counts, and different counts can end in the same
    // colour. The limit is half of the 5184 pixels.
    int32_t sameAsLeft = 0;
    for (std::size_t i = 1; i < last.size(); ++i) sameAsLeft += last[i] == last[i - 1];
    EXPECT_LT(sameAsLeft, 96 * 54 / 2);
    // Numbering starts at 0, so a thirteenth frame would be the first one too many.
    EXPECT_FALSE(fs::exists(PathOf("zoom/frame_00012.png")));
}

}  // namespace
