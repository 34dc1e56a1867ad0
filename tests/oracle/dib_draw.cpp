/*
 * Draws a DIB through the device context: it locks the handle, copies the padded bottom-up
 * blue-green-red rows into a top-down red-green-blue buffer, unlocks, then lets StretchPicture
 * scale the source rectangle into the destination. A null handle, a failed lock or an extent
 * outside the int range returns 0 and draws nothing.
 */
#include "oracle/dib_draw.h"

#include "oracle/dib_image.h"
#include "platform/qt/gdi.h"

#include <climits>
#include <vector>

int DrawDibImage(CDC* pDC, const RECT* lpDest, HGLOBAL hDib, const RECT* lpSrc) {
    if (!hDib)
        return 0;
    auto* header = static_cast<BITMAPINFO*>(GlobalLock(hDib));
    if (!header)
        return 0;
    unsigned char* bits = DibImageBits(header);
    pDC->SetStretchBltMode(COLORONCOLOR);
    // Extents beyond the int range cannot be drawn (callers cut rectangles to
    // the target first).
    const long long extents[4] = {static_cast<long long>(lpDest->right) - lpDest->left,
                                  static_cast<long long>(lpDest->bottom) - lpDest->top,
                                  static_cast<long long>(lpSrc->right) - lpSrc->left,
                                  static_cast<long long>(lpSrc->bottom) - lpSrc->top};
    // Each extent is subtracted in long long, so a rectangle such as left -1, right INT_MAX yields
    // a value that can be checked rather than one that has overflowed.
    for (long long e : extents) {
        if (e < INT_MIN || e > INT_MAX) {
            GlobalUnlock(hDib);
            return 0;
        }
    }
    const int destW = static_cast<int>(extents[0]), destH = static_cast<int>(extents[1]);
    const int srcW = static_cast<int>(extents[2]), srcH = static_cast<int>(extents[3]);
    // The DIB's padded bottom-up blue-green-red rows as a PictureBuffer.
    const BITMAPINFOHEADER& h = header->bmiHeader;
    const int W = h.biWidth;
    const int H = static_cast<int>(DibImageHeight(header));
    std::vector<unsigned char> picture(static_cast<std::size_t>(W) * H * 3);
    for (int y = 0; y < H; ++y) {
        // DIB rows are stored bottom row first, so with H = 3 output row 0 reads stored row 2.
        const unsigned char* row = bits + static_cast<std::size_t>(H - 1 - y) * DibRowLength(W);
        unsigned char* out = &picture[static_cast<std::size_t>(y) * W * 3];
        for (int x = 0; x < W; ++x) {
            // Bytes 0 and 2 swap places, turning blue-green-red into red-green-blue.
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    // The pixels now live in picture, so the DIB can be unlocked before drawing.
    GlobalUnlock(hDib);
    return pDC->StretchPicture(lpDest->left, lpDest->top, destW, destH, lpSrc->left, lpSrc->top,
                               srcW, srcH, picture.data(), W, H);
}
