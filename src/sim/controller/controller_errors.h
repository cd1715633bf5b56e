/*
 * Builds the refusals that the simulated controller's commands throw. Each one pairs a code with a
 * reason. The interpreter catches the refusal, answers "?" and keeps it as the last error, which
 * "TC" later reports.
 */
#pragma once

#include <string>

namespace gt::sim {

// Why the simulated controller refused a command: the code and text that "TC1" reports.
struct CommandRejected {
    int code;
    std::string reason;
};

namespace rejection {
inline CommandRejected unrecognized() { return {1, "Unrecognized command"}; }
inline CommandRejected notWhileMoving() { return {3, "Command not valid while running"}; }
inline CommandRejected outOfRange() { return {6, "Number out of range"}; }
inline CommandRejected badArgument() { return {7, "Invalid argument"}; }
inline CommandRejected motorOff() { return {20, "Begin not valid with motor off"}; }
inline CommandRejected noArray() { return {21, "Array not declared"}; }
inline CommandRejected noArraySpace() { return {22, "Not enough array space"}; }
inline CommandRejected recordNotSet() { return {23, "Record arrays and data not set up"}; }
// Used only for a fault injected on demand, so the code tells it apart from a real refusal.
inline CommandRejected injected() { return {30, "Error reply on demand"}; }
inline CommandRejected labelNotFound() { return {40, "Label not found"}; }
inline CommandRejected onlyInProgram() { return {41, "Only valid in a program"}; }
inline CommandRejected undefinedVariable() { return {42, "Variable not defined"}; }
inline CommandRejected badThread() { return {43, "Thread number out of range"}; }
}  // namespace rejection

}  // namespace gt::sim
