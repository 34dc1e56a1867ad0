// Mouse editing of the page with the left button: a press selects the item
// under the pointer, a corner handle of the selected item resizes it in
// proportion, an edge crops it, a press inside moves it; a double-click edits
// a text item. Each drag step stores the item and repaints only it.
#include "view/zelbrin_view.h"

#include "document/slot_fit.h"
#include "geometry/arrange.h"
#include "document/zelbrin_doc.h"
#include "platform/qt/cursor.h"
#include "platform/qt/gdi.h"
#include "view/view_cursors.h"

#include <algorithm>
#include <vector>

namespace {

bool IsSizing(DragMode mode) {
    return mode == DRAG_SIZE_BOTTOMRIGHT || mode == DRAG_SIZE_BOTTOMLEFT ||
           mode == DRAG_SIZE_TOPRIGHT || mode == DRAG_SIZE_TOPLEFT;
}

} // namespace

void CZelbrinView::OnLButtonDown(UINT nFlags, POINT point) {
    PressAt(nFlags, PagePointOf(point), ScreenPointOf(point));
}

void CZelbrinView::OnMouseMove(UINT, POINT point) {
    DragTo(PagePointOf(point));
}

void CZelbrinView::OnLButtonUp(UINT, POINT point) {
    ReleaseAt(PagePointOf(point));
}

void CZelbrinView::PressAt(UINT nFlags, POINT point, POINT screen) {
    CZelbrinDoc* doc = GetDocument();
    if (!doc)
        return;
    // A drag whose release never arrived ends where it stood.
    if (m_drag.mode != DRAG_NONE || m_bBand)
        ReleaseAt(m_drag.last);

    const int under = doc->GetPage().ItemUnder(point);
    // Shift+click and Ctrl+click add an item to the selection or take it out.
    if (nFlags & (MK_SHIFT | MK_CONTROL)) {
        if (under >= 0) {
            doc->ToggleSelected(doc->GetPage().At(under).nId);
            FloatSelection();
        }
        return;
    }
    const std::vector<int> selected = doc->SelectedIndices();
    // The one selected item's handles and edges first, then the item under
    // the pointer.
    // Their reach is in screen pixels, whatever the zoom.
    int hit = selected.size() == 1 ? selected.front() : -1;
    const RECT onScreen = hit >= 0 ? ScreenRectOf(doc->GetPage().At(hit).rcPlace) : RECT{};
    DragMode mode = hit >= 0 ? PressedHandle(onScreen, screen) : DRAG_NONE;
    const CropEdge edge = mode == DRAG_NONE && hit >= 0 ? EdgeAt(onScreen, screen) : EDGE_NONE;
    if (edge != EDGE_NONE) {
        mode = DRAG_CROP;
    } else if (mode == DRAG_NONE) {
        hit = under;
    }
    if (hit < 0) {
        // The empty page: nothing selected, and a rubber band from here.
        doc->SelectNothing();
        RedrawPage();
        m_bBand = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
        m_bandStart = point;
        m_band = RECT{point.x, point.y, point.x, point.y};
        m_drag.last = point;
        if (m_bBand)
            SetCapture();
        return;
    }
    // A press on one of several selected items moves them all.
    const ItemId hitId = doc->GetPage().At(hit).nId;
    const bool group = selected.size() > 1 && mode == DRAG_NONE &&
                       std::find(selected.begin(), selected.end(), hit) != selected.end();
    if (group) {
        std::vector<ItemId> ids = doc->Selection();
        std::erase(ids, hitId);
        ids.push_back(hitId); // the dragged item is the primary
        doc->SelectItems(ids);
        if (IsItemDrawn(hit))
            FloatSelection();
    } else if (IsItemDrawn(hit)) {
        SelectItem(hit);
    }
    if (doc->GetSelectedIndex() < 0)
        return;

    const PageItem& item = doc->GetPage().At(doc->GetSelectedIndex());
    m_drag = Drag{};
    m_drag.edge = edge;
    m_drag.startPlace = item.rcPlace;
    m_drag.startCrop = item.rcSource;
    m_drag.startSize = SIZE{SaturatedDifference(item.rcPlace.right, item.rcPlace.left),
                            SaturatedDifference(item.rcPlace.bottom, item.rcPlace.top)};
    m_drag.offset = POINT{SaturatedDifference(point.x, item.rcPlace.left),
                          SaturatedDifference(point.y, item.rcPlace.top)};
    m_drag.last = point;
    m_groupStart.clear();
    if (group)
        for (int i : doc->SelectedIndices())
            m_groupStart.emplace_back(doc->GetPage().At(i).nId, doc->GetPage().At(i).rcPlace);
    if (mode == DRAG_NONE && InsidePlace(item.rcPlace, point) &&
        (GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        mode = DRAG_MOVE;
    if (mode != DRAG_NONE)
        StartDrag(mode);
}

MoveLimits CZelbrinView::MoveLimitsFor(const PageItem& item) {
    int H = 0, W = 0;
    GetClientExtent(H, W);
    // Only pictures snap to the grid, by the switch alone.
    return MoveLimits{W,
                      H,
                      m_grid.bSnapToGrid == 1 && item.nKind == ITEM_PICTURE,
                      m_gridLines.stepX,
                      m_gridLines.stepY,
                      m_gridLines.linesX,
                      m_gridLines.linesY};
}

void CZelbrinView::MoveBand(POINT point) {
    CClientDC dc(this);
    // The old band goes (the background holds every item), the new one is drawn.
    const RECT was = ClientRectOf(m_band);
    const RECT old{was.left - 3, was.top - 3, was.right + 3, was.bottom + 3};
    InvalidateRect(&old, FALSE);
    UpdateWindow();
    m_band = RECT{std::min(m_bandStart.x, point.x), std::min(m_bandStart.y, point.y),
                  std::max(m_bandStart.x, point.x), std::max(m_bandStart.y, point.y)};
    const RECT band = ClientRectOf(m_band);
    dc.DrawDragRect(&band, SIZE{1, 1}, nullptr, SIZE{1, 1});
}

void CZelbrinView::MoveGroup(POINT point) {
    CZelbrinDoc* doc = GetDocument();
    int H = 0, W = 0;
    GetClientExtent(H, W);
    // The dragged item moves as one item does (snapping to the grid), the
    // others keep their offsets from it, and the group stays on the page.
    const RECT& start = m_drag.startPlace;
    const MoveLimits limits = MoveLimitsFor(doc->GetSelectedItem());
    const RECT moved = MovePlace(SaturatedDifference(point.x, m_drag.offset.x),
                                 SaturatedDifference(point.y, m_drag.offset.y), m_drag.startSize.cx,
                                 m_drag.startSize.cy, limits);
    std::vector<RECT> starts;
    for (const auto& entry : m_groupStart)
        starts.push_back(entry.second);
    const RECT bounds = BoundsOf(starts);
    POINT d = KeepGroupOnPage(bounds, SaturatedDifference(moved.left, start.left),
                              SaturatedDifference(moved.top, start.top), W, H);
    EraseGuides();
    if (!limits.snap) {
        // The group's bounds line up with the guides.
        const RECT at{bounds.left + d.x, bounds.top + d.y, bounds.right + d.x, bounds.bottom + d.y};
        const RECT pulled = PullToGuides(at);
        d = KeepGroupOnPage(bounds, pulled.left - bounds.left, pulled.top - bounds.top, W, H);
    }
    std::vector<PageItem> items;
    for (const auto& [id, place] : m_groupStart) {
        const int i = doc->GetPage().IndexOf(id);
        if (i < 0)
            continue;
        PageItem item = doc->GetPage().At(i);
        const RECT was = ClientRectOf(item.rcPlace);
        InvalidateRect(&was, FALSE);
        item.rcPlace =
            RECT{place.left + d.x, place.top + d.y, place.right + d.x, place.bottom + d.y};
        items.push_back(item);
    }
    doc->DragItemsTo(items);
    UpdateWindow();
    CClientDC dc(this);
    for (const PageItem& item : items) {
        DrawOnScreen(item, &dc);
        if (item.nKind == ITEM_PICTURE)
            DrawTextItems(&dc, item.rcPlace);
    }
    for (const PageItem& item : items) {
        const RECT box = ClientRectOf(item.rcPlace);
        dc.DrawDragRect(&box, FrameSize(), nullptr, FrameSize());
        ValidateRect(&box);
    }
    DrawGuides(&dc);
}

void CZelbrinView::StartDrag(DragMode mode) {
    m_drag.mode = mode;
    // Sizing and cropping steps interpolate the picture; the release draws it
    // filtered again.
    m_drawing.SetInteractive(mode != DRAG_MOVE);
    GetDocument()->BeginDrag(mode == DRAG_MOVE ? "Move" : mode == DRAG_CROP ? "Crop" : "Resize");
    SetCapture();
}

void CZelbrinView::DragTo(POINT point) {
    const POINT raw = point;
    int H = 0, W = 0;
    GetClientExtent(H, W);
    point.x = std::clamp<LONG>(point.x, 0, std::max(W - 1, 0));
    point.y = std::clamp<LONG>(point.y, 0, std::max(H - 1, 0));
    UpdateCursor();

    CZelbrinDoc* doc = GetDocument();
    if (doc && m_bBand) {
        m_drag.last = raw;
        MoveBand(point);
        return;
    }
    if (!doc || doc->GetSelectedIndex() < 0 || m_drag.mode == DRAG_NONE)
        return;
    m_drag.last = raw;
    if (m_drag.mode == DRAG_MOVE && !m_groupStart.empty()) {
        MoveGroup(point);
        return;
    }
    // A full repaint since the press (the window activated after the press
    // reached it) drew the item into the background: float it again, or its
    // old image would stay behind.
    if (IsItemDrawn(doc->GetSelectedIndex()))
        SelectItem(doc->GetSelectedIndex());
    PageItem sel = doc->GetSelectedItem();
    const bool picture = sel.nKind != ITEM_TEXT;
    const int w = SaturatedDifference(sel.rcPlace.right, sel.rcPlace.left);
    const int h = SaturatedDifference(sel.rcPlace.bottom, sel.rcPlace.top);

    const RECT was = ClientRectOf(sel.rcPlace);
    if (m_drag.mode == DRAG_MOVE) {
        InvalidateRect(&was, FALSE);
        const MoveLimits limits = MoveLimitsFor(sel);
        sel.rcPlace = MovePlace(SaturatedDifference(point.x, m_drag.offset.x),
                                SaturatedDifference(point.y, m_drag.offset.y), w, h, limits);
        EraseGuides();
        if (!limits.snap) {
            const RECT pulled = PullToGuides(sel.rcPlace);
            sel.rcPlace = MovePlace(pulled.left, pulled.top, w, h, limits);
        }
    } else if (IsSizing(m_drag.mode)) {
        RECT sized;
        if (SizeFromCorner(m_drag.mode, sel.rcPlace, m_drag.startSize, point,
                           picture ? kMinPictureSize : kMinTextSize, &sized))
            sel.rcPlace = sized;
    } else if (m_drag.mode == DRAG_CROP) {
        // The frame of the previous step goes before the item changes.
        InvalidateRect(&was, FALSE);
        DrawSelectionFrame();
        CropAtEdge(m_drag.edge, CropStart{m_drag.startPlace, m_drag.startCrop}, picture,
                   sel.nSrcWidth, sel.nSrcHeight, point, &sel.rcPlace, &sel.rcSource);
    }

    doc->DragSelectedTo(sel);
    CClientDC dc(this);
    RepaintFloatingItem(sel, &dc);
    DrawGuides(&dc);
}

void CZelbrinView::ReleaseAt(POINT point) {
    CZelbrinDoc* doc = GetDocument();
    if (m_bBand) {
        // The items wholly inside the band become the selection.
        m_bBand = false;
        ReleaseCapture();
        const RECT band = m_band;
        m_band = RECT{};
        if (doc) {
            std::vector<ItemId> inside;
            for (const PageItem& item : doc->GetPage().items)
                if (item.rcPlace.left >= band.left && item.rcPlace.right <= band.right &&
                    item.rcPlace.top >= band.top && item.rcPlace.bottom <= band.bottom &&
                    band.right > band.left && band.bottom > band.top)
                    inside.push_back(item.nId);
            doc->SelectItems(inside);
        }
        FloatSelection();
        return;
    }
    // The guide lines go; the items they crossed are drawn again below.
    const bool hadGuides = m_guides.x >= 0 || m_guides.y >= 0;
    EraseGuides();
    const DragMode mode = m_drag.mode;
    const bool group = !m_groupStart.empty();
    m_groupStart.clear();
    m_drag.mode = DRAG_NONE;
    m_drag.edge = EDGE_NONE;
    if (!doc || mode == DRAG_NONE) {
        ReleaseCapture();
        UpdateWindow();
        return;
    }
    bool snapped = false;
    if (doc->GetSelectedIndex() >= 0 && m_grid.bSnapToTemplate == 1 && mode == DRAG_MOVE &&
        !group) {
        // A moved picture drops into the template slot under the pointer, or
        // goes back where the drag began.
        const int n = doc->GetSelectedIndex();
        PageItem sel = doc->GetSelectedItem();
        if (sel.nKind == ITEM_PICTURE && !(sel.rcPlace == m_drag.startPlace)) {
            snapped = doc->SnapToTemplate(n, m_drag.startPlace, point);
            if (!snapped) {
                sel.rcPlace = m_drag.startPlace;
                doc->DragSelectedTo(sel);
                SelectTopItem();
            }
        }
    }
    doc->EndDrag(snapped);
    ReleaseCapture();
    // A click on one of several selected items, without a move, selects it alone.
    if (group && doc->GetSelectedIndex() >= 0 &&
        doc->GetSelectedItem().rcPlace == m_drag.startPlace) {
        SelectItem(doc->GetSelectedIndex());
        return;
    }
    if (group || hadGuides) {
        FloatSelection();
        return;
    }
    if (mode != DRAG_MOVE) {
        m_drawing.SetInteractive(false);
        if (doc->GetSelectedIndex() >= 0 && doc->GetSelectedItem().nKind == ITEM_PICTURE) {
            CClientDC dc(this);
            RepaintFloatingItem(doc->GetSelectedItem(), &dc);
        }
    }
}

void CZelbrinView::OnCaptureChanged(CWnd*) {
    // The capture taken away mid-drag: the drag ends as a release where it stood.
    if (m_drag.mode != DRAG_NONE)
        ReleaseAt(m_drag.last);
}

void CZelbrinView::OnLButtonDblClk(UINT, POINT point) {
    CZelbrinDoc* doc = GetDocument();
    if (!doc)
        return;
    const int index = doc->GetPage().ItemUnder(PagePointOf(point));
    if (index >= 0 && doc->EditTextItem(index))
        RedrawPage();
}

BOOL CZelbrinView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (UpdateCursor())
        return TRUE;
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

int CZelbrinView::UpdateCursor() {
    const CZelbrinDoc* doc = GetDocument();
    if (!doc || doc->GetSelectedIndex() < 0)
        return 0;
    // Handles and edges only while one item is selected, reached in screen pixels.
    const RECT rc = ScreenRectOf(doc->GetPage().At(doc->GetSelectedIndex()).rcPlace);
    const bool one = doc->Selection().size() == 1;
    POINT client;
    GetCursorPos(&client);
    ScreenToClient(&client);
    const POINT p = ScreenPointOf(client);

    // The corners in their own order: where two handle zones overlap the
    // pointer may show one diagonal while a press takes the other.
    const DragMode mode = m_drag.mode;
    unsigned cursor = 0;
    if (mode == DRAG_SIZE_BOTTOMRIGHT || (one && OnHandle(rc, DRAG_SIZE_BOTTOMRIGHT, p)))
        cursor = IDC_SIZE_NWSE;
    else if (mode == DRAG_SIZE_TOPLEFT || (one && OnHandle(rc, DRAG_SIZE_TOPLEFT, p)))
        cursor = IDC_SIZE_NWSE;
    else if (mode == DRAG_SIZE_BOTTOMLEFT || (one && OnHandle(rc, DRAG_SIZE_BOTTOMLEFT, p)))
        cursor = IDC_SIZE_NESW;
    else if (mode == DRAG_SIZE_TOPRIGHT || (one && OnHandle(rc, DRAG_SIZE_TOPRIGHT, p)))
        cursor = IDC_SIZE_NESW;
    else if (mode == DRAG_CROP || (one && EdgeAt(rc, p) != EDGE_NONE))
        cursor = IDC_MOVE_CROP;
    else if (mode == DRAG_MOVE)
        cursor = IDC_HAND_GRAB;
    else if (doc->GetPage().ItemUnder(PagePointOf(client)) >= 0)
        cursor = IDC_HAND_POINT;

    if (cursor) {
        SetCursor(LoadCursor(cursor));
        return 1;
    }
    SetCursor(LoadStandardCursor(IDC_ARROW));
    return 0;
}
