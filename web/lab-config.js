// Where the lab page finds the broker, and which rigs it shows. Edit to suit the lab; the page's
// address may override both: index.html?broker=wss://lab.example.net/mqtt&root=lab/%2B
window.labPageConfig = {
  // Over https the page expects the TLS proxy to pass /mqtt to the broker's websockets listener.
  broker: location.protocol === "https:" ? `wss://${location.host}/mqtt`
                                         : `ws://${location.hostname || "localhost"}:9001`,
  // The rigs' topic prefixes: one level under lab/, as in the shipped access list.
  topicRoot: "lab/+",
  // How many hours of each rig's records the history keeps (as received since the page opened).
  historyHours: 6,
};
