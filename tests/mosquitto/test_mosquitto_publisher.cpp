#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mosquitto/local_broker.h"
#include "mosquitto/mosquitto_publisher.h"
#include "mosquitto/subscriber.h"

namespace gt {
namespace {

using testing::payloadsOn;
using testing::Received;

// Warnings arrive on the publisher's threads.
struct Warnings {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> told;

    std::function<void(const std::string&)> sink() {
        return [this](const std::string& warning) {
            {
                std::lock_guard lock(mutex);
                told.push_back(warning);
            }
            arrived.notify_all();
        };
    }
    // Waits, no longer than a minute, for that many warnings; returns all told by then.
    std::vector<std::string> waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::minutes(1), [&] { return told.size() >= count; });
        return told;
    }
    std::vector<std::string> all() {
        std::lock_guard lock(mutex);
        return told;
    }
};

// Waits for the first warning, as long as a busy machine could need; whether one came.
bool warningTold(Warnings& warnings) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (warnings.all().empty()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TelemetryBroker brokerAt(int port) {
    TelemetryBroker broker;
    broker.host = "127.0.0.1";
    broker.port = port;
    broker.willTopic = "rig/status";
    broker.willPayload = "offline";
    return broker;
}

std::unique_ptr<MosquittoPublisher> openPublisher(int port, Warnings& warnings, std::size_t capacity = 1000) {
    auto publisher = std::make_unique<MosquittoPublisher>(warnings.sink(), capacity);
    std::string error;
    EXPECT_TRUE(publisher->open(brokerAt(port), error)) << error;
    return publisher;
}

void publishRecord(MosquittoPublisher& publisher, int number) {
    publisher.publish("rig/record", std::to_string(number), TelemetryDelivery::atLeastOnce, false);
}

auto hasOn(const std::string& topic, std::size_t count) {
    return [=](const std::vector<Received>& received) { return payloadsOn(received, topic).size() >= count; };
}

std::vector<std::string> numbers(int first, int last) {
    std::vector<std::string> texts;
    for (int n = first; n <= last; ++n) texts.push_back(std::to_string(n));
    return texts;
}

TEST(MosquittoPublisher, PublishesTheStandingStatusRecordsAndAlertsAndSaysOfflineWhenItGoes) {
    testing::LocalBroker broker;
    broker.start();
    Warnings warnings;
    testing::Subscriber watcher(broker.port(), "watcher", "rig/#");
    auto publisher = openPublisher(broker.port(), warnings);
    publisher->publish("rig/status", "running", TelemetryDelivery::atLeastOnce, true);
    publishRecord(*publisher, 1);
    publisher->publish("rig/alert", R"({"kind":"stop"})", TelemetryDelivery::atLeastOnce, false);
    auto received = watcher.waitFor(hasOn("rig/alert", 1));
    EXPECT_EQ(payloadsOn(received, "rig/status"), std::vector<std::string>{"running"});
    EXPECT_EQ(payloadsOn(received, "rig/record"), std::vector<std::string>{"1"});
    EXPECT_EQ(payloadsOn(received, "rig/alert"), std::vector<std::string>{R"({"kind":"stop"})"});

    // Whoever subscribes later is given the standing status at once.
    testing::Subscriber latecomer(broker.port(), "latecomer", "rig/status");
    const auto standing = latecomer.waitFor(hasOn("rig/status", 1));
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing[0].payload, "running");
    EXPECT_TRUE(standing[0].retained);

    publisher.reset();
    received = watcher.waitFor(hasOn("rig/status", 2));
    EXPECT_EQ(payloadsOn(received, "rig/status"), (std::vector<std::string>{"running", "offline"}));
    EXPECT_TRUE(warnings.all().empty());
}

TEST(MosquittoPublisher, AProgramThatDiesLeavesItsLastWillAsTheStatus) {
    testing::LocalBroker broker;
    broker.start();
    // The child opens the publisher and is killed once its status has reached the broker; it is
    // forked before this process has threads of its own.
    const pid_t child = fork();
    if (child == 0) {
        Warnings warnings;
        MosquittoPublisher publisher(warnings.sink());
        std::string error;
        if (!publisher.open(brokerAt(broker.port()), error)) _exit(1);
        publisher.publish("rig/status", "running", TelemetryDelivery::atLeastOnce, true);
        for (;;) pause();
    }
    ASSERT_GT(child, 0);
    {
        testing::Subscriber watcher(broker.port(), "watcher", "rig/status");
        const auto running = watcher.waitFor(hasOn("rig/status", 1));
        kill(child, SIGKILL);
        EXPECT_EQ(payloadsOn(running, "rig/status"), std::vector<std::string>{"running"});
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not open the publisher";
    testing::Subscriber latecomer(broker.port(), "latecomer", "rig/status");
    const auto standing = latecomer.waitFor(hasOn("rig/status", 1));
    EXPECT_EQ(payloadsOn(standing, "rig/status"), std::vector<std::string>{"offline"});
}

// The records that arrived, each once, in the order of their first arrival, and how many arrived
// again.
struct Arrivals {
    std::vector<std::string> once;
    std::size_t again = 0;
};
Arrivals arrivals(const std::vector<std::string>& payloads) {
    Arrivals result;
    std::set<std::string> seen;
    for (const auto& payload : payloads)
        if (seen.insert(payload).second)
            result.once.push_back(payload);
        else
            ++result.again;
    return result;
}

auto hasDistinctOn(const std::string& topic, std::size_t count) {
    return [=](const std::vector<Received>& received) {
        const auto payloads = payloadsOn(received, topic);
        return std::set<std::string>(payloads.begin(), payloads.end()).size() >= count;
    };
}

// Records not acknowledged when the broker goes are sent again when it is back: none is lost,
// and no more than the messages in flight, 20, arrive twice. The broker goes in order (it ends
// on a signal), or hangs while records are sent to it and is killed, losing what it never read.
TEST(MosquittoPublisher, ABrokerRestartCostsOneWarningAndPublishingResumesWithNothingLost) {
    constexpr std::size_t mostInFlight = 20;
    for (const bool hangsAndDies : {false, true}) {
        SCOPED_TRACE(hangsAndDies ? "the broker hangs and is killed" : "the broker is stopped");
        testing::LocalBroker broker;
        broker.start();
        Warnings warnings;
        testing::Subscriber watcher(broker.port(), "watcher", "rig/#");
        auto publisher = openPublisher(broker.port(), warnings);
        publisher->publish("rig/status", "running", TelemetryDelivery::atLeastOnce, true);
        for (int n = 1; n <= 10; ++n) publishRecord(*publisher, n);
        watcher.waitFor(hasOn("rig/record", 10), std::chrono::minutes(1));

        if (hangsAndDies)
            broker.freeze();
        else
            broker.stop();
        for (int n = 11; n <= 30; ++n) publishRecord(*publisher, n);
        publisher->publish("rig/alert", "while away", TelemetryDelivery::atLeastOnce, false);
        if (hangsAndDies) broker.killFrozen();
        // The broker starts again once the publisher knows it is gone.
        ASSERT_EQ(warnings.waitFor(1).size(), 1u);
        broker.start();
        for (int n = 31; n <= 35; ++n) publishRecord(*publisher, n);

        const auto received = watcher.waitFor(
            [](const auto& got) {
                return hasDistinctOn("rig/record", 35)(got) && !payloadsOn(got, "rig/alert").empty() &&
                       !payloadsOn(got, "rig/status").empty() && payloadsOn(got, "rig/status").back() == "running";
            },
            std::chrono::minutes(1));
        const auto records = arrivals(payloadsOn(received, "rig/record"));
        std::vector<std::string> sorted = records.once;
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); });
        EXPECT_EQ(sorted, numbers(1, 35)) << "none lost";
        EXPECT_LE(records.again, mostInFlight);
        EXPECT_EQ(arrivals(payloadsOn(received, "rig/alert")).once, std::vector<std::string>{"while away"});
        // The standing status is published again on the new connection, after the last will the
        // broker may have given out when it went down.
        const auto statuses = payloadsOn(received, "rig/status");
        EXPECT_GE(std::count(statuses.begin(), statuses.end(), "running"), 2);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), "running");
        const auto told = warnings.all();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("127.0.0.1:" + std::to_string(broker.port()) + " cannot be reached"), std::string::npos)
            << told[0];
    }
}

TEST(MosquittoPublisher, ABrokerThatIsNotThereKeepsTheNewestMessagesUpToTheQueuesSize) {
    testing::LocalBroker broker;
    broker.start();
    // The watcher's session waits in the broker for what comes while the broker is down.
    { testing::Subscriber watcher(broker.port(), "watcher", "rig/#"); }
    broker.stop();

    Warnings warnings;
    auto publisher = openPublisher(broker.port(), warnings, 5);
    publisher->publish("rig/status", "running", TelemetryDelivery::atLeastOnce, true);
    for (int n = 1; n <= 1000; ++n) publishRecord(*publisher, n);
    ASSERT_TRUE(warningTold(warnings));
    ASSERT_EQ(warnings.all().size(), 1u) << "told once that the broker cannot be reached";

    broker.start();
    testing::Subscriber watcher(broker.port(), "watcher", "rig/#");
    const auto received = watcher.waitFor(hasOn("rig/record", 5));
    EXPECT_EQ(payloadsOn(received, "rig/record"), numbers(996, 1000));
    EXPECT_EQ(payloadsOn(received, "rig/status"), std::vector<std::string>{"running"});
    EXPECT_EQ(warnings.all().size(), 1u);
}

}  // namespace
}  // namespace gt
