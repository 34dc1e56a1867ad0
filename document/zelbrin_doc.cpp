/*
 * Keeps the current page's items and the selection consistent: the selection holds item identities
 * with the primary last, and indices are looked up when needed, so reordering items does not leave
 * it stale. The index-based helpers ignore invalid indices and reselect the top item when the
 * selected one leaves the page or goes to the back.
 */
#include "document/zelbrin_doc.h"

#include "document/album_paths.h"
#include "document/album_view.h"
#include "geometry/mouse_math.h"
#include "imaging/picture_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CZelbrinDoc::CZelbrinDoc() {}

CZelbrinDoc::~CZelbrinDoc() {
    DeleteAllItems();
}

int CZelbrinDoc::GetSelectedIndex() const {
    return m_selection.empty() ? -1 : CurPage().IndexOf(m_selection.back());
}

PageItem CZelbrinDoc::GetSelectedItem() const {
    const int n = GetSelectedIndex();
    return n >= 0 ? CurPage().At(n) : PageItem{};
}

void CZelbrinDoc::SetSelectedItem(const PageItem& item) {
    SetItem(GetSelectedIndex(), item);
}

void CZelbrinDoc::Select(ItemId id) {
    if (CurPage().IndexOf(id) >= 0)
        m_selection.assign(1, id);
}

void CZelbrinDoc::SelectTopOfPage() {
    m_selection.clear();
    if (!CurPage().items.empty())
        m_selection.push_back(CurPage().items.back().nId);
}

void CZelbrinDoc::BringToTop(ItemId id) {
    MoveItemToTop(CurPage().IndexOf(id));
}

void CZelbrinDoc::SetItem(int nIndex, const PageItem& item) {
    if (!ValidIndex(nIndex))
        return;
    // The item keeps who it is, whatever the record says.
    PageItem& slot = CurPage().items[static_cast<std::size_t>(nIndex)];
    // The old identity is restored after the copy, so the selection and history still find the
    // item.
    const ItemId id = slot.nId;
    slot = item;
    slot.nId = id;
}

void CZelbrinDoc::MoveItemToTop(int nIndex) {
    CurPage().MoveToTop(nIndex);
}

void CZelbrinDoc::MoveItemToBottom(int nIndex) {
    if (!ValidIndex(nIndex))
        return;
    // This is checked before the move, because afterwards the item sits at index 0 and no longer
    // matches nIndex.
    const bool selected = nIndex == GetSelectedIndex();
    CurPage().MoveToBottom(nIndex);
    if (selected)
        SelectTopOfPage();
}

void CZelbrinDoc::RemoveItem(int nIndex) {
    if (!ValidIndex(nIndex))
        return;
    const ItemId id = CurPage().At(nIndex).nId;
    CurPage().Remove(nIndex);
    // The top item becomes the selection only when the removed item was selected and no other
    // selected item remains.
    if (std::erase(m_selection, id) > 0 && m_selection.empty())
        SelectTopOfPage();
}

void CZelbrinDoc::AppendItem(const PageItem& item) {
    CurPage().items.push_back(item);
    // The record's own nId is replaced with a fresh identity from the counter.
    CurPage().items.back().nId = m_nNextId++;
    m_selection.assign(1, CurPage().items.back().nId);
}

void CZelbrinDoc::DeleteAllItems() {
    // One empty page, keeping the layout template.
    Page page;
    page.nPageId = NewPageId();
    // The slots are copied before assign replaces the pages that hold them.
    page.templateSlots = CurPage().templateSlots;
    m_pages.assign(1, std::move(page));
    m_nPage = 0;
    m_selection.clear();
    // Decoding ahead is dropped too, because its targets name pages that were just replaced.
    m_ahead = DecodingAhead{};
}

void CZelbrinDoc::ClearSlotsUsed() {
    for (Page& page : m_pages)
        for (TemplateSlot& slot : page.templateSlots.list)
            slot.bUsed = 0;
}

BOOL CZelbrinDoc::SetAlbumPath(const char* path) {
    const std::string absolute = AbsolutePath(path);
    // The terminator needs a byte, hence the >= test; on failure the path stays as it was.
    if (absolute.size() >= sizeof m_szAlbumPath)
        return FALSE;
    std::strcpy(m_szAlbumPath, absolute.c_str());
    return TRUE;
}

BOOL CZelbrinDoc::OnNewDocument() {
    if (!AskToSave())
        return FALSE;
    m_bAlbumModified = 0;
    m_bHasFile = 0;
    std::strcpy(m_szAlbumPath, "Untitled.alb");
    SetTitle("Untitled");
    DeleteAllItems();
    // DeleteAllItems kept the template slots with their used flags, so those flags are cleared
    // here.
    ClearSlotsUsed();
    // A new page lies on the view's paper.
    CurPage().fWidthInches = ViewMetrics().fWidthInches;
    CurPage().fHeightInches = ViewMetrics().fHeightInches;
    // The history is cleared after the reset, so the empty page counts as the file's state.
    ClearHistory();
    m_openedExtras = AlbumExtras{};
    m_fileStamp = FileStamp{};
    if (!m_bFirstNew && m_pView)
        m_pView->RedrawPage();
    m_bFirstNew = 0;
    return CDocument::OnNewDocument();
}
