/*
 * Tracks pictures decoded below the record's half size. TakeDecodedPixels stores a decode and both
 * sizes, ReducedScaleDenom picks how far down to decode, PixelsHoldScale tells whether reduced
 * pixels still serve a zoom, and ToPixelUnits moves the crop into the reduced pixels' own units.
 */
#include "document/reduced_pixels.h"

#include "geometry/page_math.h"
#include "imaging/picture_reader.h"

#include <algorithm>
#include <cmath>

int PixelsWidth(const PageItem& item) {
    // A zero nPixWidth means the pixels are the record's own half-size ones.
    return item.nPixWidth > 0 ? item.nPixWidth : item.nSrcWidth;
}

int PixelsHeight(const PageItem& item) {
    return item.nPixHeight > 0 ? item.nPixHeight : item.nSrcHeight;
}

bool HasReducedPixels(const PageItem& item) {
    return item.pPixels && item.nPixWidth > 0 && item.nPixHeight > 0 && item.nSrcWidth > 0 &&
           item.nSrcHeight > 0 &&
           (item.nPixWidth != item.nSrcWidth || item.nPixHeight != item.nSrcHeight);
}

int ReducedScaleDenom(long long cropW, long long cropH, long long drawnW, long long drawnH) {
    // Example: a crop 4000 by 3000 drawn at 300 by 200 moves to 4 because 2000 by 1500 is at least
    // 900 by 600. It then moves to 8 because 1000 by 750 still is, and stops there.
    int denom = 2;
    // The crop at the next scale down is cropW / denom of these pixels.
    while (denom < 8 && cropW / denom >= 3 * drawnW && cropH / denom >= 3 * drawnH)
        denom *= 2;
    return denom;
}

namespace {

long long CropWidth(const PageItem& item) {
    return static_cast<long long>(item.rcSource.right) - item.rcSource.left;
}

long long CropHeight(const PageItem& item) {
    return static_cast<long long>(item.rcSource.bottom) - item.rcSource.top;
}

} // namespace

int ReducedScaleDenom(const PageItem& item, float scale) {
    // A zero, negative or NaN scale gives 2, the record's own half size.
    if (!(scale > 0.0f))
        return 2;
    const Rect64 drawn = ScaleRect64(item.rcPlace, scale);
    return ReducedScaleDenom(CropWidth(item), CropHeight(item), drawn.right - drawn.left,
                             drawn.bottom - drawn.top);
}

bool PixelsHoldScale(const PageItem& item, float scale) {
    if (!HasReducedPixels(item))
        return true;
    if (!(scale > 0.0f))
        return false;
    const Rect64 drawn = ScaleRect64(item.rcPlace, scale);
    // The crop in the reduced pixels, as many as it holds.
    const double cropW = static_cast<double>(CropWidth(item)) * item.nPixWidth / item.nSrcWidth;
    const double cropH = static_cast<double>(CropHeight(item)) * item.nPixHeight / item.nSrcHeight;
    return cropW >= 3.0 * static_cast<double>(drawn.right - drawn.left) &&
           cropH >= 3.0 * static_cast<double>(drawn.bottom - drawn.top);
}

void TakeDecodedPixels(PageItem& item, DecodedPicture& picture) {
    item.pPixels = AdoptPixels(picture.pixels);
    picture.pixels = nullptr;
    // The record's pixels are half the file's, rounded up as JPEG's scaling rounds.
    const int halfW = (picture.fullWidth + 1) / 2, halfH = (picture.fullHeight + 1) / 2;
    // Example: a file 4001 by 3000 halves to 2001 by 1500. A 501 by 375 decode counts as reduced,
    // a 2001 by 1500 one does not, and an unknown full size never does.
    const bool reduced = picture.fullWidth > 0 && picture.fullHeight > 0 && picture.width < halfW &&
                         picture.height < halfH;
    item.nSrcWidth = reduced ? halfW : picture.width;
    item.nSrcHeight = reduced ? halfH : picture.height;
    item.nPixWidth = reduced ? picture.width : 0;
    item.nPixHeight = reduced ? picture.height : 0;
    item.nOrientation = picture.orientation;
}

void ToPixelUnits(PageItem& item) {
    if (!HasReducedPixels(item))
        return;
    const double fx = static_cast<double>(item.nPixWidth) / item.nSrcWidth;
    const double fy = static_cast<double>(item.nPixHeight) / item.nSrcHeight;
    // With 2000 source and 500 pixels, a left edge of 101 becomes lround(25.25) = 25 and is then
    // clamped into 0..500.
    const auto scaled = [](LONG v, double f, int limit) {
        return static_cast<LONG>(std::clamp(std::lround(v * f), 0L, static_cast<long>(limit)));
    };
    RECT& c = item.rcSource;
    c = RECT{scaled(c.left, fx, item.nPixWidth), scaled(c.top, fy, item.nPixHeight),
             scaled(c.right, fx, item.nPixWidth), scaled(c.bottom, fy, item.nPixHeight)};
    // A crop never shrinks to nothing.
    c.right = std::max(c.right, std::min<LONG>(c.left + 1, item.nPixWidth));
    c.bottom = std::max(c.bottom, std::min<LONG>(c.top + 1, item.nPixHeight));
    // The source sizes now take the pixel size and the pixel sizes go to 0. HasReducedPixels then
    // turns false, so a second call does nothing.
    item.nSrcWidth = item.nPixWidth;
    item.nSrcHeight = item.nPixHeight;
    item.nPixWidth = item.nPixHeight = 0;
}
