// Control ids of the main window's key buttons, one for each key of the
// picture (the G-keys, Fn and the D buttons are in res/resource.h). The
// resource script, the key table (key_buttons.cpp) and the tests take them
// from here; tests and accessibility tools find keys by these numbers, so
// they never change. Plain defines, as the resource compiler reads them.
#pragma once

// Letters.
#define IDC_KEY_A 1058
#define IDC_KEY_B 1075
#define IDC_KEY_C 1073
#define IDC_KEY_D 1060
#define IDC_KEY_E 1046
#define IDC_KEY_F 1061
#define IDC_KEY_G 1062
#define IDC_KEY_H 1063
#define IDC_KEY_I 1051
#define IDC_KEY_J 1064
#define IDC_KEY_K 1065
#define IDC_KEY_L 1066
#define IDC_KEY_M 1077
#define IDC_KEY_N 1076
#define IDC_KEY_O 1052
#define IDC_KEY_P 1053
#define IDC_KEY_Q 1044
#define IDC_KEY_R 1047
#define IDC_KEY_S 1059
#define IDC_KEY_T 1048
#define IDC_KEY_U 1050
#define IDC_KEY_V 1074
#define IDC_KEY_W 1045
#define IDC_KEY_X 1072
#define IDC_KEY_Y 1049
#define IDC_KEY_Z 1071

// The top row's digits.
#define IDC_KEY_1 1030
#define IDC_KEY_2 1031
#define IDC_KEY_3 1032
#define IDC_KEY_4 1033
#define IDC_KEY_5 1034
#define IDC_KEY_6 1035
#define IDC_KEY_7 1036
#define IDC_KEY_8 1037
#define IDC_KEY_9 1038
#define IDC_KEY_0 1039

// Enter, Esc, Backspace, Tab and Space.
#define IDC_KEY_ENTER 1070
#define IDC_KEY_ESC 1022
#define IDC_KEY_BACKSPACE 1043
#define IDC_KEY_TAB 1056
#define IDC_KEY_SPACE 1090

// Punctuation.
#define IDC_KEY_MINUS 1040
#define IDC_KEY_EQUALS 1041
#define IDC_KEY_LEFT_BRACKET 1054
#define IDC_KEY_RIGHT_BRACKET 1055
#define IDC_KEY_BACKSLASH 1042
#define IDC_KEY_SEMICOLON 1067
#define IDC_KEY_QUOTE 1068
#define IDC_KEY_GRAVE 1029
#define IDC_KEY_COMMA 1078
#define IDC_KEY_PERIOD 1079
#define IDC_KEY_SLASH 1080

// Function keys.
#define IDC_KEY_F1 1010
#define IDC_KEY_F2 1011
#define IDC_KEY_F3 1012
#define IDC_KEY_F4 1013
#define IDC_KEY_F5 1014
#define IDC_KEY_F6 1015
#define IDC_KEY_F7 1023
#define IDC_KEY_F8 1024
#define IDC_KEY_F9 1025
#define IDC_KEY_F10 1026
#define IDC_KEY_F11 1027
#define IDC_KEY_F12 1028

// Print Screen, Pause, the editing and arrow keys, the locks and the menu key.
#define IDC_KEY_PRINT_SCREEN 1091
#define IDC_KEY_PAUSE 1093
#define IDC_KEY_INSERT 1094
#define IDC_KEY_DELETE 1097
#define IDC_KEY_HOME 1095
#define IDC_KEY_END 1098
#define IDC_KEY_PAGE_UP 1096
#define IDC_KEY_PAGE_DOWN 1099
#define IDC_KEY_UP 1103
#define IDC_KEY_DOWN 1101
#define IDC_KEY_LEFT 1100
#define IDC_KEY_RIGHT 1102
#define IDC_KEY_SCROLL_LOCK 1092
#define IDC_KEY_CAPS_LOCK 1069
#define IDC_KEY_MENU 1088

// Modifiers.
#define IDC_KEY_LEFT_CTRL 1083
#define IDC_KEY_RIGHT_CTRL 1089
#define IDC_KEY_LEFT_SHIFT 1082
#define IDC_KEY_RIGHT_SHIFT 1081
#define IDC_KEY_LEFT_ALT 1085
#define IDC_KEY_RIGHT_ALT 1086
#define IDC_KEY_LEFT_WIN 1084
#define IDC_KEY_RIGHT_WIN 1087

// The numeric keypad.
#define IDC_KEY_NUM_1 1115
#define IDC_KEY_NUM_2 1116
#define IDC_KEY_NUM_3 1117
#define IDC_KEY_NUM_4 1112
#define IDC_KEY_NUM_5 1113
#define IDC_KEY_NUM_6 1114
#define IDC_KEY_NUM_7 1108
#define IDC_KEY_NUM_8 1109
#define IDC_KEY_NUM_9 1110
#define IDC_KEY_NUM_0 1120
#define IDC_KEY_NUM_LOCK 1104
#define IDC_KEY_NUM_ENTER 1118
#define IDC_KEY_NUM_DELETE 1119
#define IDC_KEY_NUM_DIVIDE 1105
#define IDC_KEY_NUM_MULTIPLY 1106
#define IDC_KEY_NUM_MINUS 1107
#define IDC_KEY_NUM_PLUS 1111
