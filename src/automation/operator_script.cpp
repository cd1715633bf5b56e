#include "automation/operator_script.h"

#include <map>
#include <sstream>

namespace gt {

namespace {

// How many plain words each verb takes before its free text (-1: no free text, any words).
struct Grammar {
    int minWords;
    int maxWords;
    bool freeText;
};

const std::map<std::string, Grammar, std::less<>>& grammar() {
    static const std::map<std::string, Grammar, std::less<>> verbs = {
        {"wait", {1, 4, false}},       {"click", {1, 1, false}},      {"type", {1, 1, true}},
        {"enter", {1, 1, false}},      {"choose", {1, 1, true}},      {"focus", {1, 1, false}},
        {"expect", {2, 3, true}},      {"screenshot", {1, 1, true}},  {"rig", {1, 8, false}},
        {"end", {0, 0, false}},
    };
    return verbs;
}

std::string unquote(std::string_view text, int line) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::string(text);
    std::string result;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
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

// Words of an `expect` step: what is checked decides whether a free text follows.
int expectWords(std::string_view rest) {
    std::istringstream in{std::string(rest)};
    std::string what, target, third;
    in >> what >> target >> third;
    if (what == "file") return third == "contains" ? 3 : 2;
    if (what == "caption" || what == "text") return third == "contains" ? 3 : 2;
    return 2;  // visible, hidden, enabled, disabled, nofile, window
}

}  // namespace

std::vector<ScriptStep> parseOperatorScript(std::string_view source) {
    std::vector<ScriptStep> steps;
    int lineNumber = 0;
    std::size_t start = 0;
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
        auto found = grammar().find(step.verb);
        if (found == grammar().end())
            throw ScriptSyntaxError("line " + std::to_string(lineNumber) + ": unknown step '" + step.verb + "'");
        Grammar rule = found->second;
        int wordCount = step.verb == "expect" ? expectWords(rest) : rule.maxWords;

        while (!rest.empty() && static_cast<int>(step.words.size()) < wordCount) {
            auto wordEnd = rest.find_first_of(" \t");
            step.words.emplace_back(rest.substr(0, wordEnd));
            rest = wordEnd == std::string_view::npos ? std::string_view{} : trim(rest.substr(wordEnd));
        }
        if (rule.freeText)
            step.text = unquote(rest, lineNumber);
        else if (!rest.empty())
            throw ScriptSyntaxError("line " + std::to_string(lineNumber) + ": too many words for '" + step.verb + "'");
        if (static_cast<int>(step.words.size()) < rule.minWords)
            throw ScriptSyntaxError("line " + std::to_string(lineNumber) + ": '" + step.verb + "' needs more words");
        steps.push_back(std::move(step));
        if (end == source.size()) break;
    }
    return steps;
}

}  // namespace gt
