// Numeric identifiers of the menu commands and dialog controls, shared by the resource script
// and the program. The resources themselves ("MENU", "IDD_START", "IDD_OPTION",
// "IDI_MAINICON") are named by strings and loaded by name, so they get no numbers here.
#pragma once

// Menu commands
#define IDM_GAME_EXIT 40001
#define IDM_HELP_ABOUT 40002
#define IDM_GAME_START 40003

// Settings dialog: colour
#define IDC_COLOUR_BLACK 2001
#define IDC_COLOUR_WHITE 301
// Settings dialog: handicap
#define IDC_HANDICAP 1007
#define IDC_HANDICAP_BLACK 1004
#define IDC_HANDICAP_WHITE 1005
#define IDC_CORNERS_1 1000
#define IDC_CORNERS_2 1001
#define IDC_CORNERS_3 1002
#define IDC_CORNERS_4 1003
// Settings dialog: opponent
#define IDC_VS_CPU 1012
#define IDC_VS_HUMAN 1013
// Settings dialog: turn order
#define IDC_FIRST 1014
#define IDC_SECOND 1015

// Group boxes and labels that the program never addresses
#define IDC_STATIC (-1)
