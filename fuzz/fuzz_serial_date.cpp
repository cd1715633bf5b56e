// Serial day numbers, as run files carry them, turned into dates and texts.
#include <cmath>
#include <stdexcept>

#include "core/serial_date.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    auto rest = fuzz::inputText(data, size);
    const double serial = fuzz::leadingDouble(rest);
    // The years 100 to 9999.
    const bool date = serial > -657435.0 && serial < 2958466.0;
    try {
        const DateTime dateTime = dateTimeFromSerial(serial);
        fuzz::require(date, "a serial beyond the years 100 to 9999 gave a date");
        // Not the serial itself: on the epoch's day -0.25 and 0.25 are both 06:00.
        fuzz::require(dateTimeFromSerial(serialFromDateTime(dateTime)) == dateTime,
                      "a date came back from its serial as another");
    } catch (const std::invalid_argument&) {
        fuzz::require(!date, "a serial of the years 100 to 9999 was refused");
        return 0;
    }
    generalDateText(serial);
    shortDateTimeText(serial);
    return 0;
}
