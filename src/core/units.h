#pragma once

namespace gt {

// The test files hold English units; with SI units the windows show these conversions.
constexpr double millimetresPerInch = 25.4;
constexpr double newtonMetresPerInchPound = 0.113;

constexpr double celsiusFromFahrenheit(double fahrenheit) { return (fahrenheit - 32) / 1.8; }

}  // namespace gt
