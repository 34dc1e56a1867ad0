// Exporting the page as a JPEG picture: the items drawn at a scale into a
// W x H bitmap, read back as red-green-blue rows and written as JFIF.
#pragma once

#include "imaging/jpeg_writer.h"
#include "platform/qt/gdi.h"

#include <memory>
#include <string>
#include <vector>

struct Page;

constexpr int EXPORT_QUALITY = 90;

class CPageExport {
public:
    CPageExport() = default;
    ~CPageExport();
    CPageExport(const CPageExport&) = delete;
    CPageExport& operator=(const CPageExport&) = delete;

    // Makes the W x H export bitmap in a memory DC compatible with pViewDC (the
    // screen when null) and fills it white. FALSE, Failure() saying
    // "Failed to create export dc" or "Failed to create export bitmap", when not.
    BOOL Begin(CDC* pViewDC, int nWidth, int nHeight);
    // Draws every picture, then every text item, in the page's order; a
    // picture read again at full size is found from albumPath's folder first.
    void DrawItems(const Page& page, const std::string& albumPath, float fScale);
    // The bitmap as a PictureBuffer: rows top to bottom, red-green-blue. FALSE
    // when Failure() says "Allocate buffer FAILED", "Allocate bmBits FAILED"
    // or "GetDIBits FAILED".
    BOOL ReadPixels(std::vector<unsigned char>& rgb);
    // The page's width in inches, for the resolution the file records.
    void SetPageWidthInches(float fInches) { m_fPageWidthInches = fInches; }
    // The JFIF file at quality 90 with full-resolution colour, encoded
    // straight from the bitmap, with
    // dots per inch = width over the page's inches, rounded (none when the
    // page's width is not known). For a file that cannot be written Failure()
    // names it, and no partial file is left.
    BOOL WriteTo(const std::string& path);
    // What the last step that failed could not do, for the caller to tell.
    const std::string& Failure() const { return m_failure; }
    // Releases the bitmap and the memory DC.
    void End();

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The bytes of one fetched (padded) DIB row at the last ReadPixels.
    DWORD FetchedRowLength() const { return m_dwFetchedRow; }

private:
    std::unique_ptr<CDC> m_pDC;
    std::unique_ptr<CBitmap> m_pBitmap;
    CBitmap* m_pOldBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    float m_fPageWidthInches = 0.0f;
    DWORD m_dwFetchedRow = 0;
    std::string m_failure;
};

// The export without dialogs or window (the command line uses it): page, of
// the album at albumPath, nClientWidth view pixels and fPageWidthInches
// wide, at nWidth x nHeight (scale = nWidth / client width) written to path.
// On failure *pFailure (when given) says why.
BOOL ExportPageToJpeg(const Page& page, const std::string& albumPath, int nClientWidth, int nWidth,
                      int nHeight, const std::string& path, float fPageWidthInches = 0.0f,
                      std::string* pFailure = nullptr);
