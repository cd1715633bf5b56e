#pragma once

#include "devices/analyzer_link.h"

namespace gt {

// The sound analyzer where the machine has none: it cannot be launched and nothing answers, so
// the program offers to go on without sound, as it does when the analyzer is not running.
class MissingAnalyzerLink : public AnalyzerLink {
public:
    std::int32_t launch(const std::string&, std::int32_t& task) override {
        task = 0;
        return analyzerResult::notFound;
    }
    std::int32_t openLink(const std::string&, const std::string&, std::int32_t& link) override {
        link = 0;
        return analyzerResult::noServer;
    }
    std::int32_t execute(std::int32_t, const std::string&, double) override { return analyzerResult::notConnected; }
    std::int32_t setItem(std::int32_t, const std::string&) override { return analyzerResult::notConnected; }
    std::int32_t request(std::int32_t, std::string& reply, double) override {
        reply.clear();
        return analyzerResult::notConnected;
    }
    void closeLink(std::int32_t) override {}
};

}  // namespace gt
