#pragma once

namespace gt {

// The chosen backend of every outside component the program talks to (simulated rig, real
// links). Each device layer adds its interface here as it is built.
struct Devices {};

}  // namespace gt
