// The page's resolution and size as the album records them: places converted
// to the view's pixels per inch on opening, slots taken by the pictures an
// album brings, and items pulled back onto a page that became smaller.
#include "document/album_view.h"
#include "document/slot_fit.h"
#include "document/zelbrin_doc.h"
#include "platform/win/afxmsgbox.h"
#include "geometry/mouse_math.h"
#include "geometry/page_math.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Page sizes within this many inches are the same page.
constexpr float kSamePageInches = 0.01f;

// How the user recognises an item: a picture by its file name, a text by
// its first line.
std::string ItemName(const PageItem& item) {
    if (item.nKind == ITEM_PICTURE) {
        const std::string path = item.szPath;
        return path.substr(path.find_last_of('/') + 1);
    }
    std::string text = item.szText;
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.empty() ? "(empty text)" : "\"" + text + "\"";
}

} // namespace

void CZelbrinDoc::ConvertPlacesToView(int nAlbumPixelsPerInch) {
    const int viewPpi = ViewMetrics().nPixelsPerInch;
    if (nAlbumPixelsPerInch <= 0 || viewPpi <= 0 || viewPpi == nAlbumPixelsPerInch)
        return;
    for (Page& page : m_pages)
        for (PageItem& item : page.items)
            item.rcPlace = PlaceAtResolution(item.rcPlace, nAlbumPixelsPerInch, viewPpi);
}

void CZelbrinDoc::MarkSlotsHoldingPictures() {
    int h = 0, w = 0;
    if (m_pView)
        m_pView->GetClientExtent(h, w);
    for (Page& page : m_pages)
        for (int s = 0; s < page.templateSlots.nCount && s < MAX_SLOTS; ++s) {
            const RECT slot = SlotRect(page.templateSlots.list[s], w, h);
            for (const PageItem& item : page.items) {
                const RECT& rc = item.rcPlace;
                if (item.nKind == ITEM_PICTURE &&
                    InsideSlotRect(slot, (static_cast<long long>(rc.left) + rc.right) / 2,
                                   (static_cast<long long>(rc.top) + rc.bottom) / 2)) {
                    page.templateSlots.list[s].bUsed = 1;
                    break;
                }
            }
        }
}

AlbumExtras CZelbrinDoc::ExtrasOfView() const {
    AlbumExtras extras;
    // What a newer version recorded goes back as it came.
    extras.unknownLines = m_openedExtras.unknownLines;
    extras.unreadPages = m_openedExtras.unreadPages;
    extras.nPixelsPerInch = ViewMetrics().nPixelsPerInch;
    return extras;
}

void CZelbrinDoc::OfferToPullItemsIn() {
    int h = 0, w = 0;
    if (m_pView)
        m_pView->GetClientExtent(h, w);
    std::string names;
    bool any = false;
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        const std::vector<int> outside = m_pages[p].ItemsOutside(w, h);
        if (m_pages.size() > 1 && !outside.empty())
            names +=
                std::string(names.empty() ? "" : "; ") + "page " + std::to_string(p + 1) + ": ";
        for (std::size_t k = 0; k < outside.size(); ++k)
            names += (k ? ", " : "") + ItemName(m_pages[p].At(outside[k]));
        any = any || !outside.empty();
    }
    if (!any)
        return;
    if (m_pPrompts->Ask("These items lie wholly or partly outside the page: " + names +
                            ".\n\nMove them onto the page?",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const MoveLimits limits{w, h, false, 0, 0, 0, 0};
    // One step for every page's items.
    BeginPagesEdit();
    for (Page& page : m_pages)
        for (int i : page.ItemsOutside(w, h)) {
            RECT& rc = page.items[static_cast<std::size_t>(i)].rcPlace;
            rc = MovePlace(rc.left, rc.top, SaturatedDifference(rc.right, rc.left),
                           SaturatedDifference(rc.bottom, rc.top), limits);
        }
    EndPagesEdit("Move Onto Page");
    if (m_pView)
        m_pView->SelectTopItem();
}

bool PageInchesDiffer(const Page& recorded, float fWidth, float fHeight) {
    if (recorded.fWidthInches <= 0.0f || fWidth <= 0.0f || fHeight <= 0.0f)
        return false;
    return std::fabs(recorded.fWidthInches - fWidth) > kSamePageInches ||
           std::fabs(recorded.fHeightInches - fHeight) > kSamePageInches;
}
