// The editor as a whole: start-up, the frame's commands and keys, dropped
// files, closing, the persisted settings and the export in the window.
#include "app/main_frame.h"
#include "app/recovery.h"
#include "app/zelbrin_app.h"
#include "document/album_paths.h"
#include "document/zelbrin_doc.h"
#include "render/page_export.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/gdi.h"
#include "platform/qt/preview_view.h"
#include "platform/qt/printer.h"
#include "platform/qt/status_bar.h"
#include "platform/win/afxmsgbox.h"
#include "res/resource.h"
#include "support/modal_dialog.h"
#include "support/document_fakes.h"
#include "support/test_support.h"
#include "geometry/page_math.h"
#include "view/zelbrin_view.h"

#include <QAction>
#include <QCloseEvent>
#include <QGraphicsView>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        SetScreenMetricsOverride(1024, 768);
        CWinApp::SetProfileRoot(store.path());
        // Start-up installs the real message boxes; later tests get back the quiet ones.
        m_prevHandler = SetMessageBoxHandler(nullptr, nullptr, &m_prevContext);
        SetMessageBoxHandler(m_prevHandler, m_prevContext);
        MakeJpeg(dir.File("a.jpg"), 400, 300);
        MakeJpeg(dir.File("b.jpg"), 300, 400);
    }
    void TearDown() override {
        Stop();
        SetMessageBoxHandler(m_prevHandler, m_prevContext);
        ClearScreenMetricsOverride();
    }
    MessageBoxHandler m_prevHandler = nullptr;
    void* m_prevContext = nullptr;
    bool Start(std::vector<std::string> args = {}) {
        app = std::make_unique<CZelbrinApp>();
        app->m_args = std::move(args);
        bool ok = app->InitInstance();
        QCoreApplication::processEvents();
        return ok;
    }
    void Stop() {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
    }
    CZelbrinDoc& Doc() { return *app->GetDocument(); }
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    CZelbrinView& View() { return *app->GetView(); }
    // $XDG_CONFIG_HOME/zelbrin/zelbrin.conf (here under the test's folder).
    QSettings Store() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "zelbrin", "zelbrin");
    }

    // one.alb: a.jpg on its page.
    void WriteOnePictureAlbum() {
        CZelbrinDoc other;
        other.OnNewDocument();
        other.AddPicture(dir.File("a.jpg").c_str());
        other.SetAlbumPath(dir.File("one.alb").c_str());
        other.WriteAlbumFile();
    }

    TempDir store;
    TempDir dir;
    std::unique_ptr<CZelbrinApp> app;
};

TEST_F(Editor, StartsWithAnUntitledPageAndTheFiveDefaults) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().windowTitle(), "Untitled[*] - Zelbrin");
    // Without a printer Print's prompt says where the page goes instead.
    EXPECT_EQ(Frame().GetCommandAction(ID_FILE_PRINT)->statusTip().contains("no printer"),
              AfxAppPrinterIsFallback());
    EXPECT_EQ(Doc().GetPage().Count(), 0);
    EXPECT_EQ(View().Metrics().nPixelsPerInch,
              ComputePixelsPerInch(768, View().Metrics().fHeightInches));
    EXPECT_EQ(View().Grid().bShowGrid, 0);
    EXPECT_EQ(View().Grid().bSnapToGrid, 0);
    EXPECT_EQ(View().Grid().bSnapToTemplate, 0);
    EXPECT_FLOAT_EQ(View().Grid().fVertSpacing, 1.0f);
    EXPECT_FLOAT_EQ(View().Grid().fHorizSpacing, 1.0f);
    EXPECT_TRUE(View().PageDrawing().SmoothPictures());
    // The client area is the page.
    int h = 0, w = 0;
    ClientExtent(View(), h, w);
    EXPECT_EQ(w, static_cast<int>(View().Metrics().nPixelsPerInch * View().Metrics().fWidthInches));
    EXPECT_EQ(h,
              static_cast<int>(View().Metrics().nPixelsPerInch * View().Metrics().fHeightInches));
    Stop();
    QSettings s = Store();
    EXPECT_EQ(s.value("Gridlines/Enable").toInt(), 0);
    EXPECT_EQ(s.value("Gridlines/Show").toInt(), 0);
    EXPECT_EQ(s.value("Template/Lock").toInt(), 0);
    EXPECT_EQ(s.value("Gridlines/Vert Spacing").toString(), "1.0000");
    EXPECT_EQ(s.value("Gridlines/Horiz Spacing").toString(), "1.0000");
}

// The status bar shows the selected picture's print resolution, nothing for a text.
TEST_F(Editor, StatusBarShowsTheSelectedPicturesPrintResolution) {
    ASSERT_TRUE(Start());
    const auto pane = [this] {
        QTest::qWait(300); // the idle update
        return Frame().m_wndStatusBar.GetPaneText(2);
    };
    EXPECT_EQ(pane(), "");
    EXPECT_EQ(Frame().m_wndStatusBar.GetPaneText(1), "Page 1 of 1");
    ASSERT_TRUE(Doc().AddPicture(dir.File("a.jpg").c_str()));
    PageItem item = Doc().GetSelectedItem();
    item.rcPlace = RECT{0, 0, 200, 150}; // 400 x 300 pixels on a place of 200 x 150
    ReplaceSelected(Doc(), item);
    EXPECT_EQ(pane(), std::to_string(2 * View().Metrics().nPixelsPerInch) + " ppi");
    Doc().AppendItem(TextItem("above", RECT{0, 0, 50, 20}));
    EXPECT_EQ(pane(), "");
}

TEST_F(Editor, SmoothPicturesOffGivesTheOriginalDrawing) {
    Store().setValue("Settings/SmoothPictures", 0);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(View().PageDrawing().SmoothPictures());
}

TEST_F(Editor, SpacingsAreReadAndWrittenInTheCLocale) {
    {
        QSettings s = Store();
        s.setValue("Gridlines/Vert Spacing", "0.3333333");
        s.setValue("Gridlines/Horiz Spacing", "0.25");
        s.setValue("Gridlines/Show", 1);
    }
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (scripts/deps.sh generates it)";
    ASSERT_TRUE(Start());
    EXPECT_EQ(View().Grid().fVertSpacing, 0.3333333f);
    EXPECT_EQ(View().Grid().fHorizSpacing, 0.25f);
    EXPECT_EQ(View().Grid().bShowGrid, 1);
    Stop();
    std::setlocale(LC_ALL, "C");
    QSettings s = Store();
    EXPECT_EQ(s.value("Gridlines/Vert Spacing").toString(), "0.3333");
    EXPECT_EQ(s.value("Gridlines/Horiz Spacing").toString(), "0.2500");
}

// The settings of an earlier version are taken over once, where a Linux user
// looks for them; the old file stays as it was.
TEST_F(Editor, OldSettingsAreTakenOverOnce) {
    const QString old =
        QString::fromStdString(store.File("Local AppWizard-Generated Applications/Zelbrin.conf"));
    {
        QSettings s(old, QSettings::IniFormat);
        s.setValue("Gridlines/Show", 1);
        s.setValue("Gridlines/Vert Spacing", "0.5");
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(View().Grid().bShowGrid, 1);
    EXPECT_EQ(View().Grid().fVertSpacing, 0.5f);
    RouteCommand(Frame().GetCommandRoute(), ID_SHOW_GRIDLINES);
    Stop();
    EXPECT_TRUE(FileExists(store.File("zelbrin/zelbrin.conf")));
    EXPECT_EQ(Store().value("Gridlines/Show").toInt(), 0);
    EXPECT_EQ(QSettings(old, QSettings::IniFormat).value("Gridlines/Show").toInt(), 1);
    // From now on the new file is the one read.
    ASSERT_TRUE(Start());
    EXPECT_EQ(View().Grid().bShowGrid, 0);
}

TEST_F(Editor, KeysRunTheCommandsTheirLabelsShow) {
    ASSERT_TRUE(Start());
    FileDialogScript files;
    files.answers.push_back(std::vector<std::string>{dir.File("a.jpg"), dir.File("b.jpg")});
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_TRUE(files.asked[0].open);
    EXPECT_EQ(files.asked[0].defExt, "jpg");
    EXPECT_EQ(files.asked[0].filter,
              "Pictures (*.jpg *.jpeg *.jpe *.png *.webp *.tif *.tiff *.heic *.heif *.hif *.avif)");
    EXPECT_EQ(Doc().GetPage().Count(), 2);
    EXPECT_TRUE(Doc().IsAlbumModified());

    // Ctrl+D duplicates the selection; with nothing on the page it is refused.
    QTest::keyClick(&Frame(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetPage().Count(), 3);
    while (Doc().GetPage().Count() > 0)
        DeleteItem(Doc(), 0);
    QTest::keyClick(&Frame(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetPage().Count(), 0);
    CCmdUI ui(ID_DUPLICATE_OBJECT);
    Frame().UpdateCmdUI(ui);
    EXPECT_FALSE(ui.m_bEnabled);

    // Ctrl+B with nothing selected does nothing.
    QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Doc().GetPage().Count(), 0);
}

TEST_F(Editor, DroppedFilesInsertOpenOrAreIgnored) {
    // b.ALB: an album with one portrait picture.
    {
        CZelbrinDoc other;
        other.OnNewDocument();
        ASSERT_TRUE(other.AddPicture(dir.File("b.jpg").c_str()));
        ASSERT_TRUE(other.SetAlbumPath(dir.File("b.ALB").c_str()));
        ASSERT_TRUE(other.WriteAlbumFile());
    }
    WriteFileBytes(dir.File("c.txt"), "hello");
    ASSERT_TRUE(Start());
    MessageBoxRecorder boxes(IDNO);
    Frame().OnDropFiles({dir.File("a.jpg"), dir.File("b.ALB"), dir.File("c.txt")});
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Save changes to Untitled?"});
    ASSERT_EQ(Doc().GetPage().Count(), 1);
    EXPECT_EQ(Doc().GetPage().At(0).nSrcWidth, 150); // the album's portrait picture
    EXPECT_FALSE(View().IsItemDrawn(0));             // selected, floating
    EXPECT_EQ(Frame().windowTitle(), "b[*] - Zelbrin");
    EXPECT_TRUE(Doc().HasFile());
    ASSERT_GE(app->GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*app->GetRecentFileList())[0], dir.File("b.ALB"));
}

// While dropped pictures decode, the status bar counts them under the wait
// cursor, the window keeps handling paint and timer events; then "Ready".
TEST_F(Editor, DroppedPicturesShowTheirLoadingProgress) {
    std::vector<std::string> files;
    for (const char* name : {"p1.jpg", "p2.jpg", "p3.jpg"}) {
        MakeJpeg(dir.File(name), 2400, 1800);
        files.push_back(dir.File(name));
    }
    ASSERT_TRUE(Start());
    auto* bar = Frame().findChild<CStatusBar*>();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> prompts; // "Loading..." prompts seen, each once
    bool waitCursor = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::string text = bar->GetMessageText();
        if (text.rfind("Loading", 0) != 0 || (!prompts.empty() && prompts.back() == text))
            return;
        prompts.push_back(text);
        waitCursor = waitCursor && QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    watch.start(0);
    Frame().OnDropFiles(files);
    watch.stop();
    ASSERT_EQ(Doc().GetPage().Count(), 3);
    // The first picture is always waited for; later ones may already be there.
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.front(), "Loading picture 1 of 3...");
    for (std::size_t i = 1; i < prompts.size(); ++i)
        EXPECT_LT(prompts[i - 1], prompts[i]);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(bar->GetMessageText(), "Ready");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Export PDF checks the book first: the empty page's warning is listed, Cancel
// writes nothing, Export Anyway writes the PDF and ends with "Ready" in the
// status bar, whatever the loading of pictures left there.
TEST_F(Editor, ExportPdfChecksTheBookFirstAndEndsAtReady) {
    ASSERT_TRUE(Start());
    Frame().SetMessageText("Loading picture 2 of 2...");
    FileDialogScript pdf;
    pdf.answers.push_back(std::vector<std::string>{dir.File("book.pdf")});
    for (const char* button : {"Cancel", "Export Anyway"}) {
        SCOPED_TRACE(button);
        int listed = 0;
        OnNextModal([&](QDialog* dlg) {
            listed = dlg->findChild<QListWidget*>()->count();
            ClickButton(dlg, button);
        });
        RouteCommand(Frame().GetCommandRoute(), ID_EXPORT_PDF);
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(FileExists(dir.File("book.pdf")), button != std::string("Cancel"));
    }
    EXPECT_EQ(pdf.asked.size(), 1u);
    EXPECT_EQ(Frame().findChild<CStatusBar*>()->GetMessageText(), "Ready");
}

// Check Book says when it finds nothing; otherwise it lists each finding, and
// double-clicking one shows its page with its item selected.
TEST_F(Editor, CheckBookListsFindingsAndGoesToThem) {
    ASSERT_TRUE(Start());
    // Small on the page and inside the safe line: nothing to find.
    PageItem sharp = StripedJpegItem(dir.File("sharp.jpg"), 400, 300);
    sharp.rcPlace = RECT{100, 100, 140, 130};
    Doc().AppendItem(sharp);
    {
        MessageBoxRecorder boxes;
        RouteCommand(Frame().GetCommandRoute(), ID_CHECK_BOOK);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("nothing"), std::string::npos) << boxes.texts()[0];
    }
    // On a second page a tiny picture placed large, under a sharp one.
    Doc().AddPage();
    PageItem soft = StripedJpegItem(dir.File("soft.jpg"), 20, 16);
    soft.rcPlace = RECT{100, 100, 500, 420};
    Doc().AppendItem(soft);
    Doc().AppendItem(sharp);
    ASSERT_TRUE(Doc().GoToPage(0));
    std::vector<std::string> lines;
    OnNextModal([&](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>();
        for (int i = 0; i < list->count(); ++i)
            lines.push_back(list->item(i)->text().toStdString());
        if (list->count() > 0) {
            // A press, then the double-click, as the mouse sends them.
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        ClickButton(dlg, "Close");
    });
    RouteCommand(Frame().GetCommandRoute(), ID_CHECK_BOOK);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("error: page 2, picture \"soft.jpg\": ", 0), 0u) << lines[0];
    EXPECT_EQ(Doc().GetPageIndex(), 1);
    EXPECT_EQ(Doc().Selection(), std::vector<ItemId>{Doc().GetPage().At(0).nId});
}

// Print Preview draws pictures smoothly in Two Page and One Page alike: a
// picture of one-pixel black and white columns shown smaller shows in greys,
// not as some of its columns picked out whole.
TEST_F(Editor, PreviewDrawsPicturesSmoothlyInBothViews) {
    ASSERT_TRUE(Start());
    PageItem stripes = StripedJpegItem(dir.File("stripes.jpg"), 600, 400);
    ASSERT_TRUE(stripes.pPixels);
    stripes.rcPlace = RECT{20, 20, 620, 420};
    Doc().AppendItem(stripes);
    int ch = 0, cw = 0;
    ClientExtent(View(), ch, cw);
    ASSERT_TRUE(Frame().OnCommand(ID_FILE_PRINT_PREVIEW));
    CPreviewView* preview = View().GetPreview();
    ASSERT_NE(preview, nullptr);
    auto* sheets = preview->Widget()->findChild<QGraphicsView*>();
    ASSERT_NE(sheets, nullptr);
    for (const char* view : {"Two Page", "One Page"}) {
        SCOPED_TRACE(view);
        QTest::mouseClick(preview->Button(view), Qt::LeftButton);
        QTest::qWait(300); // recorded again for the new scale
        const QImage shot = sheets->viewport()->grab().toImage();
        // The page is the white area; the picture lies where its place says.
        QRect page;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) == qRgb(255, 255, 255))
                    page |= QRect(x, y, 1, 1);
        ASSERT_FALSE(page.isEmpty());
        const auto at = [&](int v, int extent, int origin, int size) {
            return origin + static_cast<int>(static_cast<long long>(v) * size / extent);
        };
        const QRect inner(
            QPoint(at(120, cw, page.left(), page.width()), at(100, ch, page.top(), page.height())),
            QPoint(at(520, cw, page.left(), page.width()), at(340, ch, page.top(), page.height())));
        int stark = 0, all = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x, ++all)
                if (const int v = qGray(shot.pixel(x, y)); v < 25 || v > 230)
                    ++stark;
        ASSERT_GT(all, 100);
        EXPECT_LT(stark * 20, all) << stark << " of " << all;
    }
    QTest::mouseClick(preview->Button("Close"), Qt::LeftButton);
}

TEST_F(Editor, ClosingAsksAndCanBeRefused) {
    ASSERT_TRUE(Start());
    FileDialogScript files;
    // A new text item is a change: closing asks.
    OnNextModal(ClickOk);
    RouteCommand(Frame().GetCommandRoute(), ID_NEW_TEXT_ITEM);
    ASSERT_EQ(Doc().GetPage().Count(), 1);
    EXPECT_STREQ(Doc().GetPage().At(0).szText, "some text");
    {
        MessageBoxRecorder boxes(IDCANCEL);
        EXPECT_FALSE(Frame().close());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Save changes to Untitled?"});
    }
    {
        // Yes, then Save As cancelled: the frame stays open with the page.
        MessageBoxRecorder boxes(IDYES);
        EXPECT_FALSE(Frame().close());
        ASSERT_EQ(files.asked.size(), 1u);
        EXPECT_EQ(files.asked[0].initialName, "Untitled");
        EXPECT_FALSE(Frame().OnQueryEndSession());
    }
    {
        MessageBoxRecorder boxes(IDYES);
        files.answers.push_back(std::vector<std::string>{dir.File("page.alb")});
        EXPECT_TRUE(Frame().close());
        EXPECT_TRUE(FileExists(dir.File("page.alb")));
    }
}

TEST_F(Editor, RecentAlbumsAskFirstAndFailingOnesLeaveTheList) {
    WriteOnePictureAlbum();
    ASSERT_TRUE(Start({dir.File("one.alb")}));
    EXPECT_EQ(Frame().windowTitle(), "one[*] - Zelbrin");
    EXPECT_EQ(Doc().GetPage().Count(), 1);
    EXPECT_TRUE(Doc().HasFile());
    // Opened from the command line: first in the list.
    ASSERT_EQ(app->GetRecentFileList()->GetCount(), 1);

    Doc().AddPicture(dir.File("b.jpg").c_str());
    {
        MessageBoxRecorder boxes(IDCANCEL);
        RouteCommand(Frame().GetCommandRoute(), ID_FILE_MRU_FILE1);
        EXPECT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(Doc().GetPage().Count(), 2); // kept
        EXPECT_EQ(app->GetRecentFileList()->GetCount(), 1);
    }
    {
        MessageBoxRecorder boxes(IDNO);
        RouteCommand(Frame().GetCommandRoute(), ID_FILE_MRU_FILE1);
        EXPECT_EQ(Doc().GetPage().Count(), 1);
        EXPECT_FALSE(Doc().IsAlbumModified());
    }
    fs::remove(dir.File("one.alb"));
    {
        MessageBoxRecorder boxes(IDOK);
        RouteCommand(Frame().GetCommandRoute(), ID_FILE_MRU_FILE1);
        EXPECT_EQ(app->GetRecentFileList()->GetCount(), 0);
    }
}

// Pictures named with an album go onto it, filling pages as asked.
TEST_F(Editor, PicturesNamedWithAnAlbumGoOntoIt) {
    WriteOnePictureAlbum();
    std::vector<std::string> args = {dir.File("one.alb"), "--fill-pages", "--insert"};
    args.insert(args.end(), 7, dir.File("a.jpg"));
    ASSERT_TRUE(Start(args));
    EXPECT_EQ(Doc().GetTitle(), "one");
    ASSERT_EQ(Doc().Pages().size(), 2u); // six slots a page
    EXPECT_EQ(Doc().Pages()[0].Count() + Doc().Pages()[1].Count(), 8);
}

TEST_F(Editor, BadAlbumOnTheCommandLineEndsStartUp) {
    WriteFileBytes(dir.File("bad.alb"), "4\r\nlots\r\n");
    // Start-up installs the real message boxes: read the one that opens.
    QString shown;
    OnNextModal([&](QDialog* dlg) {
        if (auto* box = qobject_cast<QMessageBox*>(dlg))
            shown = box->text();
        dlg->accept();
    });
    EXPECT_FALSE(Start({dir.File("bad.alb")}));
    EXPECT_EQ(shown, "Unexpected file format.");
}

// The frame is shown once, at its final size; the message about a missing
// picture stands over the page that was already laid out.
TEST_F(Editor, MissingPictureMessageAppearsOverTheShownPage) {
    CZelbrinDoc album;
    album.AddPicture(dir.File("a.jpg").c_str());
    album.AddPicture(dir.File("b.jpg").c_str());
    ASSERT_TRUE(album.SetAlbumPath(dir.File("trip.alb").c_str()) && album.WriteAlbumFile());
    std::remove(dir.File("b.jpg").c_str());
    bool visible = false;
    QSize sizeAtMessage;
    int itemsAtMessage = -1;
    OnNextModal([&](QDialog* dlg) {
        visible = app->GetMainFrame()->isVisible();
        sizeAtMessage = app->GetMainFrame()->size();
        itemsAtMessage = app->GetDocument()->GetPage().Count();
        dlg->accept();
    });
    ASSERT_TRUE(Start({dir.File("trip.alb")}));
    EXPECT_TRUE(visible);
    EXPECT_EQ(sizeAtMessage, Frame().size());
    EXPECT_EQ(itemsAtMessage, 2); // the missing one kept in its place
}

TEST_F(Editor, ExportInTheWindowEqualsTheExportWithoutDialogs) {
    ASSERT_TRUE(Start());
    Doc().AddPicture(dir.File("a.jpg").c_str());
    Doc().AddPicture(dir.File("b.jpg").c_str());
    View().SelectTopItem();
    FileDialogScript files;
    files.answers.push_back(std::vector<std::string>{dir.File("window.jpg")});
    OnNextModal([](QDialog* dlg) { QTest::keyClick(dlg, Qt::Key_Return); });
    RouteCommand(Frame().GetCommandRoute(), ID_EXPORT_PAGE);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_FALSE(files.asked[0].open);
    EXPECT_EQ(files.asked[0].initialName, "Untitled.jpg");
    EXPECT_EQ(files.asked[0].filter, "JPEG files (*.jpg)");
    ASSERT_TRUE(FileExists(dir.File("window.jpg")));

    // The dialog's size: the page at 300 pixels per inch.
    const QImage window(QString::fromStdString(dir.File("window.jpg")));
    EXPECT_EQ(window.width(), std::lround(300 * View().Metrics().fWidthInches));
    EXPECT_EQ(window.height(), std::lround(300 * View().Metrics().fHeightInches));
    int h = 0, w = 0;
    ClientExtent(View(), h, w);
    ASSERT_TRUE(ExportPageToJpeg(Doc().GetPage(), Doc().GetAlbumPath(), w, window.width(),
                                 window.height(), dir.File("direct.jpg"),
                                 View().Metrics().fWidthInches));
    EXPECT_EQ(ReadFileBytes(dir.File("window.jpg")), ReadFileBytes(dir.File("direct.jpg")));
}

} // namespace

namespace {

// The recovery copies in the state folder of this test run.
std::vector<std::string> RecoveryCopies() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(CRecovery::Folder(), ec))
        if (e.path().extension() == ".alb")
            out.push_back(e.path().string());
    return out;
}

// Waits up to two seconds for the number of copies to become n.
bool CopiesBecome(std::size_t n) {
    for (int i = 0; i < 40 && RecoveryCopies().size() != n; ++i)
        QTest::qWait(50);
    return RecoveryCopies().size() == n;
}

void Answer(const char* button) {
    OnNextModal([button](QDialog* box) {
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text().remove('&') == button)
                return b->click();
        box->reject();
    });
}

// Answers the next modal dialogs in turn, each with the button named.
void AnswerInTurn(std::vector<const char*> buttons) {
    if (buttons.empty())
        return;
    OnNextModal([buttons](QDialog* box) {
        AnswerInTurn({buttons.begin() + 1, buttons.end()});
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text().remove('&') == buttons[0])
                return b->click();
        box->reject();
    });
}

} // namespace

// A modified page is copied to the state folder; saving removes the copy.
TEST_F(Editor, AModifiedPageIsCopiedForRecoveryUntilSaved) {
    qputenv("ZELBRIN_RECOVERY_SECONDS", "0");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(CopiesBecome(0));
    ASSERT_TRUE(Doc().AddPicture(dir.File("a.jpg").c_str()));
    ASSERT_TRUE(CopiesBecome(1));
    EXPECT_NE(ReadFileBytes(RecoveryCopies()[0]).find("a.jpg"), std::string::npos);
    ASSERT_TRUE(Doc().SaveAlbumAs(dir.File("trip.alb")));
    EXPECT_TRUE(RecoveryCopies().empty()); // gone before the save returns
    // A second editor keeps a copy of its own and leaves the first's alone.
    CZelbrinDoc other;
    other.OnNewDocument();
    CRecovery second(&other);
    ASSERT_TRUE(other.AddPicture(dir.File("b.jpg").c_str()));
    ASSERT_TRUE(Doc().AddPicture(dir.File("b.jpg").c_str()));
    ASSERT_TRUE(CopiesBecome(2));
    second.OfferLeftCopies(); // the first editor lives: nothing is offered
    EXPECT_TRUE(CopiesBecome(2));
    qunsetenv("ZELBRIN_RECOVERY_SECONDS");
}

// A copy left by an editor that stopped is offered at the next start: Yes
// gives the page back, modified, as the album it was; No removes it.
TEST_F(Editor, ALeftCopyIsOfferedAtTheNextStart) {
    fs::create_directories(CRecovery::Folder());
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        CZelbrinDoc page;
        page.OnNewDocument();
        ASSERT_TRUE(page.SaveAlbumAs(dir.File("trip.alb")));
        ASSERT_TRUE(page.AddPicture(dir.File("a.jpg").c_str()));
        WriteFileBytes(CRecovery::Folder() + "/left.alb", page.RecoveryText());
        Answer(answer);
        ASSERT_TRUE(Start());
        EXPECT_TRUE(RecoveryCopies().empty());
        if (std::string(answer) == "No") {
            EXPECT_EQ(Doc().GetPage().Count(), 0);
            Stop();
            continue;
        }
        ASSERT_EQ(Doc().GetPage().Count(), 1);
        EXPECT_EQ(std::string(Doc().GetAlbumPath()), dir.File("trip.alb"));
        EXPECT_TRUE(Doc().IsAlbumModified());
        ASSERT_TRUE(Doc().WriteAlbumFile());
        EXPECT_NE(ReadFileBytes(dir.File("trip.alb")).find("a.jpg"), std::string::npos);
    }
}

// Edges of recovery: a copy that does not open stays for another try, locks
// left without a copy go, a copy older than its album's file is not offered,
// and a recovered page's pictures take their slots.
TEST_F(Editor, RecoveryKeepsWhatItCannotOpenAndOffersOnlyUnsavedWork) {
    const std::string folder = CRecovery::Folder();
    fs::create_directories(folder);
    WriteFileBytes(folder + "/1-1.alb.lock", "");
    WriteFileBytes(folder + "/2-2.alb", "4\r\n3\r\n");
    AnswerInTurn({"Yes", "OK"});
    ASSERT_TRUE(Start());
    EXPECT_TRUE(FileExists(folder + "/2-2.alb"));
    EXPECT_FALSE(FileExists(folder + "/1-1.alb.lock"));
    int h = 0, w = 0;
    ClientExtent(View(), h, w);
    Stop();
    fs::remove(folder + "/2-2.alb");

    // A picture in the first of the six slots, in a copy of each album.
    const auto copyOf = [&](const std::string& album) {
        return "4\r\n1\r\n0 400 300\r\na.jpg\r\n" + ToFilePath(dir.File("a.jpg")) + "\r\n" +
               std::to_string(h / 6 - 10) + " " + std::to_string(w / 4 - 10) + " " +
               std::to_string(h / 6 + 10) + " " + std::to_string(w / 4 + 10) +
               "\r\n0 0 300 400\r\nRecoveredAlbum " + album + "\r\n";
    };
    WriteFileBytes(folder + "/3-3.alb", copyOf(dir.File("saved.alb")));
    WriteFileBytes(dir.File("saved.alb"), "4\r\n0\r\n");
    fs::last_write_time(dir.File("saved.alb"),
                        fs::last_write_time(folder + "/3-3.alb") + std::chrono::seconds(2));
    WriteFileBytes(folder + "/4-4.alb", copyOf(dir.File("trip.alb")));
    Answer("Yes");
    ASSERT_TRUE(Start());
    EXPECT_TRUE(RecoveryCopies().empty());
    EXPECT_EQ(std::string(Doc().GetAlbumPath()), dir.File("trip.alb"));
    ASSERT_EQ(Doc().GetPage().Count(), 1);
    EXPECT_EQ(Doc().GetPage().templateSlots.list[0].bUsed, 1);
}

// A close asked for while an album's pictures load is carried out once they
// are in and the message about a missing one is answered; meanwhile the
// window already names the album.
TEST_F(Editor, ACloseDuringLoadingIsHonouredAfterTheMessages) {
    std::string records;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        if (i != 5)
            MakeJpeg(dir.File(name), 1600, 1200);
        records += "0 800 600\r\n" + name + "\r\n" + ToFilePath(dir.File(name)) +
                   "\r\n0 0 60 80\r\n0 0 600 800\r\n";
    }
    WriteFileBytes(dir.File("trip.alb"), "4\r\n12\r\n" + records);
    QString titleWhileLoading;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        auto* bar = frame ? frame->findChild<CStatusBar*>() : nullptr;
        if (!bar || bar->GetMessageText().rfind("Loading", 0) != 0)
            return;
        titleWhileLoading = frame->windowTitle();
        QCoreApplication::postEvent(frame, new QCloseEvent);
        watch.stop();
    });
    watch.start(0);
    bool openUnderMessage = false;
    OnNextModal([&](QDialog* box) { // the missing picture
        openUnderMessage = app->GetMainFrame()->isVisible();
        ClickOk(box);
    });
    ASSERT_TRUE(Start({dir.File("trip.alb")}));
    EXPECT_TRUE(titleWhileLoading.startsWith("trip")) << titleWhileLoading.toStdString();
    EXPECT_TRUE(openUnderMessage);
    QPointer<QWidget> frame(&Frame());
    for (int i = 0; i < 40 && frame && frame->isVisible(); ++i)
        QTest::qWait(50);
    EXPECT_TRUE(!frame || !frame->isVisible());
}
