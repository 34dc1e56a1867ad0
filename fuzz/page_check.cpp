/*
 * Runs one fuzz input through the album page from end to end. The first four bytes choose an
 * export size; the rest is written as an album file, which a document with a fixed-resolution
 * headless view opens, exports to JPEG and prints to a PDF. Message boxes are answered through a
 * silent handler for the whole run, and the previous handler is restored afterwards. The pictures
 * that the page seeds name must already lie in the same folder, as MakePagePictures writes them.
 */
#include "fuzz/page_check.h"

#include "render/headless_page.h"
#include "document/album_view.h"
#include "document/zelbrin_doc.h"
#include "imaging/jpeg_writer.h"
#include "render/page_export.h"
#include "platform/win/afxmsgbox.h"

#include <cstdio>
#include <vector>

namespace {

// Fixed view resolution: the page does not depend on the screen of the machine.
constexpr int kPixelsPerInch = 96;

// Answers every message box with No, so a run never waits for input.
int Silent(const char*, UINT, void*) {
    return IDNO;
}

void WritePicture(const std::string& path, int w, int h) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>(i * 7 / 3);
    WriteJpegPicture(rgb.data(), path.c_str(), w, h, 90);
}

} // namespace

void MakePagePictures(const std::string& folder) {
    WritePicture(folder + "/a.jpg", 40, 30);
    WritePicture(folder + "/b.jpg", 7, 90);
    WritePicture(folder + "/big.jpg", 1100, 60); // drawn through the large-picture course
}

bool CheckPageInput(const std::uint8_t* data, std::size_t size, const std::string& folder,
                    std::string& failure) {
    // Inputs shorter than the size header pass without a check.
    if (size < 4)
        return true;
    // Sizes a fuzzing run draws quickly; larger ones take the same course.
    constexpr int kMaxFuzzSide = 3000;
    // Each side is a big-endian pair reduced modulo 3000, plus one, so it runs from 1 to 3000. For
    // example, 0xFFFF gives 1 + 2535 = 2536.
    const int width = 1 + (data[0] << 8 | data[1]) % kMaxFuzzSide;
    const int height = 1 + (data[2] << 8 | data[3]) % kMaxFuzzSide;
    const std::string album = folder + "/page.alb";
    std::FILE* f = std::fopen(album.c_str(), "wb");
    if (!f) {
        failure = "cannot write " + album;
        return false;
    }
    std::fwrite(data + 4, 1, size - 4, f);
    std::fclose(f);

    void* prevContext = nullptr;
    MessageBoxHandler prev = SetMessageBoxHandler(&Silent, nullptr, &prevContext);
    // The page is measured once per process and shared by every later input.
    static const PageMetrics page = MeasureHeadlessPage(kPixelsPerInch);
    CHeadlessView view(page);
    CZelbrinDoc doc;
    doc.SetAlbumView(&view);
    doc.OnNewDocument();
    bool ok = true;
    // An album that does not open passes. Only a failed print to PDF counts as a failure.
    if (doc.OpenAlbumByPath(album.c_str(), false)) {
        ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), PageExtentOf(page).cx, width, height,
                         folder + "/page.jpg");
        std::string error, notes;
        if (!PrintAlbumWithoutWindow(doc, page, folder + "/page.pdf", error, notes)) {
            failure = "printing into a PDF failed: " + error;
            ok = false;
        }
    }
    SetMessageBoxHandler(prev, prevContext);
    return ok;
}
