// Runs the simulated keyboard's control tool, which sits beside the test program.
#pragma once
#include <string>

namespace tavrel::test {

struct ToolRun {
  unsigned long exitCode;  // ~0 when the tool could not be started or did not end
  std::string output;      // standard output and standard error
};

ToolRun RunKeyboardTool(const std::string& arguments);

}  // namespace tavrel::test
