// Drives the real program under Wine: starts copies of Tavrel.exe on a private
// simulated keyboard, finds their main window by its 'MAIN' marker, talks to
// the keyboard over its control pipe and takes screenshots.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::test {

// A program copy started with CreateProcess.
struct Copy {
  PROCESS_INFORMATION process{};
  // Waits for the process to end; its exit code, or -1 on timeout.
  int Wait(DWORD timeoutMs);
  bool Running() const;
  ~Copy();
};

class ProgramDriver {
 public:
  // keyboardPresent: whether the simulated keyboard is plugged in at start.
  explicit ProgramDriver(bool keyboardPresent);
  ~ProgramDriver();  // ends every copy still running

  // Starts Tavrel.exe with the arguments (no wait), from `folder` (ending in a
  // backslash) when given, else from the build's bin folder.
  Copy& Start(const std::wstring& arguments = L"", const std::wstring& folder = L"");
  // The 'MAIN' window of a copy, waiting up to timeoutMs; null when none shows up.
  HWND MainWindow(const Copy& copy, DWORD timeoutMs = 15000) const;
  // Starts a copy and waits until the keyboard's arrival has opened its window
  // and the window has settled; the window, or null.
  HWND StartWithWindowOpen(Copy*& copy);
  // Top-level windows of a process in Z order, of a class (null: any).
  static std::vector<HWND> WindowsOf(DWORD processId, const wchar_t* className, bool visibleOnly);
  // Polls until the window's visibility is `visible`; false on timeout.
  static bool WaitVisible(HWND window, bool visible, DWORD timeoutMs = 15000);
  // Waits until the window's thread has handled what was posted to it so far
  // and painted what is due; false when it does not answer within timeoutMs.
  static bool WaitUntilHandled(HWND window, DWORD timeoutMs = 15000);
  // A control's command as the control reports it, sent, so the window has
  // done all of it when this returns (its handler may take messages in
  // between, which a wait for an empty queue would mistake for the end).
  // Only for commands that open no modal window; false when not answered.
  static bool SendCommand(HWND window, int id, WORD notifyCode = BN_CLICKED);
  // A top-level dialog window (message box) of the copy, waiting up to timeoutMs.
  HWND MessageBoxOf(const Copy& copy, DWORD timeoutMs = 15000) const;
  // The texts of the message boxes the copy shows one after another over its
  // dialogs `open`, each answered with OK: the first is awaited up to 15 s,
  // each further one up to 1 s.
  std::vector<std::wstring> DismissMessages(const Copy& copy, const std::vector<HWND>& open = {}) const;
  // Clicks `button` of `window` and waits for the dialog it opens, known by
  // its control `markerId`, to settle; null when none opens.
  HWND ClickForDialog(const Copy& copy, HWND window, int button, int markerId) const;
  // Ends a dialog with `button` and waits until it is gone and its owner settled.
  static bool CloseDialog(HWND dialog, int button, HWND owner);

  // The popup menu (class #32768) a copy shows, waiting up to timeoutMs.
  HWND PopupMenuOf(const Copy& copy, DWORD timeoutMs = 15000) const;

  // Wine's stand-in for the taskbar's notification area, shown while it holds
  // an icon; null when it does not show up within timeoutMs.
  static HWND TrayWindow(DWORD timeoutMs = 15000);
  // Where the first icon of that window sits on the screen.
  static POINT FirstTrayIcon(HWND tray);
  // Polls until that window shows the icon resource `iconId` of Tavrel.exe:
  // how the program shows that it has taken in the keyboard's arrival
  // (IDI_CONNECTED) or removal (IDR_MAINFRAME). False on timeout.
  static bool WaitForTrayIcon(int iconId, DWORD timeoutMs = 15000);
  // Real user input: moves the mouse to `at` with the button flags
  // (MOUSEEVENTF_RIGHTDOWN, ...), and a key pressed and released.
  static void Mouse(POINT at, DWORD buttonFlags = 0);
  static void PressKey(WORD key);

  // Gives the keyboard the command (as tavrel-keyboard.exe takes it); what the tool would print.
  std::string Keyboard(const std::string& command) const;
  // A number of the keyboard's "status" ("active profile", "bank reports", ...); -1 when missing.
  int KeyboardStatus(const std::string& field) const;
  // The keyboard's wire log as lines since the last clear; each call asks only
  // for what is new since the one before.
  std::vector<std::string> WireLog();
  void ClearWireLog();
  // Bytes of the keyboard's memory, read over its control pipe: `area` is
  // lighting, usersets, macros, keymaps or default-keymap; none when it cannot be read.
  std::vector<uint8_t> KeyboardBytes(const std::string& area, size_t offset, size_t length) const;
  // Answers the file dialog a copy opened (Restore, Backup) with `path`;
  // false when none opened or it did not close.
  bool ChooseFile(const Copy& copy, const std::wstring& path) const;

  // The pixels the screen shows in the rectangle, row by row, as 0x00RRGGBB.
  static std::vector<uint32_t> ScreenPixels(const RECT& area);
  // The pixels of a .bmp file of the program's skin folder, as ScreenPixels
  // gives them, with its size; none when it cannot be read.
  static std::vector<uint32_t> SkinBitmapPixels(const std::wstring& name, SIZE& size);
  // Saves the window's screen area as a PNG file; false when it could not.
  static bool SaveScreenshot(HWND window, const std::wstring& path);
  static std::wstring BinFolder();

 private:
  std::wstring keyboardName_;
  std::vector<Copy*> copies_;
  // The wire log read so far, and the number of its next line; a new copy may
  // bring a new keyboard, whose numbers start again.
  std::vector<std::string> wireLog_;
  uint64_t wireLogNext_ = 0;
};

}  // namespace tavrel::test
