/*
 * Connects to the keyboard's control pipe, retrying while the server is between clients, sends one
 * newline-ended command and reads until the server closes the pipe.
 */
#include "corvex/win/control_pipe_client.h"

#include <windows.h>

namespace tavrel::sim {
namespace {

HANDLE OpenPipe(const std::string& name) {
  // The server re-creates its pipe between clients: retry for about two seconds.
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pipe != INVALID_HANDLE_VALUE) return pipe;
    // ERROR_PIPE_BUSY means an instance exists but is taken, so wait on it; any other error sleeps
    // before the next try. 100 tries of 20 ms give the limit.
    if (GetLastError() == ERROR_PIPE_BUSY)
      WaitNamedPipeA(name.c_str(), 20);
    else
      Sleep(20);
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool AskKeyboard(const std::string& pipeName, const std::string& line, std::string* reply) {
  HANDLE pipe = OpenPipe(pipeName);
  if (pipe == INVALID_HANDLE_VALUE) return false;
  const std::string sent = line + "\n";
  DWORD wrote = 0;
  WriteFile(pipe, sent.data(), static_cast<DWORD>(sent.size()), &wrote, nullptr);
  reply->clear();
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) reply->append(chunk, got);
  CloseHandle(pipe);
  return true;
}

}  // namespace tavrel::sim
