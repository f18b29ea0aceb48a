/*
 * Starts copies of Tavrel.exe on a simulated keyboard private to each driver, and finds, waits on
 * and drives their windows. The constructor puts the keyboard's name, presence and state file into
 * this process's environment block, which every copy started afterwards inherits. The destructor
 * asks each copy still running to end and terminates it when it does not. Window lookups poll the
 * top-level windows of a copy's process, while WaitUntilHandled keeps in step with a window's
 * thread through sent messages, a busy query and a forced repaint. Keyboard queries go through
 * AskKeyboard, and pixel comparisons go through Paint, which draws into a 32-bit top-down surface.
 */
#include "testkit/win/program_driver.h"

#include <dlgs.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <sstream>

#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/win/bitmap_copy.h"
#include "shell/win/module_folder.h"
#include "shell/win/win32_handles.h"
#include "testkit/win/keyboard_tool.h"
#include "testkit/win/program_probes.h"
#include "testkit/win/start_process.h"

namespace tavrel::test {
namespace {

// The first of the process's windows that `wanted` accepts, polling up to timeoutMs.
HWND PollForWindow(DWORD processId, DWORD timeoutMs, const std::function<bool(HWND)>& wanted) {
  // Stays null when Poll times out, because it is set only on a match.
  HWND found = nullptr;
  Poll(
      [&] {
        // EnumWindows goes in Z order, so the first match is the topmost window of the process
        // that qualifies.
        for (HWND window : ProgramDriver::WindowsOf(processId, nullptr, false)) {
          if (wanted(window)) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeoutMs, 50);
  return found;
}

// A visible window of the class other than the main window and those in `skip`.
HWND PollForVisible(DWORD processId, DWORD timeoutMs, const wchar_t* className, const std::vector<HWND>& skip = {}) {
  return PollForWindow(processId, timeoutMs, [&](HWND window) {
    // Class names longer than 31 characters are cut short and then never match.
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    // The main window is left out by its GWLP_USERDATA marker, and windows in `skip` are left out
    // so that dialogs already open are not taken for new ones.
    return wcscmp(name, className) == 0 && IsWindowVisible(window) &&
           GetWindowLongPtrW(window, GWLP_USERDATA) != kMainWindowMarker &&
           std::find(skip.begin(), skip.end(), window) == skip.end();
  });
}

// The colours of a width x height surface after `draw` painted on it.
std::vector<uint32_t> Paint(int width, int height, const std::function<void(HDC)>& draw) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  // The DIB section hands back `bits`, a direct pointer to the pixels, so no GetDIBits call is
  // needed afterwards.
  const MemoryDc memory(CreateCompatibleDC(nullptr));
  const GdiObject<HBITMAP> surface(CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  std::vector<uint32_t> colours;
  // An empty result means the surface could not be made; WaitForTrayIcon treats an empty icon as
  // failure.
  if (!surface) return colours;
  const Selection selected(memory.Get(), surface.Get());
  draw(memory.Get());
  // GDI may batch drawing calls; flushing makes sure they have reached `bits` before it is read.
  GdiFlush();
  const auto* first = static_cast<const uint32_t*>(bits);
  // 32-bit rows need no padding, so the pixels are width*height words in row order.
  colours.assign(first, first + width * height);
  for (uint32_t& colour : colours) colour &= 0xFFFFFF;  // the alpha byte is no colour
  return colours;
}

// Whether `part` (side x side) appears anywhere in `whole` (width x height).
bool Contains(const std::vector<uint32_t>& whole, int width, int height, const std::vector<uint32_t>& part, int side) {
  // Tries every placement: a 24x24 whole and a 16x16 part give 9x9 = 81 top-left positions, each
  // compared row by row until a row differs.
  for (int top = 0; top + side <= height; ++top) {
    for (int left = 0; left + side <= width; ++left) {
      bool same = true;
      for (int y = 0; y < side && same; ++y) {
        // Row y of `part` is compared with `side` pixels of `whole`, starting at column `left` of
        // row top+y.
        same = std::equal(part.begin() + y * side, part.begin() + (y + 1) * side,
                          whole.begin() + (top + y) * width + left);
      }
      if (same) return true;
    }
  }
  return false;
}

}  // namespace

int Copy::Wait(DWORD timeoutMs) {
  // Any wait result other than WAIT_OBJECT_0, including a failed wait, gives -1.
  if (WaitForSingleObject(process.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}

// A zero-timeout wait only probes. A failed wait, as on a null handle, reads as not running.
bool Copy::Running() const { return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT; }

Copy::~Copy() {
  // The handles are null when StartProcess failed, because `process` starts zeroed.
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
}

std::wstring ProgramDriver::BinFolder() { return ModuleFolder(); }

ProgramDriver::ProgramDriver(bool keyboardPresent) {
  // The counter numbers the drivers within this process; together with the process id it keeps
  // each driver's keyboard name apart from every other driver's.
  static int counter = 0;
  keyboardName_ = L"program-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
  // These go into the Win32 environment block, which copies started later inherit.
  SetEnvironmentVariableW(L"TAVREL_KEYBOARD_NAME", keyboardName_.c_str());
  SetEnvironmentVariableW(L"TAVREL_KEYBOARD_PRESENT", keyboardPresent ? L"1" : L"0");
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring state = std::wstring(temp) + keyboardName_ + L".bin";
  // Deleted first, so the keyboard does not start from state left by an earlier run that used the
  // same name.
  DeleteFileW(state.c_str());
  SetEnvironmentVariableW(L"TAVREL_KEYBOARD_STATE", state.c_str());
}

ProgramDriver::~ProgramDriver() {
  for (Copy* copy : copies_) {
    if (copy->Running()) {
      // A zero timeout looks only once; without a main window the kill message is skipped and the
      // copy is just waited on.
      if (HWND window = MainWindow(*copy, 0))
        SendMessageTimeoutW(window, kMsgKill, kTagKill, 0, SMTO_ABORTIFHUNG, 3000, nullptr);
      // Exit code 99 marks a copy that had to be forced down. The copy is deleted either way,
      // which closes its handles.
      if (copy->Wait(5000) < 0) TerminateProcess(copy->process.hProcess, 99);
    }
    delete copy;
  }
}

Copy& ProgramDriver::Start(const std::wstring& arguments, const std::wstring& folder) {
  // `folder` is joined directly to the file name, so it must end in a backslash.
  const std::wstring bin = folder.empty() ? BinFolder() : folder;
  auto* copy = new Copy();
  wireLog_.clear();
  wireLogNext_ = 0;
  // The bin folder is also the working directory of the copy.
  if (!StartProcess(L"\"" + bin + L"Tavrel.exe\" " + arguments, copy->process, bin.c_str())) {
    ADD_FAILURE() << "Tavrel.exe did not start (error " << GetLastError() << ")";
  }
  copies_.push_back(copy);
  return *copy;
}

std::vector<HWND> ProgramDriver::WindowsOf(DWORD processId, const wchar_t* className, bool visibleOnly) {
  // Carries the filters and the results through LPARAM into the lambda, which has no captures and
  // so converts to a plain callback.
  struct Walk {
    DWORD processId;
    const wchar_t* className;
    bool visibleOnly;
    std::vector<HWND> found;
  } walk{processId, className, visibleOnly, {}};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* walk = reinterpret_cast<Walk*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = L"";
        GetClassNameW(window, name, 64);
        if (owner == walk->processId && (!walk->className || wcscmp(name, walk->className) == 0) &&
            (!walk->visibleOnly || IsWindowVisible(window))) {
          walk->found.push_back(window);
        }
        // Returning TRUE keeps the enumeration going over every top-level window.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  return walk.found;
}

HWND ProgramDriver::MainWindow(const Copy& copy, DWORD timeoutMs) const {
  return PollForWindow(copy.process.dwProcessId, timeoutMs,
                       [](HWND window) { return GetWindowLongPtrW(window, GWLP_USERDATA) == kMainWindowMarker; });
}

HWND ProgramDriver::StartWithWindowOpen(Copy*& copy) {
  // `copy` is set before any wait, so the caller can still reach the copy when null comes back.
  copy = &Start();
  HWND window = MainWindow(*copy);
  // The window must exist, become visible and settle; the first step that fails gives null.
  if (!window || !WaitVisible(window, true) || !WaitUntilHandled(window)) return nullptr;
  return window;
}

HWND ProgramDriver::MessageBoxOf(const Copy& copy, DWORD timeoutMs) const {
  // "#32770" is the system dialog class, so any top-level dialog of the copy matches, not just
  // message boxes.
  return PollForVisible(copy.process.dwProcessId, timeoutMs, L"#32770");
}

std::vector<std::wstring> ProgramDriver::DismissMessages(const Copy& copy, const std::vector<HWND>& open) const {
  std::vector<std::wstring> texts;
  // Ends when no further box shows within the wait. Boxes in `open` are skipped, so dialogs
  // already showing are neither read nor answered.
  while (HWND box = PollForVisible(copy.process.dwProcessId, texts.empty() ? 15000 : 1000, L"#32770", open)) {
    texts.push_back(MessageText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Waiting until the box is hidden keeps the next search from finding the same box again.
    WaitVisible(box, false);
  }
  return texts;
}

HWND ProgramDriver::ClickForDialog(const Copy& copy, HWND window, int button, int markerId) const {
  // Posted rather than sent: a click that opens a modal dialog would keep a sent message from
  // returning until the dialog closed.
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
  HWND dialog = nullptr;
  Poll([&] {
    dialog = MessageBoxOf(copy, 0);
    // Any dialog is not enough; the marker control picks out the expected one within Poll's
    // default 15 s.
    return dialog && GetDlgItem(dialog, markerId);
  });
  return dialog && WaitUntilHandled(dialog) ? dialog : nullptr;
}

bool ProgramDriver::CloseDialog(HWND dialog, int button, HWND owner) {
  // The button's id as wParam, with notify code 0, ends the dialog as if that button were pressed.
  PostMessageW(dialog, WM_COMMAND, button, 0);
  return WaitVisible(dialog, false) && WaitUntilHandled(owner);
}

HWND ProgramDriver::PopupMenuOf(const Copy& copy, DWORD timeoutMs) const {
  return PollForVisible(copy.process.dwProcessId, timeoutMs, L"#32768");
}

HWND ProgramDriver::TrayWindow(DWORD timeoutMs) {
  HWND tray = nullptr;
  const bool shown = Poll(
      [&] {
        // Found by its window title; it counts only while visible.
        tray = FindWindowW(nullptr, L"Wine System Tray");
        return tray && IsWindowVisible(tray);
      },
      timeoutMs, 50);
  return shown ? tray : nullptr;
}

POINT ProgramDriver::FirstTrayIcon(HWND tray) {
  RECT area{};
  GetWindowRect(tray, &area);
  // A fixed offset from the window's top-left corner; it does not follow the icon size.
  return {area.left + 11, area.top + 31};
}

bool ProgramDriver::WaitForTrayIcon(int iconId, DWORD timeoutMs) {
  // The tray draws the icon the program handed over at the small icon size;
  // the program's icons are opaque, so the background does not show through.
  const int side = GetSystemMetrics(SM_CXSMICON);
  std::vector<uint32_t> icon;
  // Loaded as a data file, so only the resources are read and none of the program's code runs.
  const LibraryHandle program(LoadLibraryExW((BinFolder() + L"Tavrel.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  const IconHandle picture(
      program ? static_cast<HICON>(LoadImageW(program.Get(), MAKEINTRESOURCEW(iconId), IMAGE_ICON, side, side, 0))
              : nullptr);
  if (picture) {
    // Drawn at the small icon size, the same size the tray uses, so the pixels can match exactly.
    icon = Paint(side, side, [&](HDC dc) { DrawIconEx(dc, 0, 0, picture.Get(), side, side, 0, nullptr, DI_NORMAL); });
  }
  if (icon.empty()) return false;
  return Poll(
      [&] {
        // Each round looks for the tray once; a tray that is not there yet just fails that round.
        HWND tray = TrayWindow(0);
        if (!tray) return false;
        // The first icon sits in the top left corner of the client area, within
        // a small border; a second icon would lie beyond it.
        POINT origin{0, 0};
        ClientToScreen(tray, &origin);
        // One and a half icons square: with side 16 the corner is 24x24, which is room for the
        // first icon plus its border.
        const int corner = side + side / 2;
        const std::vector<uint32_t> shown = Paint(corner, corner, [&](HDC dc) {
          // Copies what the screen shows at the tray's client origin into the surface that is
          // compared.
          BitBlt(dc, 0, 0, corner, corner, WindowDc(nullptr).Get(), origin.x, origin.y, SRCCOPY);
        });
        return Contains(shown, corner, corner, icon, side);
      },
      timeoutMs, 50);
}

void ProgramDriver::Mouse(POINT at, DWORD buttonFlags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute input spans 0..65535 across the screen: on a 1024-pixel-wide screen, x 512 gives
  // 512*65535/1023 = 32799 after integer division.
  input.mi.dx = at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  // Moving and pressing in one event makes the button act at the new point.
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttonFlags;
  SendInput(1, &input, sizeof input);
  // The pause gives the system time to deliver the input before the next step.
  Sleep(40);
}

void ProgramDriver::PressKey(WORD key) {
  INPUT input[2]{};
  for (INPUT& stroke : input) {
    stroke.type = INPUT_KEYBOARD;
    stroke.ki.wVk = key;
    // The scan code is filled in as well as the virtual key, for receivers that read scan codes.
    stroke.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  }
  // The second event releases the key that the first pressed.
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
  Sleep(40);
}

bool ProgramDriver::WaitVisible(HWND window, bool visible, DWORD timeoutMs) {
  // IsWindowVisible returns any nonzero BOOL, so it is compared with FALSE before being matched
  // against `visible`.
  return Poll([&] { return (IsWindowVisible(window) != FALSE) == visible; }, timeoutMs, 50);
}

bool ProgramDriver::WaitUntilHandled(HWND window, DWORD timeoutMs) {
  // A thread handles sent messages before posted ones: the second of two sent
  // messages is answered only after what was posted before the first.
  for (int round = 0; round < 2; ++round) {
    // If either round fails or times out, the thread is taken as not answering.
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, nullptr)) return false;
  }
  // The main window's keyboard work runs off its thread; the window says it is
  // busy until the work and its progress picture have ended, hidden window or
  // not (the picture shows only once work lasts). What the ending posted is
  // handled below. Other windows answer 0.
  const auto busy = [window, timeoutMs] {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, kMsgBusyQuery, kTagBusy, 0, SMTO_NORMAL, timeoutMs, &answer) && answer != 0;
  };
  if (busy()) {
    // Polls with the default 20 ms pause until the work ends, then waits again for what its ending
    // posted; the same happens again if the window turns busy once more.
    if (!Poll([&] { return !busy(); }, timeoutMs)) return false;
    return WaitUntilHandled(window, timeoutMs);
  }
  // Paints wait for an empty queue; have the due ones done now.
  return RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN) != FALSE;
}

bool ProgramDriver::SendCommand(HWND window, int id, WORD notifyCode) {
  // lParam is the control's handle, as a real notification from the control carries it; the
  // command gets 15 s to be handled.
  return SendMessageTimeoutW(window, WM_COMMAND, MAKEWPARAM(id, notifyCode),
                             reinterpret_cast<LPARAM>(GetDlgItem(window, id)), SMTO_NORMAL, 15000, nullptr) &&
         WaitUntilHandled(window);
}

// Only the output is kept, so a refusal or a missing keyboard comes back as its message text.
std::string ProgramDriver::Keyboard(const std::string& command) const { return AskKeyboard(command).output; }

int ProgramDriver::KeyboardStatus(const std::string& field) const {
  const std::string status = Keyboard("status");
  const size_t at = status.find(field + " ");
  // Reads the number after the first "field " in the text: a status holding "active profile 3"
  // gives 3 for "active profile", since atoi stops at the first character that is not a digit.
  return at == std::string::npos ? -1 : std::atoi(status.c_str() + at + field.size() + 1);
}

std::vector<std::string> ProgramDriver::WireLog() {
  const ToolRun run = AskKeyboard("log since " + std::to_string(wireLogNext_));
  if (run.exitCode != 0) return {};  // no keyboard, no log
  std::istringstream in(run.output);
  std::string line;
  // The reply must open with a "next N" line, N being the number the next call should ask from.
  if (!std::getline(in, line) || line.rfind("next ", 0) != 0) return {};
  const uint64_t next = std::stoull(line.substr(5));
  if (next < wireLogNext_) {  // a keyboard that started afresh: all of its log is new
    wireLog_.clear();
    wireLogNext_ = 0;
    // Recurses at most once, because the cursor is now 0 and no number is below 0.
    return WireLog();
  }
  wireLogNext_ = next;
  for (; std::getline(in, line);) {
    // Only wire lines, in either direction, are kept; other lines of the reply are dropped.
    if (line.rfind("->", 0) == 0 || line.rfind("<-", 0) == 0) wireLog_.push_back(line);
  }
  // Returns the whole log gathered so far, not only the new lines.
  return wireLog_;
}

void ProgramDriver::ClearWireLog() {
  // The cursor stays as it is. If the keyboard's numbering falls below it, WireLog's restart
  // branch starts over from 0.
  Keyboard("log clear");
  wireLog_.clear();
}

std::vector<uint8_t> ProgramDriver::KeyboardBytes(const std::string& area, size_t offset, size_t length) const {
  // The command reads "read AREA OFFSET LENGTH", in the form tavrel-keyboard.exe takes.
  const ToolRun run = AskKeyboard("read " + area + " " + std::to_string(offset) + " " + std::to_string(length));
  std::vector<uint8_t> bytes;
  if (run.exitCode != 0) return bytes;
  std::istringstream printed(run.output);
  // Every token in the output is read as one hex byte.
  for (std::string hex; printed >> hex;) bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
  return bytes;
}

bool ProgramDriver::ChooseFile(const Copy& copy, const std::wstring& path) const {
  constexpr int kFileNameBox = cmb13;  // the file dialogs' file-name field
  HWND dialog = nullptr;
  if (!Poll([&] {
        // Each round looks once. The file dialog is a #32770 window too, told apart by its
        // file-name field.
        dialog = MessageBoxOf(copy, 0);
        return dialog && GetDlgItem(dialog, kFileNameBox);
      })) {
    return false;
  }
  SetDlgItemTextW(dialog, kFileNameBox, path.c_str());
  // IDOK accepts the name typed into the field, as pressing the dialog's OK button would.
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return WaitVisible(dialog, false);
}

std::vector<uint32_t> ProgramDriver::ScreenPixels(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  // An empty or inverted rectangle gives no pixels instead of a zero-sized surface.
  if (width <= 0 || height <= 0) return {};
  const WindowDc screen(nullptr);
  // Going through Paint gives the same 0x00RRGGBB row layout as SkinBitmapPixels, so the two can
  // be compared directly.
  return Paint(width, height,
               [&](HDC memory) { BitBlt(memory, 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY); });
}

std::vector<uint32_t> ProgramDriver::SkinBitmapPixels(const std::wstring& name, SIZE& size) {
  const std::wstring path = BinFolder() + L"Skins\\" + name;
  const GdiObject<HBITMAP> bitmap(
      static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)));
  // The size is zero when the file did not load, and it is reported to the caller either way.
  size = bitmap ? BitmapSize(bitmap.Get()) : SIZE{0, 0};
  if (size.cx <= 0 || size.cy <= 0) return {};
  return Paint(size.cx, size.cy, [&](HDC memory) {
    const MemoryDc source(CreateCompatibleDC(memory));
    // The bitmap is selected into its own memory DC only for the copy; the Selection is undone
    // before that DC goes away.
    const Selection selected(source.Get(), bitmap.Get());
    BitBlt(memory, 0, 0, size.cx, size.cy, source.Get(), 0, 0, SRCCOPY);
  });
}

bool ProgramDriver::SaveScreenshot(HWND window, const std::wstring& path) {
  RECT area;
  if (!GetWindowRect(window, &area)) return false;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  GdiObject<HBITMAP> bitmap;
  {
    // The DCs and the selection end with this block, so the bitmap is no longer selected into a DC
    // when GDI+ reads it.
    const WindowDc screen(nullptr);
    const MemoryDc memory(CreateCompatibleDC(screen.Get()));
    bitmap.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
    const Selection selected(memory.Get(), bitmap.Get());
    BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
  }

  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  // GDI+ is started and shut down within each call, and the token pairs the two calls.
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  Gdiplus::GpBitmap* picture = nullptr;
  bool saved = false;
  if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap.Get(), nullptr, &picture) == Gdiplus::Ok) {
    // The PNG encoder of GDI+.
    const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    saved = Gdiplus::DllExports::GdipSaveImageToFile(picture, path.c_str(), &png, nullptr) == Gdiplus::Ok;
    // The picture is disposed of before GDI+ shuts down.
    Gdiplus::DllExports::GdipDisposeImage(picture);
  }
  Gdiplus::GdiplusShutdown(token);
  return saved;
}

}  // namespace tavrel::test
