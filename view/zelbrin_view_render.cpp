// Page rendering: the off-screen background holds the paper, the gridlines
// and every item but the selected one; the selected item floats above it on
// the window, and the paint handler only copies from the background.
#include "geometry/page_math.h"
#include "view/zelbrin_view.h"

#include <QTimer>

#include <algorithm>

#include "platform/win/afxmsgbox.h"

#include "document/zelbrin_doc.h"
#include "render/page_drawing.h"
#include "platform/qt/gdi.h"
#include "platform/qt/wait_cursor.h"

#include <vector>

void CZelbrinView::OnDraw(CDC* pDC) {
    if (!pDC->IsPrinting()) {
        // The window: the background drawn whole, then copied.
        RenderBackground({});
        const QSize bg = BackgroundSize();
        CBitmap* old = m_pOffscreenDC->SelectObject(m_pOffscreenBitmap.get());
        pDC->BitBlt(0, 0, bg.width(), bg.height(), m_pOffscreenDC.get(), 0, 0, SRCCOPY);
        m_pOffscreenDC->SelectObject(old);
        return;
    }
    CZelbrinDoc* doc = GetDocument();
    const QSize bg = BackgroundSize();
    pDC->PatBlt(0, 0, bg.width(), bg.height(), WHITENESS);
    // The page from the printer at hand, in the resolution held before.
    const int horz = pDC->GetDeviceCaps(HORZRES);
    const int vert = pDC->GetDeviceCaps(VERTRES);
    if (m_metrics.nPrinterDpi > 0) {
        m_metrics.fWidthInches =
            static_cast<float>(horz) / static_cast<float>(m_metrics.nPrinterDpi);
        m_metrics.fHeightInches =
            static_cast<float>(vert) / static_cast<float>(m_metrics.nPrinterDpi);
    }
    m_metrics.nPrinterDpi = pDC->GetDeviceCaps(LOGPIXELSX);
    const float scale = PrintingScale(m_metrics.nPrinterDpi, m_metrics.nPixelsPerInch);
    if (!doc)
        return;
    // A printer's full-size pictures are decoded ahead, in parallel.
    const bool other = m_nPrintPage >= 0 && m_nPrintPage < static_cast<int>(doc->Pages().size()) &&
                       m_nPrintPage != doc->GetPageIndex();
    const Page& page =
        other ? doc->Pages()[static_cast<std::size_t>(m_nPrintPage)] : doc->GetPage();
    m_drawing.SetAlbumPath(doc->GetAlbumPath());
    m_drawing.BeginPrinting(page);
    for (int i : page.DrawingOrder()) {
        if (!pDC->QueryAbort())
            break;
        DrawPageItem(page.At(i), pDC, scale);
    }
    m_drawing.EndPrinting();
}

void CZelbrinView::RenderBackground(const std::vector<int>& skipped) {
    CZelbrinDoc* doc = GetDocument();
    const QSize bg = BackgroundSize();
    CBitmap* old = m_pOffscreenDC->SelectObject(m_pOffscreenBitmap.get());
    // A quiet grey around the paper.
    const RECT all{0, 0, bg.width(), bg.height()};
    m_pOffscreenDC->FillSolidRect(&all, RGB(128, 128, 128));
    const SIZE extent = PageExtentOf(m_metrics);
    const RECT paper = ClientRectOf(RECT{0, 0, extent.cx, extent.cy});
    m_pOffscreenDC->PatBlt(paper.left, paper.top, paper.right - paper.left,
                           paper.bottom - paper.top, WHITENESS);
    DrawGridlines(m_pOffscreenDC.get());
    m_drawnItems.clear();
    if (doc) {
        CWaitCursor wait;
        // Only the part of the page in the window is drawn.
        m_pOffscreenDC->IntersectClipRect(0, 0, bg.width(), bg.height());
        for (int i : doc->GetPage().DrawingOrder()) {
            if (std::find(skipped.begin(), skipped.end(), i) != skipped.end())
                continue;
            DrawOnScreen(doc->GetPage().At(i), m_pOffscreenDC.get());
            m_drawnItems.insert(doc->GetPage().At(i).nId);
        }
        m_pOffscreenDC->SelectClipRgn(nullptr);
        // Pictures decoded small for a page shown smaller are decoded again
        // once this painting is done.
        if (!m_bSharpening && doc->PicturesTooCoarse()) {
            m_bSharpening = true;
            SharpenPicturesLater(0);
        }
    }
    m_pOffscreenDC->SelectObject(old);
}

void CZelbrinView::SharpenPicturesLater(int nMilliseconds) {
    QTimer::singleShot(nMilliseconds, this, [this] {
        // Not while a drag holds the mouse (decoding shuts out the input).
        if (CurrentDrag() != DRAG_NONE || m_bBand) {
            SharpenPicturesLater(100);
            return;
        }
        if (CZelbrinDoc* doc = GetDocument())
            doc->SharpenPictures();
        m_bSharpening = false;
    });
}

void CZelbrinView::DrawOnScreen(const PageItem& item, CDC* pDC) {
    m_drawing.DrawPageItem(item, pDC, DeviceScale(), PageOrigin());
    for (const std::string& failure : m_drawing.TakeFailures())
        AfxMessageBox(failure, MB_OK);
}

bool CZelbrinView::IsItemDrawn(int nIndex) const {
    const CZelbrinDoc* doc = GetDocument();
    return doc && nIndex >= 0 && nIndex < doc->GetPage().Count() &&
           m_drawnItems.count(doc->GetPage().At(nIndex).nId) > 0;
}

void CZelbrinView::DrawGridlines(CDC* pDC) {
    if (!m_grid.bShowGrid)
        return;
    const bool dotted = m_gridLines.linesX <= 24 && m_gridLines.linesY <= 24;
    CPen pen(dotted ? PS_DOT : PS_SOLID, 1, RGB(192, 192, 224));
    CPen* old = pDC->SelectObject(&pen);
    int h = 0, w = 0;
    GetClientExtent(h, w);
    const RECT page = ClientRectOf(RECT{0, 0, w, h});
    for (int i = 0; i <= m_gridLines.linesY; ++i) {
        const LONG y = ClientPointOf(POINT{0, i * m_gridLines.stepY}).y;
        pDC->MoveTo(page.left, y);
        pDC->LineTo(page.right, y);
    }
    for (int i = 0; i <= m_gridLines.linesX; ++i) {
        const LONG x = ClientPointOf(POINT{i * m_gridLines.stepX, 0}).x;
        pDC->MoveTo(x, page.top);
        pDC->LineTo(x, page.bottom);
    }
    pDC->SelectObject(old);
    pen.DeleteObject();
}

void CZelbrinView::DrawPageItem(PageItem item, CDC* pDC, float fScale) {
    m_drawing.DrawPageItem(item, pDC, fScale);
    for (const std::string& failure : m_drawing.TakeFailures())
        AfxMessageBox(failure, MB_OK);
}

void CZelbrinView::RedrawPage() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
    Invalidate(TRUE);
    UpdateWindow();
    DrawSelectionFrame();
}

void CZelbrinView::DrawSelectionFrame() {
    CZelbrinDoc* doc = GetDocument();
    if (!doc)
        return;
    CClientDC dc(this);
    for (int i : doc->SelectedIndices()) {
        const RECT rc = ClientRectOf(doc->GetPage().At(i).rcPlace);
        dc.DrawDragRect(&rc, FrameSize(), nullptr, FrameSize());
    }
}

void CZelbrinView::SelectTopItem() {
    CZelbrinDoc* doc = GetDocument();
    SelectItem(doc ? doc->GetPage().Count() - 1 : -1);
}

void CZelbrinView::SelectItem(int nIndex) {
    CZelbrinDoc* doc = GetDocument();
    if (!doc || nIndex < 0 || nIndex >= doc->GetPage().Count()) {
        RedrawPage();
        return;
    }
    // The selected item floats above the others: it goes to the top.
    const ItemId id = doc->GetPage().At(nIndex).nId;
    doc->BringToTop(id);
    doc->Select(id);
    FloatSelection();
}

void CZelbrinView::ShowSelection() {
    FloatSelection();
}

void CZelbrinView::FloatSelection() {
    CZelbrinDoc* doc = GetDocument();
    const std::vector<int> selected = doc ? doc->SelectedIndices() : std::vector<int>{};
    if (selected.empty()) {
        RedrawPage();
        return;
    }
    CClientDC dc(this);
    RenderBackground(selected);
    m_floatBox = RECT{};
    // Each item's box gets the background first: a transparent text, or a
    // picture that does not cover its box, would otherwise lie over whatever
    // the window showed there, an old selection frame included.
    Invalidate(FALSE);
    UpdateWindow();
    for (int i : doc->GetPage().DrawingOrder())
        if (std::find(selected.begin(), selected.end(), i) != selected.end()) {
            const PageItem& item = doc->GetPage().At(i);
            DrawOnScreen(item, &dc);
            if (item.nKind == ITEM_PICTURE)
                DrawTextItems(&dc, item.rcPlace);
        }
    for (int i : selected) {
        const RECT rc = ClientRectOf(doc->GetPage().At(i).rcPlace);
        dc.DrawDragRect(&rc, FrameSize(), nullptr, FrameSize());
        ValidateRect(&rc);
        m_floatBox =
            m_floatBox.right > m_floatBox.left
                ? RECT{std::min(m_floatBox.left, rc.left), std::min(m_floatBox.top, rc.top),
                       std::max(m_floatBox.right, rc.right), std::max(m_floatBox.bottom, rc.bottom)}
                : rc;
    }
    UpdateWindow();
}

void CZelbrinView::RepaintFloatingItem(PageItem item, CDC* pDC) {
    // The new box gets the background, then the item, then the texts above a
    // picture inside the box only (outside it the background holds them
    // already), then the frame; the paint handler copies the background
    // into the box the item last stood in and whatever else was invalidated
    // (the old guides): a step costs what the item covers, not the window.
    const RECT box = ClientRectOf(item.rcPlace);
    InvalidateRect(&m_floatBox, FALSE);
    m_floatBox = box;
    InvalidateRect(&box, FALSE);
    UpdateWindow();
    DrawOnScreen(item, pDC);
    if (item.nKind == ITEM_PICTURE)
        DrawTextItems(pDC, item.rcPlace);
    pDC->DrawDragRect(&box, FrameSize(), nullptr, FrameSize());
    ValidateRect(&box);
    UpdateWindow();
}

void CZelbrinView::DrawTextItems(CDC* pDC, const RECT& rcClip) {
    const CZelbrinDoc* doc = GetDocument();
    if (!doc)
        return;
    // Text is clipped to its box, so texts outside rcClip draw nothing there.
    const auto meets = [&rcClip](const RECT& rc) {
        return rc.left < rcClip.right && rcClip.left < rc.right && rc.top < rcClip.bottom &&
               rcClip.top < rc.bottom;
    };
    const RECT clip = ClientRectOf(rcClip);
    pDC->IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    for (int i = 0; i < doc->GetPage().Count(); ++i) {
        const PageItem& item = doc->GetPage().At(i);
        if (item.nKind == ITEM_TEXT && meets(item.rcPlace))
            DrawOnScreen(item, pDC);
    }
    pDC->SelectClipRgn(nullptr);
}

void CZelbrinView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    RECT box;
    dc.GetClipBox(&box);
    CBitmap* old = m_pOffscreenDC->SelectObject(m_pOffscreenBitmap.get());
    m_pOffscreenDC->SelectClipRgn(nullptr);
    m_pOffscreenDC->IntersectClipRect(box.left, box.top, box.right, box.bottom);
    dc.BitBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, m_pOffscreenDC.get(),
              box.left, box.top, SRCCOPY);
    // The limit is lifted again, or the next rebuild of the background would
    // only reach this box.
    m_pOffscreenDC->SelectClipRgn(nullptr);
    m_pOffscreenDC->SelectObject(old);
}

void CZelbrinView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    if (bActivate)
        RedrawPage();
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}
