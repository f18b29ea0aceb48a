// Drives the simulated keyboard of the test's environment (TAVREL_KEYBOARD_NAME):
// through its control tool, which sits beside the test program, or in-process
// over the same control pipe.
#pragma once
#include <string>

namespace tavrel::test {

struct ToolRun {
  unsigned long exitCode;  // as the tool's: 0 done, 1 refused, 2 no keyboard; ~0 when the tool did not run or end
  std::string output;      // standard output and standard error
};

// Starts a program that sits beside the test program (tavrelctl.exe, ...)
// with the arguments, and waits for it to end.
ToolRun RunBesideTool(const std::wstring& program, const std::string& arguments);
// Starts tavrel-keyboard.exe, for what is about the tool itself.
inline ToolRun RunKeyboardTool(const std::string& arguments) {
  return RunBesideTool(L"tavrel-keyboard.exe", arguments);
}
// The same command asked in-process: the exit code and output the tool would give.
ToolRun AskKeyboard(const std::string& command);

}  // namespace tavrel::test
