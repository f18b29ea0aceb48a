// Entry point of the Windows program.
#include <windows.h>

#include <cstdio>

#include "app/startup.h"

namespace {

// A crash ends the process with a fixed code instead of starting a debugger.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "Unhandled exception 0x%08lx\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  SetUnhandledExceptionFilter(EndOnCrash);
  tavrel::CTavrelApp app;
  return app.Run(instance);
}
