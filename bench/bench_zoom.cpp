// Zoom and dense screens: a page of six real photographs (5120 x 2880
// wallpapers, held at half size as the editor holds them) in an 800 x 700
// window.
//
// First, a mouse drag step of one of the pictures at 100 % on a screen of
// ratio 1, at 200 % on the same screen, and at 100 % on a screen of ratio 2
// (QT_SCALE_FACTOR=2, in a process of its own): the last two draw four times
// the device pixels; target: at most 1.5 x the first.
//
// Then the redraw after a zoom change (each one draws every picture at a new
// size): target: at most 100 ms.

#include "document/zelbrin_doc.h"
#include "imaging/picture_reader.h"
#include "platform/qt/gdi.h"
#include "view/zelbrin_view.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::vector<std::string> Wallpapers() {
    std::vector<std::string> found;
    const std::filesystem::path root("/usr/share/wallpapers");
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec))
        if (entry.path().filename() == "5120x2880.jpg")
            found.push_back(entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Milliseconds per mouse move of a drag of the selected picture.
double DragStep(CZelbrinView& view, CZelbrinDoc& doc) {
    QWindow* win = view.windowHandle();
    const RECT r = doc.GetSelectedItem().rcPlace;
    const qreal d = view.ClientPixelRatio();
    const POINT c = view.ClientPointOf(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    const QPoint press(static_cast<int>(c.x / d), static_cast<int>(c.y / d));
    QTest::mousePress(win, Qt::LeftButton, {}, press);
    if (view.CurrentDrag() != DRAG_MOVE)
        return -1;
    constexpr int kSteps = 60;
    const auto t0 = Clock::now();
    for (int s = 0; s < kSteps; ++s)
        QTest::mouseMove(win, press + QPoint(-(s % 20), s % 15));
    const auto t1 = Clock::now();
    QTest::mouseRelease(win, Qt::LeftButton, {}, press);
    return Ms(t0, t1) / kSteps;
}

} // namespace

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (!msg.contains("does not support grabbing the mouse"))
        qt_message_output(type, context, msg);
}

int main(int argc, char** argv) {
    // "--dense": this process on a screen of ratio 2 (the parent's child run).
    const bool dense = argc > 1 && std::strcmp(argv[1], "--dense") == 0;
    if (dense)
        setenv("QT_SCALE_FACTOR", "2", 1);
    QApplication app(argc, argv);
    qInstallMessageHandler(QuietHandler);
    const std::vector<std::string> photos = Wallpapers();
    if (photos.size() < 3) {
        std::printf("no 5120 x 2880 wallpapers under /usr/share/wallpapers\n");
        return 1;
    }
    SetScreenMetricsOverride(1280, 1024);
    CZelbrinDoc doc;
    doc.OnNewDocument();
    CZelbrinView view;
    view.AttachDocument(&doc);
    static_cast<CView&>(view).OnInitialUpdate();
    view.setFixedSize(800, 700);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    for (int i = 0; i < 6; ++i) {
        DecodedPicture half =
            ReadPicture(photos[static_cast<std::size_t>(i) % photos.size()], 2, 1);
        if (!half.ok)
            return 1;
        PageItem item{};
        item.nKind = ITEM_PICTURE;
        item.nSrcWidth = half.width;
        item.nSrcHeight = half.height;
        item.pPixels = AdoptPixels(half.pixels);
        item.rcSource = RECT{0, 0, half.width, half.height};
        const int x = 20 + (i % 2) * 320, y = 20 + (i / 2) * 190;
        item.rcPlace = RECT{x, y, x + 300, y + 169};
        doc.AppendItem(item);
    }
    // The first picture, at the page's top-left, is dragged.
    const auto dragStep = [&](double zoom) {
        view.ZoomAbout(zoom, POINT{0, 0});
        view.SelectItem(0);
        DragStep(view, doc); // the scaled copy made once
        return DragStep(view, doc);
    };
    if (dense) {
        // Also the page drawn at ratio 1 on the same screen: what Qt itself
        // spends on a dense screen, apart from the page's drawing.
        const double ms = dragStep(1.0);
        CWnd::OverrideDevicePixelRatio(1);
        std::printf("%f %f\n", ms, dragStep(1.0));
        return 0;
    }
    std::printf("six 5120 x 2880 photographs, 300 x 169 page pixels each, 800 x 700 window\n");
    const double base = dragStep(1.0);
    const double zoomed = dragStep(2.0);
    // The dense screen in a process of its own (Qt takes the ratio at start).
    double denseMs = -1, sparseMs = -1;
    const std::string child = std::string(argv[0]) + " --dense";
    if (FILE* p = popen(child.c_str(), "r")) {
        if (std::fscanf(p, "%lf %lf", &denseMs, &sparseMs) != 2)
            denseMs = sparseMs = -1;
        pclose(p);
    }
    std::printf("drag step 100 %%, ratio 1  %8.3f ms\n", base);
    std::printf("drag step 200 %%, ratio 1  %8.3f ms  (%.2f x; target <= 1.5)\n", zoomed,
                zoomed / base);
    std::printf("drag step 100 %%, ratio 2  %8.3f ms  (%.2f x; target <= 1.5)\n", denseMs,
                denseMs / base);
    std::printf("  of which the page's drawing at ratio 2 against ratio 1 on that screen: "
                "%.3f / %.3f ms = %.2f x\n",
                denseMs, sparseMs, denseMs / sparseMs);

    view.ZoomAbout(1.0, POINT{0, 0});
    const double zooms[] = {1.25, 1.5, 2.0, 1.0, 0.75, 0.5, 1.0};
    double worst = 0, sum = 0;
    for (double z : zooms) {
        const auto t0 = Clock::now();
        view.SetZoom(z);
        const double ms = Ms(t0, Clock::now());
        worst = std::max(worst, ms);
        sum += ms;
    }
    std::printf("zoom change, redraw of the page: mean %.1f ms, worst %.1f ms (target <= 100)\n",
                sum / std::size(zooms), worst);
    return 0;
}
