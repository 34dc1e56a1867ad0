/*
 * Lays out the main menu as constant tables: one array of command id and label for each popup, and
 * kMenu pairing each popup's title with its array; GetMainMenu hands out a view of kMenu. In a
 * label, "&" marks the letter that picks the item from the keyboard and the text after the tab is
 * the key shown beside it.
 */
#include "res/menu.h"

#include "res/resource.h"

namespace {

// Each label shows the key that really runs its command: Ctrl+O runs Open
// Image, Ctrl+Shift+O Open Document.
constexpr MenuItemDef kFile[] = {
    {ID_FILE_NEW, "&New Document\tCtrl+N"},
    {ID_OPEN_DOCUMENT, "&Open Document...\tCtrl+Shift+O"},
    {ID_FILE_OPEN, "Open &Image...\tCtrl+O"},
    {ID_SEPARATOR, ""},
    {ID_FILE_SAVE, "&Save\tCtrl+S"},
    {ID_FILE_SAVE_AS, "Save &As..."},
    {ID_EXPORT_PAGE, "&Export Page..."},
    {ID_EXPORT_PDF, "Export P&DF..."},
    {ID_CHECK_BOOK, "Chec&k Book..."},
    {ID_SEPARATOR, ""},
    {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
    {ID_SEPARATOR, ""},
    // Placeholder replaced by the recent-file entries while there are any.
    {ID_FILE_MRU_FILE1, "Recent File", true},
    {ID_SEPARATOR, ""},
    {ID_APP_EXIT, "E&xit"},
};

// Delete Object shows only Del, though Backspace is bound to the same command; Redo shows Ctrl+Y,
// not its second key Ctrl+Shift+Z. ID_SEPARATOR rows with empty text divide the groups.
constexpr MenuItemDef kEdit[] = {
    // The labels name the step they take back or make again.
    {ID_EDIT_UNDO, "&Undo\tCtrl+Z"},
    {ID_EDIT_REDO, "&Redo\tCtrl+Y"},
    {ID_SEPARATOR, ""},
    {ID_EDIT_CUT, "Cu&t\tCtrl+X"},
    {ID_EDIT_COPY, "&Copy\tCtrl+C"},
    {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
    {ID_EDIT_SELECT_ALL, "Select &All\tCtrl+A"},
    {ID_SEPARATOR, ""},
    {ID_DUPLICATE_OBJECT, "&Duplicate Object\tCtrl+D"},
    {ID_DELETE_OBJECT, "Delet&e Object\tDel"},
    {ID_SEND_TO_BACK, "Send To &Back"},
    {ID_ROTATE_LEFT, "Rotate &Left\tCtrl+L"},
    {ID_ROTATE_RIGHT, "Rotate Ri&ght\tCtrl+R"},
    {ID_FIND_MISSING, "Find &Missing Pictures..."},
};

constexpr MenuItemDef kText[] = {
    {ID_NEW_TEXT_ITEM, "&New Text Item..."},   {ID_TEXT_COLOR, "Text &Color..."},
    {ID_TEXT_BOLD, "&Bold\tCtrl+B"},           {ID_TEXT_ITALIC, "&Italic\tCtrl+I"},
    {ID_TEXT_UNDERLINE, "&Underline\tCtrl+U"},
};

// The items follow the order of the Arrange id range, with separators between the left-right
// group, the top-bottom group, distribution and centring.
constexpr MenuItemDef kArrange[] = {
    {ID_ALIGN_LEFT, "Align &Left Edges"},
    {ID_ALIGN_CENTRE, "Align &Centres"},
    {ID_ALIGN_RIGHT, "Align &Right Edges"},
    {ID_SEPARATOR, ""},
    {ID_ALIGN_TOP, "Align &Top Edges"},
    {ID_ALIGN_MIDDLE, "Align &Middles"},
    {ID_ALIGN_BOTTOM, "Align &Bottom Edges"},
    {ID_SEPARATOR, ""},
    {ID_DISTRIBUTE_HORIZONTALLY, "Distribute &Horizontally"},
    {ID_DISTRIBUTE_VERTICALLY, "Distribute &Vertically"},
    {ID_SEPARATOR, ""},
    {ID_CENTRE_ON_PAGE, "Centre on &Page"},
};

constexpr MenuItemDef kGrid[] = {
    {ID_SHOW_GRIDLINES, "&Show Gridlines"},
    {ID_GRIDLINE_SPACING, "Set Gridline S&pacing..."},
    {ID_SNAP_TO_GRID, "Snap to &Grid"},
    {ID_SMART_GUIDES, "S&mart Guides"},
};

constexpr MenuItemDef kTemplate[] = {
    {ID_LOAD_TEMPLATE, "&Load Template..."},
    {ID_SAVE_TEMPLATE, "&Save Template..."},
    {ID_SNAP_TO_TEMPLATE, "Snap to &Template"},
};

// PgUp and PgDown are the names AccelKeyText gives VK_PRIOR and VK_NEXT.
constexpr MenuItemDef kPage[] = {
    {ID_NEW_PAGE, "&New Page"},
    {ID_DUPLICATE_PAGE, "&Duplicate Page"},
    {ID_DELETE_PAGE, "De&lete Page"},
    {ID_SEPARATOR, ""},
    {ID_MOVE_PAGE_EARLIER, "Move Page &Earlier"},
    {ID_MOVE_PAGE_LATER, "Move Page La&ter"},
    {ID_SEPARATOR, ""},
    {ID_PREVIOUS_PAGE, "&Previous Page\tPgUp"},
    {ID_NEXT_PAGE, "Ne&xt Page\tPgDown"},
    {ID_GO_TO_PAGE, "&Go to Page..."},
};

// Zoom In shows "Ctrl++", the text for VK_ADD; Ctrl+= is bound to Zoom In too but not shown.
constexpr MenuItemDef kView[] = {
    {ID_ZOOM_IN, "Zoom &In\tCtrl++"},
    {ID_ZOOM_OUT, "Zoom &Out\tCtrl+-"},
    {ID_ACTUAL_SIZE, "&Actual Size\tCtrl+1"},
    {ID_FIT_PAGE, "&Fit Page\tCtrl+0"},
};

constexpr MenuItemDef kHelp[] = {
    {ID_HELP_FINDER, "&Help Topics..."},
    {ID_APP_ABOUT, "&About Zelbrin..."},
};

// "&Text" already takes T as its mnemonic, so the Template popup uses its m, "Te&mplate".
constexpr PopupMenuDef kMenu[] = {
    {"&File", kFile}, {"&Edit", kEdit},         {"&View", kView},
    {"&Text", kText}, {"&Page", kPage},         {"&Arrange", kArrange},
    {"&Grid", kGrid}, {"Te&mplate", kTemplate}, {"&Help", kHelp},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const PopupMenuDef> GetMainMenu() {
    return kMenu;
}
