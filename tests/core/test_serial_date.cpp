/*
 * Checks serial day numbers, where 30 December 1899 is day 0 and the fraction is the time of day,
 * in both directions. The tests cover carrying over out-of-range fields, rounding near midnight,
 * refusing serials outside the years 100 to 9999, the text forms built from a serial, and
 * serialNow against the local clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>

#include "core/numeric_text.h"
#include "core/serial_date.h"

namespace gt {
namespace {

struct SerialCase {
    DateTime dateTime;
    double serial;
};

// Day 61 for 1 March 1900: 30 December 1899 is 0 and 1 January 1900 is 2, then 31 days of January
// and 28 of February give 2 + 31 + 28. For negative days the fraction's size is the time, so 29
// December 06:00 is -1 - 0.25.
const SerialCase calendar[] = {
    {{1899, 12, 30, 0, 0, 0}, 0},
    {{1899, 12, 31, 0, 0, 0}, 1},
    {{1900, 1, 2, 6, 0, 0}, 3.25},
    {{1900, 3, 1, 0, 0, 0}, 61},  // 1900 was no leap year
    {{2000, 1, 1, 0, 0, 0}, 36526},
    {{2005, 3, 15, 0, 0, 0}, 38426},
    {{2005, 3, 15, 12, 0, 0}, 38426.5},
    {{2005, 3, 15, 18, 0, 0}, 38426.75},
    {{2024, 2, 29, 0, 0, 0}, 45351},
    {{1899, 12, 29, 6, 0, 0}, -1.25},  // before the epoch the fraction still adds the time
    {{1899, 12, 29, 18, 0, 0}, -1.75},
    {{1899, 12, 1, 0, 0, 0}, -29},
};

TEST(SerialDate, CalendarDatesAndTheirSerialNumbers) {
    for (const auto& c : calendar) {
        // Each row is checked both ways, so the mapping must be exact from date to serial and
        // back.
        EXPECT_DOUBLE_EQ(serialFromDateTime(c.dateTime), c.serial) << c.serial;
        EXPECT_EQ(dateTimeFromSerial(c.serial), c.dateTime) << c.serial;
    }
}

TEST(SerialDate, TimesOfDayComeBackToTheSecond) {
    for (DateTime dt : {DateTime{2005, 3, 15, 14, 5, 7}, DateTime{2005, 3, 15, 14, 6, 0},
                        DateTime{2031, 12, 31, 23, 59, 59}, DateTime{1999, 7, 4, 0, 0, 1}}) {
        EXPECT_EQ(dateTimeFromSerial(serialFromDateTime(dt)), dt) << generalDateText(serialFromDateTime(dt));
    }
    // A fraction of a second survives the round trip: 7.25 s comes back as 7.25, not rounded to 7.
    DateTime withFraction = dateTimeFromSerial(serialFromDateTime({2005, 3, 15, 14, 5, 7.25}));
    EXPECT_DOUBLE_EQ(withFraction.second, 7.25);
}

// Month 14 of 2004 is February 2005, hour 24 of 31 January is 1 February, and month 0 is December
// of the year before. 90 minutes add 1.5 / 24 of a day.
TEST(SerialDate, FieldsOutOfRangeCarryOver) {
    EXPECT_EQ(serialFromDateTime({2004, 14, 1, 0, 0, 0}), serialFromDateTime({2005, 2, 1, 0, 0, 0}));
    EXPECT_EQ(serialFromDateTime({2005, 1, 31, 24, 0, 0}), serialFromDateTime({2005, 2, 1, 0, 0, 0}));
    EXPECT_EQ(serialFromDateTime({2005, 0, 1, 0, 0, 0}), serialFromDateTime({2004, 12, 1, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(serialFromDateTime({2005, 3, 15, 0, 90, 0}), 38426 + 1.5 / 24);
}

TEST(SerialDate, ATimeJustBeforeMidnightRoundsIntoTheNextDay) {
    // 38426.99999999999 lies under a microsecond before midnight and converts to 16 March 00:00.
    // Its general date text rounds to the second and, at midnight, shows only the date.
    EXPECT_EQ(dateTimeFromSerial(38426.99999999999), (DateTime{2005, 3, 16, 0, 0, 0}));
    EXPECT_EQ(generalDateText(38426.99999999), "3/16/2005");
}

// A run file's date column may hold anything; 1E+300 once overflowed the day count.
TEST(SerialDate, SerialsBeyondTheYears100To9999AreRefused) {
    // NaN and infinity are refused like out-of-range serials, each by a different conversion.
    // 2958465.5 is noon of 31 December 9999 and -657434.5 is noon of 1 January 100, while 2958466
    // and -657435 fall just outside.
    EXPECT_THROW(dateTimeFromSerial(std::nan("")), std::invalid_argument);
    EXPECT_THROW(generalDateText(INFINITY), std::invalid_argument);
    for (double serial : {1e300, -1e300, 2958466.0, -657435.0})
        EXPECT_THROW(shortDateTimeText(serial), std::invalid_argument) << serial;
    EXPECT_EQ(dateTimeFromSerial(2958465.5), (DateTime{9999, 12, 31, 12, 0, 0}));
    EXPECT_EQ(dateTimeFromSerial(-657434.5), (DateTime{100, 1, 1, 12, 0, 0}));
}

TEST(SerialDate, WrittenInTheDefaultPrintForm) {
    // The print form pads the number with a space on each side.
    EXPECT_EQ(printForm(serialFromDateTime({1900, 1, 2, 6, 0, 0})) + ", ", " 3.25 , ");
}

struct TextCase {
    double serial;
    const char* general;
    const char* shortDateTime;
    const char* program;
};

TEST(SerialDate, GeneralDateShortDateTimeAndTheProgramsOwnTexts) {
    // 13:05:07 is 47107 seconds, so afternoon = 38426 + 47107 / 86400.
    const double afternoon = 38426 + (13 * 3600 + 5 * 60 + 7) / 86400.0;
    // All three texts round to the nearest second, so +0.4 s keeps :07 and +0.6 s gives :08.
    // General date drops the time at midnight and the date when the day is 0. The short form
    // always shows both, and the program's own form uses 24 hours. 0.9995 of a day is 86356.8 s,
    // rounded to 86357 s, which is 23:59:17.
    const TextCase cases[] = {
        {3.25, "1/2/1900 6:00:00 AM", "1/2/1900 6:00:00 AM", "1900-01-02 06:00:00"},
        {38426, "3/15/2005", "3/15/2005 12:00:00 AM", "2005-03-15 00:00:00"},
        {38426.5, "3/15/2005 12:00:00 PM", "3/15/2005 12:00:00 PM", "2005-03-15 12:00:00"},
        {afternoon, "3/15/2005 1:05:07 PM", "3/15/2005 1:05:07 PM", "2005-03-15 13:05:07"},
        {afternoon + 0.4 / 86400, "3/15/2005 1:05:07 PM", "3/15/2005 1:05:07 PM", "2005-03-15 13:05:07"},
        {afternoon + 0.6 / 86400, "3/15/2005 1:05:08 PM", "3/15/2005 1:05:08 PM", "2005-03-15 13:05:08"},
        {0.25, "6:00:00 AM", "12/30/1899 6:00:00 AM", "1899-12-30 06:00:00"},
        {0, "12:00:00 AM", "12/30/1899 12:00:00 AM", "1899-12-30 00:00:00"},
        {0.999 + 0.0005, "11:59:17 PM", "12/30/1899 11:59:17 PM", "1899-12-30 23:59:17"},
        {-1.25, "12/29/1899 6:00:00 AM", "12/29/1899 6:00:00 AM", "1899-12-29 06:00:00"},
        {45351 + 23.0 / 24, "2/29/2024 11:00:00 PM", "2/29/2024 11:00:00 PM", "2024-02-29 23:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generalDateText(c.serial), c.general) << c.serial;
        EXPECT_EQ(shortDateTimeText(c.serial), c.shortDateTime) << c.serial;
        EXPECT_EQ(dateTimeText(c.serial), c.program) << c.serial;
    }
}

TEST(SerialDate, NowFollowsTheLocalClock) {
    // Builds the serial that the local calendar time of t gives, to bracket serialNow.
    auto localSerial = [](std::time_t t) {
        const std::tm local = *std::localtime(&t);
        return serialFromDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                   static_cast<double>(local.tm_sec)});
    };
    const std::time_t before = std::time(nullptr);
    const double now = serialNow();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now, localSerial(before) - 1e-9);
    // std::time truncates to whole seconds, so now may run up to a second past the later reading.
    EXPECT_LE(now, localSerial(after) + 1.0 / 86400);
}

}  // namespace
}  // namespace gt
