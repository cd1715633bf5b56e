#pragma once

#include <string>

namespace gt {

// A calendar date and time of day, local time.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    double second = 0.0;

    bool operator==(const DateTime&) const = default;
};

// Serial day numbers: days since 30 December 1899, the fraction being the time of day
// (2 January 1900 06:00 is 3.25). Before the epoch the whole part counts the days back and the
// fraction still adds the time of day: 29 December 1899 06:00 is -1.25, as in classic BASIC.
// Fields out of their range carry over (month 13 is January of the next year, minute 60 the
// next hour).
double serialFromDateTime(const DateTime& dateTime);

// The date and time a serial day number stands for. The time of day is rounded to the
// millisecond, which keeps 14:06:00 from coming back as 14:05:59.99999 after a round trip.
// Throws std::invalid_argument for a value that is not finite or lies beyond the years 100 to
// 9999 (-657434 to 2958465.99...), as do the texts below.
DateTime dateTimeFromSerial(double serial);

// The local wall clock now, as a serial day number.
double serialNow();

// Classic BASIC's "General Date" in US English: "1/2/1900 6:00:00 AM"; the date alone when the
// time rounds to midnight ("3/15/2005"), the time alone when the date is the epoch itself
// ("6:00:00 AM", and "12:00:00 AM" for 0). Seconds are rounded to the nearest whole second.
std::string generalDateText(double serial);

// The system's short date followed by the time, always both ("1/2/1900 12:00:00 AM").
std::string shortDateTimeText(double serial);
// The program's own date-and-time text for the operator, the same in every window and in any
// locale: "2026-01-05 14:30:00" (year, month, day, 24-hour time).
std::string dateTimeText(double serial);

}  // namespace gt
