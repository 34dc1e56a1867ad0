/*
 * Runs one fuzzing input through a reader and returns false, with failure set, when a result is
 * inconsistent without a crash. The album check parses the text and drives the mouse and drawing
 * geometry over every record. It then writes and re-reads the album and compares extras, pages and
 * records, and it also moves each early page to the front. The template check fits pictures into
 * the slots and saves the fits that lie on the page as a template that must read back. The picture
 * checks write the input to FuzzScratchPath's file, decode it at half and then full size, and
 * compare the sizes.
 */
#include "fuzz/fuzz_checks.h"

#include "imaging/picture_reader.h"

#include "formats/album_format.h"
#include "document/slot_fit.h"
#include "formats/template_file.h"
#include "oracle/dib_image.h"
#include "imaging/jpeg_reader.h"
#include "imaging/picture_buffer.h"
#include "base/c_locale.h"
#include "oracle/globalmem.h"
#include "geometry/mouse_math.h"
#include "geometry/page_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The fields a record keeps through a write and a read.
std::string Difference(const PageItem& x, const PageItem& y) {
    if (x.nKind != y.nKind || x.nSrcWidth != y.nSrcWidth || x.nSrcHeight != y.nSrcHeight)
        return "head line";
    if (!SameRect(x.rcPlace, y.rcPlace) || !SameRect(x.rcSource, y.rcSource))
        return "rectangles";
    // A picture's text fields are not compared, and neither are a text record's path lines.
    if (x.nKind == ITEM_PICTURE)
        return x.recordRelLine == y.recordRelLine && x.recordFullLine == y.recordFullLine ? ""
                                                                                          : "paths";
    if (std::strcmp(x.szText, y.szText) != 0 || x.nLines != y.nLines)
        return "text";
    if (std::strcmp(x.szFontName, y.szFontName) != 0)
        return "font";
    if (x.crColor != y.crColor || x.bItalic != y.bItalic || x.bUnderline != y.bUnderline ||
        x.bBold != y.bBold)
        return "colour or styles";
    return "";
}

// The mouse's arithmetic on an item read from a file: presses at and around
// its corners and edges, then a step of every drag toward a point on the page.
void DragItem(const PageItem& item) {
    const RECT& rc = item.rcPlace;
    const MoveLimits limits{700, 900, true, 10, 10, 70, 90};
    // Besides the four corners, there are presses at the page origin and at 699,899, which may lie
    // far outside a rectangle read from a file.
    const POINT presses[] = {
        {rc.left, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}, {rc.right, rc.top}, {0, 0},
        {699, 899}};
    for (POINT pt : presses) {
        (void)PressedHandle(rc, pt);
        (void)EdgeAt(rc, pt);
        (void)InsidePlace(rc, pt);
        // Differences go through SaturatedDifference because a rectangle read from a file may hold
        // any int, and plain subtraction could overflow.
        const POINT offset{SaturatedDifference(pt.x, rc.left), SaturatedDifference(pt.y, rc.top)};
        const SIZE size{SaturatedDifference(rc.right, rc.left),
                        SaturatedDifference(rc.bottom, rc.top)};
        for (POINT to : {POINT{350, 450}, POINT{0, 899}, POINT{699, 0}}) {
            (void)MovePlace(SaturatedDifference(to.x, offset.x),
                            SaturatedDifference(to.y, offset.y), size.cx, size.cy, limits);
            // sized is shared by the four corners; no result is checked here, only the arithmetic
            // is run.
            RECT sized{};
            for (DragMode corner : {DRAG_SIZE_BOTTOMRIGHT, DRAG_SIZE_BOTTOMLEFT, DRAG_SIZE_TOPRIGHT,
                                    DRAG_SIZE_TOPLEFT})
                (void)SizeFromCorner(corner, rc, size, to, kMinPictureSize, &sized);
            for (CropEdge edge : {EDGE_LEFT, EDGE_TOP, EDGE_RIGHT, EDGE_BOTTOM}) {
                // These are fresh copies for each edge, so one crop's outputs do not feed the
                // next.
                RECT place = rc, source = item.rcSource;
                (void)CropAtEdge(edge, CropStart{rc, item.rcSource}, item.nKind == ITEM_PICTURE,
                                 item.nSrcWidth, item.nSrcHeight, to, &place, &source);
            }
        }
    }
    // The geometry of drawing it at export and printing scales.
    for (float scale : {0.5f, 1.0f, 4.2f, 12.5f}) {
        const Rect64 dest = ScaleRect64(rc, scale);
        (void)ScaleRect(rc, scale);
        (void)TextCharHeight(dest.bottom - dest.top, item.nLines);
        RECT d{}, src{};
        (void)VisiblePicturePart(dest, item.rcSource, item.nSrcWidth, item.nSrcHeight,
                                 RECT{0, 0, 3000, 3000}, d, src);
        (void)VisiblePicturePart(dest, FullSizeSource(item.rcSource, 2 * 21 + 1, 2 * 17 + 1), 43,
                                 35, RECT{0, 0, 9000, 12000}, d, src);
    }
}

// The input written to the scratch file for readers that take a path.
bool WriteScratch(const std::uint8_t* data, std::size_t size, const std::string& path,
                  std::string& failure) {
    // When the file opens, it is always closed, even after a short write, and a failed close also
    // counts as a failure.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(data, 1, size, f) == size;
    if (!f || std::fclose(f) != 0 || !written) {
        failure = "cannot write " + path;
        return false;
    }
    return true;
}

// Sizes read at full (index 0) and half size (index 1): when both were read,
// the half size must be the full size halved and rounded up.
bool HalfSizeMatches(const int sizes[2][2], const bool read[2], std::string& failure) {
    // For example, a full size of 7 x 5 must give a half size of 4 x 3. The test applies only when
    // both reads succeeded.
    if (read[0] && read[1] &&
        (sizes[1][0] != (sizes[0][0] + 1) / 2 || sizes[1][1] != (sizes[0][1] + 1) / 2)) {
        failure = FormatC("full size %d x %d, half size %d x %d", sizes[0][0], sizes[0][1],
                          sizes[1][0], sizes[1][1]);
        return false;
    }
    return true;
}

} // namespace

bool CheckAlbumInput(const std::uint8_t* data, std::size_t size, std::string& failure) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const AlbumParse first = ParseAlbumText(text);
    // A refusal is an accepted outcome; only an album that was read goes on to the round trip.
    if (first.refusal != AlbumRefusal::None)
        return true;
    for (const Page& page : first.pages)
        for (const PageItem& item : page.items)
            DragItem(item);
    // The orientations that count and the reason they are ignored never
    // come together (a key given twice counts once).
    if (!first.extras.orientations.empty() && !first.extras.orientationProblem.empty()) {
        failure = "orientations are kept although they are said to be ignored";
        return false;
    }
    // The writer writes a nameless font as Arial; a record read from a file
    // always has a name, so the round trip is exact.
    const std::string written = FormatAlbumText(first.pages, first.extras);
    const AlbumParse second = ParseAlbumText(written);
    if (second.refusal != AlbumRefusal::None) {
        failure = "the written album is refused";
        return false;
    }
    // Page inches are written to a thousandth of an inch.
    const AlbumExtras &x = first.extras, &y = second.extras;
    // Only page 1's inches are compared, since only page 1's are written as the album's own.
    if (x.nPixelsPerInch != y.nPixelsPerInch ||
        std::fabs(first.pages[0].fWidthInches - second.pages[0].fWidthInches) > 0.001f ||
        std::fabs(first.pages[0].fHeightInches - second.pages[0].fHeightInches) > 0.001f) {
        failure = "the resolution or page size changed in a write and read";
        return false;
    }
    if (x.unknownLines != y.unknownLines || x.unreadPages != y.unreadPages) {
        failure = "lines of unknown keys or unread pages changed in a write and read";
        return false;
    }
    if (first.pages.size() != second.pages.size()) {
        failure = FormatC("%zu pages read back as %zu", first.pages.size(), second.pages.size());
        return false;
    }
    for (std::size_t p = 0; p < first.pages.size(); ++p) {
        const std::vector<PageItem>&was = first.pages[p].items, &now = second.pages[p].items;
        // Only the count of the template's slots is compared, not their values.
        if (now.size() != was.size() ||
            first.pages[p].unknownLines != second.pages[p].unknownLines ||
            first.pages[p].templateSlots.nCount != second.pages[p].templateSlots.nCount) {
            failure = FormatC("page %zu: %zu records read back as %zu, or its unknown lines or "
                              "template changed",
                              p + 1, was.size(), now.size());
            return false;
        }
        for (std::size_t i = 0; i < was.size(); ++i) {
            const std::string what = Difference(was[i], now[i]);
            if (!what.empty()) {
                failure = FormatC("page %zu record %zu: the %s changed in a write and read", p + 1,
                                  i, what.c_str());
                return false;
            }
        }
    }
    // Whichever page comes first, every page keeps its own unknown lines and
    // the album its own: each page (of the first sixteen) moved to the front.
    for (std::size_t p = 1; p < std::min<std::size_t>(first.pages.size(), 16); ++p) {
        // For p = 2, pages A B C D become C A B D: only page p moves, and the rest keep their
        // order.
        std::vector<Page> moved = first.pages;
        std::rotate(moved.begin(), moved.begin() + static_cast<long>(p),
                    moved.begin() + static_cast<long>(p) + 1);
        const AlbumParse back = ParseAlbumText(FormatAlbumText(moved, first.extras));
        // The album's unknown lines are compared with the originals, and each page's with those of
        // its moved copy.
        bool same = back.pages.size() == moved.size() && back.extras.unknownLines == x.unknownLines;
        for (std::size_t q = 0; same && q < moved.size(); ++q)
            same = back.pages[q].unknownLines == moved[q].unknownLines;
        if (!same) {
            failure = FormatC("page %zu moved to the front: unknown lines changed in a write "
                              "and read",
                              p + 1);
            return false;
        }
    }
    return true;
}

bool CheckTemplateInput(const std::uint8_t* data, std::size_t size, std::string& failure) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<TemplateSlot> slots;
    std::string reason;
    // A refusal must carry a reason; a refusal with a reason is an accepted outcome.
    if (!ParseTemplateText(text, slots, reason)) {
        if (reason.empty()) {
            failure = "refused without a reason";
            return false;
        }
        return true;
    }
    if (slots.size() > static_cast<std::size_t>(MAX_SLOTS)) {
        failure = FormatC("%zu slots accepted", slots.size());
        return false;
    }
    // Pages from a tiny window to the largest export, pictures of extreme shapes.
    static const int kPages[][2] = {{1, 1}, {700, 900}, {3000, 3000}, {32767, 32767}};
    static const double kAspects[] = {1e-9, 0.75, 1.0, 1.5, 1e9};
    // Pictures fitted into slots on the page (values 0 to 1) are saved as a
    // template that must read back; slots elsewhere fit far off the page.
    auto onPage = [](const TemplateSlot& s) {
        for (float v : {s.fCenterX, s.fCenterY, s.fWidth, s.fHeight})
            if (!(v >= 0.0f && v <= 1.0f))
                return false;
        return true;
    };
    std::vector<RECT> placements;
    for (const TemplateSlot& slot : slots) {
        for (const auto& page : kPages) {
            const RECT rc = SlotRect(slot, page[0], page[1]);
            (void)InsideSlotRect(rc, page[0] / 2, page[1] / 2);
            for (double aspect : kAspects) {
                RECT fitted{};
                // Only fits on the 700 x 900 page, for slots lying on the page, are collected,
                // which matches the page size given to FormatTemplateText below.
                if (FitIntoSlot(slot, aspect, page[0], page[1], fitted) && page[0] == 700 &&
                    onPage(slot))
                    placements.push_back(fitted);
            }
        }
    }
    // A template saved from what was fitted reads back.
    if (!placements.empty() && placements.size() <= static_cast<std::size_t>(MAX_SLOTS) &&
        !ParseTemplateText(FormatTemplateText(placements, 700, 900), slots, reason)) {
        failure = "a template saved from fitted slots is refused: " + reason;
        return false;
    }
    return true;
}

bool CheckJpegInput(const std::uint8_t* data, std::size_t size, const std::string& scratchPath,
                    std::string& failure) {
    if (!WriteScratch(data, size, scratchPath, failure))
        return false;
    int sizes[2][2] = {};
    bool read[2] = {};
    // Half size is read first, then full size; denom - 1 selects the index, so 2 uses index 1 and
    // 1 uses index 0.
    for (int denom : {2, 1}) {
        unsigned char* pixels = nullptr;
        // The -1 values let the check see a refused picture that still wrote its outputs.
        int w = -1, h = -1;
        if (!ReadJpegPicture(scratchPath.c_str(), &pixels, &w, &h, denom)) {
            if (pixels || w != -1 || h != -1) {
                failure = "a refused picture changed its outputs";
                return false;
            }
            continue;
        }
        // At 3 bytes per pixel, 100 x 50 gives 15000. A negative size wraps in the casts, but the
        // w and h tests in the same condition refuse it anyway.
        const unsigned long long bytes = 3ull * static_cast<unsigned>(w) * static_cast<unsigned>(h);
        if (!pixels || w <= 0 || h <= 0 || w > MAX_PICTURE_WIDTH || bytes > MAX_PICTURE_BYTES) {
            failure = FormatC("1/%d gave %d x %d pixels", denom, w, h);
            std::free(pixels);
            return false;
        }
        // The buffer must hold every row: touch its last byte.
        volatile unsigned char last = pixels[bytes - 1];
        (void)last;
        // The handle is only made and freed at once: the conversion itself is what is exercised.
        if (HGLOBAL dib = MakeDibImage(24, w, h, pixels))
            GlobalFree(dib);
        std::free(pixels);
        read[denom - 1] = true;
        sizes[denom - 1][0] = w;
        sizes[denom - 1][1] = h;
    }
    return HalfSizeMatches(sizes, read, failure);
}

bool CheckPictureInput(const std::uint8_t* data, std::size_t size, const std::string& scratchPath,
                       std::string& failure) {
    if (!WriteScratch(data, size, scratchPath, failure))
        return false;
    int sizes[2][2] = {};
    bool read[2] = {};
    for (int denom : {2, 1}) {
        std::string log;
        DecodedPicture picture = ReadPicture(scratchPath, denom, ORIENTATION_FROM_FILE, log);
        if (!picture.ok) {
            if (picture.pixels) {
                failure = "a refused picture left pixels";
                return false;
            }
            continue;
        }
        const int w = picture.width, h = picture.height;
        const unsigned long long bytes = 3ull * static_cast<unsigned>(w) * static_cast<unsigned>(h);
        if (!picture.pixels || w <= 0 || h <= 0 || w > MAX_PICTURE_WIDTH ||
            bytes > MAX_PICTURE_BYTES) {
            failure = FormatC("1/%d gave %d x %d pixels", denom, w, h);
            std::free(picture.pixels);
            return false;
        }
        // As in the JPEG check, touching the last byte shows that the buffer holds every row.
        volatile unsigned char last = picture.pixels[bytes - 1];
        (void)last;
        // The same bytes held in memory read as their file does.
        std::string memoryLog;
        DecodedPicture fromBytes =
            ReadPictureBytes(data, size, denom, ORIENTATION_FROM_FILE, scratchPath, memoryLog);
        // memcmp runs only when the second read succeeded with the same size, so it stays within
        // both buffers. Both buffers are freed whatever the outcome.
        const bool same = fromBytes.ok && fromBytes.width == w && fromBytes.height == h &&
                          std::memcmp(fromBytes.pixels, picture.pixels, bytes) == 0;
        std::free(fromBytes.pixels);
        std::free(picture.pixels);
        if (!same) {
            failure = FormatC("1/%d: the bytes in memory read otherwise than the file", denom);
            return false;
        }
        read[denom - 1] = true;
        // Compared as the file holds it: the turn of its orientation undone.
        const bool turned = QuarterTurnsOf(picture.orientation) % 2 == 1;
        // A file of 801 x 600 turned a quarter reads as 600 x 801 at full size and 300 x 401 at
        // half size. Undone, these give 801 x 600 and 401 x 300, which pass the rounding-up test.
        sizes[denom - 1][0] = turned ? h : w;
        sizes[denom - 1][1] = turned ? w : h;
    }
    return HalfSizeMatches(sizes, read, failure);
}

const std::string& FuzzScratchPath(const char* target) {
    // The path is built once per process, at the first call, so a later call's target is not used.
    // TMPDIR is used when set and non-empty, else /tmp, and the process id keeps processes apart.
    static const std::string path = [target] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/zelbrin_fuzz_" + target + "_" +
               std::to_string(getpid());
    }();
    // Being a static's initialiser, the removal is registered once, at the first call, after the
    // path exists.
    static const int removed = std::atexit([] { std::remove(path.c_str()); });
    (void)removed;
    return path;
}
