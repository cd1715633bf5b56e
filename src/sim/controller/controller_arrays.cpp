/*
 * Keeps the controller's named arrays and runs its record function. declare and deallocate manage
 * arrays within one shared element capacity. selectArrays and selectData choose arrays and
 * operands, and record copies them into pairs for the recording it starts. advanceTo then calls
 * takeSample at each due time until the arrays are full, and upload formats a slice of one array
 * as text. Bad input throws a rejection error.
 */
#include "sim/controller/controller_arrays.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/trimmed_text.h"
#include "sim/controller/controller_errors.h"

namespace gt::sim {

namespace {

// Splits at every comma and trims each piece, keeping empty pieces: "A[],,B[]" gives three items,
// and "" gives one empty item.
std::vector<std::string> splitList(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        items.push_back(trimmedText(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

// One to eight capitals and digits, starting with a capital: "XM1" passes, while "1XM" and "xm" do
// not.
bool validName(const std::string& name) {
    return !name.empty() && name.size() <= 8 && std::isupper(static_cast<unsigned char>(name.front())) &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isupper(c) || std::isdigit(c); });
}

// "XM[129]" gives XM and 129; "XM[]" gives XM and -1.
std::pair<std::string, long> arrayReference(const std::string& item) {
    const auto open = item.find('[');
    // An empty item fails at the find, before back() is read; text after the ']' is refused.
    if (open == std::string::npos || item.back() != ']') throw rejection::badArgument();
    std::string name = item.substr(0, open);
    if (!validName(name) && name != "*") throw rejection::badArgument();
    const std::string inside = trimmedText(item.substr(open + 1, item.size() - open - 2));
    if (inside.empty()) return {name, -1};
    char* end = nullptr;
    const long size = std::strtol(inside.c_str(), &end, 10);
    // Only a whole decimal number is taken, and a negative one is returned as it is: declare
    // refuses sizes below 1, and the other callers ignore the size.
    if (*end != '\0') throw rejection::badArgument();
    return {name, size};
}

}  // namespace

const std::vector<double>* ControllerArrays::find(const std::string& name) const {
    const auto found = arrays_.find(name);
    return found == arrays_.end() ? nullptr : &found->second;
}

std::vector<double>& ControllerArrays::array(const std::string& name) {
    const auto found = arrays_.find(name);
    if (found == arrays_.end()) throw rejection::noArray();
    return found->second;
}

void ControllerArrays::clear() {
    arrays_.clear();
    recordArrays_.clear();
    recordData_.clear();
    recording_ = false;
}

void ControllerArrays::injectFault(RecordingFault fault) {
    switch (fault) {
        case RecordingFault::neverEnds: nextNeverEnds_ = true; break;
        case RecordingFault::shortUpload: nextUploadShort_ = true; break;
    }
}

void ControllerArrays::deallocate(std::string_view names) {
    for (const auto& item : splitList(names)) {
        const auto [name, size] = arrayReference(item);
        // "*" ends any recording, drops every array and the array choice, and stops reading the
        // list; the operand choice stays.
        if (name == "*") {
            recording_ = false;
            arrays_.clear();
            recordArrays_.clear();
            return;
        }
        // Names earlier in the list are already gone when an unknown name throws.
        if (!arrays_.erase(name)) throw rejection::noArray();
        // A recording using this array is not stopped here; takeSample ends it when it finds the
        // array missing.
        std::erase(recordArrays_, name);
    }
}

void ControllerArrays::declare(std::string_view list) {
    // Capacity counts every declared element, and redeclaring a name frees its old size first:
    // with only XM[100] declared, "XM[8000]" fits because 100 - 100 + 8000 is not above 8000.
    std::size_t used = 0;
    for (const auto& [name, values] : arrays_) used += values.size();
    for (const auto& item : splitList(list)) {
        const auto [name, size] = arrayReference(item);
        if (name == "*" || size < 1) throw rejection::badArgument();
        const auto existing = arrays_.find(name);
        const std::size_t freed = existing == arrays_.end() ? 0 : existing->second.size();
        if (used - freed + static_cast<std::size_t>(size) > capacity) throw rejection::noArraySpace();
        used = used - freed + static_cast<std::size_t>(size);
        // A redeclared array starts again at zeros; items earlier in the list stay declared if a
        // later one throws.
        arrays_[name] = std::vector<double>(static_cast<std::size_t>(size), 0.0);
    }
}

void ControllerArrays::selectArrays(std::string_view list) {
    std::vector<std::string> chosen;
    for (const auto& item : splitList(list)) {
        const auto [name, size] = arrayReference(item);
        // Any size in the brackets is ignored; the name must already be declared.
        if (!arrays_.count(name)) throw rejection::noArray();
        chosen.push_back(name);
    }
    if (chosen.empty() || chosen.size() > maxRecorded) throw rejection::badArgument();
    // Only the next recording uses this; a running one keeps recorded_.
    recordArrays_ = chosen;
}

void ControllerArrays::selectData(std::string_view list, const std::function<bool(const std::string&)>& known) {
    // The count of operands is not compared with the arrays here; record does that.
    std::vector<std::string> chosen = splitList(list);
    if (chosen.empty() || chosen.size() > maxRecorded ||
        !std::all_of(chosen.begin(), chosen.end(), [&](const std::string& s) { return known(s); }))
        throw rejection::badArgument();
    recordData_ = chosen;
}

void ControllerArrays::record(int n, double now, double samplePeriod) {
    // RC 0 stops at once, and the arrays keep what they hold.
    if (n == 0) {
        recording_ = false;
        return;
    }
    if (n < 1 || n > 8) throw rejection::outOfRange();
    if (recordArrays_.empty() || recordData_.size() != recordArrays_.size()) throw rejection::recordNotSet();
    std::vector<RecordedPair> pairs;
    for (std::size_t i = 0; i < recordArrays_.size(); ++i) {
        // Called only so that noArray is thrown if a chosen array has gone.
        array(recordArrays_[i]);
        pairs.push_back({recordArrays_[i], recordData_[i]});
    }
    recorded_ = std::move(pairs);
    // The neverEnds fault applies to this recording only and is then cleared.
    neverEnding_ = std::exchange(nextNeverEnds_, false);
    stalled_ = false;
    // n runs from 1 to 8, so samples are 2 to 256 servo samples apart: with n = 2 and a 1 ms
    // period, every 4 ms.
    interval_ = samplePeriod * (1 << n);
    nextIndex_ = 0;
    startTime_ = now;
    // The first sample falls due at `now` itself.
    nextSampleTime_ = now;
    recording_ = true;
}

void ControllerArrays::takeSample(const Sampler& sample) {
    // shortest ends as the smallest recorded array's size, which decides when the recording is
    // full.
    std::size_t shortest = capacity;
    for (const auto& [name, operand] : recorded_) {
        const auto found = arrays_.find(name);
        // An array deallocated under the recording ends it before anything of this sample is
        // stored.
        if (found == arrays_.end()) {
            recording_ = false;
            return;
        }
        auto& values = found->second;
        if (nextIndex_ < values.size()) values[nextIndex_] = sample(operand);
        shortest = std::min(shortest, values.size());
    }
    // With arrays of 129 and 200 elements, the 129th sample makes nextIndex_ 129, so the recording
    // ends or stalls and the longer array's tail stays unwritten.
    if (++nextIndex_ < shortest) return;
    if (neverEnding_)
        stalled_ = true;
    else
        recording_ = false;
}

void ControllerArrays::advanceTo(double seconds, const std::function<void(double)>& moveRigTo, const Sampler& sample) {
    // The rig is moved to each sample's own time before it is sampled, so every sample sees the
    // rig as it was then, not as it is at `seconds`.
    while (recording_ && !stalled_ && nextSampleTime_ <= seconds) {
        moveRigTo(nextSampleTime_);
        takeSample(sample);
        // Each due time comes from the start time and the index rather than from summing
        // intervals, so rounding errors do not add up.
        nextSampleTime_ = startTime_ + static_cast<double>(nextIndex_) * interval_;
    }
}

std::string ControllerArrays::upload(std::string_view arguments, const VariableFormat& format) {
    const auto items = splitList(arguments);
    // items[0] always exists, because splitList returns at least one item.
    const auto [name, size] = arrayReference(items[0]);
    const auto* values = find(name);
    if (!values) throw rejection::noArray();
    // A missing or empty field takes its default: first 0, last the array's last index, delimiter
    // 0.
    auto field = [&](std::size_t i, long fallback) {
        if (i >= items.size() || items[i].empty()) return fallback;
        char* end = nullptr;
        const long value = std::strtol(items[i].c_str(), &end, 10);
        if (*end != '\0') throw rejection::badArgument();
        return value;
    };
    const long last = static_cast<long>(values->size()) - 1;
    const long first = field(1, 0), delimiter = field(3, 0);
    long final = field(2, last);
    // For XM[129], "XM[],0,200" is refused because 200 is above 128.
    if (first < 0 || final > last || first > final) throw rejection::outOfRange();
    // A short upload gives at most shortUploadValues values and always one fewer than asked: first
    // 0 and last 128 give indices 0 to 99, while first equal to last gives "".
    if (std::exchange(nextUploadShort_, false)) final = std::min(final - 1, first + shortUploadValues - 1);
    std::string text;
    for (long i = first; i <= final; ++i) {
        // Delimiter 1 separates with commas; any other value uses CR LF.
        if (i > first) text += delimiter == 1 ? "," : "\r\n";
        text += formatVariable((*values)[static_cast<std::size_t>(i)], format);
    }
    return text;
}

}  // namespace gt::sim
