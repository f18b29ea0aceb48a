// The control language of the simulated keyboard: what a person or a test types
// to tavrel-keyboard.exe, carried to the library over its control pipe.
//
//   plug | unplug | bank | event CODE | status | log | log clear
//   log since N  (a line "next M", then the lines logged from line N on; lines
//                 are numbered from the first ever logged, a clear keeps counting)
//   fault drop N | fault wrong-command [N] | fault status FE|FF [N]
//   fault ignore-write [N]
//   fault refuse [off] | fault unplug-after N | fault clear
//   latency MS
//   read lighting|usersets OFFSET LENGTH | write lighting|usersets OFFSET HEX...
//     (the keyboard's own memory, as a change made on the keyboard itself)
//
// The reply starts with a line "ok" or "error: <why>"; what a command prints
// (the wire log, the status) follows on the next lines.
#pragma once
#include <string>

namespace tavrel::sim {

class SimulatedService;

std::string RunControlCommand(SimulatedService& service, const std::string& line);

// "\\.\pipe\tavrel-keyboard-<name>", name from TAVREL_KEYBOARD_NAME (default
// "default"), so that parallel tests each drive their own keyboard.
std::string ControlPipeName();

}  // namespace tavrel::sim
