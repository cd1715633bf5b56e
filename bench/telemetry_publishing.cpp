// What the telemetry costs the reading cycle: the JSON of a record, and handing a message to the
// publisher while the broker is away (the queue full, the oldest dropped), the slowest case.
#include <benchmark/benchmark.h>

#include "aids/telemetry_messages.h"
#include "mosquitto/mosquitto_publisher.h"

namespace {

gt::FullRecord sampleRecord() {
    gt::FullRecord record;
    record.dateTime = 46027.5;
    record.wear = 0.0012;
    record.leftTorque = 101.25;
    record.rightTorque = -98;
    record.irTemperature = 120.5;
    record.secondTemperature = 99.5;
    record.soundLevel = "78.4";
    record.cycles = gt::FullRecord::Cycles{1.5e7, 0.0002};
    return record;
}

void RecordJson(benchmark::State& state) {
    gt::TesterState tester;
    tester.installation.efficiencyEnabled = true;
    const auto record = sampleRecord();
    for (auto _ : state) benchmark::DoNotOptimize(gt::recordJson(tester, record));
}
BENCHMARK(RecordJson);

void PublishWithTheBrokerAway(benchmark::State& state) {
    gt::MosquittoPublisher publisher([](const std::string&) {}, 1000);
    gt::TelemetryBroker broker;
    broker.host = "127.0.0.1";
    broker.port = 9;  // discard: nothing listens there
    broker.willTopic = "bench/status";
    broker.willPayload = "offline";
    std::string error;
    if (!publisher.open(broker, error)) state.SkipWithError(error.c_str());
    gt::TesterState tester;
    const std::string payload = gt::recordJson(tester, sampleRecord());
    for (auto _ : state) publisher.publish("bench/record", payload, gt::TelemetryDelivery::atMostOnce, false);
}
BENCHMARK(PublishWithTheBrokerAway);

}  // namespace
