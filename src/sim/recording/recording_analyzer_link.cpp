/*
 * Wraps another analyzer link. Each method calls the inner link first and only then writes one
 * line describing the call, so the line shows the result and any task, link or reply the inner
 * call filled in. Every line starts with a stamp: the difference between host.now() and start_,
 * multiplied by 86400, which gives the seconds the header speaks of. start_ is set at construction
 * and again by clear(), so a test can begin timing at the point it cares about.
 */
#include "sim/recording/recording_analyzer_link.h"

#include <algorithm>
#include <cstdio>

namespace gt::sim {

namespace {

// Carriage returns, newlines and tabs are turned into escapes so a call always fits on one
// transcript line; other characters, quotes and backslashes included, are copied as they are.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

// A spectrum is summed up by its lines; anything else is shown as it came.
std::string shownReply(const std::string& reply) {
    // Tabs are counted, not lines: a reply "a\tb\tc" has 2 tabs and is shown as "(2 bands)". A
    // reply with one tab or none is shown in full.
    const auto tabs = std::count(reply.begin(), reply.end(), '\t');
    if (tabs > 1) return "(" + std::to_string(tabs) + " bands)";
    return quoted(reply);
}

}  // namespace

RecordingAnalyzerLink::RecordingAnalyzerLink(AnalyzerLink& inner, Host& host)
    : inner_(inner), host_(host), start_(host.now()) {}

std::string RecordingAnalyzerLink::transcript() const {
    std::string text;
    for (const auto& line : lines_) text += line + "\n";
    return text;
}

void RecordingAnalyzerLink::clear() {
    lines_.clear();
    // Resetting start_ here makes the next stamps count from the clear, not from construction.
    start_ = host_.now();
}

void RecordingAnalyzerLink::record(const std::string& line) {
    char stamp[32];
    // For example, half a second of host time prints as "    0.5 ": seven characters wide, one
    // decimal, then a space.
    std::snprintf(stamp, sizeof stamp, "%7.1f ", (host_.now() - start_) * 86400.0);
    lines_.push_back(stamp + line);
}

std::int32_t RecordingAnalyzerLink::launch(const std::string& program, std::int32_t& task) {
    const auto result = inner_.launch(program, task);
    record("launch " + quoted(program) + " -> " + std::to_string(result) + " task=" + std::to_string(task));
    return result;
}

std::int32_t RecordingAnalyzerLink::openLink(const std::string& application, const std::string& topic,
                                             std::int32_t& link) {
    const auto result = inner_.openLink(application, topic, link);
    record("openLink " + quoted(application) + ", " + quoted(topic) + " -> " + std::to_string(result) +
           " link=" + std::to_string(link));
    return result;
}

std::int32_t RecordingAnalyzerLink::execute(std::int32_t link, const std::string& command, double timeoutSeconds) {
    const auto result = inner_.execute(link, command, timeoutSeconds);
    record("execute " + std::to_string(link) + ", " + quoted(command) + " -> " + std::to_string(result));
    return result;
}

std::int32_t RecordingAnalyzerLink::setItem(std::int32_t link, const std::string& item) {
    const auto result = inner_.setItem(link, item);
    record("setItem " + std::to_string(link) + ", " + quoted(item) + " -> " + std::to_string(result));
    return result;
}

std::int32_t RecordingAnalyzerLink::request(std::int32_t link, std::string& reply, double timeoutSeconds) {
    const auto result = inner_.request(link, reply, timeoutSeconds);
    record("request " + std::to_string(link) + " -> " + std::to_string(result) + " " + shownReply(reply));
    return result;
}

void RecordingAnalyzerLink::closeLink(std::int32_t link) {
    inner_.closeLink(link);
    record("closeLink " + std::to_string(link));
}

}  // namespace gt::sim
