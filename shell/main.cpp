// Entry point of the Windows program.
#include <windows.h>

#include "model/program_state.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  auto* state = new tavrel::ProgramState();
  {
    // Both locks are held, profile first and then upload, while the default record is built and
    // freed; the guards release them before the state is deleted.
    std::lock_guard<std::recursive_mutex> profile(state->profileLock);
    std::lock_guard<std::recursive_mutex> upload(state->uploadLock);
    tavrel::BuildDefaultRecord(state->record);
    tavrel::FreeRecord(state->record);
  }
  delete state;
  return 0;
}
