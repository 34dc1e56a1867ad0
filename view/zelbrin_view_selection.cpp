// The selection's commands that need the window: the arrow keys (a pixel,
// or a grid step with Shift) and the clipboard, which carries the items as
// the album's own text and a picture of them for other programs.
#include "view/zelbrin_view.h"

#include "document/zelbrin_doc.h"
#include "geometry/arrange.h"
#include "platform/qt/cursor.h"
#include "platform/qt/gdi.h"
#include "render/page_export.h"
#include "res/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The items on the clipboard, as an album's text.
const char kItemsMime[] = "application/x-zelbrin-items";

} // namespace

// Plain arrows move the selection one pixel; the Shift variants (IDs from ID_STEP_LEFT up) move it
// one grid step, or 10 pixels when that axis has no positive grid step. For example, with stepX
// 16, Shift+Left moves by -16, and with stepX 0 it moves by -10.
void CZelbrinView::OnNudge(UINT nID) {
    CZelbrinDoc* doc = GetDocument();
    // While a drag is under way (mode not DRAG_NONE), the keys do nothing.
    if (!doc || m_drag.mode != DRAG_NONE)
        return;
    const bool step = nID >= ID_STEP_LEFT;
    const int sx = step && m_gridLines.stepX > 0 ? m_gridLines.stepX : step ? 10 : 1;
    const int sy = step && m_gridLines.stepY > 0 ? m_gridLines.stepY : step ? 10 : 1;
    // A step ID becomes the nudge ID at the same offset, so ID_STEP_LEFT+k maps to
    // ID_NUDGE_LEFT+k. This only works if both ranges list left, right, up and down in the same
    // order.
    switch (step ? nID - ID_STEP_LEFT + ID_NUDGE_LEFT : nID) {
    case ID_NUDGE_LEFT:
        doc->NudgeSelection(-sx, 0);
        break;
    case ID_NUDGE_RIGHT:
        doc->NudgeSelection(sx, 0);
        break;
    case ID_NUDGE_UP:
        doc->NudgeSelection(0, -sy);
        break;
    case ID_NUDGE_DOWN:
        doc->NudgeSelection(0, sy);
        break;
    default:
        break;
    }
}

void CZelbrinView::OnUpdateNudge(CCmdUI* pCmdUI) {
    const CZelbrinDoc* doc = GetDocument();
    pCmdUI->Enable(doc && !doc->Selection().empty());
}

// The clipboard gets the selection's text under kItemsMime and, when the picture can be made, an
// RGB image of the selected items. If the text is empty, the clipboard is left as it was.
void CZelbrinView::OnEditCopy() {
    CZelbrinDoc* doc = GetDocument();
    const std::string text = doc ? doc->SelectionAsText() : std::string();
    if (text.empty())
        return;
    // setMimeData passes ownership of this object to the clipboard.
    auto* mime = new QMimeData;
    mime->setData(kItemsMime, QByteArray::fromStdString(text));
    // A picture of the selected items, as they lie, for other programs.
    std::vector<RECT> places;
    // This page holds copies of only the selected items, so the picture shows nothing else.
    Page shown;
    for (int i : doc->SelectedIndices()) {
        places.push_back(doc->GetPage().At(i).rcPlace);
        shown.items.push_back(doc->GetPage().At(i));
    }
    const RECT b = BoundsOf(places);
    const int w = b.right - b.left, h = b.bottom - b.top;
    CPageExport out;
    std::vector<unsigned char> rgb;
    // The picture is made only if both sides are positive, neither exceeds EXPORT_MAX_SIDE and
    // Begin succeeds; otherwise only the text is copied.
    if (w > 0 && h > 0 && w <= EXPORT_MAX_SIDE && h <= EXPORT_MAX_SIDE &&
        out.Begin(nullptr, w, h)) {
        // Each copy is shifted so the corner (b.left, b.top) becomes 0,0 of the w×h picture. For
        // example, an item at left 120 with b.left 100 is drawn at 20.
        for (PageItem& item : shown.items)
            item.rcPlace = RECT{item.rcPlace.left - b.left, item.rcPlace.top - b.top,
                                item.rcPlace.right - b.left, item.rcPlace.bottom - b.top};
        out.DrawItems(shown, doc->GetAlbumPath(), 1.0f);
        if (out.ReadPixels(rgb))
            mime->setImageData(QImage(rgb.data(), w, h, w * 3, QImage::Format_RGB888).copy());
    }
    QApplication::clipboard()->setMimeData(mime);
}

// The copy runs first, while the selected items still exist to be read.
void CZelbrinView::OnEditCut() {
    OnEditCopy();
    if (CZelbrinDoc* doc = GetDocument())
        doc->CutSelection();
}

void CZelbrinView::OnEditPaste() {
    CZelbrinDoc* doc = GetDocument();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!doc || !mime)
        return;
    // The image is converted to RGB888 so that each row holds three bytes per pixel.
    if (mime->hasFormat(kItemsMime)) {
        // The picture of the items stands in for pictures whose files are
        // not to be had here.
        const QImage image =
            mime->hasImage()
                ? qvariant_cast<QImage>(mime->imageData()).convertToFormat(QImage::Format_RGB888)
                : QImage();
        std::vector<unsigned char> rgb;
        // Rows are copied one at a time because QImage pads each scan line to a 4-byte boundary. A
        // 5-pixel row has 15 bytes of data in a 16-byte line, and only the 15 are kept.
        for (int y = 0; y < image.height(); ++y)
            rgb.insert(rgb.end(), image.constScanLine(y),
                       image.constScanLine(y) + image.width() * 3);
        // With no image, the pixel pointer is null and width and height are 0.
        const CZelbrinDoc::DrawnItems drawn{rgb.empty() ? nullptr : rgb.data(), image.width(),
                                            image.height()};
        doc->PasteText(mime->data(kItemsMime).toStdString(), &drawn);
        return;
    }
    // A file manager's copy: the pictures are inserted as Open Image does.
    std::vector<std::string> files;
    // Only local files are kept; other URLs are dropped.
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile().toStdString());
    if (files.empty())
        return;
    doc->InsertPictures(files);
    doc->ReportFailedInserts();
}

void CZelbrinView::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    const CZelbrinDoc* doc = GetDocument();
    pCmdUI->Enable(doc && !doc->Selection().empty());
}

void CZelbrinView::OnUpdateEditPaste(CCmdUI* pCmdUI) {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // Any URL enables Paste, even when none of them is a local file and Paste would then do
    // nothing.
    pCmdUI->Enable(mime && (mime->hasFormat(kItemsMime) || mime->hasUrls()));
}

// ---- smart guides -----------------------------------------------------------

namespace {

// How near, in pixels, an edge or centre is pulled onto a guide.
constexpr int kGuideReach = 5;

} // namespace

void CZelbrinView::OnSmartGuides() {
    // Any value other than 1 turns guides on.
    m_grid.bSmartGuides = m_grid.bSmartGuides == 1 ? 0 : 1;
}

void CZelbrinView::OnUpdateSmartGuides(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_grid.bSmartGuides == 1);
}

// Returns place shifted by the snap offsets and records the guide lines in m_guides, where -1 on
// an axis means no line. Guides are off when disabled, when snap to grid is on, or while Alt is
// held (the high bit of GetAsyncKeyState means the key is down now).
RECT CZelbrinView::PullToGuides(const RECT& place) {
    m_guides = POINT{-1, -1};
    const CZelbrinDoc* doc = GetDocument();
    if (!doc || m_grid.bSmartGuides != 1 || m_grid.bSnapToGrid == 1 ||
        (GetAsyncKeyState(VK_MENU) & 0x8000))
        return place;
    int H = 0, W = 0;
    GetClientExtent(H, W);
    std::vector<RECT> others;
    const std::vector<ItemId>& selection = doc->Selection();
    // Selected items are left out, so the moving items cannot snap to themselves.
    for (const PageItem& item : doc->GetPage().items)
        if (std::find(selection.begin(), selection.end(), item.nId) == selection.end())
            others.push_back(item.rcPlace);
    const GuideSnap snap = SnapToGuides(place, others, W, H, kGuideReach);
    m_guides = POINT{snap.guideX, snap.guideY};
    return RECT{place.left + snap.dx, place.top + snap.dy, place.right + snap.dx,
                place.bottom + snap.dy};
}

void CZelbrinView::DrawGuides(CDC* pDC) {
    int H = 0, W = 0;
    GetClientExtent(H, W);
    const RECT page = ClientRectOf(RECT{0, 0, W, H});
    const POINT at = ClientPointOf(m_guides);
    // The guide lines are drawn across the whole page extent, in client coordinates, with a
    // 1-pixel pen.
    CPen pen(PS_SOLID, 1, RGB(230, 0, 160));
    CPen* old = pDC->SelectObject(&pen);
    if (m_guides.x >= 0) {
        pDC->MoveTo(at.x, page.top);
        pDC->LineTo(at.x, page.bottom);
    }
    if (m_guides.y >= 0) {
        pDC->MoveTo(page.left, at.y);
        pDC->LineTo(page.right, at.y);
    }
    // The old pen is put back before this pen is deleted, so the DC never holds a deleted pen.
    pDC->SelectObject(old);
    pen.DeleteObject();
}

// Each line is repainted over a 3-pixel band, from at-1 up to but not including at+2, without
// erasing the background. The guides are then cleared so the next draw shows none.
void CZelbrinView::EraseGuides() {
    int H = 0, W = 0;
    GetClientExtent(H, W);
    const RECT page = ClientRectOf(RECT{0, 0, W, H});
    const POINT at = ClientPointOf(m_guides);
    if (m_guides.x >= 0) {
        const RECT line{at.x - 1, page.top, at.x + 2, page.bottom};
        InvalidateRect(&line, FALSE);
    }
    if (m_guides.y >= 0) {
        const RECT line{page.left, at.y - 1, page.right, at.y + 2};
        InvalidateRect(&line, FALSE);
    }
    m_guides = POINT{-1, -1};
}
