#include "render/page_drawing.h"

#include "document/album_paths.h"
#include "records/page.h"
#include "document/placeholders.h"
#include "document/reduced_pixels.h"
#include "imaging/picture_reader.h"
#include "platform/qt/gdi.h"
#include "platform/qt/win_app.h"
#include "geometry/page_math.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kLargePicture = 1000;

LONG HoldLong(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// The picture's file as printing reads it: szRelPath against the album's
// folder first, then szPath; empty when neither opens.
std::string PrintSourcePath(const PageItem& item, const std::string& albumPath) {
    if (!item.szRelPath.empty()) {
        const std::string rel = ResolveAgainstAlbum(albumPath, item.szRelPath);
        if (IsReadableRegularFile(rel))
            return rel;
    }
    if (!item.szPath.empty() && IsReadableRegularFile(item.szPath))
        return item.szPath;
    return {};
}

// Pixels a drawing may free as soon as they are no longer needed (owned),
// telling freed() when it has.
struct PixelRelease {
    const unsigned char*& pixels;
    bool owned;
    const std::function<void()>& freed;
    void Now() {
        if (!owned)
            return;
        std::free(const_cast<unsigned char*>(pixels));
        pixels = nullptr;
        owned = false;
        if (freed)
            freed();
    }
    ~PixelRelease() { Now(); }
};

// Whether a picture is decoded from its file to be drawn at fScale (in an
// export): one waiting for its pixels, or holding too few of them.
bool DecodedToDraw(const PageItem& item, float fScale) {
    return item.nKind == ITEM_PICTURE &&
           ((item.bUnloaded && !item.pPixels) ||
            (HasReducedPixels(item) && !PixelsHoldScale(item, fScale)));
}

// A printer takes the source part src through a memory bitmap and a
// stretching copy into dest; the pixels go once they are in the bitmap.
// A large part unshrunk goes through bands of rows, each band a bitmap of its
// own sharing one source row with the next (so no gap can show between them):
// a whole-picture bitmap beside the full-size pixels would double what
// printing holds. A shrunk part (shrunk.cx > 0) is first brought down to
// shrunk.cx x shrunk.cy pixels in one bitmap. What failed is returned (empty
// when all was drawn).
std::string DrawThroughBitmap(CDC* pDC, const unsigned char* pixels, int w, int h, const RECT& dest,
                              const RECT& src, PixelRelease& release, SIZE shrunk) {
    const int destW = dest.right - dest.left, destH = dest.bottom - dest.top;
    const int srcW = src.right - src.left, srcH = src.bottom - src.top;
    const bool shrinkToDest = shrunk.cx > 0 && shrunk.cy > 0;
    const int bw = shrinkToDest ? std::min(srcW, static_cast<int>(shrunk.cx)) : srcW;
    const int bh = shrinkToDest ? std::min(srcH, static_cast<int>(shrunk.cy)) : srcH;
    constexpr long long kBandBytes = 16LL << 20;
    const int bandRows =
        shrinkToDest ? bh : static_cast<int>(std::clamp<long long>(kBandBytes / (4LL * bw), 2, bh));
    CDC memDC;
    if (!memDC.CreateCompatibleDC(pDC))
        return "Failed to create offscreen dc";
    memDC.SetMapMode(MM_TEXT);
    std::string failure;
    for (int top = 0; top < bh && failure.empty();) {
        // Rows [top, bottom) of the bitmap, one more than the step unless last.
        const int bottom = std::min(bh, top + bandRows);
        const int rows = bottom - top;
        CBitmap bitmap;
        if (!bitmap.CreateCompatibleBitmap(pDC, bw, rows)) {
            failure = "Not enough memory to create offscreen bitmap";
            break;
        }
        CBitmap* old = memDC.SelectObject(&bitmap);
        if (rows == bh) {
            memDC.SetStretchBltMode(bw != srcW || bh != srcH ? HALFTONE : COLORONCOLOR);
            memDC.StretchPicture(0, 0, bw, bh, src.left, src.top, srcW, srcH, pixels, w, h);
            release.Now();
            pDC->StretchBlt(dest.left, dest.top, destW, destH, &memDC, 0, 0, bw, bh, SRCCOPY);
        } else {
            // Unshrunk: the band's rows are the part's rows, one to one; the
            // source's y counts upward from the part's bottom row.
            memDC.SetStretchBltMode(COLORONCOLOR);
            memDC.StretchPicture(0, 0, bw, rows, src.left, src.top + (srcH - bottom), srcW, rows,
                                 pixels, w, h);
            const auto at = [&](int row) {
                return dest.top + static_cast<int>(static_cast<long long>(row) * destH / bh);
            };
            pDC->StretchBlt(dest.left, at(top), destW, at(bottom) - at(top), &memDC, 0, 0, bw, rows,
                            SRCCOPY);
        }
        memDC.SelectObject(old);
        bitmap.DeleteObject();
        top = bottom >= bh ? bh : bottom - 1;
    }
    release.Now();
    memDC.DeleteDC();
    return failure;
}

// Draws the part of a w x h PictureBuffer that crop selects into place. Only
// the pixels that show are touched, straight from the buffer: the same pixels
// as a DibImage of the whole picture drawn as such, at the cost of the area
// shown rather than of the picture.
// With owned set, the pixels are freed here, as soon as they are no longer
// needed (before a printer's stretching copy), and then freed() is called.
// What failed is returned (empty when the picture was drawn or lies outside).
// With a cap above 0, a printer gets at most cap pixels of the picture for each
// of its own dots across (a PDF export at its pictures' resolution).
std::string DrawPicture(CDC* pDC, bool smooth, const unsigned char* pixels, int w, int h,
                        const Rect64& place, const RECT& crop, bool owned = false,
                        const std::function<void()>& freed = {}, double cap = 0.0) {
    PixelRelease release{pixels, owned, freed};
    // Nothing is sized by a rectangle reaching beyond the target or the picture.
    // A drawing handed over whole keeps the pixel mapping of the full rectangles
    // (the transfer writes only what the target shows); any other is cut first.
    RECT target{}, dest{}, src{};
    if (WholePictureTransfer(place, crop, w, h)) {
        dest = RECT{static_cast<LONG>(place.left), static_cast<LONG>(place.top),
                    static_cast<LONG>(place.right), static_cast<LONG>(place.bottom)};
        src = crop;
    } else {
        pDC->GetClipBox(&target);
        if (!VisiblePicturePart(place, crop, w, h, target, dest, src))
            return {};
    }
    const long long extents[4] = {static_cast<long long>(dest.right) - dest.left,
                                  static_cast<long long>(dest.bottom) - dest.top,
                                  static_cast<long long>(src.right) - src.left,
                                  static_cast<long long>(src.bottom) - src.top};
    for (long long e : extents)
        if (e <= 0 || e > INT32_MAX)
            return {};
    const int destW = static_cast<int>(extents[0]), destH = static_cast<int>(extents[1]);
    const int srcW = static_cast<int>(extents[2]), srcH = static_cast<int>(extents[3]);
    // A large picture on a screen or image target is sampled straight into it
    // too: the same pixels as its unstretched copy into a memory bitmap and the
    // stretching copy from there. A printer takes the source part through a
    // memory bitmap and one stretching copy.
    const bool large = w > kLargePicture || h > kLargePicture;
    if (smooth)
        pDC->SetStretchBltMode(HALFTONE);
    else if (!large)
        pDC->SetStretchBltMode(COLORONCOLOR);
    SIZE capped{0, 0};
    if (cap > 0.0 && pDC->IsPrinting()) {
        const auto most = [cap](int dots) {
            return static_cast<LONG>(std::clamp(std::ceil(dots * cap), 1.0, double{INT32_MAX}));
        };
        if (srcW > most(destW) || srcH > most(destH))
            capped = SIZE{most(destW), most(destH)};
    }
    const bool shrink = capped.cx > 0;
    if ((!large || pDC->Surface()) && !shrink) {
        pDC->StretchPicture(dest.left, dest.top, destW, destH, src.left, src.top, srcW, srcH,
                            pixels, w, h);
        return {};
    }
    return DrawThroughBitmap(pDC, pixels, w, h, dest, src, release, capped);
}

// A missing picture on screen: a light grey box with a thin darker border and
// the file's name centred in it, clipped to the box.
void DrawPlaceholder(const PageItem& item, CDC* pDC, const Rect64& dest) {
    RECT clip{};
    pDC->GetClipBox(&clip);
    const Rect64 shown{
        std::max<long long>(dest.left, clip.left), std::max<long long>(dest.top, clip.top),
        std::min<long long>(dest.right, clip.right), std::min<long long>(dest.bottom, clip.bottom)};
    if (shown.right <= shown.left || shown.bottom <= shown.top)
        return;
    QImage box(static_cast<int>(shown.right - shown.left),
               static_cast<int>(shown.bottom - shown.top), QImage::Format_RGB32);
    QPainter p(&box);
    p.translate(static_cast<qreal>(dest.left - shown.left),
                static_cast<qreal>(dest.top - shown.top));
    const QRectF whole(0, 0, static_cast<qreal>(dest.right - dest.left),
                       static_cast<qreal>(dest.bottom - dest.top));
    p.fillRect(whole, QColor(224, 224, 224));
    p.setPen(QColor(150, 150, 150));
    p.drawRect(whole.adjusted(0, 0, -1, -1));
    p.setPen(QColor(90, 90, 90));
    p.setClipRect(whole.adjusted(2, 2, -2, -2));
    const std::string name = !item.szPath.empty() ? item.szPath : item.szRelPath;
    const std::size_t slash = name.find_last_of('/');
    p.drawText(whole, Qt::AlignCenter | Qt::TextWrapAnywhere,
               QString::fromStdString(slash == std::string::npos ? name : name.substr(slash + 1)));
    p.end();
    pDC->DrawImage(static_cast<int>(shown.left), static_cast<int>(shown.top), box);
}

void DrawText(const PageItem& item, CDC* pDC, const Rect64& dest) {
    CFont font;
    font.CreateFont(-TextCharHeight(dest.bottom - dest.top, item.nLines), 0, 0, 0,
                    item.bBold == 1 ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(item.bItalic & 0xFF),
                    static_cast<BYTE>(item.bUnderline & 0xFF), 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 4, item.szFontName);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetTextColor(item.crColor);
    pDC->SetBkMode(TRANSPARENT);
    RECT box{HoldLong(dest.left), HoldLong(dest.top), HoldLong(dest.right), HoldLong(dest.bottom)};
    pDC->DrawText(item.szText, -1, &box, DT_CENTER);
    pDC->SelectObject(old);
    font.DeleteObject();
}

// Everything that shapes a text item's pixels in a box of its size.
std::string TextImageKey(const PageItem& item, long long w, long long h) {
    std::string key = item.szText;
    key += '\0';
    key += item.szFontName;
    key += '\0';
    for (long long v :
         {static_cast<long long>(item.bBold), static_cast<long long>(item.bItalic),
          static_cast<long long>(item.bUnderline), static_cast<long long>(item.crColor),
          static_cast<long long>(item.nLines), w, h})
        key += std::to_string(v) + ' ';
    return key;
}

} // namespace

int TextItemWidth(const PageItem& item, int boxHeight) {
    CFont font;
    font.CreateFont(-TextCharHeight(boxHeight, item.nLines), 0, 0, 0,
                    item.bBold == 1 ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(item.bItalic & 0xFF),
                    static_cast<BYTE>(item.bUnderline & 0xFF), 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 4, item.szFontName);
    const QFontMetrics metrics(font.Font());
    int widest = 0;
    for (const QString& line :
         QString::fromUtf8(item.szText).split(QRegularExpression("\\r\\n|\\r|\\n")))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // A slanted last letter reaches past its advance.
    return widest + (widest > 0 ? metrics.averageCharWidth() / 2 + 2 : 0);
}

bool SmoothPicturesSetting() {
    CWinApp* app = AfxGetApp();
    return !app || app->GetProfileInt("Settings", "SmoothPictures", 1) != 0;
}

CPageDrawing::CPageDrawing() : m_bSmooth(SmoothPicturesSetting()) {}

PrintableArea PrintableAreaOf(const CDC& printer) {
    return PrintableArea{printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES),
                         printer.GetDeviceCaps(LOGPIXELSX)};
}

float PrintingScale(int nPrinterDpi, int nPixelsPerInch) {
    return static_cast<float>(nPrinterDpi) / static_cast<float>(nPixelsPerInch);
}

void CPageDrawing::DrawPageItem(PageItem item, CDC* pDC, float fScale, POINT origin) {
    pDC->SetMapMode(MM_TEXT);
    Rect64 dest = ScaleRect64(item.rcPlace, fScale);
    dest.left += origin.x;
    dest.right += origin.x;
    dest.top += origin.y;
    dest.bottom += origin.y;
    if (item.nKind == ITEM_TEXT) {
        DrawTextItem(item, pDC, dest);
        return;
    }
    if (item.nKind != ITEM_PICTURE)
        return;
    if (IsPlaceholder(item)) {
        // Blank on paper and in exports; a box with its name on screen.
        if (!pDC->IsPrinting() && m_bShowPlaceholders)
            DrawPlaceholder(item, pDC, dest);
        return;
    }

    if (pDC->IsPrinting() && DrawForPrinter(item, pDC, dest))
        return;
    // An export decodes a picture that waits, or holds too few pixels, for
    // this drawing alone.
    if (!pDC->IsPrinting() && !m_bShowPlaceholders && DecodedToDraw(item, fScale) &&
        DrawUnloaded(item, pDC, dest))
        return;
    if (item.bUnloaded && !item.pPixels && !pDC->IsPrinting()) {
        // Waiting for its pixels: a box on screen.
        if (m_bShowPlaceholders)
            DrawPlaceholder(item, pDC, dest);
        return;
    }
    if (HasReducedPixels(item)) {
        // Decoded smaller for a page shown small (a window shows them until
        // sharper ones arrive; an export whose file is gone, as they are).
        ToPixelUnits(item);
        if (!(m_bSmooth && DrawFromCopy(item, pDC, dest)))
            Note(DrawPicture(pDC, m_bSmooth, item.pPixels.get(), item.nSrcWidth, item.nSrcHeight,
                             dest, item.rcSource));
        return;
    }
    // Only a window zoomed (or on a dense screen) past the pictures' own
    // pixels takes their full-size ones.
    if (!item.pPixels || (fScale > 1.0f && DrawEnlarged(item, pDC, dest)) ||
        (m_bSmooth && DrawFromCopy(item, pDC, dest)))
        return;
    if (m_bFullSizeWhenEnlarged &&
        (dest.right - dest.left >
             static_cast<long long>(item.rcSource.right) - item.rcSource.left ||
         dest.bottom - dest.top >
             static_cast<long long>(item.rcSource.bottom) - item.rcSource.top)) {
        // The full-size pixels show what the half-size ones would blow up;
        // they are freed as soon as they are drawn.
        DecodedPicture full;
        if (const std::string path = PrintSourcePath(item, m_albumPath); !path.empty())
            full = ReadPicture(path, 1, PictureOrientation(item));
        if (full.ok) {
            Note(DrawPicture(pDC, m_bSmooth, full.pixels, full.width, full.height, dest,
                             FullSizeSource(item.rcSource, full.width, full.height), true));
            return;
        }
    }
    Note(DrawPicture(pDC, m_bSmooth, item.pPixels.get(), item.nSrcWidth, item.nSrcHeight, dest,
                     item.rcSource));
}

long long CPageDrawing::HeldFullSizeBytes() const {
    long long bytes = 0;
    for (const FullSize& f : m_full)
        bytes += 3LL * f.width * f.height;
    return bytes;
}

bool CPageDrawing::DrawEnlarged(const PageItem& item, CDC* pDC, const Rect64& dest) {
    if (m_fullBudget <= 0 || pDC->IsPrinting() || !pDC->Surface())
        return false;
    const long long cropW = static_cast<long long>(item.rcSource.right) - item.rcSource.left;
    const long long cropH = static_cast<long long>(item.rcSource.bottom) - item.rcSource.top;
    if (dest.right - dest.left <= cropW && dest.bottom - dest.top <= cropH)
        return false;
    const std::string path = PrintSourcePath(item, m_albumPath);
    if (path.empty())
        return false;
    const int orientation = PictureOrientation(item);
    auto it = std::find_if(m_full.begin(), m_full.end(), [&](const FullSize& f) {
        return f.path == path && f.orientation == orientation;
    });
    if (it == m_full.end()) {
        DecodedPicture full = ReadPicture(path, 1, orientation);
        const long long bytes = 3LL * full.width * full.height;
        if (!full.ok || bytes > m_fullBudget) {
            std::free(full.pixels);
            return false;
        }
        // The least recently drawn go until the new one fits.
        while (!m_full.empty() && HeldFullSizeBytes() + bytes > m_fullBudget)
            m_full.erase(std::min_element(
                m_full.begin(), m_full.end(),
                [](const FullSize& a, const FullSize& b) { return a.used < b.used; }));
        m_full.push_back(
            FullSize{path, orientation, AdoptPixels(full.pixels), full.width, full.height, 0});
        it = std::prev(m_full.end());
    }
    it->used = ++m_fullClock;
    PageItem enlarged = item;
    enlarged.pPixels = it->pixels;
    enlarged.nSrcWidth = it->width;
    enlarged.nSrcHeight = it->height;
    enlarged.rcSource = FullSizeSource(item.rcSource, it->width, it->height);
    if (!(m_bSmooth && DrawFromCopy(enlarged, pDC, dest)))
        Note(DrawPicture(pDC, m_bSmooth, it->pixels.get(), it->width, it->height, dest,
                         enlarged.rcSource));
    return true;
}

int CPageDrawing::UnloadedScaleDenom(const PageItem& item, const Rect64& dest) const {
    const long long cropW = static_cast<long long>(item.rcSource.right) - item.rcSource.left;
    const long long cropH = static_cast<long long>(item.rcSource.bottom) - item.rcSource.top;
    const long long drawnW = dest.right - dest.left, drawnH = dest.bottom - dest.top;
    if (m_bFullSizeWhenEnlarged && (drawnW > cropW || drawnH > cropH))
        return 1;
    return ReducedScaleDenom(cropW, cropH, drawnW, drawnH);
}

bool CPageDrawing::DrawUnloaded(PageItem item, CDC* pDC, const Rect64& dest) {
    DecodedPicture picture;
    if (m_waitingDecoder && m_nextWaiting < m_waitingIds.size() &&
        m_waitingIds[m_nextWaiting] == item.nId) {
        picture = m_waitingDecoder->TakeNext();
        ++m_nextWaiting;
    } else {
        picture =
            ReadPicture(item.szPath, UnloadedScaleDenom(item, dest), PictureOrientation(item));
    }
    if (!picture.ok || item.nSrcWidth <= 0 || item.nSrcHeight <= 0) {
        std::free(picture.pixels);
        return false;
    }
    // The crop, kept in the half-size pixels, in the decoded ones.
    item.pPixels = AdoptPixels(picture.pixels);
    item.nPixWidth = picture.width;
    item.nPixHeight = picture.height;
    ToPixelUnits(item);
    Note(DrawPicture(pDC, m_bSmooth, item.pPixels.get(), item.nSrcWidth, item.nSrcHeight, dest,
                     item.rcSource));
    return true;
}

void CPageDrawing::DrawTextItem(const PageItem& item, CDC* pDC, const Rect64& dest) {
    const long long w = dest.right - dest.left, h = dest.bottom - dest.top;
    const bool kept = m_bTextImages && pDC->Surface() && !pDC->IsPrinting() && w > 0 && h > 0 &&
                      w <= INT32_MAX && h <= INT32_MAX && dest.left >= INT32_MIN &&
                      dest.left <= INT32_MAX && dest.top >= INT32_MIN && dest.top <= INT32_MAX;
    if (kept && m_texts.Draw(pDC, TextImageKey(item, w, h), static_cast<int>(dest.left),
                             static_cast<int>(dest.top), static_cast<int>(w), static_cast<int>(h),
                             [&](CDC* pBoxDC, int bw, int bh) {
                                 DrawText(item, pBoxDC, Rect64{0, 0, bw, bh});
                             }))
        return;
    DrawText(item, pDC, dest);
}

bool CPageDrawing::DrawForPrinter(const PageItem& item, CDC* pDC, const Rect64& dest) {
    // The printer gets the picture decoded again at full size; the
    // temporary buffer lives only until its DibImage exists.
    const std::string path = PrintSourcePath(item, m_albumPath);
    DecodedPicture full;
    if (m_printDecoder && m_nPrinting == 1 && m_nextPrint < m_printPaths.size() &&
        m_printPaths[m_nextPrint] == path) {
        full = m_printDecoder->TakeNext();
        ++m_nextPrint;
    } else if (!path.empty()) {
        full = ReadPicture(path, 1, PictureOrientation(item));
    }
    // Once this picture's full-size pixels are freed, the next one may
    // decode while this one goes to the printer.
    const auto giveBack = [this] {
        if (m_printDecoder)
            m_printDecoder->GiveBack();
    };
    if (full.ok) {
        Note(DrawPicture(pDC, m_bSmooth, full.pixels, full.width, full.height, dest,
                         FullSizeSource(item.rcSource, full.width, full.height), true, giveBack,
                         m_printerPixelCap));
        return true;
    }
    giveBack();
    // Not to be had at full size: the half-size pixels with their own crop.
    const std::string name = !item.szPath.empty() ? item.szPath : item.szRelPath;
    if (std::find(m_reduced.begin(), m_reduced.end(), name) == m_reduced.end())
        m_reduced.push_back(name);
    return false;
}

bool CPageDrawing::DrawFromCopy(const PageItem& item, CDC* pDC, const Rect64& place) {
    const int w = item.nSrcWidth, h = item.nSrcHeight;
    const RECT& crop = item.rcSource;
    // Only a picture handed over whole: its place and crop are the copy's.
    if (!pDC->Surface() || pDC->IsPrinting() || !WholePictureTransfer(place, crop, w, h))
        return false;
    const long long extents[4] = {place.right - place.left, place.bottom - place.top,
                                  static_cast<long long>(crop.right) - crop.left,
                                  static_cast<long long>(crop.bottom) - crop.top};
    for (long long e : extents)
        if (e <= 0 || e > INT32_MAX)
            return false;
    if (place.left < INT32_MIN || place.left > INT32_MAX || place.top < INT32_MIN ||
        place.top > INT32_MAX)
        return false;
    const int cropW = static_cast<int>(extents[2]), cropH = static_cast<int>(extents[3]);
    // The source rows count upward from the bottom, as in the transfer.
    const PixelRect part{crop.left, h - crop.top - cropH, cropW, cropH};
    pDC->SetStretchBltMode(HALFTONE);
    return m_copies.Draw(pDC, item, part,
                         PixelRect{static_cast<int>(place.left), static_cast<int>(place.top),
                                   static_cast<int>(extents[0]), static_cast<int>(extents[1])});
}

void CPageDrawing::DrawPage(const Page& page, CDC* pDC, float fScale) {
    const bool printing = pDC->IsPrinting();
    if (printing)
        BeginPrinting(page);
    if (!printing && !m_bShowPlaceholders) {
        // An export decodes its waiting pictures on worker threads, each at
        // the scale it is drawn at, the slowest first, so that no long decode
        // is left to run alone at the end.
        std::vector<std::string> paths;
        std::vector<int> orientations, denoms;
        m_waitingIds.clear();
        m_nextWaiting = 0;
        for (int i : page.DrawingOrder())
            if (const PageItem& item = page.At(i); DecodedToDraw(item, fScale)) {
                m_waitingIds.push_back(item.nId);
                paths.push_back(item.szPath);
                orientations.push_back(PictureOrientation(item));
                denoms.push_back(UnloadedScaleDenom(item, ScaleRect64(item.rcPlace, fScale)));
            }
        if (paths.size() > 1)
            m_waitingDecoder = std::make_unique<CPictureDecoder>(
                std::move(paths), 2, static_cast<std::size_t>(-1), std::move(orientations),
                std::move(denoms), CPictureDecoder::StartOrder::LargestFirst);
    }
    for (int i : page.DrawingOrder()) {
        if (!pDC->QueryAbort())
            break;
        DrawPageItem(page.At(i), pDC, fScale);
    }
    m_waitingDecoder.reset();
    m_waitingIds.clear();
    if (printing)
        EndPrinting();
}

void CPageDrawing::BeginPrinting(const Page& page) {
    if (m_nPrinting++ > 0)
        return;
    // Only what is drawn: a placeholder prints blank, whatever its file.
    std::vector<int> orientations;
    for (int i : page.DrawingOrder())
        if (page.At(i).nKind == ITEM_PICTURE && !IsPlaceholder(page.At(i))) {
            m_printPaths.push_back(PrintSourcePath(page.At(i), m_albumPath));
            orientations.push_back(PictureOrientation(page.At(i)));
        }
    // One full-size picture held at a time: the next decodes once the one
    // being printed has been given back.
    m_printDecoder = std::make_unique<CPictureDecoder>(m_printPaths, 1, 1, orientations);
}

void CPageDrawing::EndPrinting() {
    if (m_nPrinting == 0 || --m_nPrinting > 0)
        return;
    m_printDecoder.reset();
    m_printPaths.clear();
    m_nextPrint = 0;
}

void CPageDrawing::Note(const std::string& failure) {
    if (!failure.empty())
        m_failures.push_back(failure);
}

std::vector<std::string> CPageDrawing::TakeFailures() {
    std::vector<std::string> failures;
    failures.swap(m_failures);
    return failures;
}

std::vector<std::string> CPageDrawing::TakeReducedPictures() {
    std::vector<std::string> names;
    names.swap(m_reduced);
    return names;
}
