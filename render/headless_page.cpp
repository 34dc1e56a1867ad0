/*
 * Lays out and outputs the album without a window. MeasureHeadlessPage finds the page's inches and
 * pixels per inch. PrintAlbumWithoutWindow and ExportAlbumToPdf each set up a QPrinter target: the
 * application printer, a PDF with that printer's layout, or a PDF of the album's own page size.
 * Both hand the target to RunAlbumJob, which limits the page range and draws one sheet per page
 * through a CPageDrawing. It then turns what failed into error and the pictures printed at reduced
 * resolution into notes.
 */
#include "render/headless_page.h"

#include "document/zelbrin_doc.h"
#include "render/page_drawing.h"
#include "platform/qt/gdi.h"
#include "platform/qt/printer.h"
#include "geometry/page_math.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>

#include <cstdio>
#include <memory>

PageMetrics MeasureHeadlessPage(int fixedPpi, float fRecordedWidthInches,
                                float fRecordedHeightInches) {
    PageMetrics page;
    // Both recorded sizes must be positive; otherwise the application printer's printable area
    // gives the page.
    if (fRecordedWidthInches > 0.0f && fRecordedHeightInches > 0.0f) {
        page.fWidthInches = fRecordedWidthInches;
        page.fHeightInches = fRecordedHeightInches;
    } else {
        CPrinterDC printer(&AfxGetAppPrinter());
        PageFromPrinter(PrintableAreaOf(printer), page);
    }
    CDC screen;
    // A positive fixedPpi wins; otherwise the value comes from the screen's vertical resolution
    // and the page's height.
    page.nPixelsPerInch =
        fixedPpi > 0 ? fixedPpi
                     : ComputePixelsPerInch(screen.GetDeviceCaps(VERTRES), page.fHeightInches);
    return page;
}

namespace {

// The PDF's dots per inch; a picture cap is expressed per dot, so 300 ppi becomes 300 / 1200 =
// 0.25 picture pixels per dot.
constexpr int kPdfDeviceDotsPerInch = 1200;

// One job of doc's pages on target, named name in its messages.
bool RunAlbumJob(const CZelbrinDoc& doc, const PageMetrics& page, QPrinter* target,
                 const std::string& name, bool toFile, double pixelCap, PageRange pages,
                 std::string& error, std::string& notes) {
    const int count = static_cast<int>(doc.Pages().size());
    // A negative nFirst means every page. Otherwise nLast is clamped to the last page: with 5
    // pages, {2, 9} covers pages 2 to 4.
    const int first = pages.nFirst < 0 ? 0 : pages.nFirst;
    const int last = pages.nFirst < 0 ? count - 1 : std::min(pages.nLast, count - 1);
    CPrinterDC dc(target);
    const std::string title = doc.GetTitle().empty() ? "Untitled" : doc.GetTitle();
    CPageDrawing drawing;
    drawing.SetAlbumPath(doc.GetAlbumPath());
    drawing.SetPrinterPixelCap(pixelCap);
    // Set once a sheet is drawn; a job that draws nothing is reported as unable to print or write,
    // even when RunPrintJob reports no failure.
    bool started = false;
    const PrintJobOutcome job = RunPrintJob(
        dc, title, [&](int sheet) { return first + sheet - 1 <= last; },
        [&](int sheet) {
            started = true;
            // Sheet 1 is page first. The scale maps view pixels to printer dots: a 600 dpi printer
            // at 96 ppi gives 6.25.
            drawing.DrawPage(doc.Pages()[static_cast<std::size_t>(first + sheet - 1)], &dc,
                             PrintingScale(dc.GetDeviceCaps(LOGPIXELSX), page.nPixelsPerInch));
        });
    if (!started) {
        error = (toFile ? "cannot write " : "cannot print on ") + name;
        return false;
    }
    if (!job.strFailure.empty()) {
        // bUnwritten separates output that could not be written from a page that failed to print.
        error = job.bUnwritten ? "cannot write " + name
                               : "the page could not be printed on " + name + ": " + job.strFailure;
        return false;
    }
    // An item left out for want of memory: the job is not what was asked.
    for (const std::string& failure : drawing.TakeFailures())
        error += (error.empty() ? "" : "; ") + failure;
    if (!error.empty())
        return false;
    // Notes are filled only when the job succeeded, one line per picture.
    notes.clear();
    for (const std::string& picture : drawing.TakeReducedPictures())
        notes +=
            "printed at reduced resolution (its file could not be read again): " + picture + "\n";
    return true;
}

} // namespace

bool PrintAlbumWithoutWindow(const CZelbrinDoc& doc, const PageMetrics& page,
                             const std::string& pdfPath, std::string& error, std::string& notes,
                             PageRange pages) {
    QPrinter& app = AfxGetAppPrinter();
    QPrinter* target = &app;
    std::unique_ptr<QPrinter> pdf;
    // A fresh high-resolution PDF printer takes the application printer's resolution and page
    // layout, so the file matches what the paper would show.
    if (!pdfPath.empty()) {
        // The printer DC writes the PDF beside its place and renames it over it.
        pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf->setOutputFormat(QPrinter::PdfFormat);
        pdf->setResolution(app.resolution());
        pdf->setPageLayout(app.pageLayout());
        pdf->setOutputFileName(QString::fromStdString(pdfPath));
        target = pdf.get();
    } else if (AfxAppPrinterIsFallback()) {
        error = "no printer is installed (use --print-pdf to print into a PDF file)";
        return false;
    }
    const std::string name = pdfPath.empty() ? AfxPrinterName(app) : pdfPath;
    // A pixel cap of 0 leaves the pictures uncapped.
    return RunAlbumJob(doc, page, target, name, !pdfPath.empty(), 0.0, pages, error, notes);
}

bool ExportAlbumToPdf(const CZelbrinDoc& doc, const PageMetrics& page, const std::string& path,
                      int nPicturePpi, std::string& error, std::string& notes, PageRange pages) {
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // PDF/A-1b carries the sRGB output intent the colours are meant in.
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    pdf.setCreator("Zelbrin");
    pdf.setDocName(QString::fromStdString(doc.GetTitle()));
    // The album's page edge to edge.
    pdf.setFullPage(true);
    // ExactMatch keeps the album's exact size instead of snapping to a standard paper size.
    pdf.setPageSize(QPageSize(QSizeF(page.fWidthInches, page.fHeightInches), QPageSize::Inch,
                              QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    // Texts and places are laid out on the device's fine dots whatever the
    // pictures' resolution; only the pictures are brought down to theirs.
    pdf.setResolution(kPdfDeviceDotsPerInch);
    pdf.setOutputFileName(QString::fromStdString(path));
    // The max guards a zero or negative setting: 0 gives 1 / 1200.
    return RunAlbumJob(doc, page, &pdf, path, true,
                       static_cast<double>(std::max(nPicturePpi, 1)) / kPdfDeviceDotsPerInch, pages,
                       error, notes);
}
