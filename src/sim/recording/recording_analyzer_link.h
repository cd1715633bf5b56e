#pragma once

#include <string>
#include <vector>

#include "core/host.h"
#include "devices/analyzer_link.h"

namespace gt::sim {

// Passes every call on to another analyzer and keeps one line per call, with the seconds of
// program time since recording began, so a test can compare the conversation, its pauses
// included, with a transcript. A spectrum reply is kept as its number of lines.
class RecordingAnalyzerLink : public AnalyzerLink {
public:
    RecordingAnalyzerLink(AnalyzerLink& inner, Host& host);

    // The calls so far, one a line.
    std::string transcript() const;
    void clear();

    std::int32_t launch(const std::string& program, std::int32_t& task) override;
    std::int32_t openLink(const std::string& application, const std::string& topic, std::int32_t& link) override;
    std::int32_t execute(std::int32_t link, const std::string& command, double timeoutSeconds) override;
    std::int32_t setItem(std::int32_t link, const std::string& item) override;
    std::int32_t request(std::int32_t link, std::string& reply, double timeoutSeconds) override;
    void closeLink(std::int32_t link) override;

private:
    void record(const std::string& line);

    AnalyzerLink& inner_;
    Host& host_;
    double start_;
    std::vector<std::string> lines_;
};

}  // namespace gt::sim
