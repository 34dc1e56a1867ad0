// Zoom, scrolling and dense screens: the page in device pixels at any zoom
// and ratio, while the album stays in page pixels.
#include "app/main_frame.h"
#include "app/zelbrin_app.h"
#include "document/reduced_pixels.h"
#include "imaging/jpeg_reader.h"
#include "imaging/picture_reader.h"
#include "imaging/jpeg_writer.h"
#include "platform/win/cmdtarget.h"
#include "res/resource.h"
#include "support/modal_dialog.h"
#include "support/test_support.h"
#include "support/view_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

class Zoom : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        SetPrinter(2400, 3150, 300); // a 480 x 630 page
        static_cast<CView&>(*view).OnInitialUpdate();
    }
    void TearDown() override {
        CWnd::OverrideDevicePixelRatio(0);
        ViewFixture::TearDown();
    }
    BOOL Run(UINT id) { return RouteCommand({view.get(), &doc}, id); }
    // How many pixels of the window in box differ clearly from their right
    // neighbour: a one-pixel checkerboard drawn one to one differs everywhere.
    int Alternating(const RECT& box) {
        const QImage& shown = view->Surface();
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x + 1 < box.right; ++x)
                n += std::abs(qRed(shown.pixel(x, y)) - qRed(shown.pixel(x + 1, y))) > 128;
        return n;
    }
};

PageItem Checkerboard(int n, RECT place) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.nSrcWidth = item.nSrcHeight = n;
    unsigned char* px = AllocatePixels(item, static_cast<std::size_t>(3 * n * n));
    for (int i = 0; i < n * n; ++i)
        std::memset(px + 3 * i, (i % n + i / n) % 2 ? 255 : 0, 3);
    item.rcSource = RECT{0, 0, n, n};
    item.rcPlace = place;
    return item;
}

TEST_F(Zoom, FitPageAndActualSizeForTwoWindows) {
    struct Case {
        int w, h;
        double fit;
    } cases[] = {{1000, 400, 400.0 / 630}, {300, 1000, 300.0 / 480}};
    for (const Case& c : cases) {
        view->resize(c.w, c.h);
        ASSERT_TRUE(Run(ID_FIT_PAGE));
        EXPECT_NEAR(view->Zoom(), c.fit, 1e-9);
        // The whole page shows, centred.
        const RECT page = view->ClientRectOf(RECT{0, 0, 480, 630});
        EXPECT_GE(page.left, 0);
        EXPECT_GE(page.top, 0);
        EXPECT_LE(page.right, c.w);
        EXPECT_LE(page.bottom, c.h);
        EXPECT_LE(std::abs((c.w - page.right) - page.left), 1);
        EXPECT_LE(std::abs((c.h - page.bottom) - page.top), 1);
        ASSERT_TRUE(Run(ID_ACTUAL_SIZE));
        EXPECT_EQ(view->Zoom(), 1.0);
        EXPECT_EQ(view->ContentSize(), QSize(480, 630));
    }
    // Zoom In and Out go step by step and stop at 800 % and 25 %.
    for (int i = 0; i < 20; ++i)
        Run(ID_ZOOM_IN);
    EXPECT_EQ(view->Zoom(), 8.0);
    for (int i = 0; i < 20; ++i)
        Run(ID_ZOOM_OUT);
    EXPECT_EQ(view->Zoom(), 0.25);
}

TEST_F(Zoom, ZoomingAboutAPointKeepsThePagePointUnderIt) {
    view->resize(480, 630);
    doc.AppendItem(Checkerboard(8, RECT{100, 100, 140, 140}));
    const struct {
        double zoom;
        POINT anchor;
    } steps[] = {{2.0, {100, 200}}, {4.0, {300, 50}}, {3.0, {240, 315}}, {0.5, {10, 10}}};
    for (const auto& s : steps) {
        const POINT before = view->PagePointOf(s.anchor);
        view->ZoomAbout(s.zoom, s.anchor);
        const POINT after = view->PagePointOf(s.anchor);
        if (s.zoom >= 1) { // a page larger than the window: scrolled to the point
            EXPECT_LE(std::abs(after.x - before.x), 1) << s.zoom;
            EXPECT_LE(std::abs(after.y - before.y), 1) << s.zoom;
        }
        // The window shows what a full repaint shows.
        const QImage shown = view->Surface().copy();
        view->RedrawPage();
        EXPECT_TRUE(shown == view->Surface()) << s.zoom;
    }
}

TEST_F(Zoom, APictureAtItsOwnSizeIsOneToOneAtEveryPixelRatio) {
    int left = 10;
    for (double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        CWnd::OverrideDevicePixelRatio(ratio);
        view->resize(480, 630);
        view->SetZoom(1.0);
        // 96 picture pixels on 96 / ratio page pixels: one per device pixel.
        const int side = static_cast<int>(96 / ratio);
        const RECT place{left, 20, left + side, 20 + side};
        left += 110;
        doc.AppendItem(Checkerboard(96, place));
        view->RedrawPage();
        ASSERT_EQ(view->Surface().width(), static_cast<int>(std::ceil(480 * ratio)));
        const RECT box = view->ClientRectOf(place);
        EXPECT_EQ(box.right - box.left, 96);
        // Inside the selection frame.
        EXPECT_EQ(Alternating(RECT{box.left + 6, box.top + 6, box.right - 6, box.bottom - 6}),
                  84 * 83);
    }
}

TEST_F(Zoom, AZoomedPictureIsDrawnFromItsFullSizePixels) {
    TempDir dir;
    PageItem item = StripedJpegItem(dir.File("stripes.jpg"), 100, 80);
    ASSERT_TRUE(item.pPixels);
    item.rcPlace = RECT{0, 0, 50, 40};
    doc.AppendItem(item);
    view->resize(480, 630);
    view->SetZoom(1.0);
    view->RedrawPage();
    EXPECT_LT(Alternating(view->ClientRectOf(RECT{5, 5, 45, 35})), 200);
    view->ZoomAbout(2.0, POINT{0, 0});
    EXPECT_GT(Alternating(view->ClientRectOf(RECT{5, 5, 45, 35})), 80 * 60 * 3 / 4);
}

// Opened at a low zoom, an album holds its picture decoded small and shows it
// as from its half-size pixels, crop and all; zoomed in, the picture is
// decoded again at the size shown once the window has painted.
TEST_F(Zoom, APageOpenedSmallShowsSmallDecodesUntilZoomedIn) {
    TempDir dir;
    MakeJpeg(dir.File("land.jpg"), 1600, 1200);
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.szPath = dir.File("land.jpg");
    DecodedPicture half = ReadPicture(item.szPath, 2);
    ASSERT_TRUE(half.ok);
    TakeDecodedPixels(item, half);
    item.rcSource = RECT{100, 50, 700, 500};
    item.rcPlace = RECT{40, 40, 440, 340};
    doc.AppendItem(item);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("land.alb")));
    view->resize(480, 630);
    const auto shown = [&](double zoom) {
        view->SetZoom(zoom);
        view->RedrawPage();
        const RECT r = view->ClientRectOf(item.rcPlace);
        return view->Surface().copy(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    shown(1.0);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("land.alb").c_str()));
    ASSERT_EQ(doc.GetPage().At(0).nPixWidth, 0);
    const QImage fromHalf = shown(0.25);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("land.alb").c_str()));
    EXPECT_EQ(doc.GetPage().At(0).nPixWidth, 400); // decoded at 1/4
    const QImage fromSmall = shown(0.25);
    ASSERT_EQ(fromSmall.size(), fromHalf.size());
    long long diff = 0;
    for (int y = 0; y < fromHalf.height(); ++y)
        for (int x = 0; x < fromHalf.width(); ++x)
            for (int shift : {0, 8, 16})
                diff += std::abs(static_cast<int>((fromHalf.pixel(x, y) >> shift) & 0xFF) -
                                 static_cast<int>((fromSmall.pixel(x, y) >> shift) & 0xFF));
    EXPECT_LT(static_cast<double>(diff) / (3.0 * fromHalf.width() * fromHalf.height()), 1.5);
    // Not while a drag holds the mouse: once it ends.
    CWnd& window = *view;
    const RECT r = view->ClientRectOf(item.rcPlace);
    window.OnLButtonDown(0, POINT{r.right - 1, r.bottom - 1});
    ASSERT_EQ(view->CurrentDrag(), DRAG_SIZE_BOTTOMRIGHT);
    shown(1.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.GetPage().At(0).nPixWidth, 400);
    const RECT now = view->ClientRectOf(item.rcPlace);
    window.OnLButtonUp(0, POINT{now.right - 1, now.bottom - 1});
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc.GetPage().At(0).nPixWidth == 0; }, 5000));
    EXPECT_EQ(doc.GetPage().At(0).nSrcWidth, 800);
}

// The frame's size and the zoom as the last frame closed left them.
TEST(WindowMemory, SizeAndZoomComeBackInTheNextRun) {
    TempDir store;
    CWinApp::SetProfileRoot(store.path());
    SetScreenMetricsOverride(1024, 768);
    QSize size;
    for (int run = 0; run < 2; ++run) {
        CZelbrinApp app;
        app.m_args = {"--ppi", "60"};
        ASSERT_TRUE(app.InitInstance());
        if (run == 0) {
            // Smaller than the frame first sized around the page.
            app.GetMainFrame()->resize(700, 500);
            app.GetView()->SetZoom(2.0);
            size = app.GetMainFrame()->size();
            EXPECT_EQ(size, QSize(700, 500));
            app.GetMainFrame()->RememberWindow();
        } else {
            EXPECT_EQ(app.GetMainFrame()->size(), size);
            EXPECT_EQ(app.GetView()->Zoom(), 2.0);
        }
        MessageBoxRecorder no(IDNO);
        app.ExitInstance();
    }
    ClearScreenMetricsOverride();
}

} // namespace
