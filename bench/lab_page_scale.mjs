// How the lab page and the lab's broker bear many rigs: RIGS simulated rigs, each with a
// connection of its own on the rigs' account, publish their standing topics and then a record
// every 1/RATE s for SECONDS, while the page (built, in headless chromium) shows them all.
// Prints the page's responsiveness (how late a script given to the page runs, the longest gap
// between frames, the main thread's long tasks), how late the page shows a record, and the
// broker's and the browser's processor time and memory.
// node bench/lab_page_scale.mjs [RIGS=50] [RATE=1] [SECONDS=20] [BUILD=build]
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { accounts, servePage, startBroker, waitFor } from "../tests/web/lab_broker.mjs";

const sourceDir = path.resolve(import.meta.dirname, "..");
const [rigCount = 50, rate = 1, seconds = 20, build = path.join(sourceDir, "build")] = process.argv.slice(2);
const require = createRequire(path.join(sourceDir, "web", "package.json"));
const mqtt = require("mqtt");
const { chromium } = require("playwright-core");
const work = path.join(path.resolve(build), "bench", "lab_page_scale");
fs.rmSync(work, { recursive: true, force: true });
fs.mkdirSync(work, { recursive: true });

const ticksPerSecond = 100;
function cpuSeconds(pid) {
  try {
    const fields = fs.readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
    return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
  } catch { return 0; }
}
function residentMiB(pid) {
  try {
    return Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;
  } catch { return 0; }
}
function descendants(pid) {
  const children = [];
  for (const entry of fs.readdirSync("/proc").filter((e) => /^\d+$/.test(e))) {
    try {
      const parent = Number(fs.readFileSync(`/proc/${entry}/stat`, "utf8").split(") ")[1].split(" ")[1]);
      if (parent === pid) children.push(Number(entry), ...descendants(Number(entry)));
    } catch { /* gone */ }
  }
  return children;
}
const pad = (n) => String(n).padStart(2, "0");
const rigClock = (t) => `2026-01-05 ${pad(8 + Math.floor(t / 3600))}:${pad(Math.floor(t / 60) % 60)}:${pad(Math.floor(t) % 60)}`;
const percentile = (values, p) => values.slice().sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(p * values.length))];

const broker = await startBroker(sourceDir, work);
const page = await servePage(path.join(path.resolve(build), "lab-page"));
const browser = await chromium.launch({
  executablePath: process.env.GT_CHROMIUM || "/usr/bin/chromium", headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run"],
});
const tab = await browser.newPage({ viewport: { width: 1600, height: 1000 } });
await tab.goto(`${page.url}?broker=${encodeURIComponent(broker.wsUrl)}`);
await tab.fill("#user", accounts.page.username);
await tab.fill("#password", accounts.page.password);
await tab.click("#login button");
await tab.waitForSelector("#connection:not(.bad)", { timeout: 60000 });

const rigs = [];
for (let i = 0; i < rigCount; ++i) {
  const prefix = `lab/rig-${String(i).padStart(3, "0")}`;
  const client = await mqtt.connectAsync(broker.mqttUrl, { ...accounts.rig, will: { topic: `${prefix}/status`, payload: "offline", retain: true, qos: 1 } });
  await client.publishAsync(`${prefix}/status`, "running", { retain: true, qos: 1 });
  await client.publishAsync(`${prefix}/test`, JSON.stringify({ test: `T${i}`, operator: "bench", start: rigClock(0),
    end: rigClock(36000), wearLimit: 0.05, recordMinutes: 1 }), { retain: true, qos: 1 });
  rigs.push({ prefix, client });
}
await waitFor("every card", () => tab.evaluate((n) => document.querySelectorAll(".rig").length === n, Number(rigCount)), 120);

// The page's own view of its responsiveness while the records come.
await tab.evaluate(() => {
  const probe = window.benchProbe = { frameGaps: [], longTasks: [], last: performance.now() };
  new PerformanceObserver((list) => { for (const e of list.getEntries()) probe.longTasks.push(e.duration); })
    .observe({ type: "longtask", buffered: false });
  const frame = (now) => { probe.frameGaps.push(now - probe.last); probe.last = now; requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
});
const brokerCpu0 = cpuSeconds(broker.process.pid);
const isChromium = (pid) => { try { return /chrom/.test(fs.readFileSync(`/proc/${pid}/comm`, "utf8")); } catch { return false; } };
const browserPids = () => descendants(process.pid).filter(isChromium);
const browserCpu = () => browserPids().reduce((s, p) => s + cpuSeconds(p), 0);
const browserMem = () => browserPids().reduce((s, p) => s + residentMiB(p), 0);
const browserCpu0 = browserCpu();

const started = Date.now();
let sent = 0;
let tick = 0;
const probes = [];
const showLatencies = [];
const interval = 1000 / rate;
const publisher = setInterval(() => {
  ++tick;
  const t = 60 * tick;  // a minute of the rig's clock per record
  // The first rig carries the markers of the latency watch alone.
  for (const [i, rig] of rigs.entries()) {
    if (i === 0) continue;
    const record = { time: rigClock(t), test: `T${i}`, phase: "running", speed: { left: 1000, right: 1000 },
      torque: { left: 100 + (i % 7), right: 99.5 }, current: { left: 5.5, right: 5.4 }, temperature: { ir: 79 + (tick % 10) / 10 },
      wear: 0.0001 * tick, encoderDifference: 3, efficiency: 98, cycles: 1000 * tick, hoursToWearLimit: 40 };
    rig.client.publish(`${rig.prefix}/record`, JSON.stringify(record), { qos: 0 });
    ++sent;
  }
}, interval);
const prober = setInterval(async () => {
  const asked = performance.now();
  await tab.evaluate(() => 0);
  probes.push(performance.now() - asked);
}, 200);
// How long from a record's publishing to its time on its card, for one rig, now and then.
const watcher = (async () => {
  while (Date.now() - started < seconds * 1000) {
    const marker = `2027-02-0${1 + (showLatencies.length % 9)} 12:00:${pad(showLatencies.length % 60)}`;
    const asked = performance.now();
    rigs[0].client.publish(`${rigs[0].prefix}/record`, JSON.stringify({ time: marker, wear: 0.001, temperature: { ir: 80 } }));
    await tab.waitForFunction((m) => document.querySelector(".rig .record-time")?.textContent.endsWith(m) ||
      [...document.querySelectorAll(".rig .record-time")].some((e) => e.textContent.endsWith(m)), marker, { timeout: 30000 });
    showLatencies.push(performance.now() - asked);
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
})();
await watcher;
clearInterval(publisher);
clearInterval(prober);
const elapsed = (Date.now() - started) / 1000;
const inPage = await tab.evaluate(() => window.benchProbe);
const brokerCpu = cpuSeconds(broker.process.pid) - brokerCpu0;
const pageCpu = browserCpu() - browserCpu0;
await tab.screenshot({ path: path.join(work, "lab_page_scale.png") });

const ms = (v) => `${v.toFixed(0)} ms`;
console.log(`${rigCount} rigs, ${rate} record/s each, ${elapsed.toFixed(0)} s: ${sent} records (${(sent / elapsed).toFixed(0)}/s)`);
console.log(`page: a script given to it runs after median ${ms(percentile(probes, 0.5))}, 95 % ${ms(percentile(probes, 0.95))}, worst ${ms(Math.max(...probes))}`);
console.log(`page: frames median ${ms(percentile(inPage.frameGaps, 0.5))} apart, worst gap ${ms(Math.max(...inPage.frameGaps))}; ` +
            `${inPage.longTasks.length} long tasks, longest ${ms(Math.max(0, ...inPage.longTasks))}, ` +
            `${ms(inPage.longTasks.reduce((s, d) => s + d, 0))} in all`);
console.log(`page: a record shows on its card after median ${ms(percentile(showLatencies, 0.5))}, worst ${ms(Math.max(...showLatencies))}`);
console.log(`browser: ${(100 * pageCpu / elapsed).toFixed(0)} % of a core, ${browserMem().toFixed(0)} MiB resident`);
console.log(`broker: ${(100 * brokerCpu / elapsed).toFixed(1)} % of a core, ${residentMiB(broker.process.pid).toFixed(1)} MiB resident`);

for (const rig of rigs) await rig.client.endAsync();
await browser.close();
page.server.close();
broker.process.kill();
await broker.ended;
