#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/item_reader.h"
#include "core/record_files.h"
#include "mosquitto/local_broker.h"
#include "mosquitto/mosquitto_publisher.h"
#include "mosquitto/subscriber.h"
#include "support/telemetry_test.h"

namespace gt {
namespace {

using testing::payloadsOn;

// The whole program publishing a running test through the real publisher, with the broker
// restarted in the middle of the test: the test runs on untouched, every record reaches the
// watcher once the broker is back (those in flight as it went, at most 20, perhaps twice), and
// the operator's log hears of it once.
TEST(TelemetryOfATest, ABrokerRestartInTheMiddleOfATestCostsTheTestNothing) {
    testing::LocalBroker broker;
    broker.start();
    std::mutex mutex;
    std::vector<std::string> warnings;
    MosquittoPublisher publisher([&](const std::string& warning) {
        std::lock_guard lock(mutex);
        warnings.push_back(warning);
    });
    testing::Subscriber watcher(broker.port(), "watcher", "rig/#");
    testing::TelemetryTest fx(
        [&](testing::TempDir& dir) { dir.write("mqtt.inp", "127.0.0.1:" + std::to_string(broker.port()) + ",rig"); },
        publisher);
    auto recordsWritten = [&] {
        auto written = readLines(fx.installDir / "m1.ful");
        if (!written.empty() && written.front() == fullHeaderLine(false)) written.erase(written.begin());
        return written;
    };
    fx.startRunning();
    fx.runFor(10 * 60);
    // The broker goes once everything written so far has arrived.
    const auto writtenBeforeStop = recordsWritten().size();
    EXPECT_GE(writtenBeforeStop, 5u);
    watcher.waitFor(
        [&](const auto& received) { return payloadsOn(received, "rig/record").size() >= writtenBeforeStop; },
        std::chrono::minutes(1));

    broker.stop();
    fx.runFor(20 * 60);
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::running);
    broker.start();
    fx.runFor(10 * 60);
    {
        std::lock_guard lock(fx.rig.devices.rig.mutex());
        fx.rig.devices.rig.ratchet(3);
    }
    fx.runFor(10);
    EXPECT_EQ(fx.tester.state.test.phase, TestPhase::halted);
    EXPECT_TRUE(fx.messages->empty()) << "the operator's windows hear nothing of the broker";

    const auto written = recordsWritten();
    const auto distinct = [](const std::vector<std::string>& payloads) {
        return std::set<std::string>(payloads.begin(), payloads.end()).size();
    };
    const auto received = watcher.waitFor(
        [&](const auto& got) {
            return !payloadsOn(got, "rig/alert").empty() && distinct(payloadsOn(got, "rig/record")) >= written.size();
        },
        std::chrono::minutes(1));
    EXPECT_GE(written.size(), 39u);
    // Each record is one minute of the test: its payload is its own.
    const auto records = payloadsOn(received, "rig/record");
    std::string times;
    for (const auto& record : records) times += record.substr(9, 19) + " ";
    EXPECT_EQ(distinct(records), written.size()) << "no record lost; arrived: " << times;
    EXPECT_LE(records.size(), written.size() + 20) << "no more than those in flight arrive twice";
    const auto alerts = payloadsOn(received, "rig/alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("Gear ratcheted"), std::string::npos);
    const auto statuses = payloadsOn(received, "rig/status");
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), "halted");
    std::lock_guard lock(mutex);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace gt
