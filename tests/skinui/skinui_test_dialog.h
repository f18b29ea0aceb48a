// Ids of the skinned-window tests' dialog template (skinui_test_dialog.rc).
// Plain defines, as the resource compiler reads them.
#pragma once

#define IDD_SKIN_TEST 300
#define IDC_SKIN_TEST_ONE 1001  // the first of five buttons, 1001 to 1005
#define IDC_SKIN_TEST_LABEL 1010
