/*
 * Tests the document and its page away from any shell: defaults after File New, the redraw and
 * prompt on a later File New, z-order moves, the selected-item accessors, identity-based selection
 * across delete, undo and redo, pixel buffers leaving the page, and cutting text to fixed fields
 * on character boundaries. Small helpers build bare text and picture items that go straight in
 * through AppendItem. RecordingView stands in for the view and only counts the calls it gets.
 */
#include "document/album_view.h"
#include "records/fixed_text.h"
#include "document/zelbrin_doc.h"
#include "res/resource.h"
#include "support/document_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a bare text item whose text also serves as its label in Order; its id, placement and
// colour stay zero.
PageItem Text(const char* text) {
    PageItem item{};
    item.nKind = ITEM_TEXT;
    item.nSrcWidth = 100;
    item.nSrcHeight = 25;
    std::strcpy(item.szText, text);
    return item;
}

// A picture item that owns a small malloc'ed buffer, as the reader makes them.
PageItem Picture(int tag) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.nSrcWidth = 2;
    item.nSrcHeight = 2;
    // All 12 bytes take the tag, so a later check such as second[11] == 2 tells which picture's
    // buffer an item still holds.
    std::memset(AllocatePixels(item, 12), tag, 12);
    return item;
}

// Joins the texts in page order, bottom item first, so one string shows the whole z-order.
std::string Order(const CZelbrinDoc& doc) {
    std::string s;
    for (int i = 0; i < doc.GetPage().Count(); ++i)
        s += doc.GetPage().At(i).szText;
    return s;
}

// Counts SelectTopItem and RedrawPage calls and reports a fixed client extent of 100 high by 80
// wide.
class RecordingView : public CAlbumView {
public:
    void SelectTopItem() override { ++selects; }
    void RedrawPage() override { ++redraws; }
    void ShowSelection() override {}
    void GetClientExtent(int& h, int& w) override { h = 100, w = 80; }
    int selects = 0;
    int redraws = 0;
};

TEST(Document, NewDocumentDefaults) {
    CZelbrinDoc doc;
    EXPECT_STREQ(doc.GetAlbumPath(), "");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPage().Count(), 0);
    EXPECT_EQ(doc.GetPage().templateSlots.nCount, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(doc.GetPage().templateSlots.list[i].bUsed, 0);
    // The slot figures are stored as rounded decimals, so slot 0's centre is exactly 0.166666f and
    // not 1/6, which the check below confirms.
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].fCenterY, 0.166666f);
    EXPECT_EQ(doc.GetPage().templateSlots.list[5].fCenterY, 0.833333f);
    EXPECT_EQ(doc.GetPage().templateSlots.list[3].fWidth, 0.48f);
    EXPECT_EQ(doc.GetPage().templateSlots.list[3].fHeight, 0.313f);
    EXPECT_NE(doc.GetPage().templateSlots.list[0].fCenterY, 1.0f / 6.0f);
    EXPECT_EQ(doc.GetTextDefaults().fontName, "Arial");
    const TextDefaults& text = doc.GetTextDefaults();
    EXPECT_EQ(text.bBold + text.bItalic + text.bUnderline, 0);
    EXPECT_EQ(doc.GetTextDefaults().crColor, 0xFF0000u);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_STREQ(doc.GetAlbumPath(), "Untitled.alb");
    EXPECT_FALSE(doc.HasFile());
    EXPECT_FALSE(doc.IsAlbumModified());
    EXPECT_FALSE(doc.IsModified());
}

TEST(Document, NewDocumentRedrawsOnlyAfterTheFirstAndClearsState) {
    CZelbrinDoc doc;
    RecordingView view;
    doc.SetAlbumView(&view);
    doc.OnNewDocument();
    EXPECT_EQ(view.redraws, 0);
    doc.AppendItem(Picture(1));
    // Marking the album changed makes the second File New ask first; answered No, it clears the
    // page and redraws once.
    ModifyAlbum(doc);
    MessageBoxRecorder boxes(IDNO);
    doc.OnNewDocument();
    EXPECT_EQ(boxes.boxes().size(), 1u); // "Save changes?"
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(doc.GetPage().Count(), 0);
    EXPECT_FALSE(doc.IsAlbumModified());
    EXPECT_FALSE(doc.HasFile());
}

TEST(Page, ReorderingKeepsTheOtherItemsInOrder) {
    Page page;
    for (const char* t : {"a", "b", "c", "d"})
        page.items.push_back(Text(t));
    const auto order = [&] {
        std::string s;
        for (const PageItem& item : page.items)
            s += item.szText;
        return s;
    };
    // The last item is on top, so moving item 3 up or item 0 down changes nothing; then b goes to
    // the top ("acdb") and d to the bottom ("dacb").
    page.MoveToTop(3);
    EXPECT_EQ(order(), "abcd");
    page.MoveToBottom(0);
    EXPECT_EQ(order(), "abcd");
    page.MoveToTop(1);
    EXPECT_EQ(order(), "acdb");
    page.MoveToBottom(2);
    EXPECT_EQ(order(), "dacb");
    // Out-of-range indices change nothing.
    page.MoveToTop(4);
    page.MoveToBottom(-1);
    page.Remove(9);
    EXPECT_EQ(order(), "dacb");
    page.Remove(1);
    EXPECT_EQ(order(), "dcb");
}

TEST(Document, ItemAccessors) {
    CZelbrinDoc doc;
    // With no items the selected item comes back empty, with null pixels, rather than failing.
    EXPECT_EQ(doc.GetSelectedItem().nKind, 0);
    EXPECT_EQ(doc.GetSelectedItem().pPixels, nullptr);
    doc.AppendItem(Text("x"));
    doc.AppendItem(Text("y"));
    // Only the selected item, y as the last appended, takes the colour, and it becomes the default
    // for new texts.
    doc.SetSelectedTextColor(0x0000FF);
    EXPECT_EQ(doc.GetPage().At(0).crColor, 0u);
    EXPECT_EQ(doc.GetPage().At(1).crColor, 0x0000FFu);
    EXPECT_EQ(doc.GetTextDefaults().crColor, 0x0000FFu);
    PageItem last = doc.GetSelectedItem();
    last.rcPlace = RECT{1, 2, 3, 4};
    ReplaceSelected(doc, last);
    EXPECT_EQ(doc.GetPage().At(1).rcPlace.bottom, 4);
}

// The selection is held by identity, apart from the z-order: a new item is
// selected, selecting moves nothing, nothing is selected after a delete, the
// top item takes over from a sent-back selection, an empty selection refuses
// the item commands, and undo brings back the selection of the page it
// restores.
TEST(Document, SelectionIsHeldByIdentityAndRestoredByUndo) {
    CZelbrinDoc doc;
    doc.OnNewDocument();
    for (const char* t : {"a", "b", "c"})
        doc.AppendItem(Text(t));
    // AppendItem selects the item it adds.
    EXPECT_STREQ(doc.GetSelectedItem().szText, "c");
    const ItemId a = doc.GetPage().At(0).nId;
    doc.Select(a);
    doc.Select(9999); // not on the page: nothing changes
    EXPECT_EQ(doc.GetSelectedIndex(), 0);
    EXPECT_EQ(Order(doc), "abc");
    doc.OnCmdMsg(ID_DELETE_OBJECT, CN_COMMAND, nullptr);
    EXPECT_EQ(Order(doc), "bc");
    EXPECT_TRUE(doc.Selection().empty());
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(Order(doc), "abc");
    EXPECT_EQ(doc.Selection(), std::vector<ItemId>{a});
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(doc.Selection().empty());
    doc.Select(doc.GetPage().At(1).nId);

    // The page is "bc" with c selected at index 1; bringing b to the top gives "cb", and c stays
    // selected, now at index 0.
    doc.BringToTop(doc.GetPage().At(0).nId);
    EXPECT_EQ(Order(doc), "cb");
    EXPECT_STREQ(doc.GetSelectedItem().szText, "c"); // the z-order alone changed
    doc.SelectNothing();
    EXPECT_EQ(doc.GetSelectedIndex(), -1);
    // The step count is taken so the three item commands run with nothing selected can be shown to
    // record no history.
    const std::size_t steps = doc.History().Size();
    doc.OnCmdMsg(ID_DELETE_OBJECT, CN_COMMAND, nullptr);
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_COMMAND, nullptr);
    doc.OnCmdMsg(ID_TEXT_BOLD, CN_COMMAND, nullptr);
    EXPECT_EQ(Order(doc), "cb");
    EXPECT_EQ(doc.History().Size(), steps);
}

TEST(Document, PicturesAreFreedExactlyOnceWhenTheyLeave) {
    // The sanitizer build reports a double or missing free here.
    CZelbrinDoc doc;
    doc.AppendItem(Picture(1));
    doc.AppendItem(Text("t"));
    doc.AppendItem(Picture(2));
    // The copy holds the same pixel pointer, so its address can be compared after the items below
    // it are deleted.
    PageItem copy = doc.GetPage().At(2);
    const unsigned char* second = copy.pPixels.get();
    DeleteItem(doc, 0);
    DeleteItem(doc, 0); // the text item frees nothing
    ASSERT_EQ(doc.GetPage().Count(), 1);
    EXPECT_EQ(doc.GetPage().At(0).pPixels.get(), second);
    EXPECT_EQ(second[11], 2);
    doc.AppendItem(Picture(3));
    doc.OnCmdMsg(ID_DELETE_OBJECT, CN_COMMAND, nullptr);
    doc.AppendItem(Picture(4));
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetPage().Count(), 0);
    doc.AppendItem(Picture(5)); // freed by the destructor
}

TEST(FixedText, CutsOnCharacterBoundaries) {
    char font[MAX_FONT_FIELD];
    // The field keeps 19 characters plus its terminator, so this name is cut to "Bookman Old Style
    // E" and the call returns false.
    EXPECT_FALSE(CopyToField(font, "Bookman Old Style Extra"));
    EXPECT_STREQ(font, "Bookman Old Style E");
    EXPECT_TRUE(CopyToField(font, "Arial"));
    EXPECT_STREQ(font, "Arial");

    // 18 ASCII letters then a two-byte 'ä': the 'ä' does not fit whole.
    char cut[MAX_FONT_FIELD];
    CopyToField(cut, std::string(18, 'a') + "\xC3\xA4");
    EXPECT_EQ(std::string(cut), std::string(18, 'a'));
    // A three-byte character straddling the limit of a text field.
    char text[MAX_TEXT_CHARS + 1];
    // 399 x's plus the three-byte euro sign would need 402 bytes, so the whole sign is dropped;
    // after 397 x's it ends exactly at 400.
    CopyToField(text, std::string(399, 'x') + "\xE2\x82\xAC" + "tail");
    EXPECT_EQ(std::strlen(text), 399u);
    CopyToField(text, std::string(397, 'x') + "\xE2\x82\xAC" + "tail");
    EXPECT_EQ(std::strlen(text), 400u);
    // Two two-byte ä's with a limit of 3 give 2, as a third byte would split the second ä; a
    // string shorter than the limit is kept whole.
    EXPECT_EQ(Utf8CutLength("\xC3\xA4\xC3\xA4", 4, 3), 2u);
    EXPECT_EQ(Utf8CutLength("abc", 3, 10), 3u);
}

} // namespace
