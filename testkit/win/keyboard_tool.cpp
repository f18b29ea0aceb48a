#include "testkit/win/keyboard_tool.h"

#include <windows.h>

#include "corvex/win/control_pipe_client.h"
#include "shell/win/module_folder.h"
#include "shell/win/win32_handles.h"
#include "testkit/win/start_process.h"

namespace tavrel::test {
namespace {

constexpr DWORD kToolTimeoutMs = 10000;

}  // namespace

ToolRun RunBesideTool(const std::wstring& program, const std::string& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  KernelHandle readEnd, writeEnd;
  if (!CreatePipe(readEnd.Receive(), writeEnd.Receive(), &inherit, 0)) return {~0ul, "could not make a pipe"};
  SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd.Get();
  startup.hStdError = writeEnd.Get();
  PROCESS_INFORMATION process{};
  // The tool's arguments are plain ASCII.
  const std::wstring command =
      L"\"" + ModuleFolder() + program + L"\" " + std::wstring(arguments.begin(), arguments.end());
  const bool started = StartProcess(command, process, nullptr, &startup);
  writeEnd.Reset();  // the tool holds its own copy; reading ends when it exits
  if (!started) return {~0ul, "could not start the tool"};
  const KernelHandle toolProcess(process.hProcess), toolThread(process.hThread);
  ToolRun run{~0ul, ""};
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(readEnd.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) run.output.append(chunk, got);
  if (WaitForSingleObject(process.hProcess, kToolTimeoutMs) == WAIT_OBJECT_0) {
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    run.exitCode = exitCode;
  } else {
    TerminateProcess(process.hProcess, 1);
  }
  return run;
}

ToolRun AskKeyboard(const std::string& command) {
  // The drivers set the keyboard's name in the process's environment block,
  // which the C library's copy (read by ControlPipeName) does not see; a
  // started tool inherits the block, so take it from there the same way.
  char keyboard[256] = "";
  const DWORD length = GetEnvironmentVariableA("TAVREL_KEYBOARD_NAME", keyboard, sizeof keyboard);
  const std::string name =
      std::string("\\\\.\\pipe\\tavrel-keyboard-") + (length > 0 && length < sizeof keyboard ? keyboard : "default");
  std::string reply;
  if (!sim::AskKeyboard(name, command, &reply)) return {2, "no simulated keyboard answers on " + name + "\n"};
  const size_t firstEnd = reply.find('\n');
  if (firstEnd == std::string::npos || reply.compare(0, firstEnd, "ok") != 0) {
    return {1, reply.empty() ? "no reply\n" : reply.substr(0, firstEnd) + "\n"};
  }
  return {0, reply.substr(firstEnd + 1)};
}

}  // namespace tavrel::test
