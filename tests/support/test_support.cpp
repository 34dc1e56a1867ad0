/*
 * Provides the helpers the document tests share: a scratch folder that deletes itself, a recorder
 * that stands in for message boxes, JPEG writers for several pixel layouts, byte-level file
 * access, ready-made page items, names for items tracked by id, and capture of standard error.
 * JPEGs are written either through WriteJpegPicture or directly through libjpeg when a colour
 * space, progression or marker must be controlled. A MessageBoxRecorder installs its handler when
 * built and restores the one it replaced when destroyed, so recorders that nest must be destroyed
 * in reverse order.
 */
#include "support/test_support.h"

#include "records/page_item.h"
#include "document/zelbrin_doc.h"
#include "imaging/jpeg_reader.h"
#include "imaging/jpeg_writer.h"
#include "platform/win/afxmsgbox.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "zelbrin-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so pattern holds the real folder name
    // afterwards; failure throws, so a TempDir never exists without its folder.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added back first, so removal still works if a test made the folder
    // read-only; both calls report into ec, so the destructor never throws.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_answer(answer) {
    // The previous handler and its context are kept only so the destructor can put them back.
    m_prevHandler = SetMessageBoxHandler(&MessageBoxRecorder::Handle, this, &m_prevContext);
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHandler(m_prevHandler, m_prevContext);
}

// Every box is recorded; queued answers are used first, in order, and then the fixed answer, e.g.
// with queue {IDYES} and answer IDNO, the first box gets IDYES and all later ones IDNO.
int MessageBoxRecorder::Handle(const char* text, UINT type, void* self) {
    auto* me = static_cast<MessageBoxRecorder*>(self);
    me->m_boxes.push_back({text, type});
    if (!me->m_queue.empty()) {
        int a = me->m_queue.front();
        me->m_queue.erase(me->m_queue.begin());
        return a;
    }
    return me->m_answer;
}

std::vector<std::string> MessageBoxRecorder::texts() const {
    std::vector<std::string> out;
    for (const Box& b : m_boxes)
        out.push_back(b.text);
    return out;
}

void PatternPixel(int x, int y, int w, int h, unsigned char rgb[3]) {
    // Red ramps across the width and green down the height, e.g. w = 400: x = 399 gives 255 and x
    // = 200 gives 51000 / 399 = 127; a width or height of 1 gives 128 instead of dividing by zero.
    rgb[0] = static_cast<unsigned char>(w > 1 ? 255 * x / (w - 1) : 128);
    rgb[1] = static_cast<unsigned char>(h > 1 ? 255 * y / (h - 1) : 128);
    rgb[2] = 96;
}

void MakeJpeg(const std::string& path, int w, int h) {
    // Pixels are RGB, row after row, 3 bytes each; the size is computed in size_t so w * h * 3
    // cannot overflow int.
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PatternPixel(x, y, w, h, &px[(static_cast<std::size_t>(y) * w + x) * 3]);
    if (!WriteJpegPicture(px.data(), path.c_str(), w, h, 90))
        throw std::runtime_error("could not write " + path);
}

void MakeSolidJpeg(const std::string& path, int w, int h, unsigned char r, unsigned char g,
                   unsigned char b) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < px.size(); i += 3) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
    }
    if (!WriteJpegPicture(px.data(), path.c_str(), w, h, 90))
        throw std::runtime_error("could not write " + path);
}

namespace {

// A JPEG file written by the library itself: components of colour space,
// settings changed by configure after the defaults, each row filled by fill.
void WriteWithLibrary(const std::string& path, int w, int h, int components, J_COLOR_SPACE space,
                      const std::function<void(jpeg_compress_struct&)>& configure,
                      const std::function<void(int y, unsigned char* row)>& fill) {
    // A file that cannot be opened throws before libjpeg is set up.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("could not write " + path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    // The component count and colour space must be set before jpeg_set_defaults, which picks its
    // settings from them; configure runs afterwards so the defaults do not overwrite its changes.
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * components);
    // next_scanline grows by one per written row, so one row buffer is refilled for each row.
    while (cinfo.next_scanline < cinfo.image_height) {
        fill(static_cast<int>(cinfo.next_scanline), row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

} // namespace

void MakeGrayJpeg(const std::string& path, int w, int h, bool cmyk) {
    // With cmyk the file has four CMYK components, each at 128, instead of one gray component.
    const int components = cmyk ? 4 : 1;
    WriteWithLibrary(
        path, w, h, components, cmyk ? JCS_CMYK : JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [&](int, unsigned char* row) { std::fill_n(row, w * components, 128); });
}

void MakeCmykJpeg(const std::string& path, int w, int h, const unsigned char inks[4]) {
    WriteWithLibrary(
        path, w, h, 4, JCS_CMYK, [](jpeg_compress_struct&) {},
        [&](int, unsigned char* row) {
            for (int x = 0; x < w; ++x)
                std::copy(inks, inks + 4, row + 4 * x);
        });
}

void MakeProgressiveJpeg(const std::string& path, int w, int h) {
    WriteWithLibrary(
        path, w, h, 3, JCS_RGB,
        [](jpeg_compress_struct& cinfo) {
            // Only the first component's sampling is set to 1 x 1, which leaves no component
            // subsampled before the progressive scan script is chosen.
            cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
            jpeg_simple_progression(&cinfo);
        },
        [&](int y, unsigned char* row) {
            for (int x = 0; x < w; ++x)
                PatternPixel(x, y, w, h, &row[3u * x]);
        });
}

std::string ReadFileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk; the whole file is read through its stream
    // buffer.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    // trunc drops any earlier content, so the file holds exactly these bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> out;
    // Only the file names are returned, not full paths, in the order the directory iterator gives
    // them.
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    return out;
}

unsigned char* AllocatePixels(PageItem& item, std::size_t bytes) {
    // At least one byte is asked for, so a zero-sized picture still gets a non-null buffer; the
    // buffer is handed to the item through AdoptPixels.
    auto* pixels = static_cast<unsigned char*>(std::malloc(bytes ? bytes : 1));
    item.pPixels = AdoptPixels(pixels);
    return pixels;
}

PageItem StripedJpegItem(const std::string& path, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::memset(&px[(static_cast<std::size_t>(y) * w + x) * 3], x % 2 ? 255 : 0, 3);
    PageItem item{};
    unsigned char* pixels = nullptr;
    // Any failure to write or read back gives an empty PageItem; the source size comes from what
    // was read, while the placement uses the requested w and h.
    if (!WriteJpegPicture(px.data(), path.c_str(), w, h, 90) ||
        !ReadJpegPicture(path.c_str(), &pixels, &item.nSrcWidth, &item.nSrcHeight, 2))
        return PageItem{};
    item.nKind = ITEM_PICTURE;
    item.pPixels = AdoptPixels(pixels);
    item.szPath = path;
    item.rcSource = RECT{0, 0, item.nSrcWidth, item.nSrcHeight};
    item.rcPlace = RECT{0, 0, w, h};
    return item;
}

PageItem PatternPictureItem(int w, int h, RECT place) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.nSrcWidth = w;
    item.nSrcHeight = h;
    unsigned char* pixels = AllocatePixels(item, static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            PatternPixel(x, y, w, h, pixels + 3 * (static_cast<std::size_t>(y) * w + x));
    item.rcPlace = place;
    item.rcSource = RECT{0, 0, w, h};
    return item;
}

PageItem TextItem(const char* text, RECT place) {
    PageItem item{};
    item.nKind = ITEM_TEXT;
    item.nSrcWidth = 100;
    item.nSrcHeight = 25;
    // snprintf cuts text that is too long to fit szText and always ends it with a terminator.
    std::snprintf(item.szText, sizeof item.szText, "%s", text);
    item.nLines = 1;
    std::strcpy(item.szFontName, "Arial");
    item.rcPlace = place;
    item.rcSource = RECT{0, 0, 100, 25};
    return item;
}

void ItemNames::Append(CZelbrinDoc& doc, const PageItem& item, const std::string& name) {
    doc.AppendItem(item);
    // The id is read from the selection, so this relies on AppendItem selecting the item it
    // appends.
    m_names.emplace_back(doc.GetSelectedItem().nId, name);
}

// The first entry with the name wins; null comes back when the name is unknown or its item is no
// longer on the page.
const PageItem* ItemNames::Find(const CZelbrinDoc& doc, const std::string& name) const {
    for (const auto& [id, n] : m_names)
        if (n == name) {
            const int i = doc.GetPage().IndexOf(id);
            return i >= 0 ? &doc.GetPage().At(i) : nullptr;
        }
    return nullptr;
}

// Names are joined in page order, with "?" for an unnamed item, e.g. names A and B with one
// unnamed item last give "AB?".
std::string ItemNames::Order(const CZelbrinDoc& doc) const {
    std::string order;
    for (int i = 0; i < doc.GetPage().Count(); ++i) {
        std::string name = "?";
        for (const auto& [id, n] : m_names)
            if (id == doc.GetPage().At(i).nId)
                name = n;
        order += name;
    }
    return order;
}

std::string ItemNames::Selected(const CZelbrinDoc& doc) const {
    for (const auto& [id, n] : m_names)
        if (doc.GetPage().Count() && id == doc.GetSelectedItem().nId)
            return n;
    return "";
}

std::string ExifOrientationBlock(int orientation) {
    // Little-endian TIFF header, one directory of one SHORT entry, no next one.
    const unsigned char bytes[] = {'E', 'x',  'i',  'f', 0,
                                   0,   'I',  'I',  42,  0,
                                   8,   0,    0,    0,   1,
                                   0,   0x12, 0x01, 3,   0,
                                   1,   0,    0,    0,   static_cast<unsigned char>(orientation),
                                   0,   0,    0,    0,   0,
                                   0,   0};
    // Only the low byte of orientation is stored in the entry.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

void WriteJpegWithExif(const std::string& path, const unsigned char* rgb, int w, int h,
                       const std::string& exif) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // On failure ASSERT_NE returns from this function, so nothing is written.
    ASSERT_NE(f, nullptr) << path;
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    // The marker is written after jpeg_start_compress and before any scanline, as libjpeg
    // requires; an empty block writes no APP1 marker.
    if (!exif.empty())
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
    for (int y = 0; y < h; ++y) {
        // libjpeg takes a non-const row pointer, but it only reads the rows.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + 3u * static_cast<std::size_t>(y) * w);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
}

std::string CaptureStderr(const TempDir& dir, const std::function<void()>& f) {
    // Buffered stderr output is flushed first so earlier text does not land in the file; the
    // second flush pushes f's output into the file before descriptor 2 is restored.
    std::fflush(stderr);
    const std::string path = dir.File("stderr.txt");
    const int saved = dup(2);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    dup2(fileno(out), 2);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(out);
    return ReadFileBytes(path);
}
