// What the lab page knows of each rig, from the messages of its telemetry topics alone: no DOM
// here, so that the page's rules can be tried without a browser.
(function (exports) {
  "use strict";

  // The main window's phase words and colours; the telemetry's status words map onto them.
  const phases = {
    "idle": { word: "Idle", colour: "#6b7280" },
    "set-up": { word: "Set-up", colour: "#2563eb" },
    "seal-torque-pause": { word: "Seal-torque pause", colour: "#0e7490" },
    "torque-ramp": { word: "Applying torque", colour: "#b45309" },
    "running": { word: "Running", colour: "#15803d" },
    "backlash-pass": { word: "Measuring backlash", colour: "#7c3aed" },
    "halted": { word: "HALTED", colour: "#b91c1c" },
    "stopping": { word: "Stopping", colour: "#475569" },
    "offline": { word: "Offline", colour: "#111827" },
  };
  const unknownPhase = { word: "Unknown", colour: "#6b7280" };

  function phaseOf(status) { return phases[status] || { ...unknownPhase, word: status || unknownPhase.word }; }

  // The rigs' times are their own wall clock without a zone ("2026-01-05 08:04:03"): they are
  // only ever compared with one another, so they are read as UTC to keep clear of this
  // browser's zone and daylight saving.
  function rigTime(text) {
    const m = /^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})$/.exec(text || "");
    if (!m) return null;
    return Date.UTC(+m[1], m[2] - 1, +m[3], +m[4], +m[5], +m[6]) / 1000;
  }

  function hoursAndMinutes(seconds) {
    if (seconds == null || !isFinite(seconds)) return "";
    const minutes = Math.max(0, Math.round(seconds / 60));
    const h = Math.floor(minutes / 60);
    const m = minutes % 60;
    return h > 0 ? `${h} h ${String(m).padStart(2, "0")} min` : `${m} min`;
  }

  function parseJson(payload) {
    try {
      const value = JSON.parse(payload);
      return value && typeof value === "object" ? value : null;
    } catch (e) {
      return null;
    }
  }

  class Rig {
    constructor(prefix) {
      this.prefix = prefix;
      this.name = prefix.split("/").pop();
      this.status = "";
      this.plan = null;
      this.record = null;
      this.alerts = [];  // newest last, the few latest
      this.history = [];  // {t, wear, ir, second, efficiency}, oldest first
    }

    // The rig's present on its own clock: its latest record, else the start of its test.
    now() {
      const recorded = this.record && rigTime(this.record.time);
      if (recorded != null) return recorded;
      return this.plan ? rigTime(this.plan.start) : null;
    }

    elapsed() {
      const start = this.plan && rigTime(this.plan.start);
      const now = this.now();
      return start != null && now != null ? now - start : null;
    }

    remaining() {
      const end = this.plan && rigTime(this.plan.end);
      const now = this.now();
      return end != null && now != null ? Math.max(0, end - now) : null;
    }

    // Alerts of the present test: one from before its start is history, not news.
    currentAlerts() {
      const start = this.plan && rigTime(this.plan.start);
      return this.alerts.filter((a) => start == null || (rigTime(a.time) ?? start) >= start);
    }

    // Why a halted rig halted: its latest stop or safe stop of this test.
    haltReason() {
      if (this.status !== "halted") return null;
      const stops = this.currentAlerts().filter((a) => a.kind === "stop" || a.kind === "safe-stop");
      return stops.length ? stops[stops.length - 1] : null;
    }

    standsOut() { return this.status === "halted" || this.status === "offline"; }
  }

  class Lab {
    constructor(options = {}) {
      this.rigs = new Map();
      this.historySeconds = (options.historyHours || 6) * 3600;
      this.historyPoints = options.historyPoints || 4000;
      this.keptAlerts = 5;
    }

    rig(prefix) {
      let rig = this.rigs.get(prefix);
      if (!rig) {
        rig = new Rig(prefix);
        this.rigs.set(prefix, rig);
      }
      return rig;
    }

    // One message; returns the rig it changed, or null for what is not a rig's telemetry. A rig
    // is only ever found from its standing topics (status, test, last alert), so a stray
    // record does not make a card of its own.
    receive(topic, payloadText) {
      const cut = topic.lastIndexOf("/");
      if (cut <= 0) return null;
      const prefix = topic.slice(0, cut);
      const kind = topic.slice(cut + 1);
      const known = this.rigs.get(prefix);
      switch (kind) {
        case "status": {
          if (payloadText === "") { this.rigs.delete(prefix); return null; }
          const rig = this.rig(prefix);
          rig.status = payloadText;
          return rig;
        }
        case "test": {
          const plan = parseJson(payloadText);
          if (!plan) return null;
          const rig = this.rig(prefix);
          rig.plan = plan;
          return rig;
        }
        case "record": {
          const record = parseJson(payloadText);
          if (!known || !record) return null;
          known.record = record;
          this.remember(known, record);
          return known;
        }
        case "alert":
        case "last-alert": {
          const alert = parseJson(payloadText);
          if (!alert || (kind === "alert" && !known)) return null;
          const rig = this.rig(prefix);
          // The standing copy of an alert already received live is the same alert.
          if (!rig.alerts.some((a) => a.time === alert.time && a.text === alert.text)) {
            rig.alerts.push(alert);
            rig.alerts.sort((a, b) => (rigTime(a.time) ?? 0) - (rigTime(b.time) ?? 0));
            if (rig.alerts.length > this.keptAlerts) rig.alerts.splice(0, rig.alerts.length - this.keptAlerts);
          }
          return rig;
        }
        default:
          return null;
      }
    }

    remember(rig, record) {
      const t = rigTime(record.time);
      if (t == null) return;
      const temperature = record.temperature || {};
      rig.history.push({ t, wear: record.wear, ir: temperature.ir, second: temperature.second,
                         efficiency: record.efficiency });
      const oldest = t - this.historySeconds;
      let drop = 0;
      while (drop < rig.history.length && rig.history[drop].t < oldest) ++drop;
      drop = Math.max(drop, rig.history.length - this.historyPoints);
      if (drop > 0) rig.history.splice(0, drop);
    }

    // Halted and offline rigs first, then by name.
    ordered() {
      return [...this.rigs.values()].sort((a, b) =>
        (b.standsOut() - a.standsOut()) || (a.prefix < b.prefix ? -1 : a.prefix > b.prefix ? 1 : 0));
    }
  }

  exports.phases = phases;
  exports.phaseOf = phaseOf;
  exports.rigTime = rigTime;
  exports.hoursAndMinutes = hoursAndMinutes;
  exports.Lab = Lab;
})(typeof module === "object" && module.exports ? module.exports : (window.labRigs = {}));
