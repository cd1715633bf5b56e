/*
 * Turns an operator script's text into steps, one for each line that is neither empty nor a
 * comment. Each step is checked against its verb's rule for how many words it takes and whether
 * free text follows. Errors are thrown as ScriptSyntaxError carrying the line number.
 */
#include "automation/operator_script.h"

#include "automation/script_verbs.h"

namespace gt {

namespace {

// Text not wrapped in quotes is kept as it is. Inside quotes, a backslash escapes the next
// character: r, n and t give control characters, and any other character, a quote included, stands
// for itself.
std::string unquote(std::string_view text, int line) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
    std::string result;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // The escaped character must come before the closing quote, so a backslash just before the
        // closing quote is an error.
        if (++i + 1 >= text.size()) throw ScriptSyntaxError("line " + std::to_string(line) + ": a text ends in \\");
        switch (text[i]) {
            case 'r': result += '\r'; break;
            case 'n': result += '\n'; break;
            case 't': result += '\t'; break;
            default: result += text[i];
        }
    }
    return result;
}

std::string_view trim(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<ScriptStep> parseOperatorScript(std::string_view source) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    std::size_t start = 0;
    // The <= also visits the text after a final newline; start then moves past the end, which ends
    // the loop.
    while (start <= source.size()) {
        auto end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        auto line = trim(source.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;

        ScriptStep step;
        step.line = lineNumber;
        auto verbEnd = line.find_first_of(" \t");
        step.verb = std::string(line.substr(0, verbEnd));
        auto rest = verbEnd == std::string_view::npos ? std::string_view{} : trim(line.substr(verbEnd));
        const ScriptVerb* rule = findScriptVerb(step.verb);
        if (!rule) throw ScriptSyntaxError("line " + std::to_string(lineNumber) + ": unknown step '" + step.verb + "'");
        // A verb may decide from the rest of the line how many words come before its text;
        // otherwise maxWords is the cap.
        const int wordCount = rule->wordsBeforeText ? rule->wordsBeforeText(rest) : rule->maxWords;

        // Words are split off at spaces or tabs up to the cap; whatever remains is the free text,
        // or must be nothing.
        while (!rest.empty() && static_cast<int>(step.words.size()) < wordCount) {
            auto wordEnd = rest.find_first_of(" \t");
            step.words.emplace_back(rest.substr(0, wordEnd));
            rest = wordEnd == std::string_view::npos ? std::string_view{} : trim(rest.substr(wordEnd));
        }
        if (rule->freeText)
            step.text = unquote(rest, lineNumber);
        else if (!rest.empty())
            throw ScriptSyntaxError("line " + std::to_string(lineNumber) + ": too many words for '" + step.verb + "'");
        if (static_cast<int>(step.words.size()) < rule->minWords)
            throw ScriptSyntaxError("line " + std::to_string(lineNumber) + ": '" + step.verb + "' needs more words");
        steps.push_back(std::move(step));
        if (end == source.size()) break;
    }
    return steps;
}

}  // namespace gt
