// TIFF through libtiff: the first page, 8 and 16 bits, RGB, grayscale and
// palette through libtiff's RGBA reading, CMYK through the colour
// management; the ICC profile tag is kept.
#include "imaging/format_readers.h"

#include "imaging/colour.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

struct MemoryFile {
    const unsigned char* data;
    toff_t size;
    toff_t at;
};

// Copies at most what is left after the position, so a read at or past the end gives 0 bytes,
// which libtiff takes as the file's end. For example, with size 100, at 90 and n 20, take is 10
// and at becomes 100.
tsize_t Read(thandle_t h, tdata_t buffer, tsize_t n) {
    auto* f = static_cast<MemoryFile*>(h);
    if (n < 0)
        return 0;
    const toff_t left = f->at < f->size ? f->size - f->at : 0;
    const toff_t take = static_cast<toff_t>(n) < left ? static_cast<toff_t>(n) : left;
    std::memcpy(buffer, f->data + f->at, take);
    f->at += take;
    return static_cast<tsize_t>(take);
}
// Nothing is ever written: the picture is opened for reading only.
tsize_t Write(thandle_t, tdata_t, tsize_t) {
    return 0;
}
// The position is not bounded here; a seek past the end is caught by Read, which then gives
// nothing.
toff_t Seek(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(h);
    toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->at : f->size;
    f->at = base + offset;
    return f->at;
}
int Close(thandle_t) {
    return 0;
}
toff_t Size(thandle_t h) {
    return static_cast<MemoryFile*>(h)->size;
}
// Returning 0 offers no mapping, so libtiff reads through Read; the "m" in the open mode asks for
// no mapping too.
int Map(thandle_t, tdata_t*, toff_t*) {
    return 0;
}
void Unmap(thandle_t, tdata_t, toff_t) {}

// libtiff's messages are not the user's: the reader says why it refuses.
void Quiet(const char*, const char*, va_list) {}

// A CMYK picture of 8-bit contiguous samples, row by row.
bool ReadCmyk(TIFF* tif, std::uint32_t w, std::uint32_t h, const std::string& name, RawPicture& out,
              std::string& log) {
    // Only the first 4 x w bytes of each scanline are copied, so the scanline must be at least
    // that long; any bytes beyond it are skipped.
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    if (rowBytes < static_cast<tmsize_t>(4ull * w)) {
        log += name + ": unexpected TIFF layout\n";
        return false;
    }
    // The inks of every row, then through the colour management at once.
    std::vector<unsigned char> inks(4ull * w * h);
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    for (std::uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tif, row.data(), y, 0) < 0) {
            log += name + ": the TIFF data cannot be read\n";
            return false;
        }
        std::copy_n(row.data(), 4ull * w, inks.data() + 4ull * w * y);
    }
    auto* rgb = static_cast<unsigned char*>(std::malloc(3ull * w * h));
    if (!rgb) {
        log += name + ": not enough memory\n";
        return false;
    }
    // The file's profile, which may be empty, is passed along. The profile is then cleared so that
    // DecodeOtherFormat, which converts whenever icc is not empty, does not convert these pixels a
    // second time.
    ConvertCmykToSrgb(inks.data(), static_cast<std::size_t>(w) * h, SampleLayout::Cmyk, out.icc,
                      rgb, name, log);
    out.icc.clear(); // already sRGB
    out.pixels = rgb;
    return true;
}

// An RGB picture of 8-bit contiguous samples, row by row: the common case,
// read without libtiff's RGBA conversion.
bool ReadRgbRows(TIFF* tif, std::uint32_t w, std::uint32_t h, const std::string& name,
                 RawPicture& out, std::string& log) {
    // Rows are read straight into their slots in the output, so a scanline of any other size would
    // not fit 3 x w bytes.
    if (TIFFScanlineSize(tif) != static_cast<tmsize_t>(3ull * w)) {
        log += name + ": unexpected TIFF layout\n";
        return false;
    }
    auto* rgb = static_cast<unsigned char*>(std::malloc(3ull * w * h));
    if (!rgb) {
        log += name + ": not enough memory\n";
        return false;
    }
    for (std::uint32_t y = 0; y < h; ++y)
        if (TIFFReadScanline(tif, rgb + 3ull * w * y, y, 0) < 0) {
            std::free(rgb);
            log += name + ": the TIFF data cannot be read\n";
            return false;
        }
    out.pixels = rgb;
    return true;
}

} // namespace

// The comma expression installs both quiet handlers when the static is first initialised, which
// happens once per process and is thread-safe in C++11; later calls do nothing.
void SilenceTiffMessages() {
    static const bool silenced = (TIFFSetErrorHandler(Quiet), TIFFSetWarningHandler(Quiet), true);
    (void)silenced;
}

// denom is used only for the size check; DecodeOtherFormat does the halving. Contiguous, untiled
// 8-bit CMYK and RGB take their own row readers. Every other kind goes through libtiff's RGBA
// reading, which already turns the picture to top-left, so fileOrientation keeps its default
// there.
bool ReadTiff(const unsigned char* data, std::size_t size, int denom, const std::string& name,
              RawPicture& out, std::string& log) {
    SilenceTiffMessages();
    MemoryFile file{data, size, 0};
    TIFF* tif =
        TIFFClientOpen(name.c_str(), "rm", &file, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!tif) {
        log += name + ": not a readable TIFF picture\n";
        return false;
    }
    std::uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    if (!PictureSizeAllowed(w, h, size, denom, name, log)) {
        TIFFClose(tif);
        return false;
    }
    std::uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile && profileSize)
        out.icc.assign(static_cast<unsigned char*>(profile),
                       static_cast<unsigned char*>(profile) + profileSize);
    std::uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    // Tells the colour conversion to treat an embedded profile as a gray one.
    out.gray = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    if (photometric == PHOTOMETRIC_SEPARATED && samples == 4 && bits == 8 &&
        planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif)) {
        const bool ok = ReadCmyk(tif, w, h, name, out, log);
        TIFFClose(tif);
        return ok;
    }
    if (photometric == PHOTOMETRIC_RGB && samples == 3 && bits == 8 &&
        planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tif)) {
        // Rows as stored: the file's orientation turns them upright.
        std::uint16_t orientation = ORIENTATION_TOPLEFT;
        // The orientation tag is read only in this path, because these rows stay as they are
        // stored.
        TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
        if (orientation >= 1 && orientation <= 8)
            out.fileOrientation = orientation;
        const bool ok = ReadRgbRows(tif, w, h, name, out, log);
        TIFFClose(tif);
        return ok;
    }
    char why[1024] = {};
    if (!TIFFRGBAImageOK(tif, why)) {
        TIFFClose(tif);
        log += name + ": this kind of TIFF cannot be read (" + why + ")\n";
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(w) * h;
    // The raster uses 4 bytes per pixel and is reused in place for the 3-byte RGB result.
    auto* raster = static_cast<std::uint32_t*>(std::malloc(4 * count));
    if (!raster) {
        TIFFClose(tif);
        log += name + ": not enough memory\n";
        return false;
    }
    if (!TIFFReadRGBAImageOriented(tif, w, h, raster, ORIENTATION_TOPLEFT, 0)) {
        std::free(raster);
        TIFFClose(tif);
        log += name + ": the TIFF data cannot be read\n";
        return false;
    }
    TIFFClose(tif);
    auto* rgb = reinterpret_cast<unsigned char*>(raster);
    // Packing in place is safe in this order: pixel i writes bytes 3i to 3i+2, which never reach
    // past raster[i], and raster[i] has already been loaded into p. For example, i = 1 writes
    // bytes 3 to 5, inside raster[0] and raster[1].
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = raster[i];
        const unsigned a = TIFFGetA(p);
        const unsigned char r = OverWhite(TIFFGetR(p), a), g = OverWhite(TIFFGetG(p), a),
                            b = OverWhite(TIFFGetB(p), a);
        rgb[3 * i] = r;
        rgb[3 * i + 1] = g;
        rgb[3 * i + 2] = b;
    }
    out.pixels = rgb;
    return true;
}
