// Page geometry: the printer's page in inches, the view's pixels per inch,
// the frame around the page and the grid.
#include "geometry/page_math.h"
#include "view/zelbrin_view.h"

#include "platform/qt/frame_host.h"
#include "platform/qt/gdi.h"
#include "platform/win/afxmsgbox.h"

#include <algorithm>
#include <cmath>

namespace {
// The pixels-per-inch value every view uses when it is nonzero; zero means each view works it out
// from its screen height. It is read only in OnInitialUpdate, so it must be set before a view's
// first update to take effect.
int s_fixedPixelsPerInch = 0;
// The off-screen background is never smaller than this in either direction, so most window resizes
// need no new bitmap.
constexpr int kMinBackground = 1200;
} // namespace

void CZelbrinView::SetFixedPixelsPerInch(int ppi) {
    // Zero or a negative value clears the fixed value, so views go back to computing it.
    s_fixedPixelsPerInch = ppi > 0 ? ppi : 0;
}

void CZelbrinView::LoadPrinterMetrics(CDC* pPrinterDC) {
    PageFromPrinter(PrintableAreaOf(*pPrinterDC), m_metrics);
}

void CZelbrinView::SetGrid(const GridSettings& grid) {
    m_grid = grid;
    UpdateGridGeometry();
}

void CZelbrinView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // Only the first update sets up the scale, frame and background; later updates keep the layout
    // the user has.
    if (!m_bFirstUpdate)
        return;
    m_bFirstUpdate = false;

    CClientDC dc(this);
    const int vertRes = dc.GetDeviceCaps(VERTRES);
    const int horzRes = dc.GetDeviceCaps(HORZRES);
    m_metrics.nPixelsPerInch = s_fixedPixelsPerInch
                                   ? s_fixedPixelsPerInch
                                   : ComputePixelsPerInch(vertRes, m_metrics.fHeightInches);
    // On the first fit the frame is centred across the screen width.
    FitFrameToPage(true, horzRes);
    UpdateGridGeometry();
    EnsureBackground(&dc);
}

void CZelbrinView::FitFrameToPage(bool centre, int screenWidth) {
    const SIZE client = PageExtentOf(m_metrics);
    // Recorded so that UpdatePageLayout refits the frame only when the page extent changes.
    m_fittedExtent = client;
    int w = client.cx, h = client.cy;
    if (CFrameHost* host = AfxGetFrameHost()) {
        const RECT before = host->GetFrameRect();
        // A page larger than the screen leaves (less the frame's bars) is
        // shown whole, smaller.
        const QSize screen = ScreenMetrics();
        const int roomW = screen.width(), roomH = screen.height() - 130;
        // For example, a 1000×1400 page on a 1920×1080 screen leaves a room height of 950, so the
        // page is zoomed down to fit.
        if ((w > roomW || h > roomH) && roomW > 0 && roomH > 0) {
            m_zoom = FitZoom(roomW, roomH);
            // The content size is divided by the pixel ratio, then capped at the room available.
            const QSize shown = ContentSize() / ClientPixelRatio();
            w = std::min(shown.width(), roomW);
            h = std::min(shown.height(), roomH);
        } else {
            m_zoom = 1.0;
        }
        host->FitToClient(w, h);
        const RECT after = host->GetFrameRect();
        // For example, a screen 1920 wide and a frame 800 wide give x = 560, with y at 2.
        // Otherwise the frame's previous top-left corner is restored after the resize.
        if (centre)
            host->MoveFrameTo(screenWidth / 2 - (after.right - after.left) / 2, 2);
        else
            host->MoveFrameTo(before.left, before.top);
    } else {
        // With no frame host, the view sizes itself to the page times the zoom, rounded up: 801 ×
        // 0.5 gives 401.
        resize(static_cast<int>(std::ceil(w * m_zoom)), static_cast<int>(std::ceil(h * m_zoom)));
    }
}

void CZelbrinView::UpdatePageLayout() {
    // A page of a new size gets the frame fitted to it again; the same page
    // (after a print job or its preview) keeps the window and the zoom the
    // user chose.
    const SIZE extent = PageExtentOf(m_metrics);
    if (extent.cx != m_fittedExtent.cx || extent.cy != m_fittedExtent.cy)
        FitFrameToPage(false, 0);
    UpdateGridGeometry();
    PageMoved();
}

void CZelbrinView::GetClientExtent(int& nHeight, int& nWidth) {
    // The page, in page pixels, whatever the window shows of it.
    const SIZE page = PageExtentOf(m_metrics);
    nHeight = page.cy;
    nWidth = page.cx;
}

void CZelbrinView::UpdateGridGeometry() {
    int h = 0, w = 0;
    // GetClientExtent takes the height first, then the width.
    GetClientExtent(h, w);
    m_gridLines = ComputeGridGeometry(w, h, m_grid.fHorizSpacing, m_grid.fVertSpacing,
                                      m_metrics.fWidthInches, m_metrics.fHeightInches);
}

QSize CZelbrinView::BackgroundSize() const {
    const QSize client = ClientSize();
    // For example, a client of 800×1500 gives a 1200×1500 background.
    return QSize(std::max(kMinBackground, client.width()),
                 std::max(kMinBackground, client.height()));
}

bool CZelbrinView::EnsureBackground(CDC* pCompatible) {
    // The DC is created only once; its map mode is set only at that point.
    if (!m_pOffscreenDC->IsValid()) {
        if (!m_pOffscreenDC->CreateCompatibleDC(pCompatible)) {
            AfxMessageBox("Failed to create offscreen dc", MB_OK);
            return false;
        }
        m_pOffscreenDC->SetMapMode(MM_TEXT);
    }
    const QSize want = BackgroundSize();
    // The bitmap only grows: it is kept when it is already at least as large as wanted in both
    // directions.
    if (!m_pOffscreenBitmap->IsNull() && m_pOffscreenBitmap->Width() >= want.width() &&
        m_pOffscreenBitmap->Height() >= want.height())
        return true;
    CBitmap next;
    if (!next.CreateCompatibleBitmap(pCompatible, want.width(), want.height())) {
        AfxMessageBox("Failed to create offscreen bitmap", MB_OK);
        return false;
    }
    m_pOffscreenBitmap->Image() = next.Image();
    CBitmap* old = m_pOffscreenDC->SelectObject(m_pOffscreenBitmap.get());
    // The new bitmap starts white; the DC's previous selection is restored afterwards.
    m_pOffscreenDC->PatBlt(0, 0, want.width(), want.height(), WHITENESS);
    m_pOffscreenDC->SelectObject(old);
    return true;
}
