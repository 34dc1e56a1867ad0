#include "app/batch_run.h"

#include "document/placeholders.h"
#include "document/print_resolution.h"

#include "cli/command_line.h"
#include "render/headless_page.h"
#include "document/album_view.h"
#include "document/zelbrin_doc.h"
#include "render/page_export.h"
#include "platform/win/user_prompts.h"
#include "imaging/picture_reader.h"
#include "preflight/preflight.h"
#include "base/whole_file.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The document's messages as single lines on stderr, counted: in a batch
// run every message but a note (the information icon) tells of something
// that went wrong. Questions are answered No (nothing is changed or saved
// that was not asked for), and are not failures.
class CStderrPrompts : public CUserPrompts {
public:
    void Tell(const std::string& text, UINT nType) override {
        std::fprintf(stderr, "zelbrin: %s\n", OneLine(text).c_str());
        if ((nType & MB_ICONMASK) != MB_ICONASTERISK)
            ++m_count;
    }
    int Ask(const std::string& question, UINT) override {
        std::fprintf(stderr, "zelbrin: %s No\n", OneLine(question).c_str());
        return IDNO;
    }
    int Count() const { return m_count; }

private:
    static std::string OneLine(const std::string& text) {
        std::string line;
        for (char c : text) {
            if (c != '\n' && c != '\r')
                line += c;
            else if (!line.empty() && line.back() != ' ')
                line += ' ';
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        return line;
    }

    int m_count = 0;
};

// What an album records of its page (nothing when it cannot be read:
// opening it says why).
AlbumParse RecordedPage(const std::string& album) {
    std::string text;
    if (album.empty() ||
        ReadWholeFile(album.c_str(), MAX_ALBUM_FILE_BYTES, text) != WholeFileResult::Ok)
        return {};
    return ParseAlbumText(text);
}

// The pages the outputs cover: --page N alone, else every page.
PageRange OutputPages(const CommandLine& cl) {
    return cl.page > 0 ? PageRange{cl.page - 1, cl.page - 1} : PageRange{};
}

// Before an export or a print: the missing pictures, whose places are left
// blank (true when there are any: the run fails), and for a print the
// pictures that will look soft on paper (the pages print anyway).
bool NameMissingAndSoftPictures(const CZelbrinDoc& doc, PageRange pages, int nPixelsPerInch,
                                bool printing) {
    bool missing = false;
    for (std::size_t p = 0; p < doc.Pages().size(); ++p) {
        if (pages.nFirst >= 0 &&
            (static_cast<int>(p) < pages.nFirst || static_cast<int>(p) > pages.nLast))
            continue;
        const Page& page = doc.Pages()[p];
        for (const std::string& name : PlaceholderNames(page)) {
            std::fprintf(stderr, "zelbrin: %s is missing; its place is left blank\n", name.c_str());
            missing = true;
        }
        if (printing)
            for (const SoftPicture& soft :
                 PicturesPrintingBelow(page, nPixelsPerInch, kDefaultMinimumPrintPpi))
                std::fprintf(stderr, "zelbrin: %s prints at %d pixels per inch (fewer than %d)\n",
                             soft.name.c_str(), soft.nPixelsPerInch, kDefaultMinimumPrintPpi);
    }
    return missing;
}

// --print, then --print-pdf; false after a job that failed (said on stderr).
bool PrintAsAsked(CZelbrinDoc& doc, const PageMetrics& page, const CommandLine& cl) {
    for (const bool toPdf : {false, true}) {
        if (toPdf ? cl.printPdfPath.empty() : !cl.print)
            continue;
        std::string error, notes;
        if (!PrintAlbumWithoutWindow(doc, page, toPdf ? cl.printPdfPath : std::string(), error,
                                     notes, OutputPages(cl))) {
            std::fprintf(stderr, "zelbrin: %s\n", error.c_str());
            return false;
        }
        std::fputs(notes.c_str(), stderr);
    }
    return true;
}

// --export-jpeg: the page asked for, or a one-page album, as FILE; every
// page of a longer album as FILE with its number before the suffix.
bool ExportJpegsAsAsked(const CZelbrinDoc& doc, const PageMetrics& page, const CommandLine& cl,
                        int width, int height) {
    const int cw = PageExtentOf(page).cx;
    const std::size_t count = doc.Pages().size();
    const bool numbered = cl.page == 0 && count > 1;
    for (std::size_t p = 0; p < count; ++p) {
        if (cl.page > 0 && static_cast<int>(p) != cl.page - 1)
            continue;
        const std::string path =
            numbered ? NumberedPath(cl.exportPath, p + 1, count) : cl.exportPath;
        std::string failure;
        if (!ExportPageToJpeg(doc.Pages()[p], doc.GetAlbumPath(), cw, width, height, path,
                              page.fWidthInches, &failure)) {
            if (!failure.empty())
                std::fprintf(stderr, "zelbrin: %s\n", failure.c_str());
            std::fprintf(stderr, "zelbrin: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// --preflight: the pages the outputs cover checked against the album's page
// as the trim, with the bleed and safe margin given, a line on stdout for
// each finding; false when one is an error.
bool CheckBook(const CZelbrinDoc& doc, const PageMetrics& page, const CommandLine& cl) {
    PreflightOptions options;
    options.book.bleed = cl.bleedInches;
    options.book.safe = cl.safeInches;
    options.pageWidthInches = page.fWidthInches;
    options.pageHeightInches = page.fHeightInches;
    options.nPixelsPerInch = page.nPixelsPerInch;
    const PageRange pages = OutputPages(cl);
    const std::vector<Finding> findings =
        RunPreflight(doc.Pages(), options, pages.nFirst, pages.nLast);
    for (const Finding& finding : findings)
        std::printf("%s\n", FindingLine(finding).c_str());
    std::fflush(stdout);
    return !HasErrors(findings);
}

} // namespace

int RunBatch(const CommandLine& cl) {
    CStderrPrompts messages;
    // The same page on every machine: --ppi, else the album's own resolution,
    // else a fixed one (there is no screen to ask); the album's recorded page,
    // else the printer's.
    const AlbumParse recorded = RecordedPage(cl.album);
    const int ppi = cl.ppi ? cl.ppi : recorded.extras.nPixelsPerInch;
    const Page recordedPage = recorded.pages.empty() ? Page{} : recorded.pages.front();
    const PageMetrics page = MeasureHeadlessPage(
        ppi ? ppi : kBatchPixelsPerInch, recordedPage.fWidthInches, recordedPage.fHeightInches);
    CHeadlessView view(page);
    CZelbrinDoc doc;
    doc.SetAlbumView(&view);
    doc.SetPrompts(&messages);
    // Nothing is shown: each picture is decoded when exported or printed, at
    // the size it is drawn there.
    doc.SetPixelsOnOpen(false);
    doc.OnNewDocument();

    // A bad export size stops the run before anything is written.
    int width = 0, height = 0;
    const SIZE extent = PageExtentOf(page);
    const int cw = extent.cx, ch = extent.cy;
    if (!cl.exportPath.empty()) {
        std::string error;
        if (!ResolveExportSize(cw, ch, cl.width, cl.height, width, height, error, cl.dpi,
                               page.fWidthInches, page.fHeightInches)) {
            std::fprintf(stderr, "zelbrin: %s\n", error.c_str());
            return 2;
        }
    }
    if (!cl.album.empty() && !doc.OpenAlbumByPath(cl.album.c_str(), false)) {
        std::fprintf(stderr, "zelbrin: cannot open the album %s\n", cl.album.c_str());
        return 1;
    }
    if (cl.page > static_cast<int>(doc.Pages().size())) {
        std::fprintf(stderr, "zelbrin: --page %d: the album has %zu pages\n", cl.page,
                     doc.Pages().size());
        return 2;
    }
    if (cl.page > 0)
        doc.GoToPage(cl.page - 1);
    if (!cl.templatePath.empty() && !doc.LoadTemplateFile(cl.templatePath.c_str()))
        return 1;
    bool failed = messages.Count() > 0; // an album whose pictures are missing
    if (!cl.inserts.empty()) {
        doc.InsertPictures(cl.inserts, cl.fillPages);
        for (const std::string& f : doc.TakeFailedInserts()) {
            std::fprintf(stderr, "zelbrin: cannot insert %s\n", f.c_str());
            failed = true;
        }
        for (const std::string& f : doc.TakeDamagedPictures())
            std::fprintf(stderr, "zelbrin: inserted in part: %s\n", f.c_str());
    }

    if (cl.preflight && !CheckBook(doc, page, cl)) {
        failed = true;
        if (!cl.force)
            return 1;
    }

    if (!cl.saveTemplatePath.empty() && !doc.WriteTemplateFile(cl.saveTemplatePath.c_str()))
        return 1;
    if (!cl.saveAsPath.empty() && !doc.SaveAlbumAs(cl.saveAsPath))
        return 1;
    if (!cl.exportPath.empty() && !ExportJpegsAsAsked(doc, page, cl, width, height))
        return 1;
    if (!cl.exportPdfPath.empty()) {
        std::string error, notes;
        if (!ExportAlbumToPdf(doc, page, cl.exportPdfPath,
                              cl.pdfPpi ? cl.pdfPpi : kDefaultPdfPixelsPerInch, error, notes,
                              OutputPages(cl))) {
            std::fprintf(stderr, "zelbrin: %s\n", error.c_str());
            return 1;
        }
        std::fputs(notes.c_str(), stderr);
    }
    const bool printing = cl.print || !cl.printPdfPath.empty();
    if ((!cl.exportPath.empty() || !cl.exportPdfPath.empty() || printing) &&
        NameMissingAndSoftPictures(doc, OutputPages(cl), page.nPixelsPerInch, printing))
        failed = true;
    if (!PrintAsAsked(doc, page, cl))
        return 1;
    // A picture read only in part, when inserted or drawn, has been named on
    // stderr; its place shows what could be read, but the run fails.
    failed = failed || DamagedPicturesRead() > 0;
    return failed || messages.Count() > 0 ? 1 : 0;
}
