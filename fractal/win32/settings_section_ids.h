#pragma once
// The fractal content's controls in the settings dialog template. Plain macros:
// the resource script includes this header as well as the code.

#define IDC_ZOOM_SPEED 1003
#define IDC_ZOOM_SPEED_VALUE 1005
#define IDC_COLOR_STYLE 1007
#define IDC_CONTENT_GROUP 1021
#define IDC_ZOOM_SPEED_LABEL 1024
#define IDC_COLOR_STYLE_LABEL 1025
#define IDC_DEEP_DIVES 1026
