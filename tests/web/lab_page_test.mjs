// The lab page end to end: the shipped broker configuration, three gear-tester processes on the
// simulated rig publishing to it (one running, one halting on a stop condition, one killed so
// that its last will marks it offline), and the page in headless chromium showing them; then
// the page's account trying to publish, which the broker must refuse.
// node lab_page_test.mjs SOURCE_DIR BUILT_PAGE_DIR GEAR_TESTER WORK_DIR
import { spawn } from "node:child_process";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { accounts, servePage, startBroker, waitFor } from "./lab_broker.mjs";

const [sourceDir, pageDir, gearTester, work] = process.argv.slice(2);
const require = createRequire(path.join(sourceDir, "web", "package.json"));
const { chromium } = require("playwright-core");

// Program time runs this many times the wall clock: a record every half second.
const speed = 120;
const rigs = [
  { name: "rig-a", test: "LAB-A", haltAfter: 3600000, phase: "Running", colour: "rgb(21, 128, 61)" },
  { name: "rig-b", test: "LAB-B", haltAfter: 600, phase: "HALTED", colour: "rgb(185, 28, 28)",
    reason: "Gear ratcheted. Select Stop Test." },
  { name: "rig-c", test: "LAB-C", haltAfter: 3600000, phase: "Offline", colour: "rgb(17, 24, 39)", killed: true },
];

const cleanups = [];
async function cleanUp() {
  for (const cleanup of cleanups.reverse()) await cleanup().catch(() => {});
}

function startRig(rig, broker) {
  const dir = path.join(work, rig.name);
  fs.cpSync(path.join(sourceDir, "tests", "web", "lab_rig.install"), dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "mqtt.inp"), `"127.0.0.1:${broker.mqttPort}","lab/${rig.name}","mqtt-login.txt"\r\n`);
  fs.writeFileSync(path.join(dir, "mqtt-login.txt"), `${accounts.rig.username}\n${accounts.rig.password}\n`, { mode: 0o600 });
  const script = path.join(work, `${rig.name}.gts`);
  fs.writeFileSync(script, fs.readFileSync(path.join(sourceDir, "tests", "web", "lab_rig.gts"), "utf8")
    .replaceAll("TEST_NAME", rig.test).replaceAll("HALT_AFTER", String(rig.haltAfter)));
  const log = fs.openSync(path.join(work, `${rig.name}.log`), "w");
  const child = spawn(gearTester, ["--headless", "--script", script, "--install-dir", dir, "--speed", String(speed),
                                   "--start", "2026-01-05T08:00"],
                      { stdio: ["ignore", log, log], env: { ...process.env, QT_QPA_PLATFORM: "offscreen" } });
  child.on("exit", (code, signal) => { rig.ended = signal || code; });
  cleanups.push(async () => { if (child.exitCode == null && child.signalCode == null) child.kill("SIGKILL"); });
  return child;
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, "index.html")))
    throw new Error(`the lab page was not built in ${pageDir}: run scripts/setup.sh (npm ci in web/), then build`);
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });
  const broker = await startBroker(sourceDir, work);
  cleanups.push(async () => { broker.process.kill(); await broker.ended; });
  const page = await servePage(pageDir);
  cleanups.push(async () => page.server.close());

  const browser = await chromium.launchPersistentContext(path.join(work, "chromium-profile"), {
    executablePath: process.env.GT_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run"],
    viewport: { width: 1280, height: 900 },
  });
  cleanups.push(() => browser.close());
  const tab = browser.pages()[0] || (await browser.newPage());
  // Bounds for a machine whose cores are all busy: they are waits for events, never pauses.
  tab.setDefaultTimeout(120000);
  const pageErrors = [];
  tab.on("pageerror", (error) => pageErrors.push(error.message));
  tab.on("requestfailed", (request) => {
    if (!request.url().startsWith(page.url)) pageErrors.push(`a request left the page's server: ${request.url()}`);
  });
  await tab.goto(`${page.url}?broker=${encodeURIComponent(broker.wsUrl)}`);
  // A wrong password is told, and the page asks again.
  await tab.fill("#user", accounts.page.username);
  await tab.fill("#password", "not-the-password");
  await tab.click("#login button");
  await tab.waitForFunction(() => /Not connected: .*(authori|password)/i.test(document.querySelector("#connection").textContent) &&
                                  !document.querySelector("#login").hidden, null, { timeout: 300000 });
  await tab.fill("#password", accounts.page.password);
  await tab.click("#login button");
  await tab.waitForSelector("#connection:not(.bad)", { timeout: 300000 });
  assert.ok(await tab.locator("#login").isHidden(), "the sign-in form goes once connected");

  for (const rig of rigs) rig.process = startRig(rig, broker);
  const shown = (name) => tab.evaluate((prefix) => {
    const card = document.querySelector(`.rig[data-prefix="${prefix}"]`);
    if (!card) return null;
    return { phase: card.querySelector(".phase").textContent, reason: card.querySelector(".reason").textContent,
             reasonShown: !card.querySelector(".reason").hidden, standsOut: card.classList.contains("stands-out"),
             colour: getComputedStyle(card.querySelector(".phase")).backgroundColor,
             test: card.querySelector(".test-name").textContent, record: card.querySelector(".record-time").textContent };
  }, `lab/${name}`);

  // Each rig reaches its running phase with records on its card before anything else happens.
  for (const rig of rigs) {
    await waitFor(`${rig.name} running on the page`, async () => {
      if (rig.ended != null) throw new Error(`${rig.name} ended (${rig.ended}): see ${work}/${rig.name}.log`);
      const card = await shown(rig.name);
      return card && (card.phase === "Running" || card.phase === "HALTED") && card.record !== "";
    }, 300);
  }
  const killed = rigs.find((rig) => rig.killed);
  killed.process.kill("SIGKILL");

  // A halted rig's status and its stop's alert come as two messages: the reason may follow.
  const cards = await waitFor("the three cards in their phases, the halted one with its reason", async () => {
    const all = await Promise.all(rigs.map((rig) => shown(rig.name)));
    return all.every((card, i) => card && card.phase === rigs[i].phase && (!rigs[i].reason || card.reasonShown)) && all;
  }, 300);
  for (const [i, rig] of rigs.entries()) {
    const card = cards[i];
    assert.equal(card.colour, rig.colour, `${rig.name}'s phase colour`);
    assert.equal(card.test, `${rig.test} (smith)`, `${rig.name}'s test`);
    assert.equal(card.standsOut, rig.phase !== "Running", `${rig.name} stands out`);
    if (rig.reason) assert.equal(card.reason, rig.reason, `${rig.name}'s reason`);
    assert.equal(card.reasonShown, rig.phase !== "Running", `${rig.name}'s reason line`);
  }
  assert.equal(await tab.locator(".rig").count(), rigs.length, "one card per rig");
  await tab.screenshot({ path: path.join(work, "lab_page.png"), fullPage: true });

  // A click on a running rig opens its history, drawn from the records received.
  await tab.click('.rig[data-prefix="lab/rig-a"]');
  await tab.waitForSelector("#history[open] .chart canvas", { timeout: 120000 });
  await waitFor("a few records in rig-a's history", () =>
    tab.evaluate(() => window.labPage.lab.rigs.get("lab/rig-a").history.length >= 3), 300);
  await tab.screenshot({ path: path.join(work, "lab_page_history.png") });

  // The page's account can publish nowhere: a command-like topic and a rig's own status.
  const refusals = await tab.evaluate(async ({ url, username, password }) => {
    const probe = await mqtt.connectAsync(url, { username, password, protocolVersion: 5, reconnectPeriod: 0 });
    const answers = {};
    for (const topic of ["lab/rig-a/command", "lab/rig-a/status"]) {
      try {
        await probe.publishAsync(topic, "stop", { qos: 1 });
        answers[topic] = "accepted";
      } catch (error) {
        answers[topic] = error.code;
      }
    }
    await probe.endAsync();
    return answers;
  }, { url: broker.wsUrl, ...accounts.page });
  assert.deepEqual(refusals, { "lab/rig-a/command": 135, "lab/rig-a/status": 135 }, "the broker refuses the page");
  const stillRunning = await shown("rig-a");
  assert.equal(stillRunning.phase, "Running", "rig-a's status was not overwritten");

  assert.deepEqual(pageErrors, [], "the page ran without errors and fetched nothing from elsewhere");
  for (const rig of rigs.filter((r) => !r.killed))
    assert.equal(rig.ended, undefined, `${rig.name} still runs (see ${work}/${rig.name}.log)`);
  console.log(`The lab page showed ${rigs.length} rigs as expected; screenshots in ${work}`);
}

try {
  await main();
  await cleanUp();
} catch (error) {
  console.error(error.stack || error.message);
  await cleanUp();
  process.exit(1);
}
