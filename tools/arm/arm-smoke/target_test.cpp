// On armel, 64-bit division and all floating point go through libgcc's
// soft-float/EABI helpers; comparing their run-time results with values the
// compiler folded at build time catches a mismatched float ABI or libgcc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct DivCase {
    std::int64_t a, b, quot, rem;
};
constexpr DivCase kDivCases[] = {
    {1000000000007LL, 13, 1000000000007LL / 13, 1000000000007LL % 13},
    {-1000000000007LL, 13, -1000000000007LL / 13, -1000000000007LL % 13},
    {INT64_MAX, -3, INT64_MAX / -3, INT64_MAX % -3},
    {INT64_MIN + 1, 0x100000001LL, (INT64_MIN + 1) / 0x100000001LL, (INT64_MIN + 1) % 0x100000001LL},
    {5, 7, 0, 5},
};

TEST(TargetArithmetic, SignedSixtyFourBitDivision) {
    for (const DivCase& c : kDivCases) {
        volatile std::int64_t a = c.a, b = c.b;
        EXPECT_EQ(a / b, c.quot) << c.a << " / " << c.b;
        EXPECT_EQ(a % b, c.rem) << c.a << " % " << c.b;
    }
}

struct FloatCase {
    double x, y, product, quotient;
};
constexpr FloatCase kFloatCases[] = {
    {1.5, 0.25, 1.5 * 0.25, 1.5 / 0.25},
    {-3.0e100, 7.0e-50, -3.0e100 * 7.0e-50, -3.0e100 / 7.0e-50},
    {1.0 / 3.0, 3.0, (1.0 / 3.0) * 3.0, (1.0 / 3.0) / 3.0},
};

TEST(TargetArithmetic, SoftFloatDoubleOps) {
    for (const FloatCase& c : kFloatCases) {
        volatile double x = c.x, y = c.y;
        EXPECT_EQ(x * y, c.product) << c.x << " * " << c.y;
        EXPECT_EQ(x / y, c.quotient) << c.x << " / " << c.y;
    }
    volatile double two = 2.0;
    EXPECT_EQ(std::sqrt(two), 1.4142135623730951);
    volatile double big = -2.5e15;
    EXPECT_EQ(static_cast<std::int64_t>(big), -2500000000000000LL);
    volatile float f = 16777217.0f;  // not representable: rounds to even
    EXPECT_EQ(static_cast<std::int32_t>(f), 16777216);
}

TEST(TargetLayout, LittleEndianEabi) {
    const std::uint32_t word = 0x11223344;
    unsigned char bytes[4];
    std::memcpy(bytes, &word, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x44);
    // EABI aligns 64-bit types to 8, unlike the old ABI's 4.
    EXPECT_EQ(alignof(long long), 8u);
    EXPECT_EQ(alignof(double), 8u);
}

}  // namespace
