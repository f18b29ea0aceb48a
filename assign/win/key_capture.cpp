#include "assign/win/key_capture.h"

#include "assign/assignment_rules.h"

namespace tavrel {
namespace {

constexpr KeyCode kPrintScreen = 0x137;

KeyCode CodeOfSystemKey(DWORD vk) {
  switch (vk) {
    case VK_LWIN: return kKeyLeftWin;
    case VK_RWIN: return kKeyRightWin;
    case VK_APPS: return 0x15D;
    default: return 0;
  }
}

}  // namespace

bool KeyCapture::Start(Captured captured, std::function<bool()> keyboardChecked) {
  captured_ = std::move(captured);
  keyboardChecked_ = std::move(keyboardChecked);
  return hooks_.Install(*this);
}

// Capturable codes are swallowed, and taken on the first press (Print Screen
// reports only its release).
bool KeyCapture::OnThreadKey(KeyCode code, bool press, bool wasDown) {
  if (!assign::CapturesKeyCode(code)) return false;
  if (keyboardChecked_() && ((press && !wasDown) || code == kPrintScreen)) captured_(code);
  return true;
}

bool KeyCapture::OnSystemKey(DWORD virtualKey, bool press) {
  const KeyCode key = CodeOfSystemKey(virtualKey);
  if (key == 0) return false;
  if (press) captured_(key);
  return true;
}

}  // namespace tavrel
