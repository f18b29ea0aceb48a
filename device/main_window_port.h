// What the device link needs of the main window, said in the device's terms:
// what happened, never how to show it. Which icon, which text and whether a
// message box shows, and how the window carries each request out (messages,
// timers), is its own affair.
// The main window implements it; tests use a recording double. Every call may
// come from a device thread, and none waits for the window: a worker that
// waited could hold up the presence events behind it.
#pragma once
namespace tavrel::device {

// What the link found that the user should learn of.
enum class LinkNotice {
  kDefaultKeyMapUnread,  // the arrived keyboard's own key table could not be read
};

class MainWindowPort {
 public:
  virtual ~MainWindowPort() = default;
  // The keyboard was removed: close the child dialogs. Returns at once.
  virtual void CloseChildDialogs() = 0;
  // The keyboard arrived and was read: reload the profile record from it.
  // Returns at once; the window reloads before it opens (OpenWindow comes later).
  virtual void RefreshFromKeyboard() = 0;
  // Show the window (the first arrival after a start that was not hidden).
  // Asynchronous: returns at once.
  virtual void OpenWindow() = 0;
  // The keyboard changed its lighting by itself: read it back on the
  // user-interface thread. Called on the device service's thread, so it must
  // not wait for the window (asynchronous, like ShowGKeyBank).
  virtual void StartLightingRefresh() = 0;
  // Whether a keyboard is attached now (each presence change the link handled).
  virtual void ShowAttached(bool attached) = 0;
  // The keyboard's signal began (true) or ended (false); once it ends, the
  // attachment shows again.
  virtual void ShowSignal(bool on) = 0;
  virtual void HideWindow() = 0;
  // True once the window has finished initialising; the workers wait for it.
  virtual bool IsInitialised() const = 0;
  // Called on the device service's thread right after a bank toggle. It must not
  // wait for the user-interface thread (post, don't send): that thread may itself be
  // waiting for an answer only this callback thread can deliver.
  virtual void ShowGKeyBank() = 0;
  // Tells the user what the link found, on the window's thread. Returns at once.
  virtual void Tell(LinkNotice notice) = 0;
};

}  // namespace tavrel::device
