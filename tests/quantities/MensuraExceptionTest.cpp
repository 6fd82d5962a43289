// The library's errors and what they carry.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "quantities/Mensurae.h"

using namespace Mensurae;

namespace {

TEST(Exceptions, UnitNameNotFoundCarriesTheNameAndThreeLines) {
    const UnitNameNotFoundException error("KM");
    EXPECT_STREQ(error.what(), "Specified unit name isn't defined by any of the units.");
    EXPECT_EQ(error.UnitName(), "KM");
    EXPECT_EQ(
        error.ToString(),
        "Specified unit name isn't defined by any of the units.\n"
        "Unit Name: KM\n"
        "Mensurae::UnitNameNotFoundException: Specified unit name isn't defined by any of the units.\n");
    const MensuraException& asBase = error;
    EXPECT_EQ(asBase.Message(), error.what());
}

TEST(Exceptions, MensuraExceptionKeepsItsCause) {
    const MensuraException error("outer", std::make_exception_ptr(std::runtime_error("inner")));
    EXPECT_TRUE(error.InnerException());
    EXPECT_EQ(error.ToString(), "Mensurae::MensuraException: outer ---> inner");
}

}  // namespace
