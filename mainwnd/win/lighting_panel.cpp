#include "mainwnd/win/lighting_panel.h"

#include "res/resource.h"
#include "shell/private_messages.h"

namespace tavrel {

void CLightingPanel::OnLightingTimer() { KillTimer(window_, kTimerLightingRefresh); }

void CLightingPanel::OnSliderMoved(WPARAM, LPARAM) {}

bool CLightingPanel::OnCommand(WORD id) { return id == IDC_FN; }

}  // namespace tavrel
