// Owners of Win32 handles: each gives its handle back to the system once, on
// every way out of its scope. A handle handed over on purpose (to a window that
// then owns it, to a stream that frees it) leaves through Release().
#pragma once
#include <windows.h>

#include <utility>

namespace tavrel {

// One handle of the kind Traits describes: Traits::Type, Traits::None() (the
// value that holds nothing) and Traits::Close(handle).
template <typename Traits>
class OwnedHandle {
 public:
  using Type = typename Traits::Type;

  OwnedHandle() = default;
  explicit OwnedHandle(Type handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.Release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { Reset(); }

  Type Get() const { return handle_; }
  explicit operator bool() const { return handle_ != Traits::None(); }
  // Closes the handle held and takes `handle` in its place.
  void Reset(Type handle = Traits::None()) {
    const Type old = std::exchange(handle_, handle);
    if (old != Traits::None()) Traits::Close(old);
  }
  // For a call that writes a new handle into its argument: closes the one held first.
  Type* Receive() {
    Reset();
    return &handle_;
  }
  // Hands the handle over; whoever takes it closes it.
  Type Release() { return std::exchange(handle_, Traits::None()); }

 private:
  Type handle_ = Traits::None();
};

namespace handle_traits {

template <typename T, auto CloseFunction>
struct ClosedBy {
  using Type = T;
  static Type None() { return nullptr; }
  static void Close(Type handle) { CloseFunction(handle); }
};

// Files and snapshots say "none" with INVALID_HANDLE_VALUE, not null.
struct File {
  using Type = HANDLE;
  static Type None() { return INVALID_HANDLE_VALUE; }
  static void Close(Type handle) { CloseHandle(handle); }
};

}  // namespace handle_traits

// Events, mutexes, processes, threads: null when there is none.
using KernelHandle = OwnedHandle<handle_traits::ClosedBy<HANDLE, CloseHandle>>;
// Files, pipes and snapshots: INVALID_HANDLE_VALUE when there is none.
using FileHandle = OwnedHandle<handle_traits::File>;
// Bitmaps, fonts, pens, brushes, regions.
template <typename T>
using GdiObject = OwnedHandle<handle_traits::ClosedBy<T, DeleteObject>>;
// A memory device context from CreateCompatibleDC.
using MemoryDc = OwnedHandle<handle_traits::ClosedBy<HDC, DeleteDC>>;
using IconHandle = OwnedHandle<handle_traits::ClosedBy<HICON, DestroyIcon>>;
using LibraryHandle = OwnedHandle<handle_traits::ClosedBy<HMODULE, FreeLibrary>>;
using RegistryKey = OwnedHandle<handle_traits::ClosedBy<HKEY, RegCloseKey>>;
using GlobalMemory = OwnedHandle<handle_traits::ClosedBy<HGLOBAL, GlobalFree>>;

// A window's device context (the screen's for a null window), given back with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  // With GetDCEx's flags, which the window's style does not add to.
  WindowDc(HWND window, DWORD flags) : window_(window), dc_(GetDCEx(window, nullptr, flags)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC Get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a device context and puts back the one it displaced
// when it goes. Declare it after the owner of the object, so the object is
// out of the context before it is deleted. A null object selects nothing.
class Selection {
 public:
  Selection() = default;
  Selection(HDC dc, HGDIOBJ object) : dc_(dc), displaced_(dc && object ? SelectObject(dc, object) : nullptr) {}
  Selection(Selection&& other) noexcept
      : dc_(std::exchange(other.dc_, nullptr)), displaced_(std::exchange(other.displaced_, nullptr)) {}
  Selection& operator=(Selection&& other) noexcept {
    if (this != &other) {
      Restore();
      dc_ = std::exchange(other.dc_, nullptr);
      displaced_ = std::exchange(other.displaced_, nullptr);
    }
    return *this;
  }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { Restore(); }

 private:
  void Restore() {
    if (displaced_ && displaced_ != HGDI_ERROR) SelectObject(dc_, displaced_);
    dc_ = nullptr;
    displaced_ = nullptr;
  }

  HDC dc_ = nullptr;
  HGDIOBJ displaced_ = nullptr;
};

}  // namespace tavrel
