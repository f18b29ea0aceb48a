// Entry point of the Windows program.
#include <windows.h>

#include <cstdio>

#include "app/startup.h"

namespace {

// Prints one code address as module+offset, which addr2line turns into a line.
void PrintFrame(DWORD64 address) {
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH] = L"?";
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(address), &module)) {
    GetModuleFileNameW(module, path, MAX_PATH);
  }
  const wchar_t* name = wcsrchr(path, L'\\');
  std::fprintf(stderr, "  at %ls+0x%llx\n", name ? name + 1 : path,
               static_cast<unsigned long long>(address - reinterpret_cast<DWORD64>(module)));
}

// A crash ends the process with a fixed code instead of starting a debugger,
// after printing the stack so that a crash seen once can be found.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info) {
  std::fprintf(stderr, "Unhandled exception 0x%08lx\n",
               static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
  CONTEXT context = *info->ContextRecord;
  for (int depth = 0; depth < 32 && context.Rip != 0; ++depth) {
    PrintFrame(context.Rip);
    DWORD64 base = 0;
    RUNTIME_FUNCTION* entry = RtlLookupFunctionEntry(context.Rip, &base, nullptr);
    if (entry == nullptr) break;
    void* handler_data = nullptr;
    DWORD64 frame = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, entry, &context, &handler_data, &frame, nullptr);
  }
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
