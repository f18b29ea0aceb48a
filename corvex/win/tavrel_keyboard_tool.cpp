// tavrel-keyboard.exe: drives the simulated keyboard of a running program (or
// test) through its control pipe. "tavrel-keyboard unplug", "... fault drop 2",
// "... log". The words are sent as one line; the reply is printed.
// Exit code: 0 done, 1 the keyboard refused the command, 2 no keyboard reached.
#include <cstdio>
#include <string>

#include "corvex/control_commands.h"
#include "corvex/win/control_pipe_client.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: tavrel-keyboard plug | unplug | bank | event CODE | status | log [clear | since N]\n"
                 "       | fault drop N | fault wrong-command [N] | fault status FE|FF [N]\n"
                 "       | fault ignore-write [N] | fault refuse [off] | fault unplug-after N | fault clear\n"
                 "       | latency MS\n"
                 "       | read|write lighting|usersets|macros|keymaps|default-keymap OFFSET ...\n"
                 "       | capacity UNITS\n");
    return 2;
  }
  std::string line = argv[1];
  for (int i = 2; i < argc; ++i) line += std::string(" ") + argv[i];

  const std::string name = tavrel::sim::ControlPipeName();
  std::string reply;
  if (!tavrel::sim::AskKeyboard(name, line, &reply)) {
    std::fprintf(stderr, "no simulated keyboard answers on %s\n", name.c_str());
    return 2;
  }

  const size_t firstEnd = reply.find('\n');
  const std::string status = reply.substr(0, firstEnd);
  const std::string printed = firstEnd == std::string::npos ? "" : reply.substr(firstEnd + 1);
  if (status != "ok") {
    std::fprintf(stderr, "%s\n", status.empty() ? "no reply" : status.c_str());
    return 1;
  }
  std::fputs(printed.c_str(), stdout);
  return 0;
}
