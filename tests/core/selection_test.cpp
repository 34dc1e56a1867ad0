// Several items at once: arranging places, the commands on a mixed
// selection, the arrow keys and the clipboard's text.
#include "formats/album_format.h"
#include "geometry/arrange.h"
#include "support/document_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(ArrangePlaces, AlignDistributeAndCentreInPixels) {
    const std::vector<RECT> three = {{10, 20, 60, 50}, {100, 5, 120, 45}, {200, 170, 290, 180}};
    const struct {
        Arrange how;
        std::vector<RECT> want;
    } rows[] = {
        {Arrange::AlignLeft, {{10, 20, 60, 50}, {10, 5, 30, 45}, {10, 170, 100, 180}}},
        {Arrange::AlignRight, {{240, 20, 290, 50}, {270, 5, 290, 45}, {200, 170, 290, 180}}},
        {Arrange::AlignCentre, {{125, 20, 175, 50}, {140, 5, 160, 45}, {105, 170, 195, 180}}},
        {Arrange::AlignTop, {{10, 5, 60, 35}, {100, 5, 120, 45}, {200, 5, 290, 15}}},
        {Arrange::AlignBottom, {{10, 150, 60, 180}, {100, 140, 120, 180}, {200, 170, 290, 180}}},
        {Arrange::AlignMiddle, {{10, 77, 60, 107}, {100, 72, 120, 112}, {200, 87, 290, 97}}},
        // Widths 50 + 20 + 90 in 280: gaps of 60; heights 40 + 30 + 10 in 175:
        // gaps of 47 and 48.
        {Arrange::DistributeHorizontally,
         {{10, 20, 60, 50}, {120, 5, 140, 45}, {200, 170, 290, 180}}},
        {Arrange::DistributeVertically,
         {{10, 93, 60, 123}, {100, 5, 120, 45}, {200, 170, 290, 180}}},
        {Arrange::CentreOnPage, {{60, 32, 110, 62}, {150, 17, 170, 57}, {250, 182, 340, 192}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ArrangePlaces(row.how, three, 400, 210), row.want) << static_cast<int>(row.how);
    // One item aligns to the page; fewer than three do not distribute.
    EXPECT_EQ(ArrangePlaces(Arrange::AlignRight, {{10, 20, 60, 50}}, 400, 300),
              (std::vector<RECT>{{350, 20, 400, 50}}));
    const std::vector<RECT> two = {{0, 0, 10, 10}, {50, 0, 60, 10}};
    EXPECT_EQ(ArrangePlaces(Arrange::DistributeHorizontally, two, 400, 300), two);
    // A group kept on the page as one item is: a larger one keeps to the right.
    const POINT kept = KeepGroupOnPage(RECT{10, 10, 50, 50}, -30, 400, 100, 100);
    EXPECT_EQ(kept.x, -10);
    EXPECT_EQ(kept.y, 50);
    EXPECT_EQ(KeepGroupOnPage(RECT{0, 0, 150, 50}, 5, 0, 100, 100).x, -50);
}

class Selection : public FakeDocumentTest {
protected:
    void SetUp() override {
        FakeDocumentTest::SetUp();
        ASSERT_TRUE(doc.AddPicture(Land().c_str()));
        doc.AppendItem(TextItem("one", RECT{10, 300, 100, 330}));
        doc.AppendItem(TextItem("two", RECT{10, 400, 100, 430}));
        PageItem bold = TextItem("three", RECT{10, 500, 100, 530});
        bold.bBold = 1;
        doc.AppendItem(bold);
    }
    void SelectAll() { doc.OnCmdMsg(ID_EDIT_SELECT_ALL, CN_COMMAND, nullptr); }
    void Command(UINT id) { doc.OnCmdMsg(id, CN_COMMAND, nullptr); }
    std::size_t Steps() const { return doc.History().Size(); }
};

TEST_F(Selection, CommandsActOnEverySelectedItemAsOneStep) {
    SelectAll();
    ASSERT_EQ(doc.Selection().size(), 4u);
    // Bold: on for every text unless all have it.
    const std::size_t steps = Steps();
    Command(ID_TEXT_BOLD);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(doc.GetPage().At(i).bBold, 1) << i;
    Command(ID_TEXT_BOLD);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(doc.GetPage().At(i).bBold, 0) << i;
    // Rotate turns the picture only; Duplicate copies all and selects the copies.
    ASSERT_TRUE(Rotate(doc, 1));
    EXPECT_EQ(doc.GetPage().At(0).nQuarterTurns, 1);
    Command(ID_DUPLICATE_OBJECT);
    EXPECT_EQ(doc.GetPage().Count(), 8);
    EXPECT_EQ(doc.GetPage().At(4).rcPlace.left, doc.GetPage().At(0).rcPlace.left + 10);
    EXPECT_EQ(doc.SelectedIndices(), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(Steps(), steps + 4);
    // Delete removes them all and leaves nothing selected.
    Command(ID_DELETE_OBJECT);
    EXPECT_EQ(doc.GetPage().Count(), 4);
    EXPECT_TRUE(doc.Selection().empty());
    Command(ID_DELETE_OBJECT);
    EXPECT_EQ(doc.GetPage().Count(), 4);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetPage().Count(), 8);
    EXPECT_EQ(doc.Selection().size(), 4u); // the selection comes back with them
}

TEST_F(Selection, TogglesAndNone) {
    doc.Select(doc.GetPage().At(1).nId);
    doc.ToggleSelected(doc.GetPage().At(3).nId);
    doc.ToggleSelected(doc.GetPage().At(1).nId);
    EXPECT_EQ(doc.SelectedIndices(), (std::vector<int>{3}));
    Command(ID_SELECT_NONE);
    EXPECT_TRUE(doc.Selection().empty());
}

TEST_F(Selection, ArrowKeysMoveTheSelectionOnThePageAsOneStep) {
    doc.SelectItems({doc.GetPage().At(1).nId, doc.GetPage().At(2).nId});
    const std::size_t steps = Steps();
    for (int i = 0; i < 3; ++i)
        doc.NudgeSelection(-1, 0);
    EXPECT_EQ(doc.GetPage().At(1).rcPlace.left, 7);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(doc.History().UndoName(), "Move");
    // Kept on the page: ten pixels left of 7 stop at 0.
    doc.NudgeSelection(-10, 0);
    EXPECT_EQ(doc.GetPage().At(2).rcPlace.left, 0);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetPage().At(1).rcPlace.left, 10);
    // Another selection starts a step of its own.
    doc.Select(doc.GetPage().At(3).nId);
    doc.NudgeSelection(0, 5);
    EXPECT_EQ(doc.GetPage().At(3).rcPlace.top, 505);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(Selection, ClipboardTextCarriesItemsBetweenAlbums) {
    PageItem cropped = doc.GetPage().At(0);
    cropped.rcSource = RECT{10, 20, 110, 95};
    doc.Select(doc.GetPage().At(0).nId);
    ReplaceSelected(doc, cropped);
    doc.ToggleSelected(doc.GetPage().At(3).nId);
    const std::string text = doc.SelectionAsText();
    ASSERT_FALSE(text.empty());

    FakeView otherView;
    CZelbrinDoc other;
    other.SetAlbumView(&otherView);
    other.OnNewDocument();
    // At their own places on a page without them, then ten pixels further each time.
    for (int offset : {0, 10, 20}) {
        ASSERT_TRUE(other.PasteText(text));
        const int n = other.GetPage().Count();
        const PageItem& picture = other.GetPage().At(n - 2);
        const PageItem& bold = other.GetPage().At(n - 1);
        EXPECT_EQ(picture.rcPlace.left, cropped.rcPlace.left + offset);
        EXPECT_EQ(picture.rcSource, cropped.rcSource);
        EXPECT_NE(picture.pPixels, nullptr);
        EXPECT_EQ(picture.szPath, Land());
        EXPECT_STREQ(bold.szText, "three\r\n"); // as an album reads it back
        EXPECT_EQ(bold.bBold, 1);
        EXPECT_EQ(other.Selection().size(), 2u);
        EXPECT_EQ(other.History().UndoName(), "Paste");
    }
    EXPECT_FALSE(other.PasteText("not an album"));

    // Where its file cannot be read, a picture takes the pixels the other
    // editor drew of it (the copied items' bounds start at 0, 0); without
    // them it is a placeholder.
    std::remove(Land().c_str());
    const RECT& place = cropped.rcPlace; // the bounds' top-left: the text lies below and right
    std::vector<unsigned char> drawn(230 * 512 * 3, 0);
    for (std::size_t i = 0; i < drawn.size(); i += 3)
        drawn[i] = 200;
    const CZelbrinDoc::DrawnItems image{drawn.data(), 230, 512};
    for (const bool withImage : {true, false}) {
        CZelbrinDoc third;
        third.SetAlbumView(&otherView);
        third.OnNewDocument();
        ASSERT_TRUE(third.PasteText(text, withImage ? &image : nullptr));
        const PageItem& picture = third.GetPage().At(0);
        ASSERT_EQ(picture.pPixels != nullptr, withImage);
        if (withImage) {
            EXPECT_EQ(picture.nSrcWidth, place.right - place.left);
            EXPECT_EQ(picture.nSrcHeight, place.bottom - place.top);
            EXPECT_EQ(picture.pPixels.get()[0], 200);
        }
    }
}

// The clipboard's text may come from any program: places keep their inches,
// those that cannot be placed are left out, and the rest lands on the page.
TEST(Paste, PlacesAtAnotherResolutionAndHostileNumbers) {
    constexpr LONG kMin = INT32_MIN, kMax = INT32_MAX;
    const struct {
        int ppi; // of the copied places
        std::vector<RECT> copied, pasted;
    } rows[] = {
        {154, {{41, 20, 241, 120}}, {{21, 10, 121, 60}}}, // rounded as an opened album is
        {1, {{20000000, 20000000, 30000000, 30000000}}, {}},
        {1, {{-30000000, 0, -20000000, 10}, {0, 0, 2, 1}}, {{0, 0, 154, 77}}},
        {77, {{1000000000, 1000000000, 1000000100, 1000000050}}, {{380, 580, 480, 630}}},
        {77, {{100, 100, 50, 50}, {5, 5, 5, 50}}, {}},
        {77, {{kMin, 0, kMax, 10}, {0, kMin, 10, kMax}}, {}},
        // A group larger than the page: each item kept on it alone.
        {77,
         {{-3000, -3000, -2900, -2950}, {5000, 5000, 5100, 5050}},
         {{0, 0, 100, 50}, {380, 580, 480, 630}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.copied.front().left);
        Page copied;
        for (const RECT& place : row.copied)
            copied.items.push_back(TextItem("pasted", place));
        AlbumExtras extras;
        extras.nPixelsPerInch = row.ppi;
        FakeView view;
        view.ppi = 77;
        CZelbrinDoc doc;
        doc.SetAlbumView(&view);
        doc.OnNewDocument();
        EXPECT_EQ(doc.PasteText(FormatAlbumText(copied, extras)),
                  row.pasted.empty() ? FALSE : TRUE);
        std::vector<RECT> pasted;
        for (const PageItem& item : doc.GetPage().items)
            pasted.push_back(item.rcPlace);
        EXPECT_EQ(pasted, row.pasted);
    }
}

} // namespace

namespace {

TEST(SmartGuides, EdgesAndCentresSnapWithinReach) {
    const std::vector<RECT> others = {{100, 100, 200, 150}};
    const struct {
        RECT moving;
        int dx, dy, guideX, guideY;
    } rows[] = {
        {{303, 400, 353, 420}, 0, 0, -1, -1},     // nothing within 5
        {{203, 400, 253, 420}, -3, 0, 200, -1},   // left to the other's right
        {{122, 103, 182, 133}, -2, -3, 150, 100}, // centre to centre, top to top
        {{2, 500, 52, 520}, -2, 0, 0, -1},        // left to the page's edge
        {{215, 280, 265, 290}, 0, 0, -1, -1},     // the page's centres are 10 away
    };
    for (const auto& row : rows) {
        const GuideSnap snap = SnapToGuides(row.moving, others, 500, 600, 5);
        EXPECT_EQ(snap.dx, row.dx) << row.moving.left;
        EXPECT_EQ(snap.dy, row.dy) << row.moving.left;
        EXPECT_EQ(snap.guideX, row.guideX) << row.moving.left;
        EXPECT_EQ(snap.guideY, row.guideY) << row.moving.left;
    }
}

} // namespace
