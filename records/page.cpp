/*
 * Implements the value operations on a page and its items: record equality, the default template
 * slots, z-order moves and removal, lookup by item identity, and the queries used for drawing and
 * editing. Items are addressed by their index in the vector, which is also the z-order. Every
 * method that takes an index ignores one that is out of range. ItemUnder walks DrawingOrder, so a
 * hit matches what is drawn on top.
 */
#include "records/page.h"

#include "geometry/mouse_math.h"

#include <algorithm>
#include <cstring>

// Texts and names are compared with strcmp, so bytes after a terminator in the fixed arrays never
// matter. Pixels are compared by shared pointer identity, so two decodes of the same file compare
// unequal.
bool operator==(const PageItem& a, const PageItem& b) {
    return a.nKind == b.nKind && a.nId == b.nId && a.nSrcWidth == b.nSrcWidth &&
           a.nSrcHeight == b.nSrcHeight && a.szPath == b.szPath && a.szRelPath == b.szRelPath &&
           std::strcmp(a.szText, b.szText) == 0 && a.rcPlace == b.rcPlace &&
           a.rcSource == b.rcSource && a.crColor == b.crColor &&
           std::strcmp(a.szFontName, b.szFontName) == 0 && a.bItalic == b.bItalic &&
           a.bUnderline == b.bUnderline && a.bBold == b.bBold && a.nLines == b.nLines &&
           a.nOrientation == b.nOrientation && a.pPixels == b.pPixels &&
           a.nPixWidth == b.nPixWidth && a.nPixHeight == b.nPixHeight &&
           a.pUnturned == b.pUnturned && a.nQuarterTurns == b.nQuarterTurns &&
           a.bUnloaded == b.bUnloaded && a.recordRelLine == b.recordRelLine &&
           a.recordFullLine == b.recordFullLine;
}

SlotsState DefaultSlots() {
    SlotsState result;
    result.nCount = static_cast<int>(std::size(kDefaultSlots));
    // Only the first six of the MAX_SLOTS entries are filled; the rest keep the zeroes of the
    // value-initialized array.
    std::copy(std::begin(kDefaultSlots), std::end(kDefaultSlots), result.list.begin());
    return result;
}

void Page::MoveToTop(int nIndex) {
    if (nIndex < 0 || nIndex >= Count())
        return;
    const auto it = items.begin() + nIndex;
    // Rotating from it + 1 shifts the later items down by one and puts the item last; for example,
    // A B C D with index 1 becomes A C D B.
    std::rotate(it, it + 1, items.end());
}

void Page::MoveToBottom(int nIndex) {
    if (nIndex < 0 || nIndex >= Count())
        return;
    const auto it = items.begin() + nIndex;
    // Rotating the range up to it + 1 puts the item first and shifts the earlier ones up; for
    // example, A B C D with index 2 becomes C A B D.
    std::rotate(items.begin(), it, it + 1);
}

void Page::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < Count())
        items.erase(items.begin() + nIndex);
}

int Page::IndexOf(ItemId id) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].nId == id)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> Page::DrawingOrder() const {
    std::vector<int> order;
    order.reserve(items.size());
    // The first pass takes every non-text item and the second every text, each in array order; for
    // example, kinds T P T P give 1 3 0 2.
    for (bool texts : {false, true})
        for (std::size_t i = 0; i < items.size(); ++i)
            if ((items[i].nKind == ITEM_TEXT) == texts)
                order.push_back(static_cast<int>(i));
    return order;
}

bool Page::HasPlaceholders() const {
    return std::any_of(items.begin(), items.end(),
                       [](const PageItem& i) { return IsPlaceholder(i); });
}

int Page::ItemUnder(POINT pt) const {
    // The last hit is kept, so the item drawn latest wins, and any text beats a picture beneath
    // it.
    int hit = -1;
    for (int i : DrawingOrder())
        if (InsidePlace(At(i).rcPlace, pt))
            hit = i;
    return hit;
}

std::vector<int> Page::ItemsOutside(int width, int height) const {
    std::vector<int> outside;
    if (width <= 0 || height <= 0)
        return outside;
    for (int i = 0; i < Count(); ++i) {
        const RECT& rc = At(i).rcPlace;
        // Right and bottom edges are exclusive: with width 800, right 800 is inside and right 801
        // is outside.
        if (rc.left < 0 || rc.top < 0 || rc.right > width || rc.bottom > height)
            outside.push_back(i);
    }
    return outside;
}
