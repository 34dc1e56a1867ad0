/*
 * Maps resource and command ids to their text through one constant table searched by binary
 * search. LoadResString returns the text, or an empty string for an id without a row; HasResString
 * tells whether the id has a row at all.
 */
#include "res/strings.h"

#include "res/resource.h"

#include <algorithm>
#include <iterator>

namespace {

// One row of the table; text points at a string literal, so it lives for the whole run.
struct StringEntry {
    unsigned nID;
    const char* text;
};

// Sorted by id.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Zelbrin\n\nRivizI\n\n\nZelbrin.Document\nRivizI Document"},
    {ID_TEXT_COLOR, "Change font color\nFont color"},
    {ID_NEW_TEXT_ITEM, "Create new text item\nNew text"},
    {ID_OPEN_DOCUMENT, "Open a saved document\nOpen document"},
    {ID_DUPLICATE_OBJECT, "Duplicate Item\nDuplicate"},
    {ID_DELETE_OBJECT, "Delete the selection\nDelete"},
    {ID_TEXT_UNDERLINE, "Underlines the current selection\nUnderline"},
    {ID_TEXT_BOLD, "Makes the selection bold\nBold"},
    {ID_TEXT_ITALIC, "Makes the selection italic\nItalic"},
    {ID_SHOW_GRIDLINES, "Show gridlines\nGridlines"},
    {ID_GRIDLINE_SPACING, "Gridline Spacing"},
    {ID_SNAP_TO_GRID, "Snap to Grid\nSnap to Grid"},
    {ID_EXPORT_PAGE, "Export page to jpeg\nExport"},
    {ID_SEND_TO_BACK, "Send selected item to back\nSend to Back"},
    {ID_LOAD_TEMPLATE, "Load a saved template"},
    {ID_SAVE_TEMPLATE, "Save a template based on the current image placement"},
    {ID_SNAP_TO_TEMPLATE, "Snap to Template\nSnap to Template"},
    {ID_ROTATE_LEFT, "Turn the selected picture a quarter turn anticlockwise\nRotate Left"},
    {ID_ROTATE_RIGHT, "Turn the selected picture a quarter turn clockwise\nRotate Right"},
    {ID_FIND_MISSING, "Look for the files of the pictures that are missing\nFind Missing Pictures"},
    {ID_NEW_PAGE, "Add an empty page after this one, with its template\nNew Page"},
    {ID_DUPLICATE_PAGE, "Add a copy of this page after it\nDuplicate Page"},
    {ID_DELETE_PAGE, "Remove this page from the album\nDelete Page"},
    {ID_MOVE_PAGE_EARLIER, "Move this page one place towards the start\nMove Page Earlier"},
    {ID_MOVE_PAGE_LATER, "Move this page one place towards the end\nMove Page Later"},
    {ID_PREVIOUS_PAGE, "Show the previous page\nPrevious Page"},
    {ID_NEXT_PAGE, "Show the next page\nNext Page"},
    {ID_GO_TO_PAGE, "Show the page of a given number\nGo to Page"},
    {ID_EXPORT_PDF, "Export every page of the album to one PDF file\nExport PDF"},
    {ID_ALIGN_LEFT, "Line the selected items up on their left edges\nAlign Left Edges"},
    {ID_ALIGN_CENTRE, "Line the selected items up on their centres\nAlign Centres"},
    {ID_ALIGN_RIGHT, "Line the selected items up on their right edges\nAlign Right Edges"},
    {ID_ALIGN_TOP, "Line the selected items up on their top edges\nAlign Top Edges"},
    {ID_ALIGN_MIDDLE, "Line the selected items up on their middles\nAlign Middles"},
    {ID_ALIGN_BOTTOM, "Line the selected items up on their bottom edges\nAlign Bottom Edges"},
    {ID_DISTRIBUTE_HORIZONTALLY,
     "Make equal gaps between three or more items across\nDistribute Horizontally"},
    {ID_DISTRIBUTE_VERTICALLY,
     "Make equal gaps between three or more items down\nDistribute Vertically"},
    {ID_CENTRE_ON_PAGE, "Centre the selected items on the page\nCentre on Page"},
    {ID_EDIT_SELECT_ALL, "Select every item on the page\nSelect All"},
    {ID_SELECT_NONE, "Select nothing\nSelect None"},
    {ID_EDIT_CUT, "Remove the selected items and put them on the clipboard\nCut"},
    {ID_SMART_GUIDES, "Line moved items up with the others and the page\nSmart Guides"},
    {ID_ZOOM_IN, "Show the page larger\nZoom In"},
    {ID_ZOOM_OUT, "Show the page smaller\nZoom Out"},
    {ID_ACTUAL_SIZE, "Show the page at its own size\nActual Size"},
    {ID_FIT_PAGE, "Show the whole page in the window\nFit Page"},
    {ID_CHECK_BOOK, "List what would spoil the printed book: soft or missing pictures, items "
                    "across the safe line, empty pages\nCheck Book"},
    {AFX_IDS_APP_TITLE, "Zelbrin"},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_NEW, "Create a new document\nNew document"},
    {ID_FILE_OPEN, "Insert an image into the document\nInsert image"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 2, "Open this document"},
    {ID_FILE_MRU_FILE4, "Open this document"},
    {ID_EDIT_COPY, "Copy the selected items to the clipboard\nCopy"},
    {ID_EDIT_PASTE, "Insert the items or pictures on the clipboard\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_HELP_FINDER, "Help Topics"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_PPI, "9999 ppi"},
    {ID_INDICATOR_PAGE, "Page 9999 of 9999"},
    {ID_INDICATOR_ZOOM, "800%"},
    {AFX_IDS_UNTITLED, "Untitled"},
};

// lower_bound needs the table in ascending nID order, and the comparator takes the row first and
// the sought id second; a row out of order can make lookups of it or its neighbours miss. Example:
// ID_ZOOM_IN, 32852, lands on its own row and is returned; 32829, between ID_EXPORT_PDF 32828 and
// ID_ALIGN_LEFT 32830, lands on the 32830 row, whose id differs, so the result is null.
const StringEntry* Find(unsigned nID) {
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), nID,
                               [](const StringEntry& e, unsigned id) { return e.nID < id; });
    // The end check comes first, so an id above every row never dereferences the end iterator.
    return it != std::end(kStrings) && it->nID == nID ? &*it : nullptr;
}

} // namespace

// An unknown id gives an empty string, the same as an empty text would; HasResString tells the two
// apart. The whole text is copied into the result, including any "\n" that splits a long line from
// a short name.
std::string LoadResString(unsigned nID) {
    const StringEntry* e = Find(nID);
    return e ? e->text : std::string();
}

// True only when a row has exactly this id.
bool HasResString(unsigned nID) {
    return Find(nID) != nullptr;
}
