// A photo book: 60 pages of four 24-megapixel photographs each (eight real
// photographs, Debian's plasma-workspace-wallpapers enlarged to 6000 x 4000,
// each placed thirty times). In one run it prints:
//
// 1. the time from opening the book to its first page shown with its
//    pictures (target: at most 1 s);
// 2. the time of a page turn once the pages beside were decoded ahead
//    (median of ten; target: at most 0.3 s), and of one right after another;
// 3. the editor's peak memory while it opens the book and turns through
//    every page (target: under 1 GiB), against the half-size pixels of all
//    240 pictures;
// 4. --export-pdf of six pages against --print-pdf of the same pages one by
//    one (target: at most 1.2 x), and the pictures the PDF holds (target:
//    each once).
//
// Memory is measured in a child process of this program.

#include "document/zelbrin_doc.h"
#include "formats/album_format.h"
#include "imaging/jpeg_writer.h"
#include "imaging/picture_reader.h"
#include "base/resample.h"
#include "base/whole_file.h"
#include "view/zelbrin_view.h"

#include "bench/bench_support.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kW = 6000, kH = 4000, kPages = 60, kPerPage = 4;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The eight photographs, enlarged to 24 megapixels; empty when the
// wallpapers are not installed.
std::vector<std::string> Photographs(const std::string& dir) {
    const char* names[] = {"Flow",  "Honeywave", "SafeLanding", "Shell",
                           "Volna", "Altai",     "MilkyWay",    "Patak"};
    std::vector<std::string> paths;
    std::vector<std::uint32_t> words(static_cast<std::size_t>(kW) * kH);
    std::vector<unsigned char> rgb(words.size() * 3);
    for (const char* name : names) {
        std::string source =
            std::string("/usr/share/wallpapers/") + name + "/contents/images/5120x2880.jpg";
        if (!IsReadableRegularFile(source))
            source = source.substr(0, source.size() - 3) + "png";
        const DecodedPicture picture = ReadPicture(source, 1);
        if (!picture.ok)
            return {};
        const RgbPicture src{picture.pixels, picture.width, picture.height};
        ResamplePart(src, PixelRect{0, 0, picture.width, picture.height}, kW, kH,
                     PixelRect{0, 0, kW, kH}, words.data(), kW, ResampleFilter::BoxLanczos3);
        std::free(picture.pixels);
        for (std::size_t i = 0; i < words.size(); ++i) {
            rgb[i * 3] = static_cast<unsigned char>(words[i] >> 16);
            rgb[i * 3 + 1] = static_cast<unsigned char>(words[i] >> 8);
            rgb[i * 3 + 2] = static_cast<unsigned char>(words[i]);
        }
        const std::string out = dir + "/" + name + ".jpg";
        if (!WriteJpegPicture(rgb.data(), out.c_str(), kW, kH, 90))
            return {};
        paths.push_back(out);
    }
    return paths;
}

// An album of pages of four photographs each, in two columns of two.
void WriteBook(const std::string& path, const std::vector<std::string>& photos, int pages) {
    std::vector<Page> book(static_cast<std::size_t>(pages));
    std::size_t n = 0;
    for (Page& page : book)
        for (int i = 0; i < kPerPage; ++i) {
            PageItem item{};
            item.nKind = ITEM_PICTURE;
            item.nSrcWidth = kW / 2;
            item.nSrcHeight = kH / 2;
            const std::string& file = photos[n++ % photos.size()];
            item.recordRelLine = file.substr(file.find_last_of('/') + 1);
            item.recordFullLine = file;
            const LONG left = 10 + (i % 2) * 230, top = 20 + (i / 2) * 200;
            item.rcPlace = RECT{left, top, left + 220, top + 147};
            item.rcSource = RECT{0, 0, kW / 2, kH / 2};
            item.nOrientation = 1;
            page.items.push_back(item);
        }
    std::ofstream(path, std::ios::binary) << FormatAlbumText(book);
}

// A book shown in the editor's view.
struct Editor {
    CZelbrinDoc doc;
    CZelbrinView view;
    Editor() {
        doc.OnNewDocument();
        view.AttachDocument(&doc);
        static_cast<CView&>(view).OnInitialUpdate();
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            std::printf("the view was not shown\n");
    }
    void Shown() {
        view.repaint();
        QCoreApplication::processEvents();
    }
};

// Child process: opens the book (or nothing) and turns through every page;
// prints its peak in KiB.
int MemoryChild(const std::string& book) {
    Editor editor;
    if (book != "-") {
        editor.doc.OnOpenDocument(book.c_str());
        editor.Shown();
        for (int p = 1; p < kPages; ++p) {
            editor.doc.TakeDecodedAhead(true);
            editor.doc.GoToPage(p);
            editor.Shown();
        }
    }
    std::printf("%ld\n", PeakKiB());
    return 0;
}

long ChildPeak(const char* self, const std::string& book) {
    FILE* p = popen((std::string(self) + " --peak " + book).c_str(), "r");
    long kib = -1;
    if (p && std::fscanf(p, "%ld", &kib) != 1)
        kib = -1;
    if (p)
        pclose(p);
    return kib;
}

double RunSeconds(const std::string& cmd) {
    const auto start = Clock::now();
    if (std::system((cmd + " 2>/dev/null").c_str()) != 0)
        std::printf("failed: %s\n", cmd.c_str());
    return Since(start);
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return MemoryChild(argv[2]);

    char dirBuf[] = "/tmp/zelbrin-book-XXXXXX";
    if (!mkdtemp(dirBuf))
        return 1;
    const std::string dir = dirBuf;
    const std::vector<std::string> photos = Photographs(dir);
    if (photos.empty()) {
        std::printf("no photographs: needs plasma-workspace-wallpapers\n");
        return 1;
    }
    const std::string book = dir + "/book.alb";
    WriteBook(book, photos, kPages);
    std::printf("a book of %d pages, four %d x %d photographs each\n", kPages, kW, kH);

    {
        Editor editor;
        const auto start = Clock::now();
        editor.doc.OnOpenDocument(book.c_str());
        const double opened = Since(start);
        editor.Shown();
        std::printf("first page shown with its pictures: %.2f s (target <= 1; its pictures "
                    "decoded at %.2f s)\n",
                    Since(start), opened);
        std::vector<double> turns, rushed;
        for (int p = 1; p <= 10; ++p) {
            editor.doc.TakeDecodedAhead(true);
            const auto t = Clock::now();
            editor.doc.GoToPage(p);
            editor.Shown();
            turns.push_back(Since(t));
        }
        for (int p = 11; p <= 20; ++p) {
            const auto t = Clock::now();
            editor.doc.GoToPage(p);
            editor.Shown();
            rushed.push_back(Since(t));
        }
        std::sort(turns.begin(), turns.end());
        std::sort(rushed.begin(), rushed.end());
        std::printf("page turn, the next page decoded ahead: median %.3f s, worst %.3f s "
                    "(target <= 0.3)\n",
                    turns[turns.size() / 2], turns.back());
        std::printf("page turn right after another: median %.3f s\n", rushed[rushed.size() / 2]);
    }

    const long empty = ChildPeak(argv[0], "-"), opened = ChildPeak(argv[0], book);
    const double halfPixels = kPages * kPerPage * (kW / 2.0) * (kH / 2.0) * 3 / 1048576.0;
    std::printf("peak memory opening the book and turning every page: %.0f MiB (empty editor "
                "%.0f MiB; target < 1024); all half-size pixels would be %.0f MiB\n",
                opened / 1024.0, empty / 1024.0, halfPixels);

    const std::string six = dir + "/six.alb";
    WriteBook(six, photos, 6);
    const std::string exe = ZELBRIN_EXE;
    const double pdf = RunSeconds(exe + " --export-pdf " + dir + "/six.pdf " + six);
    double oneByOne = 0;
    for (int p = 1; p <= 6; ++p)
        oneByOne += RunSeconds(exe + " --page " + std::to_string(p) + " --print-pdf " + dir +
                               "/page" + std::to_string(p) + ".pdf " + six);
    std::printf("--export-pdf of six pages: %.2f s; --print-pdf of each: %.2f s; ratio %.2f "
                "(target <= 1.2)\n",
                pdf, oneByOne, pdf / oneByOne);
    FILE* images = popen(("pdfimages -list " + dir + "/six.pdf | tail -n +3 | wc -l").c_str(), "r");
    int count = -1;
    if (images && std::fscanf(images, "%d", &count) != 1)
        count = -1;
    if (images)
        pclose(images);
    std::printf("pictures in the PDF: %d for %d placed (target: each once)\n", count, 6 * kPerPage);
    std::system(("rm -rf " + dir).c_str());
    return 0;
}
