// Resource and command ids of the program and of the framework commands it uses.
#pragma once

#include "base/framework_ids.h"

// Menu, accelerators, icon, tool bar and document template string share this id.
constexpr unsigned IDR_MAINFRAME = 128;

// The program's own commands.
constexpr unsigned ID_TEXT_COLOR = 32775;
constexpr unsigned ID_NEW_TEXT_ITEM = 32776;
constexpr unsigned ID_OPEN_DOCUMENT = 32780;
constexpr unsigned ID_DUPLICATE_OBJECT = 32783;
constexpr unsigned ID_DELETE_OBJECT = 32790;
constexpr unsigned ID_TEXT_UNDERLINE = 32793;
constexpr unsigned ID_TEXT_BOLD = 32794;
constexpr unsigned ID_TEXT_ITALIC = 32795;
constexpr unsigned ID_SHOW_GRIDLINES = 32797;
constexpr unsigned ID_GRIDLINE_SPACING = 32799;
constexpr unsigned ID_SNAP_TO_GRID = 32801;
constexpr unsigned ID_EXPORT_PAGE = 32802;
constexpr unsigned ID_SEND_TO_BACK = 32803;
constexpr unsigned ID_LOAD_TEMPLATE = 32805;
constexpr unsigned ID_SAVE_TEMPLATE = 32807;
constexpr unsigned ID_SNAP_TO_TEMPLATE = 32808;
constexpr unsigned ID_ROTATE_LEFT = 32810;
constexpr unsigned ID_ROTATE_RIGHT = 32811;
constexpr unsigned ID_FIND_MISSING = 32812;
constexpr unsigned ID_NEW_PAGE = 32820;
constexpr unsigned ID_DUPLICATE_PAGE = 32821;
constexpr unsigned ID_DELETE_PAGE = 32822;
constexpr unsigned ID_MOVE_PAGE_EARLIER = 32823;
constexpr unsigned ID_MOVE_PAGE_LATER = 32824;
constexpr unsigned ID_PREVIOUS_PAGE = 32825;
constexpr unsigned ID_NEXT_PAGE = 32826;
constexpr unsigned ID_GO_TO_PAGE = 32827;
constexpr unsigned ID_EXPORT_PDF = 32828;
// The Arrange menu, in this order (one range of ids).
constexpr unsigned ID_ALIGN_LEFT = 32830;
constexpr unsigned ID_ALIGN_CENTRE = 32831;
constexpr unsigned ID_ALIGN_RIGHT = 32832;
constexpr unsigned ID_ALIGN_TOP = 32833;
constexpr unsigned ID_ALIGN_MIDDLE = 32834;
constexpr unsigned ID_ALIGN_BOTTOM = 32835;
constexpr unsigned ID_DISTRIBUTE_HORIZONTALLY = 32836;
constexpr unsigned ID_DISTRIBUTE_VERTICALLY = 32837;
constexpr unsigned ID_CENTRE_ON_PAGE = 32838;
constexpr unsigned ID_EDIT_SELECT_ALL = 32840;
constexpr unsigned ID_SELECT_NONE = 32841;
constexpr unsigned ID_EDIT_CUT = 32842;
// The arrow keys, alone and with Shift (a grid step).
constexpr unsigned ID_NUDGE_LEFT = 32843;
constexpr unsigned ID_NUDGE_RIGHT = 32844;
constexpr unsigned ID_NUDGE_UP = 32845;
constexpr unsigned ID_NUDGE_DOWN = 32846;
constexpr unsigned ID_STEP_LEFT = 32847;
constexpr unsigned ID_STEP_RIGHT = 32848;
constexpr unsigned ID_STEP_UP = 32849;
constexpr unsigned ID_STEP_DOWN = 32850;
constexpr unsigned ID_SMART_GUIDES = 32851;
// The View menu: zoom.
constexpr unsigned ID_ZOOM_IN = 32852;
constexpr unsigned ID_ZOOM_OUT = 32853;
constexpr unsigned ID_ACTUAL_SIZE = 32854;
constexpr unsigned ID_FIT_PAGE = 32855;
constexpr unsigned ID_CHECK_BOOK = 32856;

// The status-bar pane of the selected picture's print resolution.
constexpr unsigned ID_INDICATOR_PPI = 59150;
// The status-bar pane "Page 3 of 12".
constexpr unsigned ID_INDICATOR_PAGE = 59151;
// The status-bar pane of the zoom, "100%".
constexpr unsigned ID_INDICATOR_ZOOM = 59152;

// The application icon, resource 128.
constexpr int IDI_ZELBRIN = 128;

// The dialogs' controls.
constexpr int IDC_TEXT = 1001;
constexpr int IDC_HORIZ_SPACING = 1001;
constexpr int IDC_VERT_SPACING = 1002;
constexpr int IDC_BOLD = 1009;
constexpr int IDC_ITALIC = 1010;
constexpr int IDC_UNDERLINE = 1011;
constexpr int IDC_FONT = 1016;
constexpr int IDC_EXPORT_WIDTH = 1017;
constexpr int IDC_EXPORT_HEIGHT = 1018;
constexpr int IDC_EXPORT_PPI = 1021;
constexpr int IDC_TEXT_OK = 1019;
constexpr int IDC_TEXT_LEFT = 1020;
constexpr int IDC_FINDINGS = 1022;
