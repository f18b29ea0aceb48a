// The program's binding of the device-service library, under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include "device/device_link.h"
#include "device/headless_window.h"
#include "device/win/service_library.h"
#include "model/key_codes.h"
#include "model/program_state.h"
#include "shell/win/module_folder.h"

namespace tavrel::device {
namespace {

std::wstring ModuleFileOf(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module))
    return std::wstring();
  return ModulePath(module);
}

// The stand-in keyboard behind Corvex.dll keeps its memory in a file: a fresh one
// per run, so it starts factory-new.
void UseFreshKeyboardState() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring path = std::wstring(temp) + L"tavrel-device-win-test.bin";
  DeleteFileW(path.c_str());
  SetEnvironmentVariableW(L"TAVREL_KEYBOARD_STATE", path.c_str());
}

TEST(ServiceLibrary, FailsWhenAnExportIsMissingInitIsNotPositiveOrTheFileIsAbsent) {
  const std::wstring folder = ModuleFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_FALSE(BindServiceLibrary(folder + L"StandInMissingExport.dll"));
  EXPECT_FALSE(BindServiceLibrary(folder + L"StandInInitZero.dll"));
  EXPECT_FALSE(BindServiceLibrary(folder + L"StandInInitNegative.dll"));
  EXPECT_FALSE(BindServiceLibrary(folder + L"NoSuchLibrary.dll"));
  // A library refused is unloaded again.
  EXPECT_EQ(GetModuleHandleW(L"StandInInitZero.dll"), nullptr);
}

TEST(ServiceLibrary, LoadsTheLibraryFromTheProgramFolderNotTheCurrentFolder) {
  UseFreshKeyboardState();
  // A library of the same name in the current folder must not be the one taken.
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  const std::wstring decoyFolder = std::wstring(temp) + L"tavrel-decoy\\";
  CreateDirectoryW(decoyFolder.c_str(), nullptr);
  ASSERT_TRUE(
      CopyFileW((ModuleFolder() + L"StandInInitZero.dll").c_str(), (decoyFolder + L"Corvex.dll").c_str(), FALSE));
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(decoyFolder.c_str());

  const auto api = BindDeviceService();

  SetCurrentDirectoryW(previous);
  ASSERT_TRUE(api);
  EXPECT_EQ(ModuleFileOf(reinterpret_cast<const void*>(api->Init)), ModuleFolder() + L"Corvex.dll");
}

TEST(ServiceLibrary, LinkTalksToTheKeyboardThroughTheLibrarysCallbackThread) {
  UseFreshKeyboardState();
  const auto api = BindDeviceService();
  ASSERT_TRUE(api);
  ProgramState state;
  state.startHidden = true;
  HeadlessWindow window;
  DeviceLink link(*api, state, window);
  link.Start();
  ASSERT_TRUE(link.WaitForWorkersFinished(1, 10000));

  // The arrival read the keyboard's factory map and settings through the callback.
  EXPECT_EQ(state.mirror.attachState.load(), 1);
  // The simulated keyboard's own map: the built-in one with its eighteen G-keys.
  const KeyMap map = state.mirror.DefaultKeyMap();
  int gKeys = 0;
  for (int position = 0; position < kKeyPositions; ++position) {
    const KeyCode code = CodeOfMatrix(&map[3 * position]);
    gKeys += code >= kKeyFirstGKey && code <= kKeyLastGKey;
  }
  EXPECT_EQ(gKeys, kGKeyCount);
  EXPECT_GT(state.mirror.macroCapacity.load(), 0u);

  std::vector<uint8_t> page(512, 0x5A);
  EXPECT_EQ(link.Commands().Begin(), kDone);
  EXPECT_EQ(link.Commands().WriteKeyMap(page.data(), 1), kDone);
  EXPECT_EQ(link.Commands().End(), kDone);
  std::vector<uint8_t> back(512);
  EXPECT_EQ(link.Commands().ReadKeyMap(back.data(), 1), kDone);
  EXPECT_EQ(back, page);
}

}  // namespace
}  // namespace tavrel::device
