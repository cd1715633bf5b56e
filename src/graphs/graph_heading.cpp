/*
 * Builds one line of a saved graph's heading from the set-up table stored in the .stp file beside
 * a run file. The table is read, six of its entries are picked, the material and teeth pairs are
 * merged by pair, and only the non-empty entries are joined after the shown name. A missing or
 * unreadable file, or a table with every picked entry empty, gives a fixed phrase instead.
 */
#include "graphs/graph_heading.h"

#include <vector>

#include "core/errors.h"
#include "testrun/setup_files.h"

namespace gt {

namespace {

// "left / right", or the one that is there when they are the same or one is empty.
std::string pair(const std::string& left, const std::string& right) {
    // Equal or one-sided pairs collapse: ("steel", "steel") gives "steel", and ("", "bronze")
    // gives "bronze".
    if (right.empty() || right == left) return left;
    if (left.empty()) return right;
    return left + " / " + right;
}

}  // namespace

std::string setupHeadingLine(const std::string& shownName, const std::filesystem::path& runFile) {
    auto setupFile = runFile;
    // The copy takes the .stp extension whatever the run file had: "T42.dat" becomes "T42.stp",
    // and a name without an extension gains one.
    setupFile.replace_extension(".stp");
    TestSetupTable setup;
    try {
        setup = readSetupFile(setupFile);
    } catch (const FileReadError&) {
        return shownName + ": no set-up file";
    }
    const auto& row = [&](int r) -> const std::array<std::string, 2>& { return setup[static_cast<std::size_t>(r)]; };
    const std::string torque = row(setupRow::torqueAndDuration)[0];
    const std::string speed = row(setupRow::centerDistanceAndSpeed)[1];
    const std::string materials = pair(row(setupRow::material)[0], row(setupRow::material)[1]);
    const std::string teeth = pair(row(setupRow::teeth)[0], row(setupRow::teeth)[1]);
    const std::string hours = row(setupRow::torqueAndDuration)[1];
    const std::string testOperator = row(setupRow::nameAndOperator)[1];
    std::vector<std::string> parts;
    if (!torque.empty()) parts.push_back("torque " + torque + " in-lb");
    if (!speed.empty()) parts.push_back("speed " + speed + " RPM");
    if (!materials.empty()) parts.push_back(materials);
    if (!teeth.empty()) parts.push_back(teeth + " teeth");
    if (!hours.empty()) parts.push_back(hours + " h");
    if (!testOperator.empty()) parts.push_back("operator " + testOperator);
    std::string line = shownName + ":";
    for (std::size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? " " : ", ") + parts[i];
    // With no part at all, the bare "name:" is replaced by a phrase saying that nothing was
    // recorded.
    return parts.empty() ? shownName + ": no set-up recorded" : line;
}

}  // namespace gt
