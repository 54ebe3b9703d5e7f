#pragma once
// The engine's controls in the settings dialog template, and the template's
// bands the dialog paints itself. Plain macros: the resource script includes
// this header as well as the code.

#define IDC_FORCE_CPU 1006
#define IDC_SHOW_INFO 1008
#define IDC_SHOW_CLOCK 1009
#define IDC_CHECK_UPDATES 1010
#define IDC_UPDATE_STATUS 1011
#define IDC_SHOW_CONTENT 1013
#define IDC_FOLLOW_POWER_PLAN 1014
#define IDC_RENDERING_GROUP 1020
#define IDC_DISPLAY_GROUP 1022
#define IDC_UPDATE_GROUP 1023
#define IDC_HEADER 1030
#define IDC_HEADER_LINE 1031
#define IDC_CREDIT_LINK 1033
#define IDC_SUPPORT_LINE 1034
#define IDC_DONATE_LINK 1035

// In dialog units: the template's size; the header band ends at its etched line; the links band
// holds the credit, support and donation lines.
#define SETTINGS_DIALOG_WIDTH 268
#define SETTINGS_DIALOG_HEIGHT 324
#define SETTINGS_HEADER_BOTTOM 42
#define SETTINGS_LINKS_TOP 248
#define SETTINGS_LINKS_BOTTOM 296
