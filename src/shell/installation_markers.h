#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tester.h"

namespace gt {

// Whether the installation has a file of that name: a marker counts by its presence.
bool markerPresent(const Tester& tester, std::string_view name);

// The numbers an installation file carries, item by item with the leading-number rule.
struct MarkerNumbers {
    std::vector<double> values;  // as many as asked for; 0 where the file ran out
    std::size_t read = 0;        // how many the file held
    std::string error;           // why the file could not be read; empty when it could
};

// Reads up to `count` numbers; tells the operator nothing.
MarkerNumbers readMarkerNumbers(const Tester& tester, std::string_view name, std::size_t count);

// The numbers of a marker file, 0 for each the file does not hold. A marker that is present but
// cannot be read is reported to the operator.
std::vector<double> markerNumbers(Tester& tester, std::string_view name, std::size_t count);

// What the constants of an installation file may be: any finite number, or only one above 0.
enum class ConstantRange { anyFinite, positive };

// An installation file of constants with standard values (backlash.dat, zdq.hi): the fields
// take the standard values, then those the file holds that lie in `range`. A file that cannot
// be read, holds fewer numbers than fields or holds a value out of range is reported to the
// operator once.
void readInstallationConstants(Tester& tester, std::string_view name, std::span<double* const> fields,
                               std::span<const double> standard, ConstantRange range = ConstantRange::anyFinite);

// The steps of the start-up that turn marker files into installation options, each setting the
// main window's controls that depend on them.

// The saved graphs' curve colours: the defaults, then the pairs of altcolor.yes in order.
void readPlotColors(Tester& tester);
// Controller model and its watchdog, amplifiers, client options, the machine-less and
// controller-less modes and the center-distance scale: ethernet.yes to noscale.yes.
void readMachineMarkers(Tester& tester);
// Encoders, backlash, current lines, alarm, backlash.dat and the infrared probe:
// aux_encoders.yes to raytek_k.yes.
void readOptionMarkers(Tester& tester);
// Sound measurement (nosound.yes); off without the machine.
void readSoundMarker(Tester& tester);
// Efficiency (effic.yes); off without the machine, and then its labels and graphs are hidden.
void readEfficiencyMarker(Tester& tester);
// Seals fitted unless noseals.yes; off without the machine, the menu still naming the file's state.
void readSealsMarker(Tester& tester);

}  // namespace gt
