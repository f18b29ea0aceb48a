// The client side of the simulated keyboard's control pipe: one command line
// out, the whole reply back. The control tool and the tests that drive a
// keyboard in-process share it.
#pragma once
#include <string>

namespace tavrel::sim {

// Sends `line` (one command, without its newline) to the pipe `pipeName` and
// reads the reply ("ok\n..." or "error: ...\n") into *reply; false when no
// keyboard answers there within about two seconds.
bool AskKeyboard(const std::string& pipeName, const std::string& line, std::string* reply);

}  // namespace tavrel::sim
