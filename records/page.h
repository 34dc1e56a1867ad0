// One album page as a value: its items in z-order, its layout template's
// slots and its size in inches. The document holds it, history steps record
// it, the album format reads and writes it, and the drawing draws it.
#pragma once

#include "records/page_item.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The layout template's slots and their used flags.
struct SlotsState {
    int nCount = 0;
    std::array<TemplateSlot, MAX_SLOTS> list{};
    bool operator==(const SlotsState&) const = default;
};

// The six default slots, none used.
SlotsState DefaultSlots();

// Who a page is while it is in the album, as ItemId is for an item.
using PageId = std::uint32_t;

struct Page {
    PageId nPageId = 0;
    std::vector<PageItem> items; // z-order: the first lies at the bottom
    SlotsState templateSlots = DefaultSlots();
    // The page's size; 0 when not known.
    float fWidthInches = 0.0f;
    float fHeightInches = 0.0f;
    // Lines of its own in an album that this version does not know, kept
    // with it wherever it moves: in its block, or as page 1 behind
    // "FirstPageLine " (the album's own lines stand among its extras).
    std::vector<std::string> unknownLines;

    bool operator==(const Page&) const = default;

    int Count() const { return static_cast<int>(items.size()); }
    // Item nIndex; nIndex must be valid.
    const PageItem& At(int nIndex) const { return items[static_cast<std::size_t>(nIndex)]; }
    // The index of the item with identity id; -1 when it is not on the page.
    int IndexOf(ItemId id) const;
    // Indices in drawing order: every picture, then every text item.
    std::vector<int> DrawingOrder() const;
    // Whether some picture has no pixels (its file is missing).
    bool HasPlaceholders() const;
    // The array's order is the z-order: an item moves to its end (the top)
    // or its start, the others keeping their order; an index out of range
    // changes nothing.
    void MoveToTop(int nIndex);
    void MoveToBottom(int nIndex);
    void Remove(int nIndex);
    // The item under pt: the last picture that holds it, overridden by the
    // last text item that holds it; -1 when none does.
    int ItemUnder(POINT pt) const;
    // The indices of the items that lie wholly or partly outside a page of
    // width x height pixels (none when either is not positive).
    std::vector<int> ItemsOutside(int width, int height) const;
};
