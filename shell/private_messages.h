// The program's private window messages and the tags they carry in wParam.
// A window ignores one of these messages whose wParam is not its tag. Every
// window-side sender and receiver (start-up hand-over, main window, dialogs)
// takes its numbers from here.
#pragma once
#include <cstdint>

namespace tavrel {

enum PrivateMessage : unsigned {
  kMsgCloseChildren = 18259,   // keyboard removed: close the child dialogs (no tag)
  kMsgGKeyRefresh = 20549,     // with kTagDel
  kMsgProfileRefresh = 21586,  // with kTagProf
  kMsgOpen = 21328,            // with kTagOpen
  kMsgInit = 19790,            // with kTagInit
  kMsgKill = 19787,            // with kTagKill
  kMsgLanguage = 20545,        // with kTagLang; lParam = language index
  kMsgTrayCallback = 1725,     // the notification-area icon's mouse messages (no tag)
  kMsgLightingSlider = 10449,  // the lighting panel's sliders report their position (no tag)
  kMsgWindowTask = 18260,      // with kTagTask; lParam = work for the window's thread
  kMsgBusyQuery = 16981,       // with kTagBusy; answers 1 while keyboard work or its progress picture lasts
};

// Four ASCII letters, the first in the most significant byte, except KILL
// (its bytes in memory spell the word) and DEL (the text with its zero, read
// little-endian).
enum PrivateTag : std::uint32_t {
  kTagOpen = 0x4F50454E,  // 'OPEN'
  kTagInit = 0x494E4954,  // 'INIT'
  kTagProf = 0x50524F46,  // 'PROF'
  kTagLang = 0x4C414E47,  // 'LANG'
  kTagKill = 0x4C4C494B,  // "KILL" in memory order
  kTagDel = 0x004C4544,   // "DEL"
  kTagTask = 0x5441534B,  // 'TASK'
  kTagBusy = 0x42555359,  // 'BUSY'
};

enum PrivateTimer : unsigned {
  kTimerApplyProgress = 1050,    // Apply's progress frames
  kTimerLightingRefresh = 1051,  // started by the keyboard's lighting event
  kTimerBuildAhead = 1052,       // the window is on the screen: make the assignment dialog
};

// Marker in the main window's user data, so other copies can find it: 'MAIN'.
inline constexpr std::intptr_t kMainWindowMarker = 0x4D41494E;

}  // namespace tavrel
