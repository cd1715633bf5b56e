#pragma once

#include <cstdint>
#include <string>

namespace gt {

// Results of the sound analyzer's conversation: 0 is success.
namespace analyzerResult {
constexpr std::int32_t ok = 0;
constexpr std::int32_t notFound = 1;      // the analyzer program cannot be launched
constexpr std::int32_t noServer = 2;      // no analyzer answers to that application and topic
constexpr std::int32_t refused = 3;       // the analyzer turned the command or request down
constexpr std::int32_t timedOut = 4;      // no answer within the time given
constexpr std::int32_t notConnected = 5;  // the link is not open, or the analyzer has gone
}  // namespace analyzerResult

// The sound analyzer program and the conversation the program holds with it: launch the
// program, open links to its application and topic (manual links: a value comes only when it is
// requested), send it commands, name the item a link requests, request the item's text, close.
// Every call that waits for the analyzer returns within the time it is given.
class AnalyzerLink {
public:
    virtual ~AnalyzerLink() = default;

    // Starts the program minimized without taking the focus. `task` is its task number, 0 when
    // the program started but reports no task.
    virtual std::int32_t launch(const std::string& program, std::int32_t& task) = 0;
    // Opens a manual link; `link` is its number (never 0).
    virtual std::int32_t openLink(const std::string& application, const std::string& topic, std::int32_t& link) = 0;
    virtual std::int32_t execute(std::int32_t link, const std::string& command, double timeoutSeconds) = 0;
    virtual std::int32_t setItem(std::int32_t link, const std::string& item) = 0;
    // The text of the link's item as the analyzer has it now.
    virtual std::int32_t request(std::int32_t link, std::string& reply, double timeoutSeconds) = 0;
    virtual void closeLink(std::int32_t link) = 0;
    // Why the analyzer could not be launched or linked when it knows (its input cannot be
    // opened, and what the input said); empty when it does not.
    virtual std::string whyNotRunning() const { return {}; }
};

}  // namespace gt
