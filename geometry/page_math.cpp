/*
 * Implements the page arithmetic: resolution and page size, grid steps, scaling places between
 * zooms and resolutions, text heights, and the mapping of a picture crop onto its place. Float and
 * double results are checked for not-a-number and range before each conversion to integer, and
 * 64-bit intermediates are clamped back to 32 bits. The two picture functions work as a pair, with
 * VisiblePicturePart cutting the drawings that WholePictureTransfer refuses.
 */
#include "geometry/page_math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// A page height that is zero, negative or not a number gives 72. A screen 1080 high with an
// 11-inch page gives 950 / 11, truncated to 86.
int ComputePixelsPerInch(int vertRes, float pageHeightInches) {
    if (!(pageHeightInches > 0.0f))
        return 72;
    return static_cast<int>(static_cast<float>(vertRes - 130) / pageHeightInches);
}

bool PageFromPrinter(const PrintableArea& area, PageMetrics& page) {
    if (area.nDpi <= 0)
        return false;
    page.nPrinterDpi = area.nDpi;
    // Both sides are divided by the dots per inch across, as the header states.
    page.fWidthInches = static_cast<float>(area.nWidthDots) / static_cast<float>(area.nDpi);
    page.fHeightInches = static_cast<float>(area.nHeightDots) / static_cast<float>(area.nDpi);
    return true;
}

SIZE PageExtentOf(const PageMetrics& page) {
    // At 96 pixels per inch, a page 8.5 by 11 inches gives 816 by 1056 pixels.
    const float ppi = static_cast<float>(page.nPixelsPerInch);
    return SIZE{static_cast<LONG>(ppi * page.fWidthInches),
                static_cast<LONG>(ppi * page.fHeightInches)};
}

namespace {

// Pixels of a spacing: truncated; negative or not a number gives 0, and a step
// beyond the int range (any such step is wider than the page) gives INT_MAX.
int GridStep(int extent, float spacing, float pageInches) {
    if (!(pageInches > 0.0f))
        return 0;
    // For an extent of 816, a spacing of 1 and a page of 8.5 inches, the step is 96.
    const float step = static_cast<float>(extent) * spacing / pageInches;
    if (!(step > 0.0f))
        return 0;
    if (step >= static_cast<float>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(step);
}

} // namespace

GridGeometry ComputeGridGeometry(int width, int height, float horizSpacing, float vertSpacing,
                                 float pageWidthInches, float pageHeightInches) {
    GridGeometry g;
    g.stepX = GridStep(width, horizSpacing, pageWidthInches);
    g.stepY = GridStep(height, vertSpacing, pageHeightInches);
    // linesX is the truncated quotient: 816 / 96 = 8.5 gives 8.
    g.linesX = g.stepX > 0 ? static_cast<int>(static_cast<double>(width) / g.stepX) : 0;
    g.linesY = g.stepY > 0 ? static_cast<int>(static_cast<double>(height) / g.stepY) : 0;
    return g;
}

namespace {

LONG Clamp32(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Truncation of a double toward zero, held within +-2^62; not a number gives 0.
long long Trunc64(double v) {
    // Clamping to 2^62 keeps infinities and huge products within what long long holds, so the cast
    // is always defined.
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (std::isnan(v))
        return 0;
    return static_cast<long long>(std::clamp(v, -kLimit, kLimit));
}

} // namespace

Rect64 ScaleRect64(const RECT& rc, float scale) {
    // The product is taken in float, so coordinates beyond 2^24 lose low digits before truncation.
    auto s = [scale](LONG v) { return Trunc64(static_cast<float>(v) * scale); };
    return Rect64{s(rc.left), s(rc.top), s(rc.right), s(rc.bottom)};
}

RECT ScaleRect(const RECT& rc, float scale) {
    const Rect64 r = ScaleRect64(rc, scale);
    return RECT{Clamp32(r.left), Clamp32(r.top), Clamp32(r.right), Clamp32(r.bottom)};
}

RECT PlaceAtResolution(const RECT& rc, int fromPpi, int toPpi, bool* clipped) {
    const double ratio = static_cast<double>(toPpi) / fromPpi;
    bool held = false;
    const auto scale = [&](LONG v) {
        // Rounding, not truncating: 100 pixels at 96 ppi become 150 at 144 ppi (ratio 1.5).
        const double scaled = std::round(static_cast<double>(v) * ratio);
        // The negated test also catches not-a-number, which is then held at INT32_MIN because it
        // is not above zero.
        if (!(scaled >= INT32_MIN && scaled <= INT32_MAX)) {
            held = true;
            return scaled > 0 ? LONG{INT32_MAX} : LONG{INT32_MIN};
        }
        return static_cast<LONG>(scaled);
    };
    const RECT out{scale(rc.left), scale(rc.top), scale(rc.right), scale(rc.bottom)};
    if (clipped)
        *clipped = held;
    return out;
}

int TextCharHeight(long long boxHeight, int nLines) {
    if (nLines <= 0)
        nLines = 1;
    boxHeight = std::clamp<long long>(boxHeight, INT_MIN, INT_MAX);
    // A box 100 high with two lines gives (100 - 20) / 2 = 40. A negative height gives a negative
    // result, truncated toward zero.
    return static_cast<int>((boxHeight - boxHeight / 5) / nLines);
}

RECT FullSizeSource(const RECT& halfSource, int fullWidth, int fullHeight) {
    long long right = 2ll * halfSource.right, bottom = 2ll * halfSource.bottom;
    // A half-size right edge of 51 on a picture 101 wide becomes 102 - 1 = 101, the full width,
    // rather than 102.
    if (fullWidth % 2 == 1)
        right -= 1;
    if (fullHeight % 2 == 1)
        bottom -= 1;
    return RECT{Clamp32(2ll * halfSource.left), Clamp32(2ll * halfSource.top), Clamp32(right),
                Clamp32(bottom)};
}

bool WholePictureTransfer(const Rect64& dest, const RECT& src, int picWidth, int picHeight) {
    // Only places within plus or minus 2^29 go whole.
    constexpr long long kReach = 1ll << 29;
    auto near = [](long long v) { return v >= -kReach && v <= kReach; };
    return src.left >= 0 && src.top >= 0 && src.left < src.right && src.top < src.bottom &&
           src.right <= picWidth && src.bottom <= picHeight && dest.left < dest.right &&
           dest.top < dest.bottom && near(dest.left) && near(dest.top) && near(dest.right) &&
           near(dest.bottom);
}

bool VisiblePicturePart(const Rect64& dest, const RECT& src, int picWidth, int picHeight,
                        const RECT& target, RECT& outDest, RECT& outSrc) {
    const long long dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const long long sw = static_cast<long long>(src.right) - src.left;
    const long long sh = static_cast<long long>(src.bottom) - src.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || picWidth <= 0 || picHeight <= 0)
        return false;
    // The fast path returns the drawing unchanged, keeping its exact mapping.
    if (dest.left >= target.left && dest.top >= target.top && dest.right <= target.right &&
        dest.bottom <= target.bottom && src.left >= 0 && src.top >= 0 && src.right <= picWidth &&
        src.bottom <= picHeight) {
        outDest = RECT{static_cast<LONG>(dest.left), static_cast<LONG>(dest.top),
                       static_cast<LONG>(dest.right), static_cast<LONG>(dest.bottom)};
        outSrc = src;
        return true;
    }
    // Source x of a destination x, and source y (counted upward) of a
    // destination y (counted downward); and back.
    const double kx = static_cast<double>(sw) / static_cast<double>(dw);
    const double ky = static_cast<double>(sh) / static_cast<double>(dh);
    auto srcX = [&](double x) { return src.left + (x - dest.left) * kx; };
    // Rows count upward, so the destination top maps to the source bottom.
    auto srcY = [&](double y) { return src.bottom - (y - dest.top) * ky; };
    auto destX = [&](double x) { return dest.left + (x - src.left) / kx; };
    auto destY = [&](double y) { return dest.top + (src.bottom - y) / ky; };

    // The visible destination, and the source it shows, within the picture.
    double l = std::max<double>(dest.left, target.left);
    double r = std::min<double>(dest.right, target.right);
    double t = std::max<double>(dest.top, target.top);
    double b = std::min<double>(dest.bottom, target.bottom);
    // The source is cut to the picture, and later converted back to the destination through the
    // inverse maps.
    double sl = std::max(srcX(l), 0.0), sr = std::min(srcX(r), static_cast<double>(picWidth));
    double st = std::max(srcY(b), 0.0), sb = std::min(srcY(t), static_cast<double>(picHeight));
    // The negated test also rejects values that are not a number.
    if (!(sl < sr && st < sb && l < r && t < b))
        return false;
    // Whole source pixels, and the destination they cover (which may reach a
    // little past the target; a pixel magnified beyond any page is cut to a
    // margin around it).
    sl = std::floor(sl);
    sr = std::ceil(sr);
    st = std::floor(st);
    sb = std::ceil(sb);
    constexpr double kMargin = 1 << 24;
    auto hold = [](double v, double lo, double hi) {
        return static_cast<LONG>(std::clamp(std::trunc(v), lo, hi));
    };
    outSrc = RECT{static_cast<LONG>(sl), static_cast<LONG>(st), static_cast<LONG>(sr),
                  static_cast<LONG>(sb)};
    // Because rows run upward, the destination top comes from sb and the bottom from st.
    outDest = RECT{hold(destX(sl), target.left - kMargin, target.right + kMargin),
                   hold(destY(sb), target.top - kMargin, target.bottom + kMargin),
                   hold(destX(sr), target.left - kMargin, target.right + kMargin),
                   hold(destY(st), target.top - kMargin, target.bottom + kMargin)};
    // Clamping can collapse the destination, in which case the function returns false.
    return outDest.left < outDest.right && outDest.top < outDest.bottom;
}
