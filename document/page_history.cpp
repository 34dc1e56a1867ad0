/*
 * Records page edits as steps and replays them. DiffPages compares two page states by item id and
 * keeps only the items that differ, plus both orders. ApplyStep rebuilds the list in one of those
 * orders, taking recorded items from the step and the others from the page as it is, so a step
 * fits only the page it was taken on. DiffAlbums and ApplyAlbumStep do the same with whole pages.
 * CPageHistory keeps the steps with m_done as the undo cursor and m_saved as the position that
 * matches the file; Undo and Redo move the cursor and return the step for the caller to apply.
 */
#include "document/page_history.h"

#include "document/reduced_pixels.h"
#include "imaging/orientation.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The items of a page by identity, for finding each in one look-up.
class ItemIndex {
public:
    // The index holds pointers into items, so the vector must stay unchanged while the index
    // lives. With a repeated id the first item wins.
    explicit ItemIndex(const std::vector<PageItem>& items) {
        m_byId.reserve(items.size());
        for (const PageItem& item : items)
            m_byId.emplace(item.nId, &item);
    }
    const PageItem* Find(ItemId id) const {
        const auto it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<ItemId, const PageItem*> m_byId;
};

std::vector<ItemId> Order(const std::vector<PageItem>& items) {
    std::vector<ItemId> ids;
    ids.reserve(items.size());
    for (const PageItem& item : items)
        ids.push_back(item.nId);
    return ids;
}

// An item as a step keeps it: without pixels that can be made again.
PageItem Kept(const PageItem& item) {
    PageItem kept = item;
    // pUnturned stays, and MakeTurnedPixels rebuilds the dropped turned pixels from it when the
    // step is applied.
    if (kept.pUnturned)
        kept.pPixels.reset();
    return kept;
}

} // namespace

bool MakeTurnedPixels(PageItem& item) {
    // The orientation tags of one, two and three quarter turns clockwise.
    static constexpr int kTurnTag[4] = {1, 6, 3, 8};
    // The old pixels go first, so a failure leaves the item with none rather than with stale ones.
    item.pPixels.reset();
    if (!item.pUnturned)
        return false;
    // The unturned pixels' size, from the turned ones' (a reduced decode's own).
    const bool odd = item.nQuarterTurns % 2 != 0;
    // Example: turned pixels 300 wide and 200 high after one quarter turn were 200 wide and 300
    // high before it.
    const int w = odd ? PixelsHeight(item) : PixelsWidth(item);
    const int h = odd ? PixelsWidth(item) : PixelsHeight(item);
    int outW = 0, outH = 0;
    unsigned char* turned =
        OrientedPixels(item.pUnturned.get(), w, h, kTurnTag[item.nQuarterTurns & 3], outW, outH);
    item.pPixels = AdoptPixels(turned);
    return turned != nullptr;
}

std::optional<PageStep> DiffPages(const std::string& name, const PageState& before,
                                  const PageState& after) {
    PageStep step;
    step.name = name;
    step.orderBefore = Order(before.page.items);
    step.orderAfter = Order(after.page.items);
    const ItemIndex beforeById(before.page.items), afterById(after.page.items);
    // Example: before [A,B] and after [B,C] with B unchanged records A in before and C in after,
    // with orders [A,B] and [B,C].
    for (const PageItem& was : before.page.items)
        if (const PageItem* now = afterById.Find(was.nId); !now || !(*now == was))
            step.before.push_back(Kept(was));
    for (const PageItem& now : after.page.items)
        if (const PageItem* was = beforeById.Find(now.nId); !was || !(*was == now))
            step.after.push_back(Kept(now));
    // A change to the slots alone leaves bChangesAlbum false, so IsModified ignores it while Undo
    // still has the step. A change to the selection alone returns nullopt.
    step.bChangesAlbum =
        !step.before.empty() || !step.after.empty() || step.orderBefore != step.orderAfter;
    if (!(before.page.templateSlots == after.page.templateSlots)) {
        step.slotsBefore = before.page.templateSlots;
        step.slotsAfter = after.page.templateSlots;
    }
    if (!step.bChangesAlbum && !step.slotsBefore)
        return std::nullopt;
    step.selectionBefore = before.selection;
    step.selectionAfter = after.selection;
    return step;
}

void ApplyStep(const PageStep& step, bool backwards, PageState& page) {
    const std::vector<ItemId>& order = backwards ? step.orderBefore : step.orderAfter;
    const std::vector<PageItem>& records = backwards ? step.before : step.after;
    const ItemIndex recorded(records), current(page.page.items);
    std::vector<PageItem> items;
    items.reserve(order.size());
    // Undoing that example on the page [B,C]: order [A,B] takes A from the records and B from the
    // page, and C drops out. An id found in neither is skipped.
    for (ItemId id : order) {
        if (const PageItem* item = recorded.Find(id)) {
            items.push_back(*item);
            // The rebuild works on the copy, and if memory runs out the item stays without pixels.
            if (item->pUnturned && !item->pPixels)
                MakeTurnedPixels(items.back());
        } else if (const PageItem* now = current.Find(id)) {
            items.push_back(*now);
        }
    }
    page.page.items = std::move(items);
    page.selection = backwards ? step.selectionBefore : step.selectionAfter;
    if (const auto& state = backwards ? step.slotsBefore : step.slotsAfter)
        page.page.templateSlots = *state;
}

namespace {

std::vector<PageId> PageOrder(const std::vector<Page>& pages) {
    std::vector<PageId> ids;
    for (const Page& page : pages)
        ids.push_back(page.nPageId);
    return ids;
}

const Page* FindPage(const std::vector<Page>& pages, PageId id) {
    for (const Page& page : pages)
        if (page.nPageId == id)
            return &page;
    return nullptr;
}

} // namespace

std::optional<PageStep> DiffAlbums(const std::string& name, const AlbumState& before,
                                   const AlbumState& after) {
    PageStep step;
    step.name = name;
    step.bPages = true;
    step.pageOrderBefore = PageOrder(before.pages);
    step.pageOrderAfter = PageOrder(after.pages);
    for (const Page& was : before.pages)
        if (const Page* now = FindPage(after.pages, was.nPageId); !now || !(*now == was))
            step.pagesBefore.push_back(was);
    for (const Page& now : after.pages)
        if (const Page* was = FindPage(before.pages, now.nPageId); !was || !(*was == now))
            step.pagesAfter.push_back(now);
    if (step.pagesBefore.empty() && step.pagesAfter.empty() &&
        step.pageOrderBefore == step.pageOrderAfter)
        return std::nullopt;
    step.bChangesAlbum = true;
    if (before.current < before.pages.size())
        step.nPage = before.pages[before.current].nPageId;
    if (after.current < after.pages.size())
        step.nPageAfter = after.pages[after.current].nPageId;
    step.selectionBefore = before.selection;
    step.selectionAfter = after.selection;
    return step;
}

void ApplyAlbumStep(const PageStep& step, bool backwards, AlbumState& album) {
    const std::vector<PageId>& order = backwards ? step.pageOrderBefore : step.pageOrderAfter;
    const std::vector<Page>& recorded = backwards ? step.pagesBefore : step.pagesAfter;
    std::vector<Page> pages;
    pages.reserve(order.size());
    for (PageId id : order) {
        if (const Page* page = FindPage(recorded, id))
            pages.push_back(*page);
        else if (const Page* now = FindPage(album.pages, id))
            pages.push_back(*now);
    }
    album.pages = std::move(pages);
    const PageId shown = backwards ? step.nPage : step.nPageAfter;
    // The shown page is found again by id. If it is gone the first page is shown, and with
    // repeated ids the last match wins.
    album.current = 0;
    for (std::size_t i = 0; i < album.pages.size(); ++i)
        if (album.pages[i].nPageId == shown)
            album.current = i;
    album.selection = backwards ? step.selectionBefore : step.selectionAfter;
}

void CPageHistory::Clear() {
    m_steps.clear();
    m_done = 0;
    m_saved = 0;
    ++m_serial;
}

void CPageHistory::Push(PageStep step) {
    // Steps from m_done on were undone, and a new step makes them unreachable.
    m_steps.erase(m_steps.begin() + static_cast<long>(m_done), m_steps.end());
    // The saved page was among the steps undone: it can no longer come back.
    if (m_saved > static_cast<long>(m_done))
        m_saved = -1;
    m_steps.push_back(std::move(step));
    ++m_done;
    ++m_serial;
    // Past kMaxSteps the oldest step goes and both positions shift down by one. A saved position
    // of 0 lay before that step, so it becomes -1. Example: a saved position of 3 becomes 2.
    if (m_steps.size() > kMaxSteps) {
        m_steps.pop_front();
        --m_done;
        m_saved = m_saved > 0 ? m_saved - 1 : -1;
    }
}

void CPageHistory::DropLast() {
    // Only a done last step with nothing left to redo is dropped. If the file matched the state
    // after that step, m_saved becomes -1.
    if (m_done == 0 || m_done != m_steps.size())
        return;
    m_steps.pop_back();
    --m_done;
    ++m_serial;
    if (m_saved > static_cast<long>(m_done))
        m_saved = -1;
}

const PageStep* CPageHistory::NextUndo() const {
    // The pointer stays valid only until the steps change.
    return m_done > 0 ? &m_steps[m_done - 1] : nullptr;
}

const PageStep* CPageHistory::NextRedo() const {
    return m_done < m_steps.size() ? &m_steps[m_done] : nullptr;
}

const PageStep* CPageHistory::Undo() {
    const PageStep* step = NextUndo();
    if (step) {
        // Only the cursor moves here; the step itself is not applied.
        --m_done;
        ++m_serial;
    }
    return step;
}

const PageStep* CPageHistory::Redo() {
    const PageStep* step = NextRedo();
    if (step) {
        ++m_done;
        ++m_serial;
    }
    return step;
}

void CPageHistory::LetGoOfPixels(const std::vector<const unsigned char*>& pixels) {
    if (pixels.empty())
        return;
    const auto held = [&](const PixelsRef& p) {
        return p && std::find(pixels.begin(), pixels.end(), p.get()) != pixels.end();
    };
    const auto letGo = [&](PageItem& item) {
        if (item.nKind != ITEM_PICTURE || !(held(item.pPixels) || held(item.pUnturned)))
            return;
        // The record keeps the turns: the file decodes turned as it is shown.
        item.pPixels.reset();
        item.pUnturned.reset();
        item.nQuarterTurns = 0;
        // Zero sizes make PixelsWidth and PixelsHeight fall back to the source size.
        item.nPixWidth = item.nPixHeight = 0;
        item.bUnloaded = true;
    };
    // Both the item records and the whole pages of page steps are searched.
    for (PageStep& step : m_steps) {
        for (auto* items : {&step.before, &step.after})
            std::for_each(items->begin(), items->end(), letGo);
        for (auto* pages : {&step.pagesBefore, &step.pagesAfter})
            for (Page& page : *pages)
                std::for_each(page.items.begin(), page.items.end(), letGo);
    }
}

void CPageHistory::MarkSaved() {
    m_saved = static_cast<long>(m_done);
}

bool CPageHistory::IsModified() const {
    if (m_saved < 0)
        return true;
    const std::size_t saved = static_cast<std::size_t>(m_saved);
    // The check spans the two positions in either direction. Saved at 2 and done at 4 tests steps
    // 2 and 3; undone to 1, it tests step 1.
    const std::size_t from = std::min(saved, m_done), to = std::max(saved, m_done);
    for (std::size_t i = from; i < to; ++i)
        if (m_steps[i].bChangesAlbum)
            return true;
    return false;
}
