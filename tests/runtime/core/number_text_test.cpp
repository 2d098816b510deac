#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace bl {
namespace {

// Seven significant digits hide a float's binary noise (0.1f is not 0.1) and show every whole
// value below ten million in full; past that the exponent is written with a capital E.
TEST(NumberText, GeneralFormatWithUpToSevenSignificantDigits) {
    struct Case {
        float value;
        const char* want;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {3.0f, "3"},
        {-3.0f, "-3"},
        {2.5f, "2.5"},
        {0.1f, "0.1"},
        {1.2345678f, "1.234568"},
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {-25000000.0f, "-2.5E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
    };
    for (const Case& c : cases) EXPECT_EQ(numberText(c.value), c.want) << c.want;
}

}  // namespace
}  // namespace bl
