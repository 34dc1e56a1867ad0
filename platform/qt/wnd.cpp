/*
 * Keeps a retained RGB32 image of the client area that device contexts draw into, plus a pending
 * update region and erase flag that decide when OnPaint runs. Invalidate and InvalidateRect add to
 * the region and queue at most one UpdateWindow call; the default OnPaint's paint DC takes and
 * clears the region, and Qt's paintEvent only copies surface pixels to the screen. Client
 * coordinates are logical pixels, or device pixels when SetDevicePixelClient is on. The mouse
 * capture is shared through one file-level pointer, and an application-wide event filter drops it
 * when the system takes it away. Qt mouse events become the left-button handlers with MK_ flags
 * and client points.
 */
#include "platform/qt/wnd.h"

#include "platform/qt/cursor.h"
#include "platform/qt/gdi.h"

#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace {

// The one window holding the capture across all CWnd objects; SetCapture and DropCapture keep it
// in step with each window's m_bCapture.
CWnd* g_capture = nullptr;
// Set by OverrideDevicePixelRatio; 0 means each window uses its own devicePixelRatioF.
qreal g_ratio = 0;

// Alt has no MK_ flag here and is passed on by NotePointer instead. Example: left button held with
// Shift gives MK_LBUTTON | MK_SHIFT = 0x0005.
UINT MouseFlags(const QMouseEvent* e) {
    UINT flags = 0;
    const Qt::MouseButtons b = e->buttons();
    if (b & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (b & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Floors rather than truncates, so a global position of -0.5 becomes -1, not 0, on screens left of
// or above the origin.
void NotePointer(const QMouseEvent* e) {
    const QPointF g = e->globalPosition();
    AfxNotePointerPos(static_cast<int>(std::floor(g.x())), static_cast<int>(std::floor(g.y())));
    AfxNotePointerModifiers((e->modifiers() & Qt::AltModifier) != 0);
}

} // namespace

CWnd::CWnd(QWidget* parent) : QWidget(parent) {
    // paintEvent fills every rectangle it is given from the surface, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A 1 x 1 start; Surface() grows it to the client size on first use.
    m_surface = QImage(1, 1, QImage::Format_RGB32);
    m_surface.fill(Qt::white);
}

CWnd::~CWnd() {
    // Drops the capture without OnCaptureChanged, so g_capture is not left pointing at a destroyed
    // window.
    if (m_bCapture)
        DropCapture();
}

// Switching units changes ClientSize and the meaning of every client coordinate, so the whole
// window is repainted with erase.
void CWnd::SetDevicePixelClient(bool bOn) {
    m_bDevicePixels = bOn;
    Invalidate(TRUE);
}

void CWnd::OverrideDevicePixelRatio(qreal ratio) {
    // Zero or negative ratios both mean the screen's own ratio again.
    g_ratio = ratio > 0 ? ratio : 0;
}

qreal CWnd::ClientPixelRatio() const {
    if (!m_bDevicePixels)
        return 1.0;
    // The override only affects windows that use device pixels.
    return g_ratio > 0 ? g_ratio : devicePixelRatioF();
}

QSize CWnd::ClientSize() const {
    const qreal d = ClientPixelRatio();
    if (d == 1.0)
        return size();
    // Rounds up so the surface covers every partly covered device pixel: 101 logical at ratio 1.5
    // is 151.5, giving 152. The small epsilon keeps a product that floating point lands a hair
    // above a whole number from gaining an extra pixel.
    return QSize(static_cast<int>(std::ceil(width() * d - 1e-6)),
                 static_cast<int>(std::ceil(height() * d - 1e-6)));
}

POINT CWnd::ClientPointOf(const QMouseEvent* e) const {
    // Example: a position of 10.5 logical at ratio 2 is 21.0, floored to 21.
    const QPointF p = e->position() * ClientPixelRatio();
    return POINT{static_cast<LONG>(std::floor(p.x())), static_cast<LONG>(std::floor(p.y()))};
}

void CWnd::GetClientRect(RECT* rc) const {
    const QSize s = ClientSize();
    *rc = RECT{0, 0, s.width(), s.height()};
}

QImage& CWnd::Surface() {
    // The surface follows the window's size, also before the window is shown.
    QSize s = ClientSize().expandedTo(QSize(1, 1));
    // A resize keeps the old pixels at the top-left and fills new area white until it is
    // repainted.
    if (s != m_surface.size()) {
        QImage next(s, QImage::Format_RGB32);
        next.fill(Qt::white);
        QPainter p(&next);
        p.drawImage(0, 0, m_surface);
        p.end();
        m_surface = next;
    }
    return m_surface;
}

void CWnd::PresentArea(const QRect& area) {
    if (area.isEmpty())
        return;
    // Whole logical pixels around the device pixels.
    const qreal d = ClientPixelRatio();
    // Widens device pixels to whole logical pixels. Example at ratio 2: device columns 3..4 give
    // left floor(1.5) = 1 and right ceil(5 / 2) = 3, so logical columns 1..2 are updated.
    const int left = static_cast<int>(std::floor(area.left() / d));
    const int top = static_cast<int>(std::floor(area.top() / d));
    const int right = static_cast<int>(std::ceil((area.right() + 1) / d));
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) / d));
    update(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void CWnd::Invalidate(BOOL bErase) {
    // Replaces the region with the whole client area; the erase flag only accumulates and is
    // cleared only by BeginPaintRegion.
    m_update = QRegion(QRect(QPoint(0, 0), ClientSize()));
    m_bErase = m_bErase || bErase;
    SchedulePaint();
}

namespace {

// The pixels of a RECT (right and bottom outside), turned the right way round;
// coordinates are held within +-2^29 so that Qt's widths cannot overflow (an
// item's place read from a file may span the whole 32-bit range).
QRect AreaOf(const RECT& rc) {
    static constexpr long long kFar = 1 << 29;
    auto hold = [](long long v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); };
    return QRect(QPoint(hold(rc.left), hold(rc.top)),
                 QPoint(hold(static_cast<long long>(rc.right) - 1),
                        hold(static_cast<long long>(rc.bottom) - 1)))
        .normalized();
}

} // namespace

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase) {
    if (!lpRect) {
        Invalidate(bErase);
        return;
    }
    // Clipped to the client area, so the region never holds pixels outside the surface.
    m_update += AreaOf(*lpRect).intersected(QRect(QPoint(0, 0), ClientSize()));
    m_bErase = m_bErase || bErase;
    SchedulePaint();
}

void CWnd::ValidateRect(const RECT* lpRect) {
    if (!lpRect) {
        // An already queued paint call still runs but finds the region empty and does nothing.
        m_update = QRegion();
        return;
    }
    m_update -= AreaOf(*lpRect);
}

BOOL CWnd::GetUpdateRect(RECT* rc) const {
    // The bounding box with right and bottom exclusive: pixels 2..5 across give left 2, right 6.
    QRect b = m_update.boundingRect();
    *rc = m_update.isEmpty() ? RECT{0, 0, 0, 0}
                             : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return !m_update.isEmpty();
}

void CWnd::UpdateWindow() {
    // Synchronous: OnPaint runs before this returns.
    if (!m_update.isEmpty())
        OnPaint();
}

void CWnd::SchedulePaint() {
    // A paint message arrives once the program is idle again.
    if (m_bPaintScheduled || m_update.isEmpty())
        return;
    // The flag is cleared inside the queued call before UpdateWindow, so an OnPaint that
    // invalidates again can queue the next paint.
    m_bPaintScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_bPaintScheduled = false;
            UpdateWindow();
        },
        Qt::QueuedConnection);
}

QRegion CWnd::BeginPaintRegion(bool& erase) {
    // The region and erase flag are handed over and cleared together; anything invalidated while
    // the DC draws starts a fresh region and a new paint.
    QRegion region = m_update;
    erase = m_bErase;
    m_update = QRegion();
    m_bErase = false;
    return region;
}

void CWnd::OnPaint() {
    // The paint DC's constructor takes and clears the update region, and its destructor presents
    // what was drawn.
    CPaintDC dc(this);
}

void CWnd::OnSize(UINT, int, int) {}

void CWnd::SetCapture() {
    if (m_bCapture)
        return;
    // The previous holder is dropped and told before this window takes the capture, so g_capture
    // never names two windows.
    if (CWnd* previous = g_capture) {
        previous->DropCapture();
        previous->OnCaptureChanged(this);
    }
    m_bCapture = true;
    g_capture = this;
    grabMouse();
    // Watches for the capture being taken away while it is held.
    qApp->installEventFilter(this);
}

void CWnd::ReleaseCapture() {
    if (!m_bCapture)
        return;
    // Drops first, so OnCaptureChanged(nullptr) sees HasCapture false.
    DropCapture();
    OnCaptureChanged(nullptr);
}

CWnd* CWnd::GetCapture() {
    return g_capture;
}

void CWnd::DropCapture() {
    // m_bCapture is cleared before anything else, so eventFilter ignores what it sees from here
    // on.
    m_bCapture = false;
    if (g_capture == this)
        g_capture = nullptr;
    qApp->removeEventFilter(this);
    // Releases the grab only if this widget still holds it; another widget may already have taken
    // it.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
}

bool CWnd::eventFilter(QObject* watched, QEvent* event) {
    if (m_bCapture) {
        // Another widget grabbed the mouse, the window was hidden, or it was
        // deactivated: the capture is gone, as the system takes it away.
        const bool deactivated = event->type() == QEvent::WindowDeactivate && watched == window();
        QWidget* grabber = QWidget::mouseGrabber();
        // No grabber at all also counts as lost; qobject_cast of null passes null, as does a
        // grabber that is not a CWnd.
        if (deactivated || grabber != this) {
            DropCapture();
            OnCaptureChanged(qobject_cast<CWnd*>(grabber));
        }
    }
    // Always passes the event on; the filter only watches and never swallows events.
    return QWidget::eventFilter(watched, event);
}

void CWnd::ScreenToClient(POINT* pt) const {
    // mapFromGlobal gives logical pixels, which are then scaled and floored like mouse points.
    const QPointF p = QPointF(mapFromGlobal(QPoint(pt->x, pt->y))) * ClientPixelRatio();
    *pt = POINT{static_cast<LONG>(std::floor(p.x())), static_cast<LONG>(std::floor(p.y()))};
}

void CWnd::ClientToScreen(POINT* pt) const {
    const qreal d = ClientPixelRatio();
    // Divides and floors, so at ratio 2 the client points 4 and 5 both map to logical 2; odd
    // device pixels do not survive the round trip.
    const QPoint p = mapToGlobal(
        QPoint(static_cast<int>(std::floor(pt->x / d)), static_cast<int>(std::floor(pt->y / d))));
    *pt = POINT{p.x(), p.y()};
}

void CWnd::OnLButtonDown(UINT, POINT) {}
void CWnd::OnLButtonUp(UINT, POINT) {}
void CWnd::OnMouseMove(UINT, POINT) {}
void CWnd::OnLButtonDblClk(UINT, POINT) {}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return TRUE;
}

void CWnd::OnCaptureChanged(CWnd*) {}

void CWnd::mousePressEvent(QMouseEvent* event) {
    NotePointer(event);
    AfxSetCursorWindow(this);
    // Other buttons only update the pointer state and cursor window.
    if (event->button() != Qt::LeftButton)
        return;
    // Without a capture the cursor is asked for before the handler; if the handler then takes or
    // gives up the capture, it is asked again so the drag can show its own shape.
    const bool captured = m_bCapture;
    if (!captured)
        OnSetCursor(this, HTCLIENT, WM_LBUTTONDOWN);
    OnLButtonDown(MouseFlags(event), ClientPointOf(event));
    if (m_bCapture != captured)
        OnSetCursor(this, HTCLIENT, WM_LBUTTONDOWN);
}

void CWnd::mouseReleaseEvent(QMouseEvent* event) {
    NotePointer(event);
    AfxSetCursorWindow(this);
    if (event->button() != Qt::LeftButton)
        return;
    const bool captured = m_bCapture;
    OnLButtonUp(MouseFlags(event), ClientPointOf(event));
    // Asks for the cursor only when this release ended a capture.
    if (captured && !m_bCapture)
        OnSetCursor(this, HTCLIENT, WM_LBUTTONUP);
}

void CWnd::mouseMoveEvent(QMouseEvent* event) {
    NotePointer(event);
    AfxSetCursorWindow(this);
    // While captured, the shape set when the capture began stays.
    if (!m_bCapture)
        OnSetCursor(this, HTCLIENT, WM_MOUSEMOVE);
    OnMouseMove(MouseFlags(event), ClientPointOf(event));
}

void CWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double-click as this event alone.
    NotePointer(event);
    AfxSetCursorWindow(this);
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(MouseFlags(event), ClientPointOf(event));
}

void CWnd::paintEvent(QPaintEvent* event) {
    // Brings the surface to the window's size first, so the source rectangles below lie within it.
    Surface();
    QPainter p(this);
    // One surface pixel for each of the screen's.
    const qreal d = ClientPixelRatio();
    // Example at ratio 2: a dirty logical rectangle at (10, 10) of 20 x 20 copies surface pixels
    // from (20, 20) of 40 x 40.
    for (const QRect& r : event->region())
        p.drawImage(QRectF(r), m_surface,
                    QRectF(r.x() * d, r.y() * d, r.width() * d, r.height() * d));
}

void CWnd::resizeEvent(QResizeEvent*) {
    // The surface is resized before OnSize, so the handler can draw into the full new size.
    Surface();
    Invalidate(TRUE);
    const QSize s = ClientSize();
    OnSize(0, s.width(), s.height());
}

void CWnd::showEvent(QShowEvent*) {
    // The first paint after showing covers the whole client area.
    Invalidate(TRUE);
}
