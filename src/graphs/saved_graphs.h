#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// The quantities of a saved graph, numbered as the run file's columns.
namespace graphParameter {
constexpr int wear = 1;
constexpr int efficiency = 2;
constexpr int temperature = 3;
constexpr int sound = 4;
}  // namespace graphParameter

// Saved Graphs' one-test entries: the chosen test's wanted quantities (1 wanted, 0 not), each in
// its own panel over a time range the operator gives; waits until the graph is closed.
void graphSavedTest(Tester& tester, int wear, int efficiency, int temperature, int sound);
// The same for a test named already (the catalogue's Graphs).
void graphNamedTest(Tester& tester, const std::string& name, int wear, int efficiency, int temperature, int sound);

// Saved Graphs > One parameter/Multiple Tests: one quantity of up to five tests over one time
// range, a curve per test; waits until the graph is closed.
void graphParameterOverTests(Tester& tester, int parameter);

}  // namespace gt
