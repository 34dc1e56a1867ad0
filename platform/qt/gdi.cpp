/*
 * Emulates a small Windows-style drawing API on Qt: bitmaps hold a QImage, pens and fonts hold
 * drawing attributes, and CDC draws either straight into an attached RGB32 QImage surface or
 * through a QPainter. Each drawing call first records its area with Touch, then limits itself to
 * EffectiveClip (device bounds intersected with any clip region). It then either writes scanline
 * pixels directly or hands a lambda to PaintWith. A DC draws nothing until it is made valid, for
 * example by CreateCompatibleDC. File-level counters make upcoming DC or bitmap creations fail,
 * and an override replaces the real screen size.
 */
#include "platform/qt/gdi.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Number of upcoming CreateCompatibleBitmap calls that fail; each failing call uses up one.
int s_failNextBitmap = 0;
// While true, ScreenMetrics returns s_screenSize instead of the primary screen's size.
bool s_screenOverride = false;
QSize s_screenSize;

// Flips negative extents so the rectangle starts at its lower edge; e.g. x=10, w=-4 gives x=6,
// w=4.
QRect NormalRect(int x, int y, int w, int h) {
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return QRect(x, y, w, h);
}

// A RECT as a QRect; coordinates are held within +-2^29, so that every width,
// height and sum Qt forms stays in the int range (anything that far out lies
// beyond any target).
QRect FromRECT(const RECT& rc) {
    static constexpr long long kFar = 1 << 29;
    auto hold = [](LONG v) { return static_cast<int>(std::clamp<long long>(v, -kFar, kFar)); };
    const int l = hold(rc.left), t = hold(rc.top), r = hold(rc.right), b = hold(rc.bottom);
    return QRect(l, t, r - l, b - t);
}

// Nearest-pixel mapping used by every stretching transfer: the source pixel
// under the centre of destination pixel d of n, for a source extent of m.
inline int Nearest(int d, int n, int m) {
    // Worked numbers: with n=4 destination pixels over m=2 source pixels, d=0..3 give
    // (1,3,5,7)*2/8 = 0,0,1,1. The 64-bit product keeps large extents from overflowing. For 0 <= d
    // < n the result lies in [0, m).
    return static_cast<int>((2ll * d + 1) * m / (2ll * n));
}

// The source column of every destination column of part, or -1 outside the
// source's width: the mapping of a transfer from xSrc, wSrc wide, to xDest,
// wDest wide (one to one when the widths agree).
void SourceColumns(const QRect& part, int xDest, int wDest, int xSrc, int wSrc, int width,
                   std::vector<int>& columns) {
    // Entries are indexed relative to part.left(), matching the destination row pointer the
    // callers offset by part.left().
    columns.resize(static_cast<std::size_t>(part.width()));
    for (int dx = part.left(); dx <= part.right(); ++dx) {
        // A -1 entry makes the caller skip that pixel, so the destination keeps its old value
        // there.
        const int sx = xSrc + (wDest == wSrc ? dx - xDest : Nearest(dx - xDest, wDest, wSrc));
        columns[static_cast<std::size_t>(dx - part.left())] = sx >= 0 && sx < width ? sx : -1;
    }
}

// Rows are padded to a multiple of four bytes; e.g. width 3 at 24 bits is (72+31)/32*4 = 12 bytes,
// where 9 bytes hold pixels.
DWORD DibRowBytes(LONG width, WORD bitCount) {
    return static_cast<DWORD>(((static_cast<std::int64_t>(width) * bitCount + 31) / 32) * 4);
}

} // namespace

int CDC::s_failNextCreateDC = 0;

// The next count calls to CDC::CreateCompatibleDC return FALSE.
void FailNextCreateCompatibleDC(int count) {
    CDC::s_failNextCreateDC = count;
}

void SetScreenMetricsOverride(int width, int height) {
    s_screenOverride = true;
    s_screenSize = QSize(width, height);
}

void ClearScreenMetricsOverride() {
    s_screenOverride = false;
}

// The primary screen's available geometry is used unless overridden; 1024x768 is used when Qt
// reports no screen.
QSize ScreenMetrics() {
    if (s_screenOverride)
        return s_screenSize;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry().size();
    return QSize(1024, 768);
}

// ---- objects ---------------------------------------------------------------

void CBitmap::FailNextCreate(int count) {
    s_failNextBitmap = count;
}

// The DC argument is ignored and the result is always RGB32 filled black. The failure counter is
// checked before the size, so even valid sizes fail while it is positive. A null image after
// construction means the allocation failed.
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int nWidth, int nHeight) {
    if (s_failNextBitmap > 0) {
        --s_failNextBitmap;
        return FALSE;
    }
    if (nWidth <= 0 || nHeight <= 0)
        return FALSE;
    m_image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    if (m_image.isNull())
        return FALSE;
    m_image.fill(Qt::black);
    return TRUE;
}

// Releases the pixels; a DC that still has this bitmap selected keeps a pointer to its now-empty
// image.
BOOL CBitmap::DeleteObject() {
    m_image = QImage();
    return TRUE;
}

// The style is stored unchanged. A width below 1 becomes 1, so LineTo treats a zero-width pen as a
// one-pixel line.
BOOL CPen::CreatePen(int nStyle, int nWidth, COLORREF crColor) {
    m_nStyle = nStyle;
    m_nWidth = nWidth < 1 ? 1 : nWidth;
    m_crColor = crColor;
    return TRUE;
}

BOOL CPen::DeleteObject() {
    return TRUE;
}

// Width, escapement, orientation, charset and quality arguments are ignored. A null face name
// gives an empty family, and the style hint lets Qt fall back to a sans-serif face.
BOOL CFont::CreateFont(int nHeight, int, int, int, int nWeight, BYTE bItalic, BYTE bUnderline,
                       BYTE cStrikeOut, BYTE, BYTE, BYTE, BYTE, BYTE, LPCSTR lpszFacename) {
    m_font = QFont();
    m_font.setFamily(QString::fromUtf8(lpszFacename ? lpszFacename : ""));
    m_font.setStyleHint(QFont::SansSerif);
    // Heights beyond any target are held at kMaxFontPixels: the glyphs would
    // only be cut by the target, and Qt's text metrics overflow far beyond it.
    int h = static_cast<int>(std::min<long long>(std::llabs(nHeight), kMaxFontPixels));
    // A height of zero selects a 13-pixel default.
    if (h == 0)
        h = 13;
    // Qt's pixel size is the em height, which is what a negative height asks for.
    m_font.setPixelSize(h);
    // E.g. h=20 with a measured line height of 24 gives 20*20/24 = 16 pixels. The result never
    // goes below 1.
    if (nHeight > 0) {
        // A cell height includes the internal leading: shrink to fit.
        QFontMetrics fm(m_font);
        if (fm.height() > 0)
            m_font.setPixelSize(std::max(1, static_cast<int>(1ll * h * h / fm.height())));
    }
    // The requested weight is kept as given, but Qt only gets Bold for 600 and above and Normal
    // otherwise.
    m_nWeight = nWeight == 0 ? FW_NORMAL : nWeight;
    m_font.setWeight(m_nWeight >= 600 ? QFont::Bold : QFont::Normal);
    m_font.setItalic(bItalic != 0);
    m_font.setUnderline(bUnderline != 0);
    m_font.setStrikeOut(cStrikeOut != 0);
    return TRUE;
}

BOOL CFont::DeleteObject() {
    m_font = QFont();
    return TRUE;
}

// ---- device context --------------------------------------------------------

CDC::CDC() {
    // A negative height asks for a 13-pixel em. m_pPen and m_pFont never become null after this,
    // because SelectObject replaces null with these defaults.
    m_defaultFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                             "Liberation Sans");
    m_pPen = &m_defaultPen;
    m_pFont = &m_defaultFont;
}

CDC::~CDC() = default;

// Builds a memory DC with its own 1x1 black bitmap selected. Device caps are inherited only when
// pDC had them set explicitly; otherwise GetDeviceCaps keeps reporting screen metrics.
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    if (s_failNextCreateDC > 0) {
        --s_failNextCreateDC;
        return FALSE;
    }
    m_defaultBitmap = std::make_unique<CBitmap>();
    m_defaultBitmap->Image() = QImage(1, 1, QImage::Format_RGB32);
    m_defaultBitmap->Image().fill(Qt::black);
    m_pBitmap = m_defaultBitmap.get();
    m_pSurface = &m_pBitmap->Image();
    m_bMemory = true;
    m_bValid = true;
    if (pDC && pDC->m_bCapsSet) {
        m_caps = pDC->m_caps;
        m_bCapsSet = true;
    }
    return TRUE;
}

// Only the DC's own default bitmap is freed; a bitmap selected by the caller is left alone.
// Afterwards m_bValid is false, so drawing calls return early.
BOOL CDC::DeleteDC() {
    m_pSurface = nullptr;
    m_pBitmap = nullptr;
    m_defaultBitmap.reset();
    m_bValid = false;
    return TRUE;
}

// Resolution comes from ScreenMetrics unless SetDeviceCaps was called. Only HORZRES, VERTRES and
// LOGPIXELSX are answered; any other index gives 0.
int CDC::GetDeviceCaps(int nIndex) const {
    Caps c = m_caps;
    if (!m_bCapsSet) {
        QSize s = ScreenMetrics();
        c.horzRes = s.width();
        c.vertRes = s.height();
    }
    switch (nIndex) {
    case HORZRES:
        return c.horzRes;
    case VERTRES:
        return c.vertRes;
    case LOGPIXELSX:
        return c.logPixelsX;
    default:
        return 0;
    }
}

void CDC::SetDeviceCaps(int horzRes, int vertRes, int logPixelsX, int logPixelsY) {
    m_caps.horzRes = horzRes;
    m_caps.vertRes = vertRes;
    m_caps.logPixelsX = logPixelsX;
    m_caps.logPixelsY = logPixelsY;
    m_bCapsSet = true;
}

int CDC::SetMapMode(int nMapMode) {
    int old = m_nMapMode;
    m_nMapMode = nMapMode; // only the text mode (one unit per pixel) is used
    return old;
}

// Bitmaps can be selected only into memory DCs, and null is refused with nullptr. The surface then
// points into the bitmap's image, so that bitmap must outlive its selection.
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (!m_bMemory || !pBitmap)
        return nullptr;
    CBitmap* old = m_pBitmap;
    m_pBitmap = pBitmap;
    m_pSurface = &pBitmap->Image();
    return old;
}

// Null selects the default pen; the previous pen is returned in either case.
CPen* CDC::SelectObject(CPen* pPen) {
    CPen* old = m_pPen;
    m_pPen = pPen ? pPen : &m_defaultPen;
    return old;
}

CFont* CDC::SelectObject(CFont* pFont) {
    CFont* old = m_pFont;
    m_pFont = pFont ? pFont : &m_defaultFont;
    return old;
}

// With clipped false the region is ignored and only the device bounds limit drawing.
void CDC::SetClip(const QRegion& region, bool clipped) {
    m_clip = region;
    m_bClipped = clipped;
}

// Returns the region type of the resulting clip box, as computed by GetClipBox.
int CDC::SelectClipRgn(std::nullptr_t) {
    SetClip(QRegion(), false);
    RECT rc;
    return GetClipBox(&rc);
}

// x2 and y2 are exclusive edges, as in a RECT. The first intersection replaces the unclipped state
// with the rectangle alone, and an empty result reports NULLREGION.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    QRegion r(NormalRect(x1, y1, x2 - x1, y2 - y1));
    SetClip(m_bClipped ? m_clip.intersected(r) : r, true);
    RECT rc;
    return GetClipBox(&rc);
}

// An empty result makes EffectiveClip empty, so every painted call is skipped.
QRect CDC::DeviceBounds() const {
    if (m_pSurface)
        return m_pSurface->rect();
    if (m_pPainter && m_pPainter->device())
        return QRect(0, 0, m_pPainter->device()->width(), m_pPainter->device()->height());
    return QRect();
}

// Collects the union of drawn areas on a surface, ignoring the clip. Callers record the area
// before their validity and clip checks, so it may include areas that end up unchanged.
void CDC::Touch(const QRect& area) {
    if (m_pSurface)
        m_touched |= area.intersected(m_pSurface->rect());
}

QRegion CDC::EffectiveClip() const {
    QRegion bounds(DeviceBounds());
    return m_bClipped ? bounds.intersected(m_clip) : bounds;
}

// Qt's inclusive bottom-right becomes RECT's exclusive edge; e.g. QRect(0,0,10,5) becomes
// {0,0,10,5}.
int CDC::GetClipBox(RECT* rc) const {
    QRegion clip = EffectiveClip();
    QRect b = clip.boundingRect();
    if (clip.isEmpty()) {
        *rc = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    *rc = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// An attached painter takes precedence. Its state is saved and restored so the clip and render
// hints set here do not outlast the call. Otherwise a temporary painter on the surface is used and
// ends when the function returns.
void CDC::PaintWith(const std::function<void(QPainter&)>& draw) {
    QRegion clip = EffectiveClip();
    if (clip.isEmpty())
        return;
    if (m_pPainter) {
        m_pPainter->save();
        m_pPainter->setClipRegion(clip);
        draw(*m_pPainter);
        m_pPainter->restore();
        return;
    }
    if (!m_pSurface || m_pSurface->isNull())
        return;
    QPainter p(m_pSurface);
    p.setClipRegion(clip);
    draw(p);
}

// Only WHITENESS and BLACKNESS change pixels; any other operation records the area but leaves the
// pixels untouched. Direct writes treat each row as 32-bit pixels with opaque alpha.
void CDC::FillRectRop(const QRect& r, DWORD rop) {
    Touch(r);
    QRegion area = EffectiveClip().intersected(r);
    if (area.isEmpty())
        return;
    if (!m_pSurface) {
        if (rop == WHITENESS || rop == BLACKNESS)
            PaintWith(
                [&](QPainter& p) { p.fillRect(r, rop == WHITENESS ? Qt::white : Qt::black); });
        return;
    }
    for (const QRect& part : area) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_pSurface->scanLine(y));
            for (int x = part.left(); x <= part.right(); ++x) {
                switch (rop) {
                case WHITENESS:
                    row[x] = 0xFFFFFFFF;
                    break;
                case BLACKNESS:
                    row[x] = 0xFF000000;
                    break;
                default:
                    break;
                }
            }
        }
    }
}

// Negative extents are normalized. TRUE is returned for any raster operation on a valid DC.
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    if (!m_bValid)
        return FALSE;
    FillRectRop(NormalRect(x, y, nWidth, nHeight), dwRop);
    return TRUE;
}

// RECT edges are exclusive, so right minus left is the width.
void CDC::FillSolidRect(const RECT* lpRect, COLORREF clr) {
    if (!m_bValid || !lpRect)
        return;
    const QRect r = NormalRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                               lpRect->bottom - lpRect->top);
    Touch(r);
    PaintWith([&](QPainter& p) { p.fillRect(r, QColor(ToQRgb(clr))); });
}

// Any operation other than SRCCOPY ignores the source and fills with that operation. SRCCOPY
// becomes an unscaled StretchBlt, where equal widths give one-to-one columns.
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    if (!m_bValid)
        return FALSE;
    if (dwRop != SRCCOPY) {
        FillRectRop(NormalRect(x, y, nWidth, nHeight), dwRop);
        return TRUE;
    }
    return StretchBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, nWidth, nHeight, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    // Only SRCCOPY from a DC with a surface is supported. Non-positive extents are rejected rather
    // than mirrored.
    if (!m_bValid || !pSrcDC || !pSrcDC->m_pSurface || dwRop != SRCCOPY)
        return FALSE;
    if (nWidth <= 0 || nHeight <= 0 || nSrcWidth <= 0 || nSrcHeight <= 0)
        return FALSE;
    const QImage& src = *pSrcDC->m_pSurface;
    const QRect dest(x, y, nWidth, nHeight);
    Touch(dest);
    if (!m_pSurface) {
        // The whole source image is shared rather than copied.
        const QRect from(xSrc, ySrc, nSrcWidth, nSrcHeight);
        const QImage part = from == src.rect() ? src : src.copy(from);
        PaintWith([&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, m_nStretchMode == HALFTONE);
            p.drawImage(dest, part);
        });
        return TRUE;
    }
    // Copy through a temporary when source and target are the same image.
    QImage copy;
    const QImage* from = &src;
    if (&src == m_pSurface) {
        copy = src.copy();
        from = &copy;
    }
    QRegion area = EffectiveClip().intersected(dest);
    const QRect srcBounds = from->rect();
    std::vector<int> columns;
    for (const QRect& part : area) {
        SourceColumns(part, x, nWidth, xSrc, nSrcWidth, srcBounds.width(), columns);
        for (int dy = part.top(); dy <= part.bottom(); ++dy) {
            // Rows outside the source leave the destination row unchanged.
            int sy = ySrc + Nearest(dy - y, nHeight, nSrcHeight);
            if (sy < 0 || sy >= srcBounds.height())
                continue;
            const auto* srow = reinterpret_cast<const QRgb*>(from->constScanLine(sy));
            auto* drow = reinterpret_cast<QRgb*>(m_pSurface->scanLine(dy)) + part.left();
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (columns[i] >= 0)
                    drow[i] = srow[columns[i]];
        }
    }
    return TRUE;
}

// HALFTONE turns on smooth painter scaling and the resampling path of StretchPicture; any other
// mode uses nearest-pixel mapping.
int CDC::SetStretchBltMode(int nStretchMode) {
    int old = m_nStretchMode;
    m_nStretchMode = nStretchMode;
    return old;
}

namespace {

// A PictureBuffer: rows top to bottom, red-green-blue, no padding.
struct PictureSource {
    const unsigned char* base;
    int width;
    int height;
    // b counts rows upward from the bottom, as in a DIB; e.g. with height 4, b=0 reads the last
    // stored row (row 3).
    QRgb operator()(int sx, int b) const {
        const unsigned char* p = base + (static_cast<std::size_t>(height - 1 - b) * width + sx) * 3;
        return qRgb(p[0], p[1], p[2]);
    }
};

} // namespace

// Shared transfer for pixel sources called as pixel(sx, b), where b is a bottom-up row. It returns
// hSrc, the number of source scan lines, even when the clip hides everything. In the painter
// branch, pixels outside the source stay white.
template <class Source>
int CDC::TransferPixels(int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                        int hSrc, int W, int H, const Source& pixel) {
    const QRect dest(xDest, yDest, wDest, hDest);
    if (!m_pSurface) {
        // Printer: build the upright source part and let the painter scale it.
        QImage part(wSrc, hSrc, QImage::Format_RGB32);
        part.fill(Qt::white);
        for (int r = 0; r < hSrc; ++r) {
            // The top row of the part is the highest bottom-up row; e.g. ySrc=0, hSrc=2 maps r=0
            // to b=1 and r=1 to b=0.
            int b = ySrc + hSrc - 1 - r;
            if (b < 0 || b >= H)
                continue;
            auto* out = reinterpret_cast<QRgb*>(part.scanLine(r));
            for (int c = 0; c < wSrc; ++c) {
                int sx = xSrc + c;
                if (sx >= 0 && sx < W)
                    out[c] = pixel(sx, b);
            }
        }
        PaintWith([&](QPainter& p) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, m_nStretchMode == HALFTONE);
            p.drawImage(dest, part);
        });
        return hSrc;
    }
    QRegion area = EffectiveClip().intersected(dest);
    std::vector<int> columns;
    for (const QRect& part : area) {
        SourceColumns(part, xDest, wDest, xSrc, wSrc, W, columns);
        for (int dy = part.top(); dy <= part.bottom(); ++dy) {
            // Destination rows run downward while source rows count upward.
            int b = ySrc + hSrc - 1 - Nearest(dy - yDest, hDest, hSrc);
            if (b < 0 || b >= H)
                continue;
            auto* drow = reinterpret_cast<QRgb*>(m_pSurface->scanLine(dy)) + part.left();
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (columns[i] >= 0)
                    drow[i] = pixel(columns[i], b);
        }
    }
    return hSrc;
}

// The area is recorded before the argument checks, and any invalid argument returns 0. HALFTONE on
// a surface resamples through ResamplePart; every other case uses the nearest-pixel
// TransferPixels.
int CDC::StretchPicture(int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, const unsigned char* pixels, int width,
                        int height) {
    Touch(NormalRect(xDest, yDest, nDestWidth, nDestHeight));
    if (!m_bValid || !pixels || width <= 0 || height <= 0 || nDestWidth <= 0 || nDestHeight <= 0 ||
        nSrcWidth <= 0 || nSrcHeight <= 0)
        return 0;
    if (m_nStretchMode == HALFTONE && m_pSurface) {
        // Source y counts upward from the bottom row, as for a DIB.
        const PixelRect part{xSrc, height - ySrc - nSrcHeight, nSrcWidth, nSrcHeight};
        const QRect dest(xDest, yDest, nDestWidth, nDestHeight);
        const QRegion area = EffectiveClip().intersected(dest);
        const QRect box = area.boundingRect();
        // Nothing is visible, yet the call still reports its scan lines as done.
        if (box.isEmpty())
            return nSrcHeight;
        // The clip is given relative to the destination origin, so ResamplePart computes only the
        // visible pixels.
        const PixelRect clip{box.x() - xDest, box.y() - yDest, box.width(), box.height()};
        const RgbPicture picture{pixels, width, height};
        const auto scale = [&](std::uint32_t* out, std::size_t stride) {
            return ResamplePart(picture, part, nDestWidth, nDestHeight, clip, out, stride,
                                m_halftoneFilter);
        };
        // A rectangle of the surface is written in place; any other shape
        // through a copy drawn within the clip.
        if (area.rectCount() == 1 && m_pSurface->format() == QImage::Format_RGB32) {
            const std::size_t stride = static_cast<std::size_t>(m_pSurface->bytesPerLine()) / 4;
            auto* first = reinterpret_cast<std::uint32_t*>(m_pSurface->scanLine(box.y())) + box.x();
            return scale(first, stride) ? nSrcHeight : 0;
        }
        // A clip made of several rectangles is handled by drawing the box-sized result through
        // PaintWith, which applies the exact region.
        QImage scaled(box.size(), QImage::Format_RGB32);
        if (scaled.isNull() || !scale(reinterpret_cast<std::uint32_t*>(scaled.bits()),
                                      static_cast<std::size_t>(scaled.bytesPerLine()) / 4))
            return 0;
        DrawImage(box.x(), box.y(), scaled);
        return nSrcHeight;
    }
    const PictureSource source{pixels, width, height};
    return TransferPixels(xDest, yDest, nDestWidth, nDestHeight, xSrc, ySrc, nSrcWidth, nSrcHeight,
                          width, height, source);
}

// Draws the image unscaled at (x, y).
void CDC::DrawImage(int x, int y, const QImage& image) {
    DrawImage(QRect(QPoint(x, y), image.size()), image, QRectF(image.rect()));
}

// The area is recorded even when the DC is invalid or the image is null.
void CDC::DrawImage(const QRect& dest, const QImage& image, const QRectF& source) {
    Touch(dest);
    if (!m_bValid || image.isNull())
        return;
    PaintWith([&](QPainter& p) {
        // A printer scales what it is given; it is asked to do so smoothly.
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_nStretchMode == HALFTONE);
        // A whole image at its own size is drawn without scaling.
        if (source == QRectF(image.rect()) && dest.size() == image.size())
            p.drawImage(dest.topLeft(), image);
        else
            p.drawImage(QRectF(dest), image, source);
    });
}

// Returns the previous current position.
POINT CDC::MoveTo(int x, int y) {
    POINT old = m_ptCurrent;
    m_ptCurrent = POINT{x, y};
    return old;
}

// The current position moves before drawing, so the next LineTo continues from this end. The
// recorded area is the line's bounding box grown by the pen width on every side.
BOOL CDC::LineTo(int x, int y) {
    if (!m_bValid)
        return FALSE;
    const POINT from = m_ptCurrent;
    m_ptCurrent = POINT{x, y};
    const int reach = std::max(m_pPen->m_nWidth, 1);
    Touch(QRect(QPoint(std::min<int>(from.x, x), std::min<int>(from.y, y)),
                QPoint(std::max<int>(from.x, x), std::max<int>(from.y, y)))
              .adjusted(-reach, -reach, reach, reach));
    const QRgb color = ToQRgb(m_pPen->m_crColor);
    const bool dotted = m_pPen->m_nStyle == PS_DOT;
    const bool axis = from.x == x || from.y == y;
    // Only horizontal or vertical one-pixel lines on a surface are drawn pixel by pixel. Every
    // other line goes through QPainter with flat caps.
    if (m_pSurface && axis && m_pPen->m_nWidth == 1) {
        // Cosmetic line: every pixel from the start up to, not including, the end;
        // dots are three pixels on and three off, counted from the start.
        QRegion clip = EffectiveClip();
        // E.g. from (2,5) to (6,5): dx=1, n=4, so pixels x=2..5 are set. With dots, steps 0-2 are
        // drawn and 3-5 skipped.
        const int dx = (x > from.x) - (x < from.x);
        const int dy = (y > from.y) - (y < from.y);
        const int n = std::max(std::abs(x - from.x), std::abs(y - from.y));
        const QRect bounds = clip.boundingRect();
        const bool simple = clip.rectCount() == 1;
        for (int i = 0; i < n; ++i) {
            if (dotted && (i / 3) % 2 == 1)
                continue;
            int px = from.x + i * dx, py = from.y + i * dy;
            // A single-rectangle clip is tested against its bounding box. The clip lies within the
            // device bounds, so the scanline index stays in range.
            if (simple ? bounds.contains(px, py) : clip.contains(QPoint(px, py)))
                reinterpret_cast<QRgb*>(m_pSurface->scanLine(py))[px] = color;
        }
        return TRUE;
    }
    PaintWith([&](QPainter& p) {
        QPen pen(QColor::fromRgb(color));
        pen.setWidth(m_pPen->m_nWidth);
        pen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        // The half-pixel offsets put both ends on pixel centres.
        p.drawLine(QPointF(from.x + 0.5, from.y + 0.5), QPointF(x + 0.5, y + 0.5));
    });
    return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    COLORREF old = m_crText;
    m_crText = crColor;
    return old;
}

int CDC::SetBkMode(int nBkMode) {
    int old = m_nBkMode;
    m_nBkMode = nBkMode;
    return old;
}

// A negative nCount reads up to the terminating NUL. Text is top-aligned from the box top, and
// DT_CENTER is the only format flag honoured. The return value is the line height times the number
// of lines, including lines that are not drawn.
int CDC::DrawText(const char* lpszString, int nCount, RECT* lpRect, UINT nFormat) {
    if (!m_bValid || !lpszString || !lpRect)
        return 0;
    std::string text = nCount < 0 ? std::string(lpszString) : std::string(lpszString, nCount);
    // Lines end at CR LF, or at a lone CR or LF.
    std::vector<QString> lines;
    {
        std::string cur;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\r' || c == '\n') {
                lines.push_back(QString::fromUtf8(cur.c_str()));
                cur.clear();
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                cur += c;
            }
        }
        // A trailing break adds no empty line, and empty text still counts as one line; e.g.
        // "a\n\nb" gives "a", "", "b", while "a\n" gives only "a".
        if (!cur.empty() || lines.empty())
            lines.push_back(QString::fromUtf8(cur.c_str()));
    }
    const QFont& font = m_pFont->Font();
    // FromRECT clamps the edges; the box may be inverted, so it is normalized before it is
    // recorded.
    const QRect box = FromRECT(*lpRect);
    Touch(box.normalized());
    int lineHeight = 0;
    PaintWith([&](QPainter& p) {
        p.setFont(font);
        QFontMetrics fm = p.fontMetrics();
        lineHeight = fm.height();
        // IntersectClip keeps the region set by PaintWith and narrows it to the box.
        p.setClipRect(box, Qt::IntersectClip);
        p.setPen(QColor::fromRgb(ToQRgb(m_crText)));
        // Lines wholly outside the target are not drawn (nor measured against
        // it): the painter's text positions have a far smaller range than int.
        const QRect visible = EffectiveClip().boundingRect();
        int y = box.top();
        for (const QString& line : lines) {
            if (y > visible.bottom())
                break;
            if (y + lineHeight <= visible.top()) {
                y += lineHeight;
                continue;
            }
            const int w = fm.horizontalAdvance(line);
            int x = box.left();
            // Centred by rounding down, so that a line keeps its place in
            // its box wherever the box lies.
            if (nFormat & DT_CENTER)
                x = static_cast<int>(
                    std::floor((static_cast<double>(box.left()) + box.right() + 1 - w) / 2));
            if (x > visible.right() || x + w <= visible.left()) {
                y += lineHeight;
                continue;
            }
            p.drawText(QPoint(x, y + fm.ascent()), line);
            y += lineHeight;
        }
    });
    // When PaintWith drew nothing, the font is measured here so the returned height stays the
    // same.
    if (lineHeight == 0)
        lineHeight = QFontMetrics(font).height();
    return lineHeight * static_cast<int>(lines.size());
}

// Works only on surfaces. Inverting is its own inverse, so drawing the last frame again erases it
// before the new frame is drawn. The frame thickness is capped at half of each dimension, rounded
// up.
void CDC::DrawDragRect(const RECT* lpRect, SIZE size, const RECT* lpRectLast, SIZE sizeLast) {
    if (!m_pSurface)
        return;
    auto frame = [&](const RECT& rc, SIZE sz) {
        QRect r = FromRECT(rc).normalized();
        if (r.isEmpty())
            return;
        Touch(r);
        // E.g. a 5-pixel-wide rectangle with sz.cx 10 gives cx = 3.
        const int cx = std::min<int>(sz.cx, (r.width() + 1) / 2);
        const int cy = std::min<int>(sz.cy, (r.height() + 1) / 2);
        // Four strips that never overlap, so each pixel is inverted at most once.
        const QRect strips[4] = {
            QRect(r.left(), r.top(), r.width(), cy),
            QRect(r.left(), r.bottom() + 1 - cy, r.width(), cy),
            QRect(r.left(), r.top() + cy, cx, r.height() - 2 * cy),
            QRect(r.right() + 1 - cx, r.top() + cy, cx, r.height() - 2 * cy),
        };
        QRegion clip = EffectiveClip();
        QRegion done;
        for (const QRect& s : strips) {
            // Subtracting done removes pixels an earlier strip already covered, so no pixel is
            // inverted twice.
            QRegion area = clip.intersected(QRegion(s).subtracted(done));
            done += s;
            for (const QRect& part : area)
                for (int y = part.top(); y <= part.bottom(); ++y) {
                    auto* row = reinterpret_cast<QRgb*>(m_pSurface->scanLine(y));
                    // 50 % halftone: every other pixel, aligned to the device origin.
                    for (int x = part.left() + ((part.left() + y) & 1); x <= part.right(); x += 2)
                        row[x] ^= 0x00FFFFFF;
                }
        }
    };
    if (lpRectLast)
        frame(*lpRectLast, sizeLast);
    frame(*lpRect, size);
}

// Returns 0xFFFFFFFF for a point outside the surface or when there is no surface.
COLORREF CDC::GetPixel(int x, int y) const {
    if (!m_pSurface || !m_pSurface->rect().contains(x, y))
        return 0xFFFFFFFF;
    return FromQRgb(m_pSurface->pixel(x, y));
}

// Caps come from the page size and the given resolutions. page is dereferenced, so it must be
// non-null. Setting the DC valid lets drawing start without CreateCompatibleDC.
CImagePrinterDC::CImagePrinterDC(QImage* page, int logPixelsX, int logPixelsY) {
    AttachSurface(page);
    SetPrinting(true);
    SetDeviceCaps(page->width(), page->height(), logPixelsX, logPixelsY);
    SetValid();
}

// Supports only 24-bit requests whose width matches the bitmap. biSizeImage is always filled in,
// and null bits make the call a size query that returns the height. Otherwise rows are written as
// blue-green-red with zeroed padding, and the number copied is returned.
int GetDIBits(CDC*, CBitmap* pBitmap, UINT uStartScan, UINT cScanLines, void* lpvBits,
              BITMAPINFO* lpbmi, UINT) {
    if (!pBitmap || pBitmap->IsNull() || !lpbmi)
        return 0;
    BITMAPINFOHEADER& h = lpbmi->bmiHeader;
    const QImage& img = pBitmap->Image();
    if (h.biBitCount != 24 || h.biWidth != img.width())
        return 0;
    // A negative biHeight asks for rows top to bottom; otherwise uStartScan counts from the bottom
    // row.
    const bool topDown = h.biHeight < 0;
    const int H = img.height();
    const DWORD rowBytes = DibRowBytes(img.width(), 24);
    h.biSizeImage = rowBytes * static_cast<DWORD>(H);
    if (!lpvBits)
        return H;
    if (uStartScan >= static_cast<UINT>(H))
        return 0;
    // The count is limited to the rows left after uStartScan.
    const UINT n = std::min<UINT>(cScanLines, static_cast<UINT>(H) - uStartScan);
    auto* out = static_cast<unsigned char*>(lpvBits);
    for (UINT i = 0; i < n; ++i) {
        // E.g. H=4, bottom-up, uStartScan=0: output row 0 is image row 3.
        int y =
            topDown ? static_cast<int>(uStartScan + i) : H - 1 - static_cast<int>(uStartScan + i);
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        unsigned char* o = out + static_cast<std::size_t>(i) * rowBytes;
        for (int x = 0; x < img.width(); ++x) {
            o[3 * x] = static_cast<unsigned char>(qBlue(row[x]));
            o[3 * x + 1] = static_cast<unsigned char>(qGreen(row[x]));
            o[3 * x + 2] = static_cast<unsigned char>(qRed(row[x]));
        }
        std::memset(o + 3 * img.width(), 0, rowBytes - 3 * img.width());
    }
    return static_cast<int>(n);
}
