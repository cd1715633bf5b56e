// The lab's broker for the lab page's test and its scale bench: mosquitto started on the shipped
// configuration (packaging/mosquitto), its listeners moved to free loopback ports and its files
// to a work folder, with the page's and the rigs' accounts in a fresh password file.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import path from "node:path";

export const accounts = {
  page: { username: "lab-page", password: "page-word-31" },
  rig: { username: "lab-rig", password: "rig-word-31" },
};

export function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Polls until `probe` gives a value, up to `seconds`; the bound is generous, the poll short.
export async function waitFor(what, probe, seconds) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up after ${seconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

function accepts(port) {
  return new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1");
    socket.on("connect", () => { socket.destroy(); resolve(true); });
    socket.on("error", () => resolve(false));
  });
}

function replaceOnce(text, from, to) {
  const parts = text.split(from);
  if (parts.length !== 2) throw new Error(`the shipped configuration should say "${from}" once`);
  return parts.join(to);
}

export async function startBroker(sourceDir, work) {
  const shipped = path.join(sourceDir, "packaging", "mosquitto");
  const mqttPort = await freePort();
  const wsPort = await freePort();
  const acl = path.join(work, "gear-tester-lab.acl");
  const passwords = path.join(work, "gear-tester-lab.passwd");
  fs.copyFileSync(path.join(shipped, "gear-tester-lab.acl"), acl);
  let conf = fs.readFileSync(path.join(shipped, "gear-tester-lab.conf"), "utf8");
  conf = replaceOnce(conf, "/etc/mosquitto/gear-tester-lab.passwd", passwords);
  conf = replaceOnce(conf, "/etc/mosquitto/gear-tester-lab.acl", acl);
  conf = replaceOnce(conf, "listener 1883\n", `listener ${mqttPort} 127.0.0.1\n`);
  conf = replaceOnce(conf, "listener 9001 127.0.0.1\n", `listener ${wsPort} 127.0.0.1\n`);
  const confFile = path.join(work, "gear-tester-lab.conf");
  fs.writeFileSync(confFile, conf);
  fs.rmSync(passwords, { force: true });
  for (const { username, password } of Object.values(accounts))
    execFileSync("mosquitto_passwd", [...(fs.existsSync(passwords) ? [] : ["-c"]), "-b", passwords, username, password]);
  const log = fs.openSync(path.join(work, "mosquitto.log"), "w");
  const broker = spawn(process.env.GT_MOSQUITTO_BROKER || "/usr/sbin/mosquitto", ["-c", confFile],
                       { stdio: ["ignore", log, log] });
  const ended = new Promise((resolve) => broker.on("exit", (code) => resolve(code)));
  await waitFor("the broker's listeners", async () => {
    if (broker.exitCode != null) throw new Error(`mosquitto ended (${broker.exitCode}): see ${work}/mosquitto.log`);
    return (await accepts(mqttPort)) && (await accepts(wsPort));
  }, 30);
  return { process: broker, ended, mqttPort, wsPort, mqttUrl: `mqtt://127.0.0.1:${mqttPort}`,
           wsUrl: `ws://127.0.0.1:${wsPort}` };
}

// A static server of the built page on a free loopback port.
export async function servePage(pageDir) {
  const http = await import("node:http");
  const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".txt": "text/plain" };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(pageDir, name === "/" ? "index.html" : name);
    if (!file.startsWith(pageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}
