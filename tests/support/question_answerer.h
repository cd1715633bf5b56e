#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tester.h"

namespace gt::testing {

// One showing of the question window, as the operator found it.
struct AskedQuestion {
    std::string prompt;
    std::string proposal;    // the text the box offered held
    bool multiLine = false;  // the block box answer1 was the one offered
    int height = 0;          // of the window, twips
    int buttonsTop = 0;      // of Ok and Cancel, twips
};

// Answers the question window whenever it shows, as an operator would: types the answer given
// for its prompt into the box offered and clicks Ok, or clicks Cancel when the prompt has no
// answer (nullopt or not listed). Keeps every showing, in order, for as long as the caller holds
// the result.
std::shared_ptr<const std::vector<AskedQuestion>> answerQuestions(
    Tester& tester, std::map<std::string, std::optional<std::string>> answers);

// The same, answering the showings in turn whatever they ask: the next answer, or Cancel for a
// nullopt or when none is left.
std::shared_ptr<const std::vector<AskedQuestion>> answerQuestionsInTurn(Tester& tester,
                                                                        std::deque<std::optional<std::string>> answers);

}  // namespace gt::testing
