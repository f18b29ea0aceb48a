// Control ids of the lighting panel's pictures and labels in the main window's
// template (its lists and sliders are in res/resource.h). The resource script,
// the panel and the tests take them from here; tests and accessibility tools
// find the controls by these numbers, so they never change. Plain defines, as
// the resource compiler reads them.
#pragma once

#define IDC_LAMP 1167
#define IDC_LAMP_LABEL 1171
#define IDC_BRIGHTNESS_LABEL 1172
#define IDC_SPEED_LABEL 1166
#define IDC_DIRECTION_LABEL 1148
#define IDC_DIRECTION_LEFT 1149
#define IDC_DIRECTION_RIGHT 1150
#define IDC_CLEAR_SET_LABEL 1173
#define IDC_CLEAR_SET 1156
#define IDC_FILL_SET_LABEL 1208
#define IDC_FILL_SET 1207
#define IDC_TOOL_LABEL 1163
#define IDC_PEN 1164
#define IDC_ERASER 1165
