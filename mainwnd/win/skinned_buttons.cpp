/*
 * Builds a part's skinned buttons from a table and keeps them in a list. Find looks a button up by
 * control id, and PaintFromParent paints every one of them.
 */
#include "mainwnd/win/skinned_buttons.h"

#include "shell/win/language_tables.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {

void SkinnedButtons::Create(CBaseDialog& window, const MainWindowPictures& pictures, const ButtonSkin* table,
                            size_t count) {
  const SkinPlacementPass placing;
  for (size_t i = 0; i < count; ++i) {
    const ButtonSkin& skin = table[i];
    // Each entry lives on the heap, so the pointers Find returns and the buttons bound to controls
    // keep their addresses as the vector grows.
    auto entry = std::make_unique<Entry>();
    entry->controlId = skin.controlId;
    window.Bind(skin.controlId, entry->button);
    // A button with no skin key is only bound here; its part places it itself.
    if (skin.skinKey) {
      PlaceSkinnedButton(entry->button, pictures.Spelled(skin.states), window.SkinFile(), "BUTTONINFO", skin.skinKey);
    }
    entries_.push_back(std::move(entry));
  }
}

CPngButton* SkinnedButtons::Find(int controlId) {
  for (auto& entry : entries_) {
    // When two entries share an id, the first one made is returned.
    if (entry->controlId == controlId) return &entry->button;
  }
  return nullptr;
}

void SkinnedButtons::PaintFromParent(const ParentDrawing& drawing) {
  for (auto& entry : entries_) entry->button.PaintFromParent(drawing);
}

void SetButtonCaption(CPngButton& button, const char* textKey) {
  button.SetTextStyle(true, 10, L"Arial Unicode MS", kCaptionColours, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetWindowTextW(button, LoadText(textKey).c_str());
  button.Invalidate();
}

}  // namespace tavrel
