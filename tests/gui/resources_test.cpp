// The resource tables: menus, keys, prompts, the template string and the
// tool-bar images agree with each other.
#include "res/accelerators.h"
#include "res/qt/app_icon.h"
#include "res/help_page.h"
#include "res/menu.h"
#include "res/resource.h"
#include "platform/win/app_resources.h"
#include "res/strings.h"
#include "res/qt/toolbar.h"

#include <gtest/gtest.h>

#include <QSet>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Collects the text of every accelerator bound to nID, in table order, so tests can compare
// against an exact list; an ID with no binding gives an empty vector.
std::vector<std::string> KeysOf(unsigned nID) {
    std::vector<std::string> keys;
    for (const AccelDef& a : GetAcceleratorTable()) {
        if (a.nID == nID)
            keys.push_back(AccelKeyText(a));
    }
    return keys;
}

// Flattens the items of every popup into one list in menu order, separators included, so per-item
// checks cover all popups in one loop.
std::vector<MenuItemDef> AllItems() {
    std::vector<MenuItemDef> items;
    for (const PopupMenuDef& popup : GetMainMenu())
        items.insert(items.end(), popup.items.begin(), popup.items.end());
    return items;
}

// Titles must match exactly, ampersands included, so renaming or reordering a popup fails here.
TEST(MenuTable, NinePopupsInOrder) {
    std::vector<std::string> titles;
    for (const PopupMenuDef& popup : GetMainMenu())
        titles.push_back(popup.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Text", "&Page",
                                                "&Arrange", "&Grid", "Te&mplate", "&Help"}));
}

// Alt and a letter reach every menu and every item: each has a mnemonic of
// its own within its menu bar or menu.
TEST(MenuTable, EveryMenuAndItemHasItsOwnMnemonic) {
    // Takes the lower-cased character after the first ampersand; a label without one, or ending in
    // one, yields '\0', which the checks below reject. For example "Te&mplate" gives 'm' and "Open
    // &Image..." gives 'i'.
    const auto mnemonic = [](const std::string& label) {
        const std::size_t amp = label.find('&');
        return amp == std::string::npos || amp + 1 >= label.size()
                   ? '\0'
                   : static_cast<char>(std::tolower(static_cast<unsigned char>(label[amp + 1])));
    };
    // titles gathers mnemonics across the menu bar, while items is rebuilt per popup, so a letter
    // may recur in different menus but not twice in one.
    std::set<char> titles;
    for (const PopupMenuDef& popup : GetMainMenu()) {
        SCOPED_TRACE(popup.title);
        // insert returns false in second when the letter is already taken, which flags the clash.
        EXPECT_TRUE(titles.insert(mnemonic(popup.title)).second);
        EXPECT_NE(mnemonic(popup.title), '\0');
        std::set<char> items;
        for (const MenuItemDef& item : popup.items) {
            // Separators carry no label to check.
            if (item.nID == ID_SEPARATOR || item.nID == ID_FILE_MRU_FILE1)
                continue; // recent files are numbered
            EXPECT_NE(mnemonic(item.text), '\0') << item.text;
            EXPECT_TRUE(items.insert(mnemonic(item.text)).second) << item.text;
        }
    }
}

// Separators are written as "-" so the expected list also fixes where the groups break.
TEST(MenuTable, FileMenuOrderAndSeparators) {
    std::vector<std::string> labels;
    for (const MenuItemDef& item : GetMainMenu()[0].items)
        labels.push_back(item.nID == ID_SEPARATOR ? "-" : item.text);
    EXPECT_EQ(labels,
              (std::vector<std::string>{
                  "&New Document\tCtrl+N", "&Open Document...\tCtrl+Shift+O",
                  "Open &Image...\tCtrl+O", "-", "&Save\tCtrl+S", "Save &As...", "&Export Page...",
                  "Export P&DF...", "Chec&k Book...", "-", "&Print...\tCtrl+P", "Print Pre&view",
                  "P&rint Setup...", "-", "Recent File", "-", "E&xit"}));
}

// The text after a tab is the shortcut the menu shows; it must be one of the keys bound to that
// same item's command. Labels without a tab are skipped.
TEST(MenuTable, EveryLabelShowsAKeyThatRunsItsCommand) {
    for (const MenuItemDef& item : AllItems()) {
        std::string text = item.text;
        std::size_t tab = text.find('\t');
        if (tab == std::string::npos)
            continue;
        std::vector<std::string> keys = KeysOf(item.nID);
        EXPECT_NE(std::find(keys.begin(), keys.end(), text.substr(tab + 1)), keys.end()) << text;
    }
    // Pins the two open commands to distinct keys, matching the File menu labels checked above.
    EXPECT_EQ(KeysOf(ID_FILE_OPEN), (std::vector<std::string>{"Ctrl+O"}));
    EXPECT_EQ(KeysOf(ID_OPEN_DOCUMENT), (std::vector<std::string>{"Ctrl+Shift+O"}));
}

// Every non-separator item needs a non-empty prompt.
TEST(MenuTable, EveryCommandHasAPrompt) {
    for (const MenuItemDef& item : AllItems()) {
        if (item.nID != ID_SEPARATOR) {
            EXPECT_FALSE(AfxCommandPrompt(item.nID).empty()) << item.text;
        }
    }
    EXPECT_EQ(AfxCommandPrompt(ID_FILE_OPEN), "Insert an image into the document");
    EXPECT_EQ(AfxCommandTip(ID_FILE_OPEN), "Insert image");
    // A command may have a prompt and still an empty tip, as ID_GRIDLINE_SPACING does.
    EXPECT_EQ(AfxCommandPrompt(ID_GRIDLINE_SPACING), "Gridline Spacing");
    EXPECT_EQ(AfxCommandTip(ID_GRIDLINE_SPACING), "");
    // ID_FILE_MRU_FILE1 + 2 is the third recent-file slot, so IDs past the first slot must resolve
    // to a prompt as well.
    EXPECT_EQ(AfxCommandPrompt(ID_FILE_MRU_FILE1 + 2), "Open this document");
}

// KeysOf keeps table order, so each expected list also fixes which binding comes first.
TEST(AcceleratorTable, KeysBoundToEachCommand) {
    EXPECT_EQ(KeysOf(ID_DELETE_OBJECT), (std::vector<std::string>{"Del", "Backspace"}));
    EXPECT_EQ(KeysOf(ID_EDIT_CUT), (std::vector<std::string>{"Ctrl+X", "Shift+Del"}));
    EXPECT_EQ(KeysOf(ID_EDIT_COPY), (std::vector<std::string>{"Ctrl+C", "Ctrl+Ins"}));
    EXPECT_EQ(KeysOf(ID_EDIT_PASTE), (std::vector<std::string>{"Ctrl+V", "Shift+Ins"}));
    EXPECT_EQ(KeysOf(ID_EDIT_UNDO), (std::vector<std::string>{"Ctrl+Z", "Alt+Backspace"}));
    EXPECT_EQ(KeysOf(ID_NEXT_PANE), (std::vector<std::string>{"F6"}));
    EXPECT_EQ(KeysOf(ID_PREV_PANE), (std::vector<std::string>{"Shift+F6"}));
    // No key is bound twice.
    std::set<std::string> seen;
    // Duplicates are judged by key text, so two entries that print the same count as one key bound
    // twice even when their commands differ.
    for (const AccelDef& a : GetAcceleratorTable())
        EXPECT_TRUE(seen.insert(AccelKeyText(a)).second) << AccelKeyText(a);
}

// Field lookups split the IDR_MAINFRAME string by index; fields 1, 3 and 4 are expected empty.
TEST(StringTable, FrameworkStringsAndTemplateFields) {
    EXPECT_EQ(LoadResString(AFX_IDS_APP_TITLE), "Zelbrin");
    EXPECT_EQ(LoadResString(AFX_IDS_IDLEMESSAGE), "Ready");
    EXPECT_EQ(LoadResString(AFX_IDS_UNTITLED), "Untitled");
    EXPECT_EQ(LoadResString(ID_INDICATOR_CAPS), "CAP");
    EXPECT_EQ(LoadResString(ID_INDICATOR_NUM), "NUM");
    EXPECT_EQ(LoadResString(ID_INDICATOR_SCRL), "SCRL");
    EXPECT_FALSE(HasResString(12345));
    // Each field is compared in turn, and index 7, past the seventh field, must give an empty
    // string.
    const char* fields[] = {"Zelbrin", "", "RivizI", "", "", "Zelbrin.Document", "RivizI Document"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(AfxStringField(IDR_MAINFRAME, i), fields[i]) << i;
    EXPECT_EQ(AfxStringField(IDR_MAINFRAME, 7), "");
}

// Zero entries are separators and take no image; of these 22 entries, 6 are zero, leaving 16
// buttons to match TOOLBAR_IMAGE_COUNT.
TEST(ToolBarTable, ButtonsAndSeparatorsInOrder) {
    std::vector<unsigned> expected = {ID_FILE_NEW,
                                      ID_OPEN_DOCUMENT,
                                      ID_FILE_OPEN,
                                      0,
                                      ID_FILE_SAVE,
                                      ID_FILE_PRINT,
                                      0,
                                      ID_DUPLICATE_OBJECT,
                                      ID_DELETE_OBJECT,
                                      0,
                                      ID_EDIT_UNDO,
                                      ID_EDIT_REDO,
                                      0,
                                      ID_NEW_TEXT_ITEM,
                                      ID_TEXT_COLOR,
                                      0,
                                      ID_TEXT_BOLD,
                                      ID_TEXT_ITALIC,
                                      ID_TEXT_UNDERLINE,
                                      0,
                                      ID_SHOW_GRIDLINES,
                                      ID_APP_ABOUT};
    std::span<const unsigned> buttons = GetToolBarButtons();
    EXPECT_EQ(std::vector<unsigned>(buttons.begin(), buttons.end()), expected);
    int images = 0;
    for (unsigned nID : buttons) {
        if (nID == 0)
            continue;
        ++images;
        // Each real button must also have a non-empty tip.
        EXPECT_FALSE(AfxCommandTip(nID).empty()) << nID;
    }
    EXPECT_EQ(images, TOOLBAR_IMAGE_COUNT);
}

// The strip holds the button images side by side, each 19 x 18, so 16 images make 16 * 19 = 304
// pixels; Indexed8 with at most 16 colours keeps it a sixteen-colour image.
TEST(ToolBarBitmap, SixteenDistinctSixteenColourImages) {
    QImage strip = MakeToolBarBitmap();
    ASSERT_EQ(strip.width(), 304);
    ASSERT_EQ(strip.height(), 18);
    EXPECT_EQ(strip.format(), QImage::Format_Indexed8);
    EXPECT_LE(strip.colorCount(), 16);
    std::vector<QImage> cells;
    for (int i = 0; i < TOOLBAR_IMAGE_COUNT; ++i) {
        // Cell i starts at x = i * 19; converting to RGB32 lets whole cells be compared with one
        // equality test.
        QImage cell = strip.copy(i * 19, 0, 19, 18).convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        int drawn = 0;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 19; ++x) {
                // Forcing the alpha byte opaque on both sides means a pixel counts as drawn only
                // when its colour differs from ToolBarBackground.
                QRgb c = cell.pixel(x, y) | 0xFF000000u;
                colours.insert(c);
                drawn += c != (ToolBarBackground() | 0xFF000000u);
            }
        // Something is drawn on every button, not only a speck.
        EXPECT_GT(drawn, 20) << "image " << i;
        // Each cell is checked against every earlier one, so two identical images fail with both
        // indexes reported.
        for (std::size_t j = 0; j < cells.size(); ++j)
            EXPECT_NE(cell, cells[j]) << "images " << j << " and " << i;
        cells.push_back(cell);
    }
}

TEST(HelpPage, CoversTheMainTasks) {
    std::string html = GetHelpPageHtml();
    // rfind from position 0 can only match at the start, so the page must begin with the doctype.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    // Including "</html>" makes a page that is cut short fail too.
    for (const char* topic : {"Open Image", "New Text Item", "Save", "Export Page", "Check Book",
                              "Print", "Snap to Grid", "Template", "</html>"})
        EXPECT_NE(html.find(topic), std::string::npos) << topic;
}

} // namespace

namespace {

// At each size the corner pixel must be fully transparent and the centre pixel fully opaque.
TEST(AppIcon, DrawnAtEachSizeWithATransparentCorner) {
    for (int size : {16, 32, 48}) {
        QImage icon = AppIconPixmap(size).toImage();
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255) << size;
    }
    // The icon itself must offer at least three sizes, not only the pixmaps drawn above.
    EXPECT_GE(AppIcon().availableSizes().size(), 3);
}

} // namespace
