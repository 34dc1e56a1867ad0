#include "imaging/jpeg_reader.h"

#include "imaging/colour.h"
#include "imaging/orientation.h"

#include "imaging/picture_buffer.h"
#include "base/safe_file.h"

#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <jpeglib.h>

#include <jerror.h>

namespace {

// The library's error manager followed by the jump buffer its error_exit uses.
struct ReaderErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf setjmp_buffer;
    const char* path;
    bool refused;                 // the refusal has said why already
    std::string* log;             // what would go to stderr, kept for the caller
    bool headerRead;              // the error came while decoding, not while reading the header
    char reason[JMSG_LENGTH_MAX]; // the library's error
    char damage[JMSG_LENGTH_MAX]; // its first warning of damaged data
};

// Appends one printf-formatted message to the log.
void Log(std::string* log, const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length > 0) {
        const std::size_t at = log->size();
        log->resize(at + static_cast<std::size_t>(length) + 1);
        std::vsnprintf(log->data() + at, static_cast<std::size_t>(length) + 1, format, again);
        log->resize(at + static_cast<std::size_t>(length));
    }
    va_end(again);
}

// The library prints nothing: its error becomes the refusal's reason.
void KeepLibraryMessage(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ReaderErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->reason);
}

// The library's warnings: those that say the data is damaged (parts of the
// picture are left gray) are kept, the first as the reason; the rest, such
// as stray bytes after the picture's data, do not matter to the user.
void KeepDamage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        break;
    default:
        return;
    }
    auto* err = reinterpret_cast<ReaderErrorMgr*>(cinfo->err);
    if (err->damage[0] == '\0')
        (*cinfo->err->format_message)(cinfo, err->damage);
    ++cinfo->err->num_warnings;
}

// Each scan of a progressive or multi-scan file passes over every block of
// the picture again, so a small file of thousands of scans decodes for
// minutes. Encoders write about ten; more than this is refused.
constexpr int kMaxScans = 100;

// Called by the library at every row of input it consumes.
void CheckScanCount(j_common_ptr cinfo) {
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number <= kMaxScans)
        return;
    auto* err = reinterpret_cast<ReaderErrorMgr*>(cinfo->err);
    Log(err->log, "%s: more than %d scans, refused\n", err->path, kMaxScans);
    err->refused = true;
    std::longjmp(err->setjmp_buffer, 1);
}

void ReaderErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ReaderErrorMgr*>(cinfo->err);
    KeepLibraryMessage(cinfo);
    std::longjmp(err->setjmp_buffer, 1);
}

// Everything here is plain data: the longjmp from the library's frames back to
// the setjmp below must not skip a destructor. Values that change after setjmp
// live in this heap record, so they are valid after the jump.
struct ReadState {
    jpeg_decompress_struct cinfo;
    ReaderErrorMgr jerr;
    jpeg_progress_mgr progress;
    std::FILE* file;           // the file read, or null for bytes in memory
    const unsigned char* data; // the bytes read when there is no file
    std::size_t size;
    unsigned long long fileBytes; // the file's or the bytes' size
    unsigned char* pixels;
    unsigned char* cmyk;             // a CMYK picture's inks
    std::vector<unsigned char>* icc; // the file's colour profile
};

// A decode needs the whole-image coefficient buffer for multi-scan files;
// the 4 MiB working limit would refuse those, so they may use the picture limit.
constexpr long kWorkingMemory = 4194304;

// The output size at 1/denom, and whether the picture may be decoded: not
// too large, not a tiny file claiming a huge picture; a multi-scan file gets
// the memory its whole-picture buffer needs. A refusal is logged.
bool WithinLimits(ReadState* st, unsigned denom, unsigned long& width, unsigned long& height,
                  std::string& log) {
    const char* path = st->jerr.path;
    st->cinfo.scale_denom = denom;
    width = st->cinfo.image_width / denom + (st->cinfo.image_width % denom ? 1 : 0);
    height = st->cinfo.image_height / denom + (st->cinfo.image_height % denom ? 1 : 0);
    const unsigned long long bytes = 3ull * width * height;
    if (width > static_cast<unsigned long>(MAX_PICTURE_WIDTH) || bytes > MAX_PICTURE_BYTES) {
        // The size in the file, whatever the scale it was asked at.
        Log(&log, "%s: picture of %u x %u pixels is too large\n", path, st->cinfo.image_width,
            st->cinfo.image_height);
        return false;
    }
    const unsigned long long fileBytes = st->fileBytes;
    // The whole picture is entropy-decoded at either scale.
    const unsigned long long fullPixels =
        static_cast<unsigned long long>(st->cinfo.image_width) * st->cinfo.image_height;
    if (fullPixels > kBombPixelFloor && fullPixels / kMaxPixelsPerByte > fileBytes) {
        Log(&log, "%s: %u x %u pixels from %llu bytes, refused\n", path, st->cinfo.image_width,
            st->cinfo.image_height, fileBytes);
        return false;
    }
    // Progressive files and sequential ones with more than one scan (colour
    // components in scans of their own) both buffer the whole picture's
    // coefficients; the pixel, scan-count and bomb limits still bound them.
    if (jpeg_has_multiple_scans(&st->cinfo))
        st->cinfo.mem->max_memory_to_use = static_cast<long>(MAX_PICTURE_BYTES);
    return true;
}

// The one way out of a decode: the library's state and the file go, and the
// pixels too unless they were handed over (ok).
BOOL Finish(ReadState* st, BOOL ok) {
    jpeg_destroy_decompress(&st->cinfo);
    if (st->file)
        std::fclose(st->file);
    std::free(st->cmyk);
    if (!ok)
        std::free(st->pixels);
    std::free(st);
    return ok;
}

// The reading's state for an open file (or, when file is null, for the
// bytes data), its errors and messages routed to the log; null (the file
// closed) when there is no memory for it.
ReadState* NewReadState(std::FILE* file, const char* path, std::string& log,
                        const unsigned char* data = nullptr, std::size_t size = 0) {
    auto* st = static_cast<ReadState*>(std::calloc(1, sizeof(ReadState)));
    if (!st) {
        if (file)
            std::fclose(file);
        return nullptr;
    }
    st->file = file;
    st->data = data;
    st->size = size;
    struct stat info {};
    st->fileBytes = !file ? size
                    : fstat(fileno(file), &info) == 0
                        ? static_cast<unsigned long long>(info.st_size)
                        : 0;
    st->cinfo.err = jpeg_std_error(&st->jerr.pub);
    st->jerr.pub.error_exit = ReaderErrorExit;
    st->jerr.pub.output_message = KeepLibraryMessage;
    st->jerr.pub.emit_message = KeepDamage;
    st->jerr.path = path;
    st->jerr.log = &log;
    st->progress.progress_monitor = CheckScanCount;
    return st;
}

// The orientation the file's Orientation tag gives; a damaged one is 1 and
// said once.
int FileOrientation(ReadState* st, const char* path, std::string& log) {
    for (jpeg_saved_marker_ptr m = st->cinfo.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data_length < 6 ||
            std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        std::string problem;
        const int orientation = ExifOrientation(m->data, m->data_length, problem);
        if (!problem.empty())
            Log(&log, "%s: %s; it is shown as stored\n", path, problem.c_str());
        return orientation;
    }
    return 1;
}

// Decodes every row into st->pixels (width x height RGB, as the limits
// found); a CMYK picture's inks go into st->cmyk first and through the
// colour management at once. False when the library's output size differs.
bool ReadRows(ReadState* st, unsigned long width, unsigned long height, const char* path,
              std::string& log) {
    jpeg_start_decompress(&st->cinfo);
    const bool cmyk = st->cinfo.out_color_space == JCS_CMYK;
    // The library's output size is the same rounded-up division.
    if (st->cinfo.output_width != width || st->cinfo.output_height != height ||
        st->cinfo.output_components != (cmyk ? 4 : 3))
        return false;
    unsigned char* out = cmyk ? st->cmyk : st->pixels;
    const std::size_t rowBytes = (cmyk ? 4u : 3u) * st->cinfo.output_width;
    while (st->cinfo.output_scanline < st->cinfo.output_height) {
        JSAMPROW row = out + static_cast<std::size_t>(st->cinfo.output_scanline) * rowBytes;
        jpeg_read_scanlines(&st->cinfo, &row, 1);
    }
    jpeg_finish_decompress(&st->cinfo);
    // Adobe's CMYK files store their inks inverted.
    if (cmyk)
        ConvertCmykToSrgb(st->cmyk, static_cast<std::size_t>(width) * height,
                          st->cinfo.saw_Adobe_marker ? SampleLayout::CmykInverted
                                                     : SampleLayout::Cmyk,
                          *st->icc, st->pixels, path, log);
    return true;
}

// The pixels upright, as the camera took them; false when out of memory.
bool TurnUpright(ReadState* st, int& w, int& h, int orientation) {
    if (orientation == 1)
        return true;
    unsigned char* upright = OrientedPixels(st->pixels, w, h, orientation, w, h);
    if (!upright)
        return false;
    std::free(st->pixels);
    st->pixels = upright;
    return true;
}

} // namespace

BOOL ReadJpegPicture(const char* path, unsigned char** ppPixels, int* pWidth, int* pHeight,
                     int nScaleDenom, int* pOrientation) {
    std::string log;
    const BOOL ok =
        ReadJpegPictureLogged(path, ppPixels, pWidth, pHeight, nScaleDenom, log, pOrientation);
    std::fputs(log.c_str(), stderr);
    return ok;
}

namespace {

// The decode from an open reading state, which it ends.
BOOL Decode(ReadState* st, const char* path, unsigned char** ppPixels, int* pWidth, int* pHeight,
            int nScaleDenom, std::string& log, int* pOrientation, JpegDetails* pDetails) {
    // The profile is read whatever the caller wants, since CMYK needs it.
    std::vector<unsigned char> profile;
    st->icc = &profile;

    if (setjmp(st->jerr.setjmp_buffer)) {
        if (!st->jerr.refused)
            Log(&log,
                st->jerr.headerRead ? "%s: its JPEG data cannot be decoded (%s)\n"
                                    : "%s: not a picture this program can read (%s)\n",
                path, st->jerr.reason);
        return Finish(st, FALSE);
    }

    jpeg_create_decompress(&st->cinfo);
    st->cinfo.mem->max_memory_to_use = kWorkingMemory;
    st->cinfo.progress = &st->progress;
    if (st->file)
        jpeg_stdio_src(&st->cinfo, st->file);
    else
        jpeg_mem_src(&st->cinfo, st->data, static_cast<unsigned long>(st->size));
    jpeg_save_markers(&st->cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&st->cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&st->cinfo, TRUE);
    st->jerr.headerRead = true;
    st->cinfo.scale_num = 1;
    {
        JOCTET* icc = nullptr;
        unsigned int iccSize = 0;
        if (jpeg_read_icc_profile(&st->cinfo, &icc, &iccSize) && icc && iccSize > 0)
            st->icc->assign(icc, icc + iccSize);
        std::free(icc);
    }
    const int orientation = pOrientation && *pOrientation != ORIENTATION_FROM_FILE
                                ? *pOrientation
                                : FileOrientation(st, path, log);

    // Gray pictures come out as RGB; CMYK ones as inks, converted row by row.
    if (st->cinfo.num_components == 1) {
        st->cinfo.out_color_space = JCS_RGB;
    } else if (st->cinfo.num_components == 4) {
        st->cinfo.out_color_space = JCS_CMYK;
    } else if (st->cinfo.num_components != 3) {
        Log(&log, "%s: a JPEG of %d colour components cannot be read\n", path,
            st->cinfo.num_components);
        st->jerr.refused = true;
        return Finish(st, FALSE);
    }

    const unsigned denom = static_cast<unsigned>(JpegScaleDenom(nScaleDenom));
    unsigned long width = 0, height = 0;
    if (!WithinLimits(st, denom, width, height, log))
        return Finish(st, FALSE);
    const unsigned long long bytes = 3ull * width * height;
    st->pixels = static_cast<unsigned char*>(std::malloc(bytes ? bytes : 1));
    if (st->cinfo.out_color_space == JCS_CMYK)
        st->cmyk = static_cast<unsigned char*>(std::malloc(bytes ? bytes / 3 * 4 : 1));
    if (!st->pixels || (st->cinfo.out_color_space == JCS_CMYK && !st->cmyk)) {
        Log(&log, "%s: not enough memory\n", path);
        return Finish(st, FALSE);
    }

    int w = static_cast<int>(width), h = static_cast<int>(height);
    if (!ReadRows(st, width, height, path, log)) {
        Log(&log, "%s: its JPEG data cannot be decoded\n", path);
        return Finish(st, FALSE);
    }
    if (!TurnUpright(st, w, h, orientation)) {
        Log(&log, "%s: not enough memory\n", path);
        return Finish(st, FALSE);
    }
    *ppPixels = st->pixels;
    *pWidth = w;
    *pHeight = h;
    if (pOrientation)
        *pOrientation = orientation;
    if (st->jerr.damage[0] != '\0')
        Log(&log, "%s: its data is damaged (%s); what could be read is shown\n", path,
            st->jerr.damage);
    if (pDetails) {
        // A CMYK picture's profile has been used already.
        if (st->cinfo.out_color_space != JCS_CMYK)
            pDetails->profile = *st->icc;
        pDetails->gray = st->cinfo.num_components == 1;
        const bool turned = QuarterTurnsOf(orientation) % 2 == 1;
        pDetails->fullWidth =
            static_cast<int>(turned ? st->cinfo.image_height : st->cinfo.image_width);
        pDetails->fullHeight =
            static_cast<int>(turned ? st->cinfo.image_width : st->cinfo.image_height);
        pDetails->damage = st->jerr.damage;
    }
    return Finish(st, TRUE);
}

} // namespace

BOOL ReadJpegPictureLogged(const char* path, unsigned char** ppPixels, int* pWidth, int* pHeight,
                           int nScaleDenom, std::string& log, int* pOrientation,
                           JpegDetails* pDetails) {
    // Only regular files: a pipe or device named like a picture would block or never end.
    std::FILE* file = OpenRegularFileForReading(path);
    if (!file) {
        struct stat info {};
        Log(&log,
            stat(path, &info) != 0  ? "%s: the file cannot be found\n"
            : S_ISDIR(info.st_mode) ? "%s: it is a folder, not a picture\n"
                                    : "%s: the file cannot be opened\n",
            path);
        return FALSE;
    }
    ReadState* st = NewReadState(file, path, log);
    return st ? Decode(st, path, ppPixels, pWidth, pHeight, nScaleDenom, log, pOrientation,
                       pDetails)
              : FALSE;
}

BOOL ReadJpegBytesLogged(const unsigned char* data, std::size_t size, const char* name,
                         unsigned char** ppPixels, int* pWidth, int* pHeight, int nScaleDenom,
                         std::string& log, int* pOrientation, JpegDetails* pDetails) {
    ReadState* st = NewReadState(nullptr, name, log, data, size);
    return st ? Decode(st, name, ppPixels, pWidth, pHeight, nScaleDenom, log, pOrientation,
                       pDetails)
              : FALSE;
}

std::size_t JpegDecodeWorkingSet(const char* path) {
    // The library's buffers for rows and tables, at most its working limit.
    constexpr std::size_t kLittle = static_cast<std::size_t>(kWorkingMemory);
    std::FILE* file = OpenRegularFileForReading(path);
    if (!file)
        return kLittle;
    std::string log;
    ReadState* st = NewReadState(file, path, log);
    if (!st)
        return kLittle;
    if (setjmp(st->jerr.setjmp_buffer)) {
        Finish(st, FALSE);
        return kLittle;
    }
    jpeg_create_decompress(&st->cinfo);
    jpeg_stdio_src(&st->cinfo, st->file);
    jpeg_read_header(&st->cinfo, TRUE);
    std::size_t bytes = kLittle;
    if (jpeg_has_multiple_scans(&st->cinfo)) {
        // 64 coefficients of two bytes for every block of every component.
        for (int c = 0; c < st->cinfo.num_components; ++c) {
            const jpeg_component_info& comp = st->cinfo.comp_info[c];
            bytes += static_cast<std::size_t>(comp.width_in_blocks) * comp.height_in_blocks *
                     DCTSIZE2 * sizeof(JCOEF);
        }
    }
    Finish(st, FALSE);
    return bytes;
}
