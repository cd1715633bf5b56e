#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/tester.h"

namespace gt::testing {

// One showing of the stored-test chooser, as the operator found it.
struct ChooserShowing {
    std::string caption;
    std::vector<std::string> offered;
};

// Answers the stored-test chooser whenever it shows: types the next of `names` and clicks Ok,
// or clicks Cancel when no name is left. Keeps every showing, in order, for as long as the
// caller holds the result.
std::shared_ptr<const std::vector<ChooserShowing>> answerChooser(Tester& tester, std::vector<std::string> names);

}  // namespace gt::testing
