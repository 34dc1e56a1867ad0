/*
 * Turns template slots and rectangles into integer view rectangles for pictures of a given
 * width-to-height ratio. FitIntoSlot and FitIntoRect both reduce to FitAround, which fits and
 * centres, and CropAspect supplies the ratio from an item's crop. Arithmetic runs in 64 bits or
 * double and passes through Trunc, which keeps edges within 32 bits.
 */
#include "document/slot_fit.h"

#include <cmath>
#include <cstdint>

namespace {

// Truncation toward zero, held within the 32-bit range; not-a-number gives 0.
long long Trunc(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<long long>(v);
}

bool Fits32(long long v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The fit shared by slots and rectangles: the box's width when the item is
// wider than the box, else its height; centred on (cx, cy) with integer
// halves (an odd size loses one pixel).
bool FitAround(long long cx, long long cy, long long boxW, long long boxH, double aspect,
               RECT& out) {
    // The aspect is a divisor below, and a zero, negative or infinite one would give no usable
    // size.
    if (!std::isfinite(aspect) || aspect <= 0)
        return false;
    long long width, height;
    // The item is compared with the box's own ratio: a 200 x 100 box with aspect 3 (above 2) fills
    // the width, giving 200 x 66, while aspect 1 fills the height, giving 100 x 100. A box of no
    // height always takes the height branch.
    if (boxH > 0 && aspect > static_cast<double>(boxW) / static_cast<double>(boxH)) {
        width = boxW;
        height = Trunc(static_cast<double>(boxW) / aspect);
    } else {
        height = boxH;
        width = Trunc(static_cast<double>(boxH) * aspect);
    }
    const long long l = cx - width / 2, t = cy - height / 2, r = cx + width / 2,
                    b = cy + height / 2;
    // An edge beyond 32 bits refuses the fit and leaves out as it was.
    if (!Fits32(l) || !Fits32(t) || !Fits32(r) || !Fits32(b))
        return false;
    out = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r),
               static_cast<LONG>(b)};
    return true;
}

} // namespace

RECT SlotRect(const TemplateSlot& s, int pageWidth, int pageHeight) {
    const float W = static_cast<float>(pageWidth), H = static_cast<float>(pageHeight);
    const double x = s.fCenterX * W;
    const double y = s.fCenterY * H;
    // Each edge is the centre plus or minus half the size, truncated on its own: a centre of 10.5
    // and a size of 10.5 give edges 5 and 15, a width of 10.
    const double halfW = static_cast<double>(s.fWidth * W) * 0.5;
    const double halfH = static_cast<double>(s.fHeight * H) * 0.5;
    return RECT{static_cast<LONG>(Trunc(x - halfW)), static_cast<LONG>(Trunc(y - halfH)),
                static_cast<LONG>(Trunc(x + halfW)), static_cast<LONG>(Trunc(y + halfH))};
}

bool InsideSlotRect(const RECT& rc, long long x, long long y) {
    return rc.left <= x && x < rc.right && rc.top <= y && y < rc.bottom;
}

bool CropAspect(const PageItem& item, double& aspect) {
    const long long w = static_cast<long long>(item.rcSource.right) - item.rcSource.left;
    const long long h = static_cast<long long>(item.rcSource.bottom) - item.rcSource.top;
    if (w <= 0 || h <= 0)
        return false;
    aspect = static_cast<double>(w) / static_cast<double>(h);
    return true;
}

bool FitIntoSlot(const TemplateSlot& s, double aspect, int pageWidth, int pageHeight, RECT& out) {
    const float W = static_cast<float>(pageWidth), H = static_cast<float>(pageHeight);
    // Here the centre and size are truncated separately, unlike SlotRect's edges, so a fitted
    // rectangle can be a pixel off SlotRect.
    return FitAround(Trunc(W * s.fCenterX), Trunc(H * s.fCenterY), Trunc(W * s.fWidth),
                     Trunc(H * s.fHeight), aspect, out);
}

bool FitIntoRect(const RECT& box, double aspect, RECT& out) {
    const long long w = static_cast<long long>(box.right) - box.left;
    const long long h = static_cast<long long>(box.bottom) - box.top;
    if (w <= 0 || h <= 0)
        return false;
    // Integer halves: box 0,0,201,100 at aspect 2 centres on 100,50 and gives 0,0,200,100.
    return FitAround(box.left + w / 2, box.top + h / 2, w, h, aspect, out);
}

RECT CascadePlace(double aspect, int pageWidth, int pageHeight, int n) {
    const int w2 = pageWidth - 40;
    const int h2 = pageHeight - 40;
    // In 64 bits and held within the 32-bit range: the aspect of a crop read
    // from a file can be anything from 1/2^32 to 2^32.
    long long width, height;
    // The item is width-bound when it would be at least as wide as the space at full height: a
    // page of 840 x 640 with aspect 2 gives 1200 >= 800, so the item is 400 x 200.
    if (Trunc(h2 * aspect) >= w2) {
        width = Trunc(w2 * 0.5);
        height = Trunc(static_cast<double>(width) / aspect);
    } else {
        height = Trunc(h2 * 0.5);
        width = Trunc(static_cast<double>(height) * aspect);
    }
    // Each earlier item shifts this one 10 pixels down and right, in 64 bits and clamped by hold.
    const long long at = 10ll * n;
    auto hold = [](long long v) { return static_cast<LONG>(Trunc(static_cast<double>(v))); };
    return RECT{hold(at), hold(at), hold(at + width), hold(at + height)};
}
