// The lab page's rules about rigs, without a browser: node --test lab_rigs_test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { createRequire } from "node:module";

const labRigs = path.resolve(import.meta.dirname, "..", "..", "web", "lab-rigs.js");
const { Lab, phaseOf, hoursAndMinutes } = createRequire(import.meta.url)(labRigs);

const plan = (start, end) => JSON.stringify({ test: "T1", operator: "ann", start, end, wearLimit: 0.05, recordMinutes: 1 });
const record = (time, wear) => JSON.stringify({ time, test: "T1", phase: "running", wear, temperature: { ir: 80 } });
const alert = (time, kind, text) => JSON.stringify({ time, kind, text });

test("the status words show as the main window's phases", () => {
  const cases = [["idle", "Idle", "#6b7280"], ["set-up", "Set-up", "#2563eb"],
                 ["seal-torque-pause", "Seal-torque pause", "#0e7490"], ["torque-ramp", "Applying torque", "#b45309"],
                 ["running", "Running", "#15803d"], ["backlash-pass", "Measuring backlash", "#7c3aed"],
                 ["halted", "HALTED", "#b91c1c"], ["stopping", "Stopping", "#475569"], ["offline", "Offline", "#111827"],
                 ["dancing", "dancing", "#6b7280"]];
  for (const [status, word, colour] of cases) assert.deepEqual(phaseOf(status), { word, colour }, status);
});

test("a rig's times come from its own clock: elapsed and remaining at its latest record", () => {
  const lab = new Lab();
  lab.receive("lab/m5/status", "running");
  lab.receive("lab/m5/test", plan("2026-01-05 23:30:00", "2026-01-06 03:30:00"));
  const rig = lab.rigs.get("lab/m5");
  assert.equal(rig.elapsed(), 0);
  lab.receive("lab/m5/record", record("2026-01-06 00:45:00", 0.001));
  assert.equal(hoursAndMinutes(rig.elapsed()), "1 h 15 min");
  assert.equal(hoursAndMinutes(rig.remaining()), "2 h 45 min");
  lab.receive("lab/m5/record", record("2026-01-06 04:00:00", 0.001));
  assert.equal(rig.remaining(), 0);
});

test("a halted rig's reason is the latest stop of its present test, however it arrived", () => {
  const cases = [
    { what: "live, then its standing copy", messages: [["alert", alert("2026-01-05 09:00:00", "stop", "Gear ratcheted.")],
                                                       ["last-alert", alert("2026-01-05 09:00:00", "stop", "Gear ratcheted.")]],
      reason: "Gear ratcheted.", alerts: 1 },
    { what: "the standing copy alone, to a page opened later",
      messages: [["last-alert", alert("2026-01-05 09:00:00", "safe-stop", "The operation stopped.")]],
      reason: "The operation stopped.", alerts: 1 },
    { what: "a stop of an earlier test", messages: [["last-alert", alert("2026-01-04 17:00:00", "stop", "Old.")]],
      reason: null, alerts: 0 },
    { what: "a fault after the stop", messages: [["alert", alert("2026-01-05 09:00:00", "stop", "Too hot.")],
                                                 ["alert", alert("2026-01-05 09:05:00", "fault", "No printer.")]],
      reason: "Too hot.", alerts: 2 },
  ];
  for (const c of cases) {
    const lab = new Lab();
    lab.receive("lab/m5/status", "halted");
    lab.receive("lab/m5/test", plan("2026-01-05 08:00:00", "2026-01-06 08:00:00"));
    for (const [topic, payload] of c.messages) lab.receive(`lab/m5/${topic}`, payload);
    const rig = lab.rigs.get("lab/m5");
    assert.equal(rig.haltReason()?.text ?? null, c.reason, c.what);
    assert.equal(rig.currentAlerts().length, c.alerts, c.what);
    lab.receive("lab/m5/status", "running");
    assert.equal(rig.haltReason(), null, `${c.what}: running again`);
  }
});

test("rigs are found from their standing topics; stray and broken messages change nothing", () => {
  const lab = new Lab();
  assert.equal(lab.receive("lab/x/record", record("2026-01-05 08:00:00", 0)), null);
  assert.equal(lab.receive("lab/x/alert", alert("2026-01-05 08:00:00", "stop", "x")), null);
  assert.equal(lab.receive("lab/x/test", "{not json"), null);
  assert.equal(lab.receive("status", "running"), null);
  assert.equal(lab.rigs.size, 0);
  lab.receive("lab/b/status", "running");
  lab.receive("lab/a/status", "running");
  lab.receive("lab/c/status", "offline");
  lab.receive("lab/d/status", "halted");
  assert.deepEqual(lab.ordered().map((r) => r.name), ["c", "d", "a", "b"]);
  lab.receive("lab/a/status", "");  // a cleared retained status: the rig is gone
  assert.deepEqual(lab.ordered().map((r) => r.name), ["c", "d", "b"]);
});

test("the history keeps the last hours and a bounded number of records", () => {
  const lab = new Lab({ historyHours: 1, historyPoints: 50 });
  lab.receive("lab/m5/status", "running");
  const rig = lab.rigs.get("lab/m5");
  for (let minute = 0; minute < 90; ++minute) {
    const time = `2026-01-05 ${String(8 + Math.floor(minute / 60)).padStart(2, "0")}:${String(minute % 60).padStart(2, "0")}:00`;
    lab.receive("lab/m5/record", record(time, minute / 1000));
  }
  assert.equal(rig.history.length, 50);
  assert.equal(rig.history.at(-1).wear, 0.089);
  const small = new Lab({ historyHours: 1, historyPoints: 1000 });
  small.receive("lab/m5/status", "running");
  for (let minute = 0; minute < 90; ++minute)
    small.receive("lab/m5/record", record(`2026-01-05 ${String(8 + Math.floor(minute / 60)).padStart(2, "0")}:${String(minute % 60).padStart(2, "0")}:00`, 0));
  assert.equal(small.rigs.get("lab/m5").history.length, 61);
});
