// The lab page: connects to the broker with the page's read-only account, keeps one card per
// rig from the rigs' telemetry, and draws a rig's recent history when its card is clicked.
// Messages only change the model; the cards are redrawn at most once a frame, and only those
// that changed, so that many rigs publishing at once keep the page responsive.
"use strict";

const { Lab, phaseOf, rigTime, hoursAndMinutes } = window.labRigs;
const config = window.labPageConfig;
const query = new URLSearchParams(location.search);
const lab = new Lab({ historyHours: config.historyHours });
const cards = new Map();  // prefix -> element
const changed = new Set();
let drawScheduled = false;
let client = null;
let openHistory = null;  // {rig, plots}

const $ = (id) => document.getElementById(id);

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text != null) e.textContent = text;
  return e;
}

function figure(value, digits) {
  return typeof value === "number" && isFinite(value) ? value.toFixed(digits) : "–";
}

function leftRight(pair, digits) {
  return pair ? `${figure(pair.left, digits)} / ${figure(pair.right, digits)}` : "–";
}

// -- the cards ----------------------------------------------------------------------------

function newCard(rig) {
  const card = element("article", "rig");
  card.tabIndex = 0;
  card.dataset.prefix = rig.prefix;
  card.innerHTML = `
    <div class="rig-head"><h2></h2><span class="phase"></span></div>
    <p class="reason"></p>
    <dl class="test">
      <dt>Test</dt><dd class="test-name"></dd>
      <dt>Elapsed</dt><dd class="elapsed"></dd>
      <dt>Remaining</dt><dd class="remaining"></dd>
    </dl>
    <div class="wear"><div class="wear-bar"><div class="wear-fill"></div></div><p class="wear-text"></p></div>
    <table class="readings"><tbody></tbody></table>
    <p class="record-time"></p>
    <ul class="alerts"></ul>`;
  card.querySelector("h2").textContent = rig.name;
  card.querySelector("h2").title = rig.prefix;
  const open = () => showHistory(lab.rigs.get(card.dataset.prefix));
  card.addEventListener("click", open);
  card.addEventListener("keydown", (e) => { if (e.key === "Enter") open(); });
  return card;
}

function readingRows(record) {
  const rows = [
    ["Speed L / R", leftRight(record.speed, 0), "RPM"],
    ["Torque L / R", leftRight(record.torque, 1), "in-lb"],
    ["Current L / R", leftRight(record.current, 2), "A"],
    ["Temperature", figure(record.temperature && record.temperature.ir, 1) +
      (record.temperature && record.temperature.second != null ? ` / ${figure(record.temperature.second, 1)}` : ""), "°F"],
  ];
  if (record.efficiency != null) rows.push(["Efficiency", figure(record.efficiency, 1), "%"]);
  if (record.sound != null) rows.push(["Sound", String(record.sound), "dB"]);
  if (record.cycles != null) rows.push(["Cycles", figure(record.cycles, 0), ""]);
  return rows;
}

// Writing only what changed keeps a redraw of a card that got a record to a few text nodes.
function setText(e, text) {
  if (e.textContent !== text) e.textContent = text;
}

function setRows(body, rows) {
  const shape = rows.map(([name]) => name).join("|");
  if (body.dataset.shape !== shape) {
    body.dataset.shape = shape;
    body.replaceChildren(...rows.map(([name, , unit]) => {
      const row = element("tr");
      row.append(element("th", null, name), element("td"), element("td", "unit", unit));
      return row;
    }));
  }
  rows.forEach(([, value], i) => setText(body.rows[i].cells[1], value));
}

function drawCard(rig) {
  let card = cards.get(rig.prefix);
  if (!card) {
    card = newCard(rig);
    cards.set(rig.prefix, card);
  }
  const part = (selector) => card.querySelector(selector);
  const phase = phaseOf(rig.status);
  if (card.dataset.status !== rig.status) {
    card.dataset.status = rig.status;
    card.classList.toggle("stands-out", rig.standsOut());
    card.style.setProperty("--phase", phase.colour);
    setText(part(".phase"), phase.word);
  }

  const reason = rig.haltReason();
  const reasonLine = part(".reason");
  setText(reasonLine, reason ? reason.text : rig.status === "offline" ? "The rig's program is not connected." : "");
  reasonLine.hidden = !reasonLine.textContent;

  const plan = rig.plan;
  // An idle rig's plan is its last test's, which no longer runs.
  const testRuns = rig.status !== "idle";
  setText(part(".test-name"), plan
    ? `${testRuns ? "" : "last: "}${plan.test}${plan.operator ? " (" + plan.operator + ")" : ""}` : "–");
  setText(part(".elapsed"), (testRuns && hoursAndMinutes(rig.elapsed())) || "–");
  setText(part(".remaining"), (testRuns && hoursAndMinutes(rig.remaining())) || "–");

  const record = rig.record;
  const wear = record ? record.wear : null;
  const limit = plan ? plan.wearLimit : null;
  const share = wear != null && limit > 0 ? wear / limit : null;
  const fill = part(".wear-fill");
  const width = share == null ? "0" : `${Math.min(100, Math.max(0, share * 100)).toFixed(1)}%`;
  if (fill.style.width !== width) fill.style.width = width;
  fill.classList.toggle("near", share != null && share >= 0.8);
  let wearText = `Wear ${figure(wear, 5)} in.`;
  if (limit > 0) wearText += ` of ${figure(limit, 4)} in. (${figure(share * 100, 0)} %)`;
  if (record && record.hoursToWearLimit != null) wearText += `, limit in about ${figure(record.hoursToWearLimit, 0)} h`;
  setText(part(".wear-text"), record ? wearText : "No record yet");

  setRows(part(".readings tbody"), record ? readingRows(record) : []);
  setText(part(".record-time"), record ? `Last record ${record.time}` : "");

  const alerts = rig.currentAlerts().slice(-3).reverse();
  const list = part(".alerts");
  const shown = alerts.map((a) => `${a.kind} ${a.time}  ${a.text}`).join("\n");
  if (list.dataset.shown !== shown) {
    list.dataset.shown = shown;
    list.replaceChildren(...alerts.map((a) => element("li", `alert alert-${a.kind}`, `${a.time}  ${a.text}`)));
  }
}

function summarise() {
  const counts = {};
  for (const rig of lab.rigs.values()) counts[rig.status] = (counts[rig.status] || 0) + 1;
  const parts = [`${lab.rigs.size} rig${lab.rigs.size === 1 ? "" : "s"}`];
  for (const status of ["halted", "offline", "running"])
    if (counts[status]) parts.push(`${counts[status]} ${phaseOf(status).word.toLowerCase()}`);
  $("summary").textContent = parts.join(", ");
}

function draw() {
  drawScheduled = false;
  for (const prefix of changed) {
    const rig = lab.rigs.get(prefix);
    if (rig) drawCard(rig);
    else if (cards.has(prefix)) { cards.get(prefix).remove(); cards.delete(prefix); }
  }
  changed.clear();
  // Re-ordering touches the page only when the order changed.
  const wanted = lab.ordered().map((rig) => cards.get(rig.prefix));
  const container = $("rigs");
  if (wanted.some((card, i) => container.children[i] !== card)) container.replaceChildren(...wanted);
  summarise();
  if (openHistory) drawHistory();
}

function scheduleDraw() {
  if (drawScheduled) return;
  drawScheduled = true;
  requestAnimationFrame(draw);
}

// -- the history --------------------------------------------------------------------------

const historySeries = [
  { title: "Wear", unit: "in.", series: [{ label: "wear", key: "wear", stroke: "#b45309" }] },
  { title: "Temperatures", unit: "°F", series: [{ label: "IR", key: "ir", stroke: "#b91c1c" },
                                                { label: "second", key: "second", stroke: "#2563eb" }] },
  { title: "Efficiency", unit: "%", series: [{ label: "efficiency", key: "efficiency", stroke: "#15803d" }] },
];

function historyData(rig, chart) {
  const start = rig.history.length ? rig.history[0].t : 0;
  return [rig.history.map((p) => (p.t - start) / 3600),
          ...chart.series.map((s) => rig.history.map((p) => (p[s.key] == null ? null : p[s.key])))];
}

function showHistory(rig) {
  if (!rig) return;
  const dialog = $("history");
  $("history-title").textContent = `${rig.name}: the last hours`;
  const holder = $("history-charts");
  holder.replaceChildren();
  const width = Math.min(760, window.innerWidth - 80);
  const plots = historySeries.map((chart) => {
    const box = element("div", "chart");
    holder.append(box);
    return new uPlot({
      title: `${chart.title} (${chart.unit})`, width, height: 170,
      scales: { x: { time: false } },
      axes: [{ label: "hours since the first record shown" }, {}],
      series: [{ label: "h" }, ...chart.series.map((s) => ({ label: s.label, stroke: s.stroke, width: 2 }))],
    }, historyData(rig, chart), box);
  });
  openHistory = { rig, plots, drawn: -1 };
  drawHistory();
  if (!dialog.open) dialog.showModal();
}

function drawHistory() {
  const { rig, plots } = openHistory;
  const count = rig.history.length;
  $("history-note").textContent = count
    ? `${count} records received since this page opened, from ${new Date(rig.history[0].t * 1000).toISOString().slice(0, 16).replace("T", " ")} (the rig's clock).`
    : "No record received yet since this page opened.";
  if (openHistory.drawn === count && count) return;
  openHistory.drawn = count;
  plots.forEach((plot, i) => plot.setData(historyData(rig, historySeries[i])));
}

$("history-close").addEventListener("click", () => $("history").close());
$("history").addEventListener("close", () => {
  for (const plot of openHistory ? openHistory.plots : []) plot.destroy();
  openHistory = null;
});

// -- the broker ---------------------------------------------------------------------------

function setConnection(text, good) {
  const line = $("connection");
  line.textContent = text;
  line.classList.toggle("bad", !good);
}

function connect(broker, user, password) {
  if (client) client.end(true);
  const root = query.get("root") || config.topicRoot;
  client = mqtt.connect(broker, {
    username: user, password, protocolVersion: 5, clean: true, reconnectPeriod: 3000, connectTimeout: 10000,
  });
  client.on("connect", () => {
    setConnection(`Connected to ${broker}`, true);
    $("login").hidden = true;
    const topics = ["status", "test", "last-alert", "record", "alert"].map((t) => `${root}/${t}`);
    client.subscribe(topics, { qos: 1 }, (error, granted) => {
      const refused = (granted || []).filter((g) => g.qos > 2);
      if (error || refused.length) setConnection(`Connected, but the broker refuses ${error ? error.message : refused.map((g) => g.topic).join(", ")}`, false);
    });
  });
  client.on("message", (topic, payload) => {
    const rig = lab.receive(topic, payload.toString());
    if (rig) changed.add(rig.prefix);
    else if (topic.endsWith("/status")) changed.add(topic.slice(0, topic.lastIndexOf("/")));
    scheduleDraw();
  });
  client.on("error", (error) => {
    setConnection(`Not connected: ${error.message}`, false);
    if (/authori|password/i.test(error.message)) { $("login").hidden = false; client.end(true); }
  });
  client.on("offline", () => setConnection(`Not connected: ${broker} cannot be reached; trying again`, false));
}

$("broker").value = query.get("broker") || config.broker;
$("user").value = sessionStorage.getItem("labPageUser") || "";
$("login").addEventListener("submit", (e) => {
  e.preventDefault();
  sessionStorage.setItem("labPageUser", $("user").value);
  connect($("broker").value, $("user").value, $("password").value);
});

// For the tests and whoever watches from the browser's console.
window.labPage = { lab, get client() { return client; } };
