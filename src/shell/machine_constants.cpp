#include "shell/machine_constants.h"

#include <array>

#include "shell/installation_markers.h"

namespace gt {

void readMachineConstants(Tester& tester) {
    auto& installation = tester.state.installation;
    // A constant the file lacks or holds as 0 keeps its standard value: 0 counts per revolution
    // would turn every position and speed into nonsense.
    const std::array<double*, 3> fields{&installation.irSenseResistorOhms, &installation.rawDumpMinSeconds,
                                        &installation.countsPerRevolution};
    const std::array<double, 3> standard{247, 90000, 4096};
    readInstallationConstants(tester, "zdq.hi", fields, standard, ConstantRange::positive);
}

}  // namespace gt
