// PNG through libpng: every bit depth, palette, grayscale and alpha become
// 8-bit RGB over white; the iCCP profile and the eXIf orientation are kept.
#include "imaging/format_readers.h"

#include "imaging/orientation.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct MemoryInput {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > in->size - in->at)
        png_error(png, "the file ends early");
    std::memcpy(out, in->data + in->at, length);
    in->at += length;
}

// Everything the jump back to setjmp must find intact lives here (on the
// heap, plain data only: it is calloc'ed).
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* rgba = nullptr;
    png_bytep* rows = nullptr;
    png_uint_32 width = 0, height = 0;
    bool alpha = false;
    std::string* log = nullptr;
    const std::string* name = nullptr;
    // Once the pixels are being read, a fault keeps what was read: its
    // reason goes into the damage line instead of a refusal.
    bool readingPixels = false;
    char damage[160] = {};
};

void OnError(png_structp png, png_const_charp message) {
    auto* st = static_cast<PngRead*>(png_get_error_ptr(png));
    if (st->readingPixels)
        std::snprintf(st->damage, sizeof st->damage, "%s", message);
    else
        *st->log += *st->name + ": " + message + "\n";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The read rows as RGB over white, packed at the front of the buffer, into out.
void Deliver(PngRead& st, RawPicture& out) {
    const std::size_t count = st.alpha ? static_cast<std::size_t>(st.width) * st.height : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = st.rgba + 4 * i;
        const unsigned a = p[3];
        const unsigned char r = OverWhite(p[0], a), g = OverWhite(p[1], a), b = OverWhite(p[2], a);
        st.rgba[3 * i] = r;
        st.rgba[3 * i + 1] = g;
        st.rgba[3 * i + 2] = b;
    }
    out.pixels = st.rgba;
    out.width = static_cast<int>(st.width);
    out.height = static_cast<int>(st.height);
}

} // namespace

bool ReadPng(const unsigned char* data, std::size_t size, int denom, const std::string& name,
             RawPicture& out, std::string& log) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        log += name + ": not a PNG picture\n";
        return false;
    }
    MemoryInput input{data, size, 0};
    auto* st = static_cast<PngRead*>(std::calloc(1, sizeof(PngRead)));
    if (!st)
        return false;
    st->log = &log;
    st->name = &name;
    st->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, st, OnError, OnWarning);
    st->info = st->png ? png_create_info_struct(st->png) : nullptr;
    const auto finish = [&](bool ok) {
        png_destroy_read_struct(&st->png, &st->info, nullptr);
        if (!ok)
            std::free(st->rgba);
        std::free(st->rows);
        std::free(st);
        return ok;
    };
    if (!st->info)
        return finish(false);
    if (setjmp(png_jmpbuf(st->png))) {
        if (!st->readingPixels)
            return finish(false);
        // Cut short or broken: the rows read are kept, the others stay gray.
        log += name + ": its data is damaged (" + st->damage + "); what could be read is shown\n";
        out.damaged = true;
        Deliver(*st, out);
        return finish(true);
    }
    png_set_read_fn(st->png, &input, ReadFromMemory);
    png_set_crc_action(st->png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(st->png, st->info);
    const png_uint_32 w = png_get_image_width(st->png, st->info);
    const png_uint_32 h = png_get_image_height(st->png, st->info);
    if (!PictureSizeAllowed(w, h, size, denom, name, log))
        return finish(false);
    // The profile and the camera's orientation, when the file has them.
    png_charp profileName = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(st->png, st->info, &profileName, &compression, &profile, &profileSize) &&
        profile && profileSize > 0)
        out.icc.assign(profile, profile + profileSize);
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(st->png, st->info, &exifSize, &exif) && exif && exifSize > 0) {
        std::string block("Exif\0\0", 6);
        block.append(reinterpret_cast<const char*>(exif), exifSize);
        std::string problem;
        out.fileOrientation = ExifOrientation(reinterpret_cast<const unsigned char*>(block.data()),
                                              block.size(), problem);
    }
    // Every kind becomes 8-bit RGB, or RGBA when it has transparency.
    const png_byte type = png_get_color_type(st->png, st->info);
    out.gray = (type & PNG_COLOR_MASK_COLOR) == 0;
    const bool alpha =
        (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(st->png, st->info, PNG_INFO_tRNS) != 0;
    const std::size_t channels = alpha ? 4 : 3;
    png_set_expand(st->png);
    png_set_strip_16(st->png);
    png_set_gray_to_rgb(st->png);
    png_set_interlace_handling(st->png);
    png_read_update_info(st->png, st->info);
    if (png_get_rowbytes(st->png, st->info) != channels * w) {
        log += name + ": unexpected PNG layout\n";
        return finish(false);
    }
    st->rgba = static_cast<unsigned char*>(std::malloc(channels * w * h));
    st->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!st->rgba || !st->rows) {
        log += name + ": not enough memory\n";
        return finish(false);
    }
    for (png_uint_32 y = 0; y < h; ++y)
        st->rows[y] = st->rgba + channels * w * y;
    // Rows the data never reaches stay gray (opaque where there is alpha).
    std::memset(st->rgba, 0x80, channels * w * h);
    for (std::size_t i = 0; alpha && i < static_cast<std::size_t>(w) * h; ++i)
        st->rgba[4 * i + 3] = 0xFF;
    st->width = w;
    st->height = h;
    st->alpha = alpha;
    st->readingPixels = true;
    png_read_image(st->png, st->rows);
    Deliver(*st, out);
    return finish(true);
}
