/*
 * Renders a page into an offscreen bitmap and saves it as a JPEG. Begin makes a memory DC holding
 * a white bitmap, DrawItems paints the page into it through a CPageDrawing set up for export, and
 * WriteTo encodes the result. WriteTo encodes straight from the bitmap's 32-bit pixels when their
 * layout allows, otherwise from ReadPixels' copy. End releases everything and is run by Begin and
 * the destructor, so Begin must come first: the other steps do nothing or return FALSE without a
 * bitmap. ExportPageToJpeg runs these steps in order and hands back the failure text.
 */
#include "render/page_export.h"

#include "imaging/colour.h"

#include "records/page.h"
#include "imaging/jpeg_writer.h"
#include "render/page_drawing.h"
#include "platform/win/afxmsgbox.h" // AfxFormatString2

#include <QSysInfo>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

CPageExport::~CPageExport() {
    End();
}

BOOL CPageExport::Begin(CDC* pViewDC, int nWidth, int nHeight) {
    // Releases any earlier bitmap and DC, so calling Begin twice does not leak the first surface.
    End();
    m_pDC = std::make_unique<CDC>();
    if (!m_pDC->CreateCompatibleDC(pViewDC)) {
        m_failure = "Failed to create export dc";
        m_pDC.reset();
        return FALSE;
    }
    m_pBitmap = std::make_unique<CBitmap>();
    if (!m_pBitmap->CreateCompatibleBitmap(pViewDC, nWidth, nHeight)) {
        m_failure = "Failed to create export bitmap";
        m_pBitmap.reset();
        // Here only the DC exists and no bitmap was selected into it, so End just deletes the DC.
        End();
        return FALSE;
    }
    m_pOldBitmap = m_pDC->SelectObject(m_pBitmap.get());
    m_pDC->SetMapMode(MM_TEXT);
    // A finished picture: smooth pictures take the sharper filter.
    m_pDC->SetHalftoneFilter(ResampleFilter::BoxLanczos3);
    // Areas no item covers come out white in the file.
    m_pDC->PatBlt(0, 0, nWidth, nHeight, WHITENESS);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return TRUE;
}

void CPageExport::DrawItems(const Page& page, const std::string& albumPath, float fScale) {
    if (!m_pBitmap)
        return;
    // A fresh drawing object for each call: pictures enlarged past their crop are decoded again at
    // full size, and missing pictures are left blank.
    CPageDrawing drawing;
    drawing.SetAlbumPath(albumPath);
    drawing.SetFullSizeWhenEnlarged(true);
    drawing.SetPlaceholdersShown(false);
    drawing.DrawPage(page, m_pDC.get(), fScale);
    // Only the last failure reported is kept.
    for (const std::string& failure : drawing.TakeFailures())
        m_failure = failure;
}

BOOL CPageExport::ReadPixels(std::vector<unsigned char>& rgb) {
    if (!m_pBitmap)
        return FALSE;
    const int W = m_nWidth, H = m_nHeight;
    try {
        // Three bytes per pixel, e.g. 100 x 50 gives 15000 bytes.
        rgb.assign(static_cast<std::size_t>(W) * H * 3, 0);
    } catch (const std::bad_alloc&) {
        m_failure = "Allocate buffer FAILED";
        return FALSE;
    }
    // The header first, as the DIB of the bitmap describes itself; then 24-bit top-down rows.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colour;
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = W;
    info.header.biHeight = H;
    info.header.biBitCount = 24;
    auto* bmi = reinterpret_cast<BITMAPINFO*>(&info);
    if (GetDIBits(m_pDC.get(), m_pBitmap.get(), 0, static_cast<UINT>(H), nullptr, bmi,
                  DIB_RGB_COLORS) == 0) {
        m_failure = "GetDIBits FAILED";
        return FALSE;
    }
    // The first call may have rewritten the header, so each field is set again before fetching the
    // bits.
    info.header.biPlanes = 1;
    info.header.biBitCount = 24;
    info.header.biCompression = BI_RGB;
    info.header.biSizeImage = 0;
    info.header.biClrUsed = 0;
    info.header.biClrImportant = 0;
    // A negative height asks for top-down rows, so row 0 of the copy is the top of the page.
    info.header.biHeight = -H;
    // DIB rows are padded to a multiple of 4 bytes, e.g. W = 10 gives 30 bytes, rounded up to 32.
    const DWORD rowLength = (3 * static_cast<DWORD>(W) + 3) & ~3u;
    m_dwFetchedRow = rowLength;
    auto* bits = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(rowLength) * H));
    if (!bits) {
        m_failure = "Allocate bmBits FAILED";
        return FALSE;
    }
    if (GetDIBits(m_pDC.get(), m_pBitmap.get(), 0, static_cast<UINT>(H), bits, bmi,
                  DIB_RGB_COLORS) == 0) {
        std::free(bits);
        m_failure = "GetDIBits FAILED";
        return FALSE;
    }
    for (int y = 0; y < H; ++y) {
        const unsigned char* in = bits + static_cast<std::size_t>(y) * rowLength;
        unsigned char* out = rgb.data() + static_cast<std::size_t>(y) * 3 * W;
        for (int x = 0; x < W; ++x) {
            // DIB pixels are stored blue, green, red; this swaps them into red-green-blue order.
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    std::free(bits);
    return TRUE;
}

BOOL CPageExport::WriteTo(const std::string& path) {
    if (!m_pBitmap)
        return FALSE;
    const QImage& bitmap = m_pBitmap->Image();
    // E.g. 2400 pixels across a page 8 inches wide gives 300 dots per inch; 0 when the width is
    // unknown.
    const int dpi = m_fPageWidthInches > 0.0f
                        ? static_cast<int>(std::lround(m_nWidth / m_fPageWidthInches))
                        : 0;
    // A 32-bit surface holds blue, green, red, unused in memory on a
    // little-endian machine: the encoder reads it as it is.
    std::vector<unsigned char> rgb;
    JpegImage image{bitmap.constBits(), m_nWidth, m_nHeight,
                    static_cast<std::size_t>(bitmap.bytesPerLine()), JpegRowLayout::Bgrx};
    // Any other pixel format, or a big-endian machine, goes through ReadPixels' red-green-blue
    // copy instead.
    if (bitmap.format() != QImage::Format_RGB32 || QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        if (!ReadPixels(rgb))
            return FALSE;
        image = JpegImage{rgb.data(), m_nWidth, m_nHeight, 3u * static_cast<std::size_t>(m_nWidth),
                          JpegRowLayout::Rgb};
    }
    // Full-resolution colour: a page's pictures and texts meet white at sharp
    // edges, where halved colour would bleed.
    if (!WriteJpegImage(image, path.c_str(),
                        JpegOptions{EXPORT_QUALITY, dpi, true, &SrgbProfileBytes()})) {
        m_failure = AfxFormatString2("The picture could not be written to %1.", path);
        return FALSE;
    }
    return TRUE;
}

void CPageExport::End() {
    // The original bitmap is put back first so the export bitmap is no longer selected when it is
    // deleted.
    if (m_pDC && m_pOldBitmap)
        m_pDC->SelectObject(m_pOldBitmap);
    m_pOldBitmap = nullptr;
    if (m_pBitmap)
        m_pBitmap->DeleteObject();
    m_pBitmap.reset();
    if (m_pDC)
        m_pDC->DeleteDC();
    m_pDC.reset();
}

BOOL ExportPageToJpeg(const Page& page, const std::string& albumPath, int nClientWidth, int nWidth,
                      int nHeight, const std::string& path, float fPageWidthInches,
                      std::string* pFailure) {
    // A client width of zero or less would make the scale below undefined.
    if (nClientWidth <= 0 || !ExportSizeFits(nWidth, nHeight))
        return FALSE;
    // E.g. a 3000-pixel export of a 1000-pixel-wide view draws at scale 3.
    const float scale = static_cast<float>(nWidth) / static_cast<float>(nClientWidth);
    CPageExport out;
    // A null view DC makes the bitmap compatible with the screen.
    bool ok = out.Begin(nullptr, nWidth, nHeight);
    if (ok) {
        out.SetPageWidthInches(fPageWidthInches);
        out.DrawItems(page, albumPath, scale);
        ok = out.WriteTo(path);
    }
    if (!ok && pFailure)
        *pFailure = out.Failure();
    return ok ? TRUE : FALSE;
}
