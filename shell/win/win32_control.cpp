#include "shell/win/win32_control.h"

#include <commctrl.h>

namespace tavrel {
namespace {
constexpr UINT_PTR kSubclassId = 0x54415652;  // 'TAVR'
}

CControl::~CControl() { Detach(); }

bool CControl::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd) return false;
  m_hWnd = hwnd;
  PreSubclassWindow();
  if (!SetWindowSubclass(hwnd, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) {
    m_hWnd = nullptr;
    return false;
  }
  return true;
}

void CControl::Detach() {
  if (!m_hWnd) return;
  RemoveWindowSubclass(m_hWnd, SubclassProc, kSubclassId);
  m_hWnd = nullptr;
}

void CControl::Invalidate() const {
  if (m_hWnd) InvalidateRect(m_hWnd, nullptr, FALSE);
}


void CControl::Enable(bool enable) const {
  if (m_hWnd) EnableWindow(m_hWnd, enable);
}

LRESULT CControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return Default(message, wParam, lParam);
}

LRESULT CControl::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CControl::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<CControl*>(data);
  if (message == WM_NCDESTROY) {
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    RemoveWindowSubclass(hwnd, SubclassProc, kSubclassId);
    self->m_hWnd = nullptr;
    return result;
  }
  return self->WindowProc(message, wParam, lParam);
}

}  // namespace tavrel
