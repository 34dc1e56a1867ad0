// The album's pages: the page commands, each one step of the history, going
// from page to page, and the pictures' pixels held only near the page shown.
#include "document/album_view.h"
#include "document/document_shell.h"
#include "document/reduced_pixels.h"
#include "document/zelbrin_doc.h"
#include "document/album_paths.h"
#include "imaging/picture_decoder.h"
#include "platform/win/cmdtarget.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>

namespace {

// How often the page is drawn again while its pictures arrive.
constexpr std::chrono::milliseconds kRedrawEvery(250);

// Pages this far from the current one keep their pixels whatever the budget.
constexpr std::size_t kNearPages = 1;

// Works on unsigned page indices without wrapping below zero: Distance(2, 5) and Distance(5, 2)
// are both 3.
std::size_t Distance(std::size_t a, std::size_t b) {
    return a > b ? a - b : b - a;
}

// Counts three bytes per pixel of the pixels an item holds, so a 400 by 300 buffer is 360000
// bytes; texts and pictures with no pixels count nothing, which is the measure DropFarPixels holds
// against m_nPixelBudget.
std::size_t PixelBytes(const PageItem& item) {
    if (item.nKind != ITEM_PICTURE || !item.pPixels)
        return 0;
    return static_cast<std::size_t>(PixelsWidth(item)) *
           static_cast<std::size_t>(PixelsHeight(item)) * 3;
}

// The files of pictures to decode, each to be turned and scaled as shown.
struct PictureDecodes {
    // The three vectors run in step: entry k of each describes the same picture, and the k handed
    // to a decode callback indexes them and the caller's own parallel list.
    std::vector<std::string> files;
    std::vector<int> orientations, denoms;
    void Add(const PageItem& item, float scale) {
        files.push_back(item.szPath);
        orientations.push_back(PictureOrientation(item));
        denoms.push_back(ReducedScaleDenom(item, scale));
    }
};

} // namespace

// ---- page commands ----------------------------------------------------------

void CZelbrinDoc::BeginPagesEdit() {
    // Takes the snapshot that EndPagesEdit compares against, so it must come before any change to
    // the pages, the current page or the selection.
    m_pagesStart = AlbumState{m_pages, m_nPage, m_selection};
}

void CZelbrinDoc::EndPagesEdit(const char* name) {
    std::optional<PageStep> step =
        DiffAlbums(name, m_pagesStart, AlbumState{m_pages, m_nPage, m_selection});
    // The snapshot is cleared whether or not a step results; when DiffAlbums gives no step,
    // nothing is pushed and the modified flag is left as it was.
    m_pagesStart = AlbumState{};
    if (!step)
        return;
    m_history.Push(std::move(*step));
    m_bAlbumModified = m_history.IsModified() ? 1 : 0;
}

void CZelbrinDoc::InsertPageAfterCurrent(Page page, const char* name) {
    // Nothing happens while an item edit is open (m_nEditDepth above zero).
    if (m_nEditDepth > 0)
        return;
    BeginPagesEdit();
    page.nPageId = NewPageId();
    // The new page goes right after the current one and becomes current: at index 0 of three pages
    // it lands at index 1 and m_nPage becomes 1.
    m_pages.insert(m_pages.begin() + static_cast<long>(m_nPage) + 1, std::move(page));
    ++m_nPage;
    m_selection.clear();
    EndPagesEdit(name);
    ShowPage(m_nPage);
}

void CZelbrinDoc::AddPage() {
    Page page;
    // A new page takes the current page's template slots, all marked unused, and its size in
    // inches, but none of its items.
    page.templateSlots = CurPage().templateSlots;
    for (TemplateSlot& slot : page.templateSlots.list)
        slot.bUsed = 0;
    page.fWidthInches = CurPage().fWidthInches;
    page.fHeightInches = CurPage().fHeightInches;
    InsertPageAfterCurrent(std::move(page), "New Page");
}

void CZelbrinDoc::OnNewPage() {
    AddPage();
}

void CZelbrinDoc::OnDuplicatePage() {
    Page copy = CurPage();
    // The copy's items are items of their own.
    for (PageItem& item : copy.items)
        item.nId = m_nNextId++;
    InsertPageAfterCurrent(std::move(copy), "Duplicate Page");
}

void CZelbrinDoc::OnDeletePage() {
    // The last remaining page cannot be deleted, which keeps CurPage and m_pages.size() - 1 valid
    // everywhere.
    if (m_nEditDepth > 0 || m_pages.size() < 2)
        return;
    BeginPagesEdit();
    m_pages.erase(m_pages.begin() + static_cast<long>(m_nPage));
    // Deleting the last page steps back one: removing index 3 of four pages leaves index 2
    // current.
    m_nPage = std::min(m_nPage, m_pages.size() - 1);
    m_selection.clear();
    EndPagesEdit("Delete Page");
    ShowPage(m_nPage);
}

bool CZelbrinDoc::MovePage(int nFrom, int nTo) {
    const int count = static_cast<int>(m_pages.size());
    // nTo is the index the page ends at; erasing then inserting moves index 0 of A, B, C to give
    // B, C, A.
    if (m_nEditDepth > 0 || nFrom < 0 || nFrom >= count || nTo < 0 || nTo >= count || nFrom == nTo)
        return false;
    BeginPagesEdit();
    Page moved = std::move(m_pages[static_cast<std::size_t>(nFrom)]);
    m_pages.erase(m_pages.begin() + nFrom);
    m_pages.insert(m_pages.begin() + nTo, std::move(moved));
    // The current page follows the moved page.
    m_nPage = static_cast<std::size_t>(nTo);
    EndPagesEdit("Move Page");
    ShowPage(m_nPage);
    return true;
}

void CZelbrinDoc::OnMovePageEarlier() {
    // Moving the first page earlier or the last later gives an index MovePage refuses, so nothing
    // happens.
    MovePage(GetPageIndex(), GetPageIndex() - 1);
}

void CZelbrinDoc::OnMovePageLater() {
    MovePage(GetPageIndex(), GetPageIndex() + 1);
}

// ---- going from page to page ----------------------------------------------

bool CZelbrinDoc::GoToPage(int nIndex) {
    if (m_nEditDepth > 0 || nIndex < 0 || nIndex >= static_cast<int>(m_pages.size()))
        return false;
    ShowPage(static_cast<std::size_t>(nIndex));
    return true;
}

void CZelbrinDoc::ShowPage(std::size_t nIndex) {
    // m_nPage is set first because LoadPixelsNearCurrent decodes and drops pixels around it.
    m_nPage = std::min(nIndex, m_pages.size() - 1);
    LoadPixelsNearCurrent();
    SelectTopOfPage();
    if (m_pView)
        m_pView->SelectTopItem();
}

void CZelbrinDoc::OnPreviousPage() {
    GoToPage(GetPageIndex() - 1);
}

void CZelbrinDoc::OnNextPage() {
    GoToPage(GetPageIndex() + 1);
}

void CZelbrinDoc::OnGoToPage() {
    // The dialog works in page numbers starting at 1 and is offered the current one; GoToPage
    // rejects a number out of range.
    int n = GetPageIndex() + 1;
    if (m_pShell && m_pShell->AskPageNumber(static_cast<int>(m_pages.size()), n))
        GoToPage(n - 1);
}

void CZelbrinDoc::OnUpdateDeletePage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pages.size() > 1 && m_nEditDepth == 0);
}

void CZelbrinDoc::OnUpdateEarlierPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nPage > 0 && m_nEditDepth == 0);
}

void CZelbrinDoc::OnUpdateLaterPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nPage + 1 < m_pages.size() && m_nEditDepth == 0);
}

void CZelbrinDoc::OnUpdatePageIndicator(CCmdUI* pCmdUI) {
    pCmdUI->Enable(true);
    // For the second of five pages this reads "Page 2 of 5".
    pCmdUI->SetText("Page " + std::to_string(m_nPage + 1) + " of " + std::to_string(m_pages.size()),
                    std::string());
}

// ---- pixels near the page shown ---------------------------------------------

std::size_t CZelbrinDoc::HeldPixelBytes() const {
    std::size_t bytes = 0;
    for (const Page& page : m_pages)
        for (const PageItem& item : page.items)
            bytes += PixelBytes(item);
    return bytes;
}

void CZelbrinDoc::LoadPixelsNearCurrent(std::vector<std::string>* missing) {
    // With m_bPixelsOnOpen off, nothing is decoded here; an unreadable file has bUnloaded cleared
    // so it is not tried again, and is added to missing when that list is given.
    if (!m_bPixelsOnOpen) {
        // The pictures wait; only a file that cannot be read is told at once.
        for (Page& page : m_pages)
            for (PageItem& item : page.items)
                if (item.bUnloaded && !IsReadableRegularFile(item.szPath)) {
                    item.bUnloaded = false;
                    if (missing)
                        missing->push_back(item.szPath);
                }
        return;
    }
    // First takes, without waiting, whatever the background decoder has already finished.
    TakeDecodedAhead(false);
    // The current page's pictures being decoded ahead are awaited; the
    // others are abandoned (a jump far away).
    const Page& page = CurPage();
    bool awaited = false;
    // Scans only targets not yet taken; if one belongs to the current page (matched by page id),
    // waits for every remaining target rather than decoding it again.
    for (std::size_t k = m_ahead.nTaken; k < m_ahead.targets.size() && !awaited; ++k)
        awaited = m_ahead.targets[k].first == page.nPageId;
    if (awaited)
        TakeDecodedAhead(true);
    // Dropping the decoder abandons its unfinished pictures; they stay bUnloaded and are decoded
    // later by DecodeWaiting or a later decoding ahead.
    m_ahead = DecodingAhead{};
    // The current page's pictures are decoded first, then pixels beyond the budget are dropped,
    // then the neighbours start decoding in the background.
    DecodeWaiting(m_nPage, missing);
    DropFarPixels();
    StartDecodingAhead();
}

void CZelbrinDoc::DecodeWaiting(std::size_t nPage, std::vector<std::string>* missing) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastDrawn = Clock::now();
    std::vector<std::size_t> waiting;
    PictureDecodes decodes;
    for (std::size_t i = 0; i < m_pages[nPage].items.size(); ++i)
        if (const PageItem& item = m_pages[nPage].items[i]; item.bUnloaded) {
            waiting.push_back(i);
            decodes.Add(item, PictureScale());
        }
    if (waiting.empty())
        return;
    DecodePictures(
        decodes.files, 2,
        [&](std::size_t k, DecodedPicture& picture) {
            PageItem& item = m_pages[nPage].items[waiting[k]];
            // Cleared on failure too, so DecodeWaiting, which picks only bUnloaded items, does not
            // try the file again on later visits.
            item.bUnloaded = false;
            if (picture.ok) {
                // Opening tells of a picture read only in part.
                if (picture.damaged && missing)
                    m_damagedPictures.push_back(item.szPath + " (" + picture.problem + ")");
                TakeDecodedPixels(item, picture);
            } else if (missing) {
                missing->push_back(item.szPath);
            }
            // The page shown is drawn at its first picture, now and then
            // while the others arrive, and once whole.
            if (nPage != m_nPage || !m_pView)
                return;
            const Clock::time_point now = Clock::now();
            // With ten pictures arriving every 100 ms the page is redrawn at the first, at about
            // the third and sixth (250 ms apart) and at the last.
            if (k == 0 || k + 1 == waiting.size() || now - lastDrawn >= kRedrawEvery) {
                m_pView->RedrawPage();
                lastDrawn = now;
            }
        },
        decodes.orientations, decodes.denoms);
}

// An item already tried and still short (in m_keptCoarse) is not coarse again, so
// PicturesTooCoarse does not keep offering the same sharpening.
bool CZelbrinDoc::Coarse(const PageItem& item, float scale) const {
    return item.nKind == ITEM_PICTURE && !PixelsHoldScale(item, scale) &&
           std::find(m_keptCoarse.begin(), m_keptCoarse.end(), item.nId) == m_keptCoarse.end();
}

bool CZelbrinDoc::PicturesTooCoarse() const {
    const float scale = PictureScale();
    return std::any_of(CurPage().items.begin(), CurPage().items.end(),
                       [&](const PageItem& item) { return Coarse(item, scale); });
}

void CZelbrinDoc::SharpenPictures() {
    const float scale = PictureScale();
    std::vector<ItemId> coarse;
    PictureDecodes decodes;
    for (const PageItem& item : CurPage().items)
        if (Coarse(item, scale)) {
            coarse.push_back(item.nId);
            decodes.Add(item, scale);
        }
    if (coarse.empty())
        return;
    DecodePictures(
        decodes.files, 2,
        [&](std::size_t k, DecodedPicture& picture) {
            // Each result finds its item again by id; a failed decode or a vanished item frees the
            // pixels and keeps the id in m_keptCoarse.
            const int i = CurPage().IndexOf(coarse[k]);
            if (!picture.ok || i < 0) {
                std::free(picture.pixels);
                m_keptCoarse.push_back(coarse[k]);
                return;
            }
            // Decoded as it is shown, turns and all: the pixels as decoded.
            PageItem& item = CurPage().items[static_cast<std::size_t>(i)];
            TakeDecodedPixels(item, picture);
            // The decode already applied the orientation, so any turned copy and quarter turns are
            // reset.
            item.pUnturned.reset();
            item.nQuarterTurns = 0;
            // A file changed meanwhile may still fall short: not asked again.
            if (!PixelsHoldScale(item, scale))
                m_keptCoarse.push_back(item.nId);
            if (m_pView)
                m_pView->RedrawPage();
        },
        decodes.orientations, decodes.denoms);
}

void CZelbrinDoc::StartDecodingAhead() {
    // The next page first (the likelier turn), then the previous one.
    std::vector<std::size_t> beside;
    if (m_nPage + 1 < m_pages.size())
        beside.push_back(m_nPage + 1);
    if (m_nPage > 0)
        beside.push_back(m_nPage - 1);
    DecodingAhead ahead;
    PictureDecodes decodes;
    for (std::size_t p : beside)
        for (const PageItem& item : m_pages[p].items)
            if (item.bUnloaded) {
                // Targets are page and item ids, not indices, so TakeDecodedAhead can find items
                // on pages moved meanwhile and skip items removed.
                ahead.targets.emplace_back(m_pages[p].nPageId, item.nId);
                decodes.Add(item, PictureScale());
            }
    if (ahead.targets.empty())
        return;
    ahead.decoder = std::make_unique<CPictureDecoder>(
        std::move(decodes.files), 2, static_cast<std::size_t>(-1), std::move(decodes.orientations),
        std::move(decodes.denoms));
    m_ahead = std::move(ahead);
}

bool CZelbrinDoc::TakeDecodedAhead(bool bWait) {
    bool took = false;
    // Results come in target order: without bWait the loop stops at the first not ready; with it,
    // it takes every remaining one. The result says whether any item was changed, failed reads
    // included.
    while (m_ahead.decoder && m_ahead.nTaken < m_ahead.targets.size() &&
           (bWait || m_ahead.decoder->NextReady())) {
        DecodedPicture picture = m_ahead.decoder->TakeNext();
        const auto [pageId, itemId] = m_ahead.targets[m_ahead.nTaken++];
        PageItem* item = nullptr;
        for (Page& page : m_pages)
            if (page.nPageId == pageId)
                if (const int i = page.IndexOf(itemId); i >= 0)
                    item = &page.items[static_cast<std::size_t>(i)];
        // An item moved, changed or gone meanwhile keeps what it has.
        if (!item || !item->bUnloaded) {
            std::free(picture.pixels);
            continue;
        }
        item->bUnloaded = false;
        took = true;
        // A failed read leaves the item with no pixels and no longer waiting, and is only reported
        // on stderr.
        if (!picture.ok) {
            std::fprintf(stderr, "%s: the picture can no longer be read\n", item->szPath.c_str());
            continue;
        }
        TakeDecodedPixels(*item, picture);
    }
    return took;
}

void CZelbrinDoc::DropFarPixels() {
    // A turned picture keeps its pixels (they are made from its decoded
    // ones), and so does one whose file can no longer be read.
    std::size_t held = HeldPixelBytes();
    std::vector<std::size_t> order(m_pages.size());
    for (std::size_t p = 0; p < order.size(); ++p)
        order[p] = p;
    // Farthest pages first; the stable sort keeps equal distances in page order, so with six pages
    // and the third current the order is 5, 0, 4, 1, 3, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return Distance(a, m_nPage) > Distance(b, m_nPage);
    });
    std::vector<const unsigned char*> letGo;
    for (std::size_t p : order) {
        // Because of that order, the first page within kNearPages means every later one is near
        // too, so the loop can stop there.
        if (held <= m_nPixelBudget || Distance(p, m_nPage) <= kNearPages)
            break;
        for (PageItem& item : m_pages[p].items)
            if (item.nKind == ITEM_PICTURE && item.pPixels && !item.pUnturned &&
                IsReadableRegularFile(item.szPath)) {
                // std::min keeps the count from wrapping below zero should it have drifted.
                held -= std::min(held, PixelBytes(item));
                letGo.push_back(item.pPixels.get());
                item.pPixels.reset();
                item.nPixWidth = item.nPixHeight = 0;
                // Marked unloaded so a later visit decodes the picture again.
                item.bUnloaded = true;
            }
    }
    // Undo steps holding the same pixels would keep them in memory.
    m_history.LetGoOfPixels(letGo);
}
