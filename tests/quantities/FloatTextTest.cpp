#include "quantities/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace Mensurae;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

template <class T>
std::string Shortest(T value) {
    char text[64];
    const auto written = FloatToChars(text, text + sizeof text, value);
    EXPECT_EQ(written.ec, std::errc());
    return std::string(text, written.ptr);
}

std::string Scientific(double value) {
    char text[64];
    const auto written = FloatToCharsScientific(text, text + sizeof text, value);
    EXPECT_EQ(written.ec, std::errc());
    return std::string(text, written.ptr);
}

std::string Rounded(double value, std::chars_format format, int precision) {
    char text[400];
    const auto written = FloatToChars(text, text + sizeof text, value, format, precision);
    EXPECT_EQ(written.ec, std::errc());
    return std::string(text, written.ptr);
}

TEST(FloatText, ShortestTextIsFixedOrScientificWhicheverIsShorter) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1, "1"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {123456, "123456"},
        {1e20, "1e+20"},
        {1e16, "1e+16"},
        {0.001, "0.001"},  // as long as "1e-03": the fixed form wins the tie
        {0.0001, "1e-04"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {0.30000000000000004, "0.30000000000000004"},
        {kInfinity, "inf"},
        {-kInfinity, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shortest(c.value), c.text);
    }
}

TEST(FloatText, AFloatIsWrittenWithTheDigitsOfTheFloatNotOfItsDoubleExpansion) {
    EXPECT_EQ(Shortest(0.7f), "0.7");
    EXPECT_EQ(Shortest(16777216.0f), "16777216");
    EXPECT_EQ(Shortest(1e10f), "1e+10");
    EXPECT_EQ(Shortest(3.4028235e38f), "3.4028235e+38");
}

TEST(FloatText, ScientificAndRoundedForms) {
    EXPECT_EQ(Scientific(1), "1e+00");
    EXPECT_EQ(Scientific(0), "0e+00");
    EXPECT_EQ(Scientific(1234.5), "1.2345e+03");
    EXPECT_EQ(Scientific(9.999999999999999e-5), "9.999999999999999e-05");
    EXPECT_EQ(Rounded(2.5, std::chars_format::fixed, 0), "2");  // the exact half goes to the even digit
    EXPECT_EQ(Rounded(0.125, std::chars_format::fixed, 2), "0.12");
    EXPECT_EQ(Rounded(-0.001, std::chars_format::fixed, 1), "-0.0");
    EXPECT_EQ(Rounded(1e21, std::chars_format::fixed, 1), "1000000000000000000000.0");
    EXPECT_EQ(Rounded(1.0 / 3, std::chars_format::scientific, 3), "3.333e-01");
    EXPECT_EQ(Rounded(0.1, std::chars_format::scientific, 20), "1.00000000000000005551e-01");
}

TEST(FloatText, TooLittleRoomIsReported) {
    char text[4];
    EXPECT_EQ(FloatToChars(text, text + sizeof text, 123456.0).ec, std::errc::value_too_large);
    EXPECT_EQ(FloatToChars(text, text + sizeof text, 1.0, std::chars_format::fixed, 6).ec,
              std::errc::value_too_large);
}

TEST(FloatText, ReadsWhatTheNumberGrammarAllowsAndStopsWhereItEnds) {
    const struct {
        const char* text;
        double value;
        size_t consumed;
    } cases[] = {
        {"1.5", 1.5, 3},
        {"-2e3", -2000, 4},
        {"2E-2x", 0.02, 4},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {".5", 0.5, 2},
        {"5.", 5, 2},
        {"0x10", 0, 1},
        {"0.1000000000000000055511151231257827", 0.1, 36},
        {"4.9e-324", 5e-324, 8},
        {"0e-999", 0, 6},
        {"inf", kInfinity, 3},
        {"-Infinity", -kInfinity, 9},
        {"infinit", kInfinity, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        double value = 0;
        const auto read = FloatFromChars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(read.ec, std::errc());
        EXPECT_EQ(read.ptr - text.data(), static_cast<long>(c.consumed));
        EXPECT_EQ(value, c.value);
    }
    double value = 0;
    const std::string nan = "-nan";
    EXPECT_EQ(FloatFromChars(nan.data(), nan.data() + nan.size(), value).ptr, nan.data() + 4);
    EXPECT_TRUE(std::isnan(value));
}

TEST(FloatText, TextThatIsNoNumberIsRejectedWhereItStarts) {
    for (const std::string text : {"", "-", ".", "+1", " 1", "e5", "-.e1", "x"}) {
        SCOPED_TRACE(text);
        double value = 7;
        const auto read = FloatFromChars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(read.ec, std::errc::invalid_argument);
        EXPECT_EQ(read.ptr, text.data());
        EXPECT_EQ(value, 7);
    }
}

TEST(FloatText, ValuesBeyondTheRangeAreOutOfRangeAndLeaveTheTargetAlone) {
    for (const std::string text : {"1e400", "-1e400", "1e-400", "2e-324"}) {
        SCOPED_TRACE(text);
        double value = 7;
        const auto read = FloatFromChars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(read.ec, std::errc::result_out_of_range);
        EXPECT_EQ(read.ptr, text.data() + text.size());
        EXPECT_EQ(value, 7);
    }
    for (const std::string text : {"3.5e38", "1e-50"}) {
        SCOPED_TRACE(text);
        float value = 7;
        EXPECT_EQ(FloatFromChars(text.data(), text.data() + text.size(), value).ec,
                  std::errc::result_out_of_range);
        EXPECT_EQ(value, 7);
    }
    float largest = 0;
    const std::string text = "3.4028235e38";
    EXPECT_EQ(FloatFromChars(text.data(), text.data() + text.size(), largest).ec, std::errc());
    EXPECT_EQ(largest, std::numeric_limits<float>::max());
}

}  // namespace
