#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sim/controller/controller_format.h"

namespace gt::sim {

// Faults of the record function, produced on demand.
enum class RecordingFault {
    neverEnds,    // the next recording fills its arrays and still reports itself running
    shortUpload,  // the next upload stops short of the values asked for
};

// The controller's arrays and its record function: arrays are declared with a size, up to four
// of them are chosen to record, each fed by one operand ("_TPX", "_TDY", "TIME" ...); a
// recording takes one sample of every operand each 2^n servo samples until the arrays are full.
// A recording keeps the pairs of array and operand it started with: choosing other arrays or
// data while it runs sets up the next one, and an array deallocated under it ends it.
class ControllerArrays {
public:
    static constexpr std::size_t capacity = 8000;  // elements over all arrays
    static constexpr std::size_t maxRecorded = 4;

    using Sampler = std::function<double(const std::string& operand)>;

    void deallocate(std::string_view names);   // DA: "*[0]" or "XM[],XA[]"
    void declare(std::string_view list);       // DM: "XM[129],XA[129]"
    void selectArrays(std::string_view list);  // RA: "XM[],XA[]"
    // RD: "_TPX,_TPY"; `known` tells the operands the controller can sample.
    void selectData(std::string_view list, const std::function<bool(const std::string&)>& known);
    // RC n: n from 1 to 8 starts, 0 stops; `now` is the time of the first sample.
    void record(int n, double now, double samplePeriod);
    bool recording() const { return recording_; }
    // QU: "XM[],first,last,delimiter"; delimiter 1 separates with commas, else line ends.
    std::string upload(std::string_view arguments, const VariableFormat& format);
    // Takes every sample that falls due up to `seconds`, moving the rig to each sample's time.
    void advanceTo(double seconds, const std::function<void(double)>& moveRigTo, const Sampler& sample);
    void clear();
    void injectFault(RecordingFault fault);

    // What a short upload gives at most.
    static constexpr long shortUploadValues = 100;

    const std::vector<double>* find(const std::string& name) const;

private:
    std::vector<double>& array(const std::string& name);
    void takeSample(const Sampler& sample);

    std::map<std::string, std::vector<double>> arrays_;
    struct RecordedPair {
        std::string array;
        std::string operand;
    };

    std::vector<std::string> recordArrays_;
    std::vector<std::string> recordData_;
    std::vector<RecordedPair> recorded_;  // the running recording's
    bool recording_ = false;
    bool neverEnding_ = false;  // the running recording
    bool stalled_ = false;      // its arrays full, it takes no more samples
    bool nextNeverEnds_ = false;
    bool nextUploadShort_ = false;
    std::size_t nextIndex_ = 0;
    double startTime_ = 0;
    double nextSampleTime_ = 0;
    double interval_ = 0;
};

}  // namespace gt::sim
