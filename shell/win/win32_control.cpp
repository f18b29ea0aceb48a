#include "shell/win/win32_control.h"

#include <mutex>
#include <unordered_map>

namespace tavrel {
namespace {

// The bound controls, by window, with the procedure each replaced. Looked up
// for every message of every bound control: a window property, which is what
// the common controls' subclassing keeps it in, costs a round trip to the
// window server per message under Wine (over a hundred microseconds, against
// a few for this lookup), and the main window's keys see thousands at start.
struct Binding {
  CControl* control = nullptr;  // null once detached while another procedure sits above ours
  WNDPROC original = nullptr;
};
std::mutex g_bindingsLock;
std::unordered_map<HWND, Binding>& Bindings() {
  static auto* bindings = new std::unordered_map<HWND, Binding>();
  return *bindings;
}

Binding FindBinding(HWND hwnd) {
  std::lock_guard<std::mutex> hold(g_bindingsLock);
  const auto found = Bindings().find(hwnd);
  return found == Bindings().end() ? Binding{} : found->second;
}

}  // namespace

CControl::~CControl() { Detach(); }

bool CControl::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return false;
  m_hWnd = hwnd;
  PreSubclassWindow();
  const auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  original_ = original;
  {
    std::lock_guard<std::mutex> hold(g_bindingsLock);
    Bindings()[hwnd] = Binding{this, original};
  }
  if (!original || !SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc))) {
    std::lock_guard<std::mutex> hold(g_bindingsLock);
    Bindings().erase(hwnd);
    m_hWnd = nullptr;
    return false;
  }
  return true;
}

void CControl::Detach() {
  if (!m_hWnd) return;
  const HWND hwnd = m_hWnd;
  m_hWnd = nullptr;
  std::lock_guard<std::mutex> hold(g_bindingsLock);
  const auto found = Bindings().find(hwnd);
  if (found == Bindings().end()) return;
  // Ours is the top procedure: put the original back. Otherwise whoever sits
  // above still calls ours, which then passes every message on unchanged.
  if (GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ControlProc)) {
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.original));
    Bindings().erase(found);
  } else {
    found->second.control = nullptr;
  }
}

void CControl::Invalidate() const {
  if (m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
}

RECT CControl::PlaceInParent() const {
  RECT place{};
  GetWindowRect(m_hWnd, &place);
  MapWindowPoints(nullptr, GetParent(m_hWnd), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

void CControl::Enable(bool enable) const {
  if (m_hWnd) EnableWindow(m_hWnd, enable);
}

LRESULT CControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return Default(message, wParam, lParam); }

LRESULT CControl::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcW(original_, m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CControl::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const Binding binding = FindBinding(hwnd);
  if (!binding.original) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    const LRESULT result = CallWindowProcW(binding.original, hwnd, message, wParam, lParam);
    if (binding.control) binding.control->Detach();
    std::lock_guard<std::mutex> hold(g_bindingsLock);
    Bindings().erase(hwnd);
    return result;
  }
  if (!binding.control) return CallWindowProcW(binding.original, hwnd, message, wParam, lParam);
  return binding.control->WindowProc(message, wParam, lParam);
}

}  // namespace tavrel
