// Zoom and scrolling: the page drawn at the zoom times the screen's device
// pixel ratio, centred in a larger window and scrolled in a smaller one.
#include "view/zelbrin_view.h"

#include "document/zelbrin_doc.h"
#include "geometry/page_math.h"
#include "platform/qt/gdi.h"

#include <QLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

// These steps must stay in ascending order for upper_bound and lower_bound. The first and last
// entries are the zoom limits used by every clamp.
constexpr double kZoomSteps[] = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.25,
                                 1.5,  2.0,     3.0, 4.0,     6.0,  8.0};
// Wheel notches scroll three lines of twenty screen pixels.
constexpr double kWheelPixels = 60.0;

// The step after z, steps up (or down, when negative); z between steps
// counts as the step below it going up and the one above it going down.
double ZoomStep(double z, int steps) {
    const double* begin = std::begin(kZoomSteps);
    const double* end = std::end(kZoomSteps);
    for (; steps > 0; --steps) {
        // The 1e-9 margins let a z that differs from a step only by rounding count as that step.
        // Going up from 1.0 gives 1.25. From 1.1, going up gives 1.25 and going down gives 1.0.
        // Past either end, z stays at 0.25 or 8.0.
        const double* next = std::upper_bound(begin, end, z * (1 + 1e-9));
        z = next == end ? *(end - 1) : *next;
    }
    for (; steps < 0; ++steps) {
        const double* prev = std::lower_bound(begin, end, z * (1 - 1e-9));
        z = prev == begin ? *begin : *(prev - 1);
    }
    return z;
}

LONG Floor(double v) {
    // The value is clamped to the LONG range before the cast, so a huge quotient does not overflow
    // the conversion.
    return static_cast<LONG>(std::clamp(std::floor(v), -2147483648.0, 2147483647.0));
}

} // namespace

float CZelbrinView::DeviceScale() const {
    // This is device pixels per page pixel: zoom 1.5 at pixel ratio 2 gives 3.
    return static_cast<float>(m_zoom * ClientPixelRatio());
}

QSize CZelbrinView::ContentSize() const {
    const SIZE page = PageExtentOf(m_metrics);
    const RECT r = ScaleRect(RECT{0, 0, page.cx, page.cy}, DeviceScale());
    // The size is at least 1×1, even for an empty page.
    return QSize(std::max<LONG>(r.right, 1), std::max<LONG>(r.bottom, 1));
}

POINT CZelbrinView::PageOrigin() const {
    const QSize client = ClientSize();
    const QSize content = ContentSize();
    const auto axis = [](int c, int k, int scroll) {
        // When the window is wider than the content, the page is centred: client 1000 and content
        // 600 give 200. Otherwise the origin is the negated scroll, clamped to 0..k-c.
        return c >= k ? (c - k) / 2 : -std::clamp(scroll, 0, k - c);
    };
    return POINT{axis(client.width(), content.width(), m_scroll.x()),
                 axis(client.height(), content.height(), m_scroll.y())};
}

RECT CZelbrinView::ClientRectOf(const RECT& rcPage) const {
    const POINT o = PageOrigin();
    // Scaling is done in 64 bits and then clamped to 32, so far-off rectangles at high zoom do not
    // wrap around.
    const Rect64 r = ScaleRect64(rcPage, DeviceScale());
    const auto hold = [](long long v) {
        return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    return RECT{hold(r.left + o.x), hold(r.top + o.y), hold(r.right + o.x), hold(r.bottom + o.y)};
}

POINT CZelbrinView::ClientPointOf(POINT page) const {
    const RECT r = ClientRectOf(RECT{page.x, page.y, page.x, page.y});
    return POINT{r.left, r.top};
}

POINT CZelbrinView::PagePointOf(POINT client) const {
    const POINT o = PageOrigin();
    const double s = DeviceScale();
    // This inverts ClientRectOf. Flooring sends points left of or above the origin to -1, not 0.
    return POINT{Floor((static_cast<double>(client.x) - o.x) / s),
                 Floor((static_cast<double>(client.y) - o.y) / s)};
}

POINT CZelbrinView::ScreenPointOf(POINT client) const {
    const POINT o = PageOrigin();
    const double d = ClientPixelRatio();
    // Only the pixel ratio is divided out, giving zoomed logical pixels measured from the page
    // origin.
    return POINT{Floor((static_cast<double>(client.x) - o.x) / d),
                 Floor((static_cast<double>(client.y) - o.y) / d)};
}

RECT CZelbrinView::ScreenRectOf(const RECT& rcPage) const {
    return ScaleRect(rcPage, static_cast<float>(m_zoom));
}

SIZE CZelbrinView::FrameSize() const {
    // The frame is at least 3 device pixels thick and grows with the ratio: ratio 2 gives 6.
    const LONG n = std::max<LONG>(3, std::lround(3 * ClientPixelRatio()));
    return SIZE{n, n};
}

double CZelbrinView::FitZoom(int w, int h) const {
    const SIZE page = PageExtentOf(m_metrics);
    if (page.cx <= 0 || page.cy <= 0 || w <= 0 || h <= 0)
        return 1.0;
    // The page fits along both sides: a 2000×1000 page in a 1000×800 window gives min(0.5, 0.8) =
    // 0.5. Empty sizes return 1.0 instead.
    const double z = std::min(static_cast<double>(w) / page.cx, static_cast<double>(h) / page.cy);
    return std::clamp(z, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
}

void CZelbrinView::SetZoom(double z) {
    const QSize c = ClientSize();
    ZoomAbout(z, POINT{c.width() / 2, c.height() / 2});
}

// Keeps the page point under the anchor (client device pixels) in place. For example, with origin
// 0, scale 1 and anchor x 400, px is 400; at a new scale of 2, scroll x becomes 800-400 = 400.
void CZelbrinView::ZoomAbout(double z, POINT anchor) {
    z = std::clamp(z, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    // The page point under the anchor, in fractions of a page pixel.
    const POINT o = PageOrigin();
    const double s = DeviceScale();
    const double px = (anchor.x - o.x) / s, py = (anchor.y - o.y) / s;
    m_zoom = z;
    // The scroll bars may come or go, and the client area with them.
    UpdateScrollBars();
    const double s1 = DeviceScale();
    // The value is clamped before lround so the int conversion cannot overflow. PageMoved then
    // clamps the scroll into range and PageOrigin centres small pages.
    m_scroll = QPoint(static_cast<int>(std::lround(std::clamp(px * s1 - anchor.x, -1e9, 1e9))),
                      static_cast<int>(std::lround(std::clamp(py * s1 - anchor.y, -1e9, 1e9))));
    PageMoved();
}

// The position is not checked here; PageMoved clamps it.
void CZelbrinView::ScrollTo(QPoint position) {
    m_scroll = position;
    PageMoved();
}

void CZelbrinView::AttachScrollBars(QScrollBar* pHorz, QScrollBar* pVert) {
    m_pHorz = pHorz;
    m_pVert = pVert;
    for (QScrollBar* bar : {pHorz, pVert}) {
        bar->hide();
        // m_bSettingBars stops values set by UpdateScrollBars from being written back as user
        // scrolls.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int v) {
            if (m_bSettingBars)
                return;
            (bar == m_pHorz ? m_scroll.rx() : m_scroll.ry()) = v;
            PageMoved();
        });
    }
}

void CZelbrinView::UpdateScrollBars() {
    if (!m_pHorz || !m_pVert || m_bSettingBars)
        return;
    // The flag also blocks re-entry: showing or hiding bars resizes the view, and OnSize would
    // otherwise call PageMoved and end up here again.
    m_bSettingBars = true;
    // Each bar shows when the page is larger than the window without it.
    const qreal d = ClientPixelRatio();
    const int barW = m_pVert->sizeHint().width(), barH = m_pHorz->sizeHint().height();
    const QSize full =
        size() + QSize(m_pVert->isHidden() ? 0 : barW, m_pHorz->isHidden() ? 0 : barH);
    const QSize content = ContentSize();
    // The content is converted to logical pixels to compare with widget sizes.
    const double cw = content.width() / d, ch = content.height() / d;
    bool horz = cw > full.width(), vert = ch > full.height();
    // A bar on one axis takes room from the other. With a full height of 600, barH 17 and ch 590,
    // the vertical bar is needed only because the horizontal bar leaves 583.
    if (horz && !vert)
        vert = ch > full.height() - barH;
    if (vert && !horz)
        horz = cw > full.width() - barW;
    if (horz == m_pHorz->isHidden() || vert == m_pVert->isHidden()) {
        m_pHorz->setVisible(horz);
        m_pVert->setVisible(vert);
        // Activating the layout applies the new visibility at once, so ClientSize below reads the
        // new area.
        if (QWidget* parent = parentWidget(); parent && parent->layout())
            parent->layout()->activate();
    }
    const QSize client = ClientSize();
    const auto set = [](QScrollBar* bar, int range, int page, int step, int value) {
        bar->setRange(0, std::max(range, 0));
        bar->setPageStep(std::max(page, 1));
        bar->setSingleStep(step);
        bar->setValue(std::clamp(value, 0, std::max(range, 0)));
    };
    // One arrow click scrolls 20 logical pixels, given here in device pixels.
    const int step = static_cast<int>(std::lround(20 * d));
    set(m_pHorz, content.width() - client.width(), client.width(), step, m_scroll.x());
    set(m_pVert, content.height() - client.height(), client.height(), step, m_scroll.y());
    m_bSettingBars = false;
}

QSize CZelbrinView::WindowSize() const {
    QSize full = size();
    if (m_pHorz && m_pVert)
        full += QSize(m_pVert->isHidden() ? 0 : m_pVert->sizeHint().width(),
                      m_pHorz->isHidden() ? 0 : m_pHorz->sizeHint().height());
    return full;
}

void CZelbrinView::PageMoved() {
    UpdateScrollBars();
    const QSize client = ClientSize(), content = ContentSize();
    // The scroll is clamped after the bars update, into 0..content-client on each axis.
    m_scroll = QPoint(std::clamp(m_scroll.x(), 0, std::max(content.width() - client.width(), 0)),
                      std::clamp(m_scroll.y(), 0, std::max(content.height() - client.height(), 0)));
    if (m_bFirstUpdate || !GetDocument())
        return;
    // Scaled copies for three windows' worth of device pixels.
    const QSize screen = ScreenMetrics();
    const double d = ClientPixelRatio();
    // The budget is the larger of three screens at device resolution and three client areas. For
    // example, 1920×1080 at ratio 2 gives 24,883,200.
    m_drawing.SetScreenCopyBudget(
        std::max<long long>(static_cast<long long>(3.0 * screen.width() * screen.height() * d * d),
                            3LL * client.width() * client.height()));
    CClientDC dc(this);
    if (!EnsureBackground(&dc))
        return;
    // The selection is shown only once the background is ready.
    ShowSelection();
}

void CZelbrinView::OnSize(UINT, int, int) {
    if (!m_bSettingBars)
        PageMoved();
}

void CZelbrinView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const qreal d = ClientPixelRatio();
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms a step a notch, about the pointer.
        m_wheelZoom += delta.y();
        // angleDelta reports 120 per notch. The remainder is kept so that finer wheels add up: two
        // deltas of 60 give one step. Division truncates, so -130 gives -1 and keeps -10.
        const int steps = m_wheelZoom / 120;
        m_wheelZoom -= steps * 120;
        if (steps != 0) {
            // Logical pointer coordinates are multiplied by the ratio to get device pixels for the
            // anchor.
            const QPointF p = event->position() * d;
            ZoomAbout(ZoomStep(m_zoom, steps), POINT{Floor(p.x()), Floor(p.y())});
        }
    } else {
        // Shift turns the wheel sideways.
        QPoint move = delta;
        if ((event->modifiers() & Qt::ShiftModifier) && move.x() == 0)
            move = QPoint(move.y(), 0);
        // One notch (120) scrolls 60 logical pixels, converted to device pixels. The delta is
        // subtracted, so rolling the wheel up moves toward the top.
        const double f = kWheelPixels * d / 120.0;
        ScrollTo(m_scroll - QPoint(static_cast<int>(std::lround(move.x() * f)),
                                   static_cast<int>(std::lround(move.y() * f))));
    }
    event->accept();
}

void CZelbrinView::OnZoomIn() {
    SetZoom(ZoomStep(m_zoom, 1));
}

void CZelbrinView::OnZoomOut() {
    SetZoom(ZoomStep(m_zoom, -1));
}

void CZelbrinView::OnActualSize() {
    SetZoom(1.0);
}

void CZelbrinView::OnFitPage() {
    // The whole window, scroll bars included: they go when the page fits.
    const QSize full = WindowSize();
    SetZoom(FitZoom(full.width(), full.height()));
}

void CZelbrinView::OnUpdateZoomIn(CCmdUI* pCmdUI) {
    // The margin makes Zoom In disabled at 8.0, even with rounding.
    pCmdUI->Enable(m_zoom < kZoomSteps[std::size(kZoomSteps) - 1] * (1 - 1e-9));
}

void CZelbrinView::OnUpdateZoomOut(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_zoom > kZoomSteps[0] * (1 + 1e-9));
}

void CZelbrinView::OnUpdateZoomPane(CCmdUI* pCmdUI) {
    // For example, a zoom of 1/3 shows as 33%.
    pCmdUI->SetText(std::to_string(std::lround(m_zoom * 100)) + "%", std::string());
}
