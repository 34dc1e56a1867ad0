// A page in a batch against libvips: six 5120 x 2880 photographs (Debian's
// plasma-workspace-wallpapers) on a white page, exported as one JPEG of 1860
// pixels' width, quality 90, colour at every pixel.
//
// Ours: the program's own command line, `zelbrin ALBUM --export-jpeg OUT
// --width 1860`, a process per page as a batch runs it. libvips: the same
// places in one process of its own (this one): vips_thumbnail with
// shrink-on-load of each photograph to its place, vips_insert onto a white
// page, vips_jpegsave without chroma subsampling. Target: ours at most 0.5 x.
// Medians of five runs each.

#include <vips/vips.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Place {
    std::string path;
    int left, top, right, bottom;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The album's pictures and places, and its page width in its pixels.
bool ReadPlaces(const std::string& album, std::vector<Place>& places, double& pageWidth) {
    std::ifstream in(album);
    std::string line;
    int count = 0;
    if (!std::getline(in, line) || !std::getline(in, line))
        return false;
    count = std::atoi(line.c_str());
    for (int i = 0; i < count; ++i) {
        std::string kind, rel, path, place, source;
        if (!std::getline(in, kind) || !std::getline(in, rel) || !std::getline(in, path) ||
            !std::getline(in, place) || !std::getline(in, source))
            return false;
        // Records end in CR LF, name a path with backslashes and a place as
        // top, left, bottom, right.
        std::erase(path, '\r');
        std::replace(path.begin(), path.end(), '\\', '/');
        Place p{path, 0, 0, 0, 0};
        std::istringstream(place) >> p.top >> p.left >> p.bottom >> p.right;
        if (kind.rfind("0 ", 0) == 0)
            places.push_back(p);
    }
    double inches = 0, ppi = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "PageInches")
            words >> inches;
        else if (key == "PixelsPerInch")
            words >> ppi;
    }
    pageWidth = inches * ppi;
    return !places.empty() && pageWidth > 0;
}

bool VipsPage(const std::vector<Place>& places, double scale, int width, int height,
              const std::string& out) {
    VipsImage *black = nullptr, *page = nullptr;
    if (vips_black(&black, width, height, "bands", 3, nullptr) ||
        vips_linear1(black, &page, 1.0, 255.0, "uchar", TRUE, nullptr))
        return false;
    g_object_unref(black);
    for (const Place& p : places) {
        const int x = static_cast<int>(p.left * scale), y = static_cast<int>(p.top * scale);
        const int w = static_cast<int>(p.right * scale) - x;
        const int h = static_cast<int>(p.bottom * scale) - y;
        VipsImage *thumb = nullptr, *next = nullptr;
        if (vips_thumbnail(p.path.c_str(), &thumb, w, "height", h, "size", VIPS_SIZE_FORCE,
                           nullptr) ||
            vips_insert(page, thumb, &next, x, y, nullptr))
            return false;
        g_object_unref(thumb);
        g_object_unref(page);
        page = next;
    }
    const bool ok = vips_jpegsave(page, out.c_str(), "Q", 90, "subsample_mode",
                                  VIPS_FOREIGN_SUBSAMPLE_OFF, nullptr) == 0;
    g_object_unref(page);
    return ok;
}

} // namespace

int main(int, char** argv) {
    if (VIPS_INIT(argv[0]))
        return 1;
    std::vector<std::string> photos;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator("/usr/share/wallpapers", ec))
        if (e.path().filename() == "5120x2880.jpg")
            photos.push_back(e.path().string());
    std::sort(photos.begin(), photos.end());
    if (photos.size() < 3) {
        std::printf("no 5120 x 2880 wallpapers under /usr/share/wallpapers\n");
        return 1;
    }
    const std::string dir = std::filesystem::temp_directory_path() / "zelbrin-batch-page";
    std::filesystem::create_directories(dir);
    const std::string album = dir + "/page.alb", ours = dir + "/ours.jpg",
                      theirs = dir + "/vips.jpg";
    std::string make = std::string(ZELBRIN_EXE) + " --save-as " + album + " --insert";
    for (int i = 0; i < 6; ++i)
        make += " " + photos[static_cast<std::size_t>(i) % photos.size()];
    const std::string quiet = " >/dev/null 2>&1";
    if (std::system(("QT_QPA_PLATFORM=offscreen " + make + quiet).c_str()) != 0)
        return 1;
    std::vector<Place> places;
    double pageWidth = 0;
    if (!ReadPlaces(album, places, pageWidth)) {
        std::fprintf(stderr, "%s: its places could not be read\n", album.c_str());
        return 1;
    }
    const std::string export_ = "QT_QPA_PLATFORM=offscreen " + std::string(ZELBRIN_EXE) + " " +
                                album + " --export-jpeg " + ours + " --width 1860" + quiet;
    constexpr int kRuns = 5;
    std::vector<double> oursS, vipsS;
    int height = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = Clock::now();
        if (std::system(export_.c_str()) != 0)
            return 1;
        oursS.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        if (height == 0) {
            VipsImage* shown = vips_image_new_from_file(ours.c_str(), nullptr);
            if (!shown)
                return 1;
            height = vips_image_get_height(shown);
            g_object_unref(shown);
        }
        t0 = Clock::now();
        if (!VipsPage(places, 1860.0 / pageWidth, 1860, height, theirs)) {
            std::fprintf(stderr, "libvips: %s\n", vips_error_buffer());
            return 1;
        }
        vipsS.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double a = Median(oursS), b = Median(vipsS);
    std::printf("a batch page of six 5120 x 2880 photographs, 1860 x %d, quality 90, 4:4:4\n",
                height);
    std::printf("zelbrin --export-jpeg (a process): %.3f s\n", a);
    std::printf("libvips in one process:             %.3f s\n", b);
    std::printf("ours / libvips: %.2f (target <= 0.5)\n", a / b);
    vips_shutdown();
    return 0;
}
