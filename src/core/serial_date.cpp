#include "core/serial_date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace gt {

namespace {

constexpr double secondsPerDay = 86400.0;

// Days since 1 January 1970 of a date in the proleptic Gregorian calendar (H. Hinnant's
// algorithm; valid for every year an int holds).
constexpr long long daysFromCivil(long long year, long long month, long long day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(long long days, int& year, int& month, int& day) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr long long epochDays = daysFromCivil(1899, 12, 30);

// A serial number as a plain count of days on a straight time line: whole days since the
// epoch and the time of day as a fraction of a day in [0, 1).
struct LinearTime {
    long long day;
    double fraction;
};

// The serial numbers of 1 January 100 and of the day after 31 December 9999: the dates BASIC
// holds. Beyond them the day count would overflow the calendar's arithmetic.
constexpr double firstSerial = -657434;
constexpr double endSerial = 2958466;

LinearTime linearFromSerial(double serial) {
    if (!std::isfinite(serial)) throw std::invalid_argument("serial day number is not finite");
    // Before the epoch the whole part counts the days back, so 1 January 100 runs to -657434.99...
    if (!(serial > firstSerial - 1 && serial < endSerial))
        throw std::invalid_argument("serial day number beyond the years 100 to 9999");
    const double whole = std::trunc(serial);
    return {static_cast<long long>(whole), std::fabs(serial - whole)};
}

// Whole days and the time of day rounded to `unitsPerSecond`, with a rounding that reaches
// midnight carried into the next day.
struct RoundedTime {
    long long day;
    long long units;  // since midnight
};

RoundedTime roundTime(double serial, long long unitsPerSecond) {
    LinearTime t = linearFromSerial(serial);
    const long long unitsPerDay = 86400 * unitsPerSecond;
    long long units = std::llround(t.fraction * static_cast<double>(unitsPerDay));
    if (units >= unitsPerDay) {
        units -= unitsPerDay;
        ++t.day;
    }
    return {t.day, units};
}

std::string dateText(long long day) {
    int year = 0, month = 0, dayOfMonth = 0;
    civilFromDays(epochDays + day, year, month, dayOfMonth);
    return std::to_string(month) + "/" + std::to_string(dayOfMonth) + "/" + std::to_string(year);
}

std::string timeText(long long secondsOfDay) {
    const long long hour = secondsOfDay / 3600;
    const long long minute = secondsOfDay / 60 % 60;
    const long long second = secondsOfDay % 60;
    const long long clockHour = hour % 12 == 0 ? 12 : hour % 12;
    auto twoDigits = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(clockHour) + ":" + twoDigits(minute) + ":" + twoDigits(second) + (hour < 12 ? " AM" : " PM");
}

}  // namespace

double serialFromDateTime(const DateTime& dt) {
    // Months beyond 1..12 move the year, as DateSerial does.
    long long monthIndex = static_cast<long long>(dt.year) * 12 + (dt.month - 1);
    long long year = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    long long month = monthIndex - year * 12 + 1;
    const long long days = daysFromCivil(year, month, 1) + (dt.day - 1) - epochDays;
    const double seconds = dt.hour * 3600.0 + dt.minute * 60.0 + dt.second;
    const double linear = static_cast<double>(days) + seconds / secondsPerDay;
    if (linear >= 0) return linear;
    const double whole = std::floor(linear);
    return whole - (linear - whole);
}

DateTime dateTimeFromSerial(double serial) {
    const RoundedTime t = roundTime(serial, 1000);
    DateTime dt;
    civilFromDays(epochDays + t.day, dt.year, dt.month, dt.day);
    const long long seconds = t.units / 1000;
    dt.hour = static_cast<int>(seconds / 3600);
    dt.minute = static_cast<int>(seconds / 60 % 60);
    dt.second = static_cast<double>(seconds % 60) + static_cast<double>(t.units % 1000) / 1000.0;
    return dt;
}

double serialNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &whole);
#else
    localtime_r(&whole, &local);
#endif
    const double subsecond = duration<double>(now - system_clock::from_time_t(whole)).count();
    DateTime dt{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour,        local.tm_min,     local.tm_sec + subsecond};
    return serialFromDateTime(dt);
}

std::string generalDateText(double serial) {
    const RoundedTime t = roundTime(serial, 1);
    if (t.day == 0) return timeText(t.units);
    if (t.units == 0) return dateText(t.day);
    return dateText(t.day) + " " + timeText(t.units);
}

std::string shortDateTimeText(double serial) {
    const RoundedTime t = roundTime(serial, 1);
    return dateText(t.day) + " " + timeText(t.units);
}

std::string dateTimeText(double serial) {
    const RoundedTime t = roundTime(serial, 1);
    int year = 0, month = 0, day = 0;
    civilFromDays(epochDays + t.day, year, month, day);
    const long long seconds = t.units;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day,
                  static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

}  // namespace gt
