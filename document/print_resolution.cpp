/*
 * Measures how finely each picture of a page prints and builds the warning for those below a
 * minimum. PicturesPrintingBelow runs PrintPixelsPerInch over the page in drawing order.
 */
#include "document/print_resolution.h"

#include "records/page.h"
#include "document/placeholders.h"

#include <algorithm>
#include <cmath>

int PrintPixelsPerInch(const PageItem& item, int nViewPixelsPerInch) {
    if (item.nKind != ITEM_PICTURE || nViewPixelsPerInch <= 0)
        return 0;
    // Sizes are taken as doubles before subtracting, so wide coordinates cannot overflow int.
    const double placeW = static_cast<double>(item.rcPlace.right) - item.rcPlace.left;
    const double placeH = static_cast<double>(item.rcPlace.bottom) - item.rcPlace.top;
    const double cropW = static_cast<double>(item.rcSource.right) - item.rcSource.left;
    const double cropH = static_cast<double>(item.rcSource.bottom) - item.rcSource.top;
    if (placeW <= 0 || placeH <= 0 || cropW <= 0 || cropH <= 0)
        return 0;
    // Example: a crop 600 half-size pixels wide in a place 400 pixels wide at 100 pixels per inch
    // prints at 2 × 600 × 100 / 400 = 300 ppi. The 1e9 cap keeps the rounded value within int.
    const double across = 2 * cropW * nViewPixelsPerInch / placeW;
    const double down = 2 * cropH * nViewPixelsPerInch / placeH;
    return static_cast<int>(std::lround(std::min({across, down, 1e9})));
}

std::vector<SoftPicture> PicturesPrintingBelow(const Page& page, int nViewPixelsPerInch,
                                               int nMinimum) {
    std::vector<SoftPicture> soft;
    if (nMinimum <= 0)
        return soft;
    for (int i : page.DrawingOrder()) {
        const PageItem& item = page.At(i);
        const int ppi = PrintPixelsPerInch(item, nViewPixelsPerInch);
        // A picture waiting for its pixels counts; a missing one does not.
        if (item.nKind == ITEM_PICTURE && !IsPlaceholder(item) && ppi < nMinimum)
            soft.push_back({!item.szPath.empty() ? item.szPath : item.szRelPath, ppi});
    }
    return soft;
}

std::string SoftPicturesMessage(const std::vector<SoftPicture>& pictures, int nMinimum) {
    std::string text = "These pictures print at fewer than " + std::to_string(nMinimum) +
                       " pixels per inch and may look soft on paper:";
    for (const SoftPicture& p : pictures)
        text += "\n" + p.name + ": " + std::to_string(p.nPixelsPerInch) + " ppi";
    return text;
}
