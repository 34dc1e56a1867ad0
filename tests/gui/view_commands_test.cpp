// The view's commands on the selected item and the grid, run through the
// command route as the menu, tool bar and keys run them.
#include "document/zelbrin_doc.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/gdi.h"
#include "res/resource.h"
#include "support/modal_dialog.h"
#include "support/test_support.h"
#include "support/view_fixture.h"
#include "view/zelbrin_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <cstdlib>
#include <cstring>

namespace {

PageItem Picture(RECT place, QRgb c = qRgb(200, 0, 0)) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.nSrcWidth = 4;
    item.nSrcHeight = 4;
    unsigned char* pixels = AllocatePixels(item, 48);
    for (int i = 0; i < 16; ++i) {
        pixels[3 * i] = static_cast<unsigned char>(qRed(c));
        pixels[3 * i + 1] = static_cast<unsigned char>(qGreen(c));
        pixels[3 * i + 2] = static_cast<unsigned char>(qBlue(c));
    }
    item.rcPlace = place;
    item.rcSource = RECT{0, 0, 4, 4};
    return item;
}

class ViewCommands : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        static_cast<CView&>(*view).OnInitialUpdate();
        route = {view.get(), &doc};
    }
    void TearDown() override {
        CColorDialog::SetAnswerHook(nullptr);
        ViewFixture::TearDown();
    }
    BOOL Run(UINT id) { return RouteCommand(route, id); }
    CCmdUI State(UINT id) {
        CCmdUI ui(id);
        RouteUpdateCmdUI(route, ui);
        return ui;
    }
    std::string Order() { return names.Order(doc); }

    ItemNames names;
    std::vector<CCmdTarget*> route;
};

TEST_F(ViewCommands, TextStylesToggleTheSelectedTextOnly) {
    EXPECT_FALSE(Run(ID_TEXT_BOLD)); // nothing on the page: refused
    names.Append(doc, Picture(RECT{0, 0, 50, 50}), "P");
    EXPECT_FALSE(State(ID_TEXT_BOLD).m_bEnabled);
    EXPECT_FALSE(Run(ID_TEXT_ITALIC)); // a picture is selected

    PageItem t = TextItem("T", RECT{10, 10, 200, 60});
    t.bBold = 2; // as an album file may hold it
    doc.AppendItem(t);
    CCmdUI before = State(ID_TEXT_BOLD);
    EXPECT_TRUE(before.m_bEnabled);
    EXPECT_EQ(before.m_nCheck, 0);
    EXPECT_TRUE(Run(ID_TEXT_BOLD));
    EXPECT_EQ(doc.GetSelectedItem().bBold, 1);
    EXPECT_EQ(State(ID_TEXT_BOLD).m_nCheck, 1);
    EXPECT_TRUE(Run(ID_TEXT_BOLD));
    EXPECT_EQ(doc.GetSelectedItem().bBold, 0);
    EXPECT_TRUE(Run(ID_TEXT_ITALIC));
    EXPECT_TRUE(Run(ID_TEXT_UNDERLINE));
    EXPECT_EQ(doc.GetSelectedItem().bItalic, 1);
    EXPECT_EQ(doc.GetSelectedItem().bUnderline, 1);
    // The defaults for new text items stay; the change is one to keep.
    EXPECT_EQ(doc.GetTextDefaults().bBold + doc.GetTextDefaults().bItalic +
                  doc.GetTextDefaults().bUnderline,
              0);
    EXPECT_TRUE(doc.IsAlbumModified());
}

TEST_F(ViewCommands, TextColourGoesToTheItemAndTheDefault) {
    names.Append(doc, TextItem("T", RECT{10, 10, 200, 60}), "T");
    COLORREF initial = 1;
    CColorDialog::SetAnswerHook([&](COLORREF c) -> std::optional<COLORREF> {
        initial = c;
        return std::nullopt;
    });
    EXPECT_TRUE(Run(ID_TEXT_COLOR));
    EXPECT_EQ(initial, 0u); // the text's own black
    EXPECT_EQ(doc.GetSelectedItem().crColor, 0u);
    EXPECT_EQ(doc.GetTextDefaults().crColor, 0xFF0000u);
    EXPECT_FALSE(doc.IsAlbumModified());

    CColorDialog::SetAnswerHook([](COLORREF) -> std::optional<COLORREF> { return RGB(0, 128, 0); });
    EXPECT_TRUE(Run(ID_TEXT_COLOR));
    EXPECT_EQ(doc.GetSelectedItem().crColor, RGB(0, 128, 0));
    EXPECT_EQ(doc.GetTextDefaults().crColor, RGB(0, 128, 0));
    EXPECT_TRUE(doc.IsAlbumModified());
    // The dialog opens at the selected text's colour.
    CColorDialog::SetAnswerHook([&](COLORREF c) -> std::optional<COLORREF> {
        initial = c;
        return std::nullopt;
    });
    EXPECT_TRUE(Run(ID_TEXT_COLOR));
    EXPECT_EQ(initial, RGB(0, 128, 0));
    names.Append(doc, Picture(RECT{0, 0, 50, 50}), "P");
    EXPECT_FALSE(State(ID_TEXT_COLOR).m_bEnabled);
}

TEST_F(ViewCommands, SendToBackAndDelete) {
    names.Append(doc, Picture(RECT{0, 0, 100, 100}, qRgb(255, 0, 0)), "A");
    names.Append(doc, TextItem("T", RECT{10, 10, 200, 60}), "T");
    names.Append(doc, Picture(RECT{50, 50, 150, 150}, qRgb(0, 0, 255)), "B");
    view->RedrawPage();
    EXPECT_EQ(view->Surface().pixel(75, 75) & 0xFFFFFF, 0x0000FFu); // B above A
    EXPECT_TRUE(Run(ID_SEND_TO_BACK));
    EXPECT_EQ(Order(), "BAT");
    EXPECT_EQ(view->Surface().pixel(75, 75) & 0xFFFFFF, 0xFF0000u); // now behind A
    EXPECT_TRUE(doc.IsAlbumModified());
    EXPECT_FALSE(State(ID_SEND_TO_BACK).m_bEnabled); // T is selected

    EXPECT_TRUE(Run(ID_DELETE_OBJECT));
    EXPECT_EQ(Order(), "BA");
    EXPECT_TRUE(doc.Selection().empty()); // nothing selected after a delete
    EXPECT_TRUE(view->IsItemDrawn(1));
    EXPECT_FALSE(Run(ID_DELETE_OBJECT));
    // Both selected, both go in one step.
    doc.OnCmdMsg(ID_EDIT_SELECT_ALL, CN_COMMAND, nullptr);
    EXPECT_FALSE(view->IsItemDrawn(0)); // selected items float
    EXPECT_TRUE(Run(ID_DELETE_OBJECT));
    EXPECT_EQ(doc.GetPage().Count(), 0);
    EXPECT_FALSE(Run(ID_DELETE_OBJECT));

    // A single picture stays where it is, and nothing changed.
    names.Append(doc, Picture(RECT{0, 0, 10, 10}), "C");
    const std::size_t steps = doc.History().Size();
    EXPECT_TRUE(Run(ID_SEND_TO_BACK));
    EXPECT_EQ(Order(), "C");
    EXPECT_EQ(doc.History().Size(), steps);
}

TEST_F(ViewCommands, GridAndSnapSwitches) {
    EXPECT_FALSE(State(ID_SNAP_TO_GRID).m_bEnabled); // gridlines hidden
    EXPECT_FALSE(Run(ID_SNAP_TO_GRID));
    EXPECT_TRUE(Run(ID_SHOW_GRIDLINES));
    EXPECT_EQ(view->Grid().bShowGrid, 1);
    EXPECT_EQ(State(ID_SHOW_GRIDLINES).m_nCheck, 1);
    // The line at the top of the page is drawn now.
    EXPECT_EQ(view->Surface().pixel(1, 0) & 0xFFFFFF, 0xC0C0E0u);
    EXPECT_TRUE(Run(ID_SNAP_TO_GRID));
    EXPECT_EQ(view->Grid().bSnapToGrid, 1);
    EXPECT_TRUE(Run(ID_SHOW_GRIDLINES));
    CCmdUI snap = State(ID_SNAP_TO_GRID);
    EXPECT_FALSE(snap.m_bEnabled);
    EXPECT_EQ(snap.m_nCheck, 1); // the check mark it had
    EXPECT_EQ(view->Surface().pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);

    const QImage before = view->Surface().copy();
    EXPECT_TRUE(Run(ID_SNAP_TO_TEMPLATE));
    EXPECT_EQ(view->Grid().bSnapToTemplate, 1);
    EXPECT_EQ(State(ID_SNAP_TO_TEMPLATE).m_nCheck, 1);
    EXPECT_EQ(view->Surface(), before); // nothing on screen changes
    EXPECT_FALSE(doc.IsAlbumModified());
}

TEST_F(ViewCommands, GridlineSpacingRefitsThePage) {
    OnNextModal([](QDialog* dlg) { QTest::keyClick(dlg->focusWidget(), Qt::Key_Return); });
    EXPECT_TRUE(Run(ID_GRIDLINE_SPACING));
    EXPECT_GT(view->GridLines().stepX, 0);
    EXPECT_FLOAT_EQ(view->Grid().fHorizSpacing, 1.0f);

    OnNextModal([](QDialog* dlg) {
        QWidget* edit = dlg->focusWidget();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "0.5");
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const int before = view->GridLines().stepX;
    EXPECT_TRUE(Run(ID_GRIDLINE_SPACING));
    EXPECT_FLOAT_EQ(view->Grid().fHorizSpacing, 0.5f);
    EXPECT_EQ(view->GridLines().stepX, before / 2);
}

} // namespace

// Rotate acts on a picture with pixels only, and a turn near the page's edge
// keeps the picture on the page, as a drag does.
TEST_F(ViewCommands, RotateIsForPicturesWithPixelsAndStaysOnThePage) {
    int h = 0, w = 0;
    ClientExtent(*view, h, w);
    PageItem placeholder = Picture(RECT{0, 0, 40, 40});
    placeholder.pPixels.reset();
    const struct {
        PageItem item;
        bool enabled;
    } cases[] = {{TextItem("T", RECT{0, 0, 40, 40}), false},
                 {placeholder, false},
                 {Picture(RECT{w - 120, h - 60, w, h}), true}};
    for (const auto& c : cases) {
        doc.AppendItem(c.item);
        EXPECT_EQ(State(ID_ROTATE_RIGHT).m_bEnabled, c.enabled);
        EXPECT_EQ(State(ID_ROTATE_LEFT).m_bEnabled, c.enabled);
    }
    ASSERT_TRUE(Run(ID_ROTATE_RIGHT));
    // The centre stays across; the bottom comes up onto the page.
    EXPECT_EQ(doc.GetSelectedItem().rcPlace, (RECT{w - 90, h - 120, w - 30, h}));
}

// Copy puts the items and a picture of them on the clipboard; Cut removes
// them; Paste brings them back where they were; a file manager's copy pastes
// as pictures.
TEST_F(ViewCommands, ClipboardCarriesItemsAndTakesCopiedFiles) {
    names.Append(doc, TextItem("T", RECT{10, 10, 200, 60}), "T");
    EXPECT_TRUE(Run(ID_EDIT_COPY));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat("application/x-zelbrin-items"));
    EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(190, 50));
    EXPECT_TRUE(Run(ID_EDIT_CUT));
    EXPECT_EQ(doc.GetPage().Count(), 0);
    EXPECT_EQ(doc.History().UndoName(), "Cut");
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    ASSERT_EQ(doc.GetPage().Count(), 1);
    EXPECT_EQ(doc.GetPage().At(0).rcPlace, (RECT{10, 10, 200, 60}));

    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 40, 30);
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("a.jpg")))});
    QApplication::clipboard()->setMimeData(files);
    EXPECT_TRUE(State(ID_EDIT_PASTE).m_bEnabled);
    EXPECT_TRUE(Run(ID_EDIT_PASTE));
    ASSERT_EQ(doc.GetPage().Count(), 2);
    EXPECT_EQ(doc.GetPage().At(1).nKind, ITEM_PICTURE);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(State(ID_EDIT_PASTE).m_bEnabled);
}
