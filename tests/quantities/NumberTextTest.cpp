#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <string>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

// The number text alone: a quantity in its base unit with the name overridden by nothing.
std::string Number(double value, std::string_view pattern) {
    return Mensura::FormatAs(Ratio(value), Ratio::RatioValue(), pattern, false, "");
}

struct PatternCase {
    double value;
    const char* pattern;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const PatternCase& c) {
    return out << c.value << " \"" << c.pattern << "\"";
}

class NumberPatterns : public testing::TestWithParam<PatternCase> {
  protected:
    void SetUp() override { Culture::SetCurrent(""); }
};

TEST_P(NumberPatterns, WriteInTheInvariantCulture) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(Number(c.value, c.pattern), c.expected);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    General, NumberPatterns,
    testing::Values(PatternCase{1234.5, "", "1234.5"}, PatternCase{0.1 + 0.2, "", "0.3"},
                    PatternCase{1e15, "", "1E+15"}, PatternCase{999999999999999, "", "999999999999999"},
                    PatternCase{0.0001, "", "0.0001"}, PatternCase{0.00001, "", "1E-05"},
                    PatternCase{-0.000015, "", "-1.5E-05"},
                    PatternCase{123456789012345678.0, "", "1.23456789012346E+17"},
                    PatternCase{1e100, "", "1E+100"}, PatternCase{5e-324, "", "4.94065645841247E-324"},
                    PatternCase{2.0 / 3, "", "0.666666666666667"}, PatternCase{-0.0, "", "0"},
                    PatternCase{0, "", "0"}, PatternCase{-42, "", "-42"}));

INSTANTIATE_TEST_SUITE_P(Grouped, NumberPatterns,
                         testing::Values(PatternCase{1234.5, "N0", "1,235"},
                                         PatternCase{1234.5, "N2", "1,234.50"},
                                         PatternCase{1.005, "N2", "1.01"}, PatternCase{-1.005, "N2", "-1.01"},
                                         PatternCase{999.995, "N2", "1,000.00"},
                                         PatternCase{-0.001, "N2", "0.00"}, PatternCase{0.5, "N0", "1"},
                                         PatternCase{123, "N9", "123.000000000"},
                                         PatternCase{1e20, "N1", "100,000,000,000,000,000,000.0"},
                                         PatternCase{123456.789, "N1", "123,456.8"},
                                         PatternCase{0.05, "N1", "0.1"}, PatternCase{0.004, "N2", "0.00"}));

INSTANTIATE_TEST_SUITE_P(
    Integers, NumberPatterns,
    testing::Values(PatternCase{2.5, "0", "3"}, PatternCase{-2.5, "0", "-3"}, PatternCase{0.4, "0", "0"},
                    PatternCase{-0.4, "0", "0"}, PatternCase{5, "00", "05"}, PatternCase{125, "00", "125"},
                    PatternCase{7, "000", "007"}, PatternCase{-7, "000", "-007"},
                    PatternCase{42, "00000", "00042"}, PatternCase{1234567, "0", "1234567"},
                    PatternCase{12.5, "#", "13"}, PatternCase{0.4, "#", ""},
                    PatternCase{1e20, "#", "100000000000000000000"}, PatternCase{59.5, "00", "60"}));

INSTANTIATE_TEST_SUITE_P(NotFinite, NumberPatterns,
                         testing::Values(PatternCase{std::nan(""), "N2", "NaN"},
                                         PatternCase{Infinity, "", "Infinity"},
                                         PatternCase{-Infinity, "0", "-Infinity"}));

TEST(NumberPatternErrors, OtherPatternsAreRejectedQuotingThem) {
    for (const char* pattern : {"N", "N10", "n2", "G", "F2", "0.00", "#0", "##", "E3", " N2"}) {
        try {
            Number(1, pattern);
            ADD_FAILURE() << "accepted \"" << pattern << "\"";
        } catch (const MensuraException& error) {
            EXPECT_NE(std::string(error.what()).find("\"" + std::string(pattern) + "\""), std::string::npos)
                << error.what();
        }
    }
}

struct CultureCase {
    const char* locale;
    double value;
    const char* pattern;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const CultureCase& c) {
    return out << c.locale << " " << c.value << " \"" << c.pattern << "\"";
}

class Cultures : public testing::TestWithParam<CultureCase> {};

TEST_P(Cultures, WriteSeparatorsGroupsAndSignsOfTheLocale) {
    const CultureCase& c = GetParam();
    Culture::SetCurrent(c.locale);
    EXPECT_EQ(Number(c.value, c.pattern), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, Cultures,
    testing::Values(
        CultureCase{"en-US", 1234.5, "N2", "1,234.50"}, CultureCase{"de-DE", 1234.5, "N2", "1.234,50"},
        CultureCase{"de-DE", 1234.5, "", "1234,5"}, CultureCase{"de-DE", 1.5e-7, "", "1,5E-07"},
        CultureCase{"fr-FR", 1234567.5, "N1", "1\u202F234\u202F567,5"},
        CultureCase{"hi-IN", 12345678.9, "N2", "1,23,45,678.90"}, CultureCase{"hi-IN", 123.4, "N2", "123.40"},
        CultureCase{"hi-IN", 1234, "N0", "1,234"}, CultureCase{"sv-SE", -1234.5, "N2", "\u22121\u00A0234,50"},
        CultureCase{"de_DE.UTF-8", 1234.5, "N1", "1.234,5"}, CultureCase{"", 1234.5, "N2", "1,234.50"},
        CultureCase{"C", 1234.5, "N2", "1,234.50"}, CultureCase{"xx-YY", 1234.5, "N2", "1,234.50"},
        CultureCase{"de-AT", 1234.5, "N2", "1\u00A0234,50"}, CultureCase{"de-DE", 1234.5, "0", "1235"}));

TEST(Cultures, TheEnvironmentNamesTheCurrentCulture) {
    const auto fromEnvironment = [](const char* all, const char* numeric, const char* lang) {
        const auto set = [](const char* name, const char* value) {
            value ? setenv(name, value, 1) : unsetenv(name);
        };
        set("LC_ALL", all);
        set("LC_NUMERIC", numeric);
        set("LANG", lang);
        Culture::SetCurrentFromEnvironment();
        return Number(1234.5, "N1");
    };
    EXPECT_EQ(fromEnvironment("de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"), "1.234,5");
    EXPECT_EQ(fromEnvironment("", "fr_FR.UTF-8", "de_DE.UTF-8"), "1\u202F234,5");
    EXPECT_EQ(fromEnvironment(nullptr, nullptr, "de_DE.UTF-8"), "1.234,5");
    EXPECT_EQ(fromEnvironment("C", nullptr, "de_DE.UTF-8"), "1,234.5");
    EXPECT_EQ(fromEnvironment("POSIX", nullptr, nullptr), "1,234.5");
    EXPECT_EQ(fromEnvironment("C.UTF-8", nullptr, nullptr), "1,234.5");
    EXPECT_EQ(fromEnvironment(nullptr, nullptr, nullptr), "1,234.5");
}

}  // namespace
