// The page laid out as the editor would, without a window, for the command
// line: exported as JPEG, printed, or printed into a PDF file.
#pragma once

#include "document/album_view.h"
#include "geometry/page_math.h"

#include <string>

class CZelbrinDoc;

// The editor's page without its window: the page in inches (an album's
// recorded page, else the application printer's) and the view's pixels per
// inch (fixedPpi, or from the screen's height). The printer is asked only
// when recordedWidth or recordedHeight is not positive (an album that
// records no page).
PageMetrics MeasureHeadlessPage(int fixedPpi, float fRecordedWidthInches = 0.0f,
                                float fRecordedHeightInches = 0.0f);

// The document's view on a headless page: its size places new pictures and
// fits slots; there is nothing to repaint.
class CHeadlessView : public CAlbumView {
public:
    explicit CHeadlessView(const PageMetrics& page) : m_page(page) {}
    void SelectTopItem() override {}
    void RedrawPage() override {}
    void GetClientExtent(int& nHeight, int& nWidth) override {
        const SIZE extent = PageExtentOf(m_page);
        nHeight = extent.cy;
        nWidth = extent.cx;
    }
    PageMetrics GetPageMetrics() override { return m_page; }

private:
    PageMetrics m_page;
};

// The album pages a job covers, 0-based and inclusive; every page when
// nFirst is negative.
struct PageRange {
    int nFirst = -1;
    int nLast = -1;
};

// Prints doc's pages, each a sheet, on the application printer (pdfPath
// empty) or into the PDF file pdfPath with the application printer's paper,
// margins and resolution. False with error set when the job could not be
// done; notes names the pictures printed at reduced resolution.
bool PrintAlbumWithoutWindow(const CZelbrinDoc& doc, const PageMetrics& page,
                             const std::string& pdfPath, std::string& error, std::string& notes,
                             PageRange pages = {});

// File > Export PDF and --export-pdf: doc's pages as one PDF file, one PDF
// page of the album's page size each, pictures from their files at most
// nPicturePpi pixels per inch on paper, texts as text with their fonts
// embedded, colours sRGB (the file carries an sRGB output intent).
bool ExportAlbumToPdf(const CZelbrinDoc& doc, const PageMetrics& page, const std::string& path,
                      int nPicturePpi, std::string& error, std::string& notes,
                      PageRange pages = {});

// The "PdfPixelsPerInch" setting's default: the pictures' cap in a PDF.
constexpr int kDefaultPdfPixelsPerInch = 300;
