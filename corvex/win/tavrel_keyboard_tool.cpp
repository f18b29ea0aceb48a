// tavrel-keyboard.exe: drives the simulated keyboard of a running program (or
// test) through its control pipe. "tavrel-keyboard unplug", "... fault drop 2",
// "... log". The words are sent as one line; the reply is printed.
// Exit code: 0 done, 1 the keyboard refused the command, 2 no keyboard reached.
#include <windows.h>

#include <cstdio>
#include <string>

#include "corvex/control_commands.h"

namespace {

HANDLE OpenPipe(const std::string& name) {
  // The server re-creates its pipe between clients: retry for about two seconds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) return pipe;
    if (GetLastError() == ERROR_PIPE_BUSY)
      WaitNamedPipeA(name.c_str(), 20);
    else
      Sleep(20);
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: tavrel-keyboard plug | unplug | bank | event CODE | status | log [clear]\n"
                 "       | fault drop N | fault wrong-command [N] | fault status FE|FF [N]\n"
                 "       | fault ignore-write [N] | fault refuse [off] | fault unplug-after N | fault clear\n"
                 "       | latency MS\n"
                 "       | read|write lighting|usersets|macros|keymaps|default-keymap OFFSET ...\n"
                 "       | capacity UNITS\n");
    return 2;
  }
  std::string line = argv[1];
  for (int i = 2; i < argc; ++i) line += std::string(" ") + argv[i];
  line += "\n";

  const std::string name = tavrel::sim::ControlPipeName();
  HANDLE pipe = OpenPipe(name);
  if (pipe == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "no simulated keyboard answers on %s\n", name.c_str());
    return 2;
  }
  DWORD wrote = 0;
  WriteFile(pipe, line.data(), static_cast<DWORD>(line.size()), &wrote, nullptr);
  std::string reply;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) reply.append(chunk, got);
  CloseHandle(pipe);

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
