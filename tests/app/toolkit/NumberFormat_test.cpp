/*
 * Compares the texts made for ratings and for durations with tables of expected results, edge
 * cases included.
 */
#include "toolkit/NumberFormat.h"

#include <gtest/gtest.h>
#include <limits>

namespace corvane {
namespace {

TEST(NumberFormat, RatingsInShortestFormWithAtLeastOneDecimal)
{
    // Negative zero loses its sign, and 3.3333333333333335 keeps all the digits needed to read
    // back the same double.
    const std::pair<double, const char *> cases[] = {
        { 8.0, "8.0" },
        { 7.5, "7.5" },
        { 0.0, "0.0" },
        { -0.0, "0.0" },
        { 4.25, "4.25" },
        { 0.1, "0.1" },
        { 10.0, "10.0" },
        { 6.3, "6.3" },
        { 3.3333333333333335, "3.3333333333333335" },
        { -1.0, "-1.0" },
        { std::numeric_limits<double>::quiet_NaN(), "NaN" },
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(NumberFormat::rating(value), QString::fromLatin1(text)) << value;
}

TEST(NumberFormat, MinutesAndSecondsWithoutHours)
{
    // 3725 is 62 * 60 + 5: minutes run on past 59, and past two digits at 6000. Negative input
    // counts as zero.
    const std::pair<qint64, const char *> cases[] = {
        { 3725, "62:05" },
        { 0, "00:00" },
        { 59, "00:59" },
        { 60, "01:00" },
        { -5, "00:00" },
        { 6000, "100:00" },
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(NumberFormat::minutesSeconds(seconds), QString::fromLatin1(text)) << seconds;
}

} // namespace
} // namespace corvane
