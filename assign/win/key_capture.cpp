/*
 * Routes the keyboard hooks' keys through the shared capture rules. Start stores both callbacks
 * before it installs the hooks, because each hooked key calls them.
 */
#include "assign/win/key_capture.h"

#include "assign/key_capture_rules.h"

namespace tavrel {

bool KeyCapture::Start(Captured captured, std::function<bool()> keyboardChecked) {
  captured_ = std::move(captured);
  keyboardChecked_ = std::move(keyboardChecked);
  return hooks_.Install(*this);
}

bool KeyCapture::OnThreadKey(KeyCode code, bool press, bool wasDown) {
  // The keyboard check is asked anew for each key, so a change to it counts at once without
  // restarting the capture.
  const assign::CaptureDecision decision = assign::DecideTypedKey(code, press, wasDown, keyboardChecked_());
  if (decision.capture) captured_(code);
  return decision.swallow;
}

bool KeyCapture::OnSystemKey(DWORD virtualKey, bool press) {
  KeyCode code = 0;
  const assign::CaptureDecision decision = assign::DecideSystemKey(virtualKey, press, &code);
  if (decision.capture) captured_(code);
  return decision.swallow;
}

}  // namespace tavrel
