// Several items at once: the selection, moving it by a drag or the arrow
// keys, arranging it, and the items as the clipboard carries them.
#include "document/album_paths.h"
#include "document/album_view.h"
#include "document/zelbrin_doc.h"
#include "formats/album_format.h"
#include "geometry/arrange.h"
#include "geometry/mouse_math.h"
#include "geometry/page_math.h"
#include "imaging/picture_reader.h"
#include "platform/win/cmdtarget.h"
#include "res/resource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

RECT Shifted(RECT rc, long long dx, long long dy) {
    const auto add = [](LONG v, long long d) {
        return static_cast<LONG>(std::clamp<long long>(v + d, INT32_MIN, INT32_MAX));
    };
    return RECT{add(rc.left, dx), add(rc.top, dy), add(rc.right, dx), add(rc.bottom, dy)};
}

// Whether two items are the same item in the same place (a paste onto them
// would not be seen).
bool SameItemThere(const PageItem& a, const PageItem& b) {
    return a.nKind == b.nKind && a.rcPlace == b.rcPlace && a.rcSource == b.rcSource &&
           a.szPath == b.szPath && std::string(a.szText) == b.szText;
}

} // namespace

// ---- the selection ------------------------------------------------------

std::vector<int> CZelbrinDoc::SelectedIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < CurPage().Count(); ++i)
        if (std::find(m_selection.begin(), m_selection.end(), CurPage().At(i).nId) !=
            m_selection.end())
            indices.push_back(i);
    return indices;
}

void CZelbrinDoc::ToggleSelected(ItemId id) {
    if (CurPage().IndexOf(id) < 0)
        return;
    if (std::erase(m_selection, id) == 0)
        m_selection.push_back(id);
}

void CZelbrinDoc::SelectItems(const std::vector<ItemId>& ids) {
    m_selection.clear();
    for (ItemId id : ids)
        if (CurPage().IndexOf(id) >= 0 &&
            std::find(m_selection.begin(), m_selection.end(), id) == m_selection.end())
            m_selection.push_back(id);
}

void CZelbrinDoc::OnSelectAll() {
    std::vector<ItemId> all;
    for (const PageItem& item : CurPage().items)
        all.push_back(item.nId);
    SelectItems(all);
    if (m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::OnSelectNone() {
    if (m_selection.empty() || m_nEditDepth > 0)
        return;
    m_selection.clear();
    if (m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::DragItemsTo(const std::vector<PageItem>& items) {
    if (m_nEditDepth == 0)
        return;
    for (const PageItem& item : items)
        SetItem(CurPage().IndexOf(item.nId), item);
}

// ---- moving and arranging the selection ----------------------------------

std::vector<RECT> CZelbrinDoc::PlacesOf(const std::vector<int>& indices, int& h, int& w) const {
    h = w = 0;
    if (m_pView)
        m_pView->GetClientExtent(h, w);
    std::vector<RECT> places;
    for (int i : indices)
        places.push_back(CurPage().At(i).rcPlace);
    return places;
}

void CZelbrinDoc::NudgeSelection(int dx, int dy) {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty() || m_nEditDepth > 0)
        return;
    int h = 0, w = 0;
    const std::vector<RECT> places = PlacesOf(selected, h, w);
    const POINT d =
        w > 0 && h > 0 ? KeepGroupOnPage(BoundsOf(places), dx, dy, w, h) : POINT{dx, dy};
    // A run of presses on the same selection is one step: the run's start
    // stays the start of its step. The run ends when anything else changed
    // the history (an undo, then another command, may put a step in the
    // run's old slot).
    const bool continues =
        m_nudge.bActive && m_nudge.selection == m_selection && m_history.Serial() == m_nudge.serial;
    PageState start = continues ? m_nudge.start : CurrentPage();
    if (continues)
        m_history.DropLast();
    for (int i : selected) {
        PageItem item = CurPage().At(i);
        item.rcPlace = Shifted(item.rcPlace, d.x, d.y);
        SetItem(i, item);
    }
    std::optional<PageStep> step = DiffPages("Move", start, CurrentPage());
    m_nudge = Nudge{};
    if (!step)
        return;
    step->nPage = step->nPageAfter = CurPage().nPageId;
    m_history.Push(std::move(*step));
    m_nudge = Nudge{true, start, m_selection, m_history.Serial()};
    m_bAlbumModified = m_history.IsModified() ? 1 : 0;
    if (m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::ArrangeSelection(Arrange how, const char* name) {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty())
        return;
    int h = 0, w = 0;
    const std::vector<RECT> places = PlacesOf(selected, h, w);
    const std::vector<RECT> arranged = ArrangePlaces(how, places, w, h);
    BeginEdit(name);
    for (std::size_t k = 0; k < selected.size(); ++k) {
        PageItem item = CurPage().At(selected[k]);
        item.rcPlace = arranged[k];
        SetItem(selected[k], item);
    }
    EndEdit();
    if (m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::OnArrange(UINT nID) {
    static const struct {
        UINT id;
        Arrange how;
        const char* name;
    } kCommands[] = {
        {ID_ALIGN_LEFT, Arrange::AlignLeft, "Align Left Edges"},
        {ID_ALIGN_CENTRE, Arrange::AlignCentre, "Align Centres"},
        {ID_ALIGN_RIGHT, Arrange::AlignRight, "Align Right Edges"},
        {ID_ALIGN_TOP, Arrange::AlignTop, "Align Top Edges"},
        {ID_ALIGN_MIDDLE, Arrange::AlignMiddle, "Align Middles"},
        {ID_ALIGN_BOTTOM, Arrange::AlignBottom, "Align Bottom Edges"},
        {ID_DISTRIBUTE_HORIZONTALLY, Arrange::DistributeHorizontally, "Distribute Horizontally"},
        {ID_DISTRIBUTE_VERTICALLY, Arrange::DistributeVertically, "Distribute Vertically"},
        {ID_CENTRE_ON_PAGE, Arrange::CentreOnPage, "Centre on Page"},
    };
    for (const auto& c : kCommands)
        if (c.id == nID)
            ArrangeSelection(c.how, c.name);
}

void CZelbrinDoc::OnUpdateArrange(CCmdUI* pCmdUI) {
    const std::size_t n = m_selection.size();
    const bool distribute =
        pCmdUI->m_nID == ID_DISTRIBUTE_HORIZONTALLY || pCmdUI->m_nID == ID_DISTRIBUTE_VERTICALLY;
    pCmdUI->Enable(distribute ? n >= 3 : n >= 1);
}

void CZelbrinDoc::OnUpdateSelection(CCmdUI* pCmdUI) {
    pCmdUI->Enable(!m_selection.empty());
}

// ---- duplicating and the clipboard ----------------------------------------

void CZelbrinDoc::OnEditDuplicate() {
    const std::vector<int> selected = SelectedIndices();
    if (selected.empty())
        return;
    BeginEdit("Duplicate");
    std::vector<ItemId> copies;
    for (int i : selected) {
        // Ten pixels down and right; a picture's copy shares its pixels.
        PageItem copy = CurPage().At(i);
        copy.rcPlace = Shifted(copy.rcPlace, 10, 10);
        AppendItem(copy);
        copies.push_back(CurPage().items.back().nId);
    }
    SelectItems(copies);
    EndEdit();
    if (m_pView)
        m_pView->ShowSelection();
}

std::string CZelbrinDoc::SelectionAsText() const {
    // The album's own records, a picture's two path lines both its full
    // path: the relative one means nothing in another album.
    Page copied;
    for (int i : SelectedIndices()) {
        PageItem item = CurPage().At(i);
        if (item.nKind == ITEM_PICTURE && !item.szPath.empty()) {
            item.recordFullLine = ToFilePath(AbsolutePath(item.szPath));
            item.recordRelLine = item.recordFullLine;
        }
        copied.items.push_back(item);
    }
    AlbumExtras extras;
    extras.nPixelsPerInch = ViewMetrics().nPixelsPerInch;
    return copied.items.empty() ? std::string() : FormatAlbumText(copied, extras);
}

namespace {

// The part of the drawn items where place lies, as a picture's pixels; null
// when it lies outside them.
PixelsRef PixelsFromDrawing(const CZelbrinDoc::DrawnItems& drawn, const RECT& place,
                            const RECT& bounds, int& w, int& h) {
    const long long x0 = std::max<long long>(0, static_cast<long long>(place.left) - bounds.left);
    const long long y0 = std::max<long long>(0, static_cast<long long>(place.top) - bounds.top);
    const long long x1 =
        std::min<long long>(drawn.width, static_cast<long long>(place.right) - bounds.left);
    const long long y1 =
        std::min<long long>(drawn.height, static_cast<long long>(place.bottom) - bounds.top);
    if (!drawn.rgb || x1 <= x0 || y1 <= y0)
        return nullptr;
    w = static_cast<int>(x1 - x0);
    h = static_cast<int>(y1 - y0);
    auto* pixels = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(w) * h * 3));
    if (!pixels)
        return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + static_cast<std::size_t>(y) * w * 3,
                    drawn.rgb + ((static_cast<std::size_t>(y0) + y) * drawn.width + x0) * 3,
                    static_cast<std::size_t>(w) * 3);
    return AdoptPixels(pixels);
}

} // namespace

BOOL CZelbrinDoc::PasteText(const std::string& text, const DrawnItems* drawn) {
    const AlbumParse parsed = ParseAlbumText(text);
    if (parsed.refusal != AlbumRefusal::None || parsed.pages.empty() ||
        parsed.pages.front().items.empty() || m_nEditDepth > 0)
        return FALSE;
    // Places copied at another resolution keep their inches here. The text
    // may come from any program: an item whose place does not fit this
    // page's numbers, or has no area, cannot be placed and is left out.
    const int ppi = ViewMetrics().nPixelsPerInch, from = parsed.extras.nPixelsPerInch;
    std::vector<PageItem> items;
    std::vector<RECT> copiedPlaces;
    for (const PageItem& copied : parsed.pages.front().items) {
        PageItem item = copied;
        bool clipped = false;
        if (ppi > 0 && from > 0 && ppi != from)
            item.rcPlace = PlaceAtResolution(copied.rcPlace, from, ppi, &clipped);
        const RECT& rc = item.rcPlace;
        if (clipped || rc.right <= rc.left || rc.bottom <= rc.top ||
            static_cast<long long>(rc.right) - rc.left > INT32_MAX ||
            static_cast<long long>(rc.bottom) - rc.top > INT32_MAX)
            continue;
        items.push_back(std::move(item));
        copiedPlaces.push_back(copied.rcPlace);
    }
    if (items.empty())
        return FALSE;
    const RECT copiedBounds = BoundsOf(copiedPlaces);
    for (PageItem& item : items) {
        if (item.nKind != ITEM_PICTURE)
            continue;
        // A picture's pixels come from its file; without one it is a placeholder.
        item.szPath = FromFilePath(item.recordFullLine);
        item.szRelPath = item.szPath;
        const DecodedPicture picture = ReadPicture(item.szPath, 2, PictureOrientation(item));
        if (picture.ok) {
            item.pPixels = AdoptPixels(picture.pixels);
            item.nSrcWidth = picture.width;
            item.nSrcHeight = picture.height;
        } else if (int w = 0, h = 0; drawn) {
            // Its file cannot be read here: the pixels the other editor drew.
            const std::size_t k = static_cast<std::size_t>(&item - items.data());
            if (PixelsRef pixels = PixelsFromDrawing(*drawn, copiedPlaces[k], copiedBounds, w, h)) {
                item.pPixels = std::move(pixels);
                item.nSrcWidth = w;
                item.nSrcHeight = h;
                item.rcSource = RECT{0, 0, w, h};
                item.nOrientation = 1;
            }
        }
    }
    // At their own places, unless the same items lie there: then ten pixels
    // further down and right, as often as that takes.
    long long offset = 0;
    const auto coincides = [&](long long d) {
        for (const PageItem& pasted : items) {
            PageItem there = pasted;
            there.rcPlace = Shifted(pasted.rcPlace, d, d);
            for (const PageItem& item : CurPage().items)
                if (SameItemThere(item, there))
                    return true;
        }
        return false;
    };
    while (offset < 100000 && coincides(offset))
        offset += 10;
    std::vector<RECT> places;
    for (const PageItem& item : items)
        places.push_back(Shifted(item.rcPlace, offset, offset));
    int h = 0, w = 0;
    if (m_pView)
        m_pView->GetClientExtent(h, w);
    // Kept on the page as a group when it fits, else each item on its own.
    const RECT bounds = BoundsOf(places);
    const bool groupFits = static_cast<long long>(bounds.right) - bounds.left <= w &&
                           static_cast<long long>(bounds.bottom) - bounds.top <= h;
    BeginEdit("Paste");
    std::vector<ItemId> pasted;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const POINT keep = w > 0 && h > 0
                               ? KeepGroupOnPage(groupFits ? bounds : places[k], 0, 0, w, h)
                               : POINT{0, 0};
        items[k].rcPlace = Shifted(places[k], keep.x, keep.y);
        items[k].nId = 0;
        AppendItem(items[k]);
        pasted.push_back(CurPage().items.back().nId);
    }
    SelectItems(pasted);
    EndEdit();
    if (m_pView)
        m_pView->ShowSelection();
    return TRUE;
}

BOOL CZelbrinDoc::CutSelection() {
    if (m_selection.empty())
        return FALSE;
    DeleteSelectedItem("Cut");
    if (m_pView)
        m_pView->ShowSelection();
    return TRUE;
}
