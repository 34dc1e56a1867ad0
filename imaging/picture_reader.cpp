#include "imaging/picture_reader.h"

#include "imaging/colour.h"
#include "imaging/format_readers.h"
#include "imaging/jpeg_reader.h"
#include "imaging/picture_buffer.h"
#include "base/safe_file.h"

#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include <sys/stat.h>

namespace {

enum class Format { Jpeg, Png, Webp, Tiff, Heif };

// A file read whole for its reader holds at most this many bytes.
constexpr long long kMaxPictureFileBytes = 512ll * 1024 * 1024;

// What each format's files start with; a file none claims goes to the JPEG
// reader, whose messages say why it is refused.
Format FormatOfHead(const unsigned char* head, std::size_t got) {
    const auto starts = [&](std::size_t at, const char* text, std::size_t n) {
        return got >= at + n && std::memcmp(head + at, text, n) == 0;
    };
    if (starts(0, "\x89PNG\r\n\x1a\n", 8))
        return Format::Png;
    if (starts(0, "RIFF", 4) && starts(8, "WEBP", 4))
        return Format::Webp;
    if (starts(0, "II*\0", 4) || starts(0, "MM\0*", 4) || starts(0, "II+\0", 4) ||
        starts(0, "MM\0+", 4))
        return Format::Tiff;
    if (starts(4, "ftyp", 4))
        return Format::Heif;
    return Format::Jpeg;
}

// A file's first bytes and its size, read with one opening (none when it
// cannot be opened).
struct FileHead {
    unsigned char bytes[64] = {};
    std::size_t got = 0;
    long long size = 0;
    Format format = Format::Jpeg;
};

FileHead ReadHead(const std::string& path) {
    FileHead head;
    if (std::FILE* file = OpenRegularFileForReading(path.c_str())) {
        head.got = std::fread(head.bytes, 1, sizeof head.bytes, file);
        struct stat info {};
        if (fstat(fileno(file), &info) == 0)
            head.size = info.st_size;
        std::fclose(file);
    }
    head.format = FormatOfHead(head.bytes, head.got);
    return head;
}

// The whole file, when it is a regular file of at most kMaxPictureFileBytes.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes, std::string& log) {
    std::FILE* file = OpenRegularFileForReading(path.c_str());
    if (!file) {
        struct stat info {};
        log += path + (stat(path.c_str(), &info) != 0 ? ": the file cannot be found\n"
                       : S_ISDIR(info.st_mode)        ? ": it is a folder, not a picture\n"
                                                      : ": the file cannot be opened\n");
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxPictureFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok)
        log += path + (size > kMaxPictureFileBytes ? ": the file is too large to be a picture\n"
                                                   : ": the file cannot be read\n");
    return ok;
}

// Half the picture's size, rounded up as JPEG's scaling rounds: each pixel
// the mean of the 2 x 2 (at the edges fewer) pixels it covers. Null when out
// of memory.
unsigned char* HalfSize(const unsigned char* rgb, int w, int h, int& outW, int& outH) {
    outW = (w + 1) / 2;
    outH = (h + 1) / 2;
    auto* out = static_cast<unsigned char*>(std::malloc(3ull * outW * outH));
    if (!out)
        return nullptr;
    for (int y = 0; y < outH; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, h - 1);
        const unsigned char* r0 = rgb + 3ull * w * y0;
        const unsigned char* r1 = rgb + 3ull * w * y1;
        unsigned char* o = out + 3ull * outW * y;
        for (int x = 0; x < outW; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 3; ++c) {
                const unsigned sum =
                    r0[3 * x0 + c] + r0[3 * x1 + c] + r1[3 * x0 + c] + r1[3 * x1 + c];
                o[3 * x + c] = static_cast<unsigned char>((sum + 2) / 4);
            }
        }
    }
    return out;
}

// A picture of another format than JPEG, its file's bytes in memory:
// decoded by its reader, scaled, its colours made sRGB and turned upright.
bool DecodeOtherFormat(Format format, const unsigned char* data, std::size_t size, int denom,
                       int orientation, const std::string& path, DecodedPicture& picture,
                       std::string& log) {
    // The readers give the whole picture, halved here as often as asked.
    using Reader = bool (*)(const unsigned char*, std::size_t, int, const std::string&, RawPicture&,
                            std::string&);
    const Reader read = format == Format::Png    ? ReadPng
                        : format == Format::Webp ? ReadWebp
                        : format == Format::Tiff ? ReadTiff
                        : format == Format::Heif ? ReadHeif
                                                 : nullptr;
    RawPicture raw;
    const bool ok = read && read(data, size, std::min(denom, 2), path, raw, log);
    if (!ok)
        return false;
    unsigned char* pixels = raw.pixels;
    int w = raw.width, h = raw.height;
    for (int d = 2; d <= denom; d *= 2) {
        unsigned char* half = HalfSize(pixels, w, h, w, h);
        std::free(pixels);
        pixels = half;
        if (!pixels) {
            log += path + ": not enough memory\n";
            return false;
        }
    }
    picture.colourManaged =
        !raw.icc.empty() &&
        ConvertRgbToSrgb(pixels, static_cast<std::size_t>(w) * h, raw.icc, raw.gray, path, log);
    const int used = orientation == ORIENTATION_FROM_FILE ? raw.fileOrientation : orientation;
    if (used != 1) {
        int uw = 0, uh = 0;
        unsigned char* upright = OrientedPixels(pixels, w, h, used, uw, uh);
        std::free(pixels);
        if (!upright) {
            log += path + ": not enough memory\n";
            return false;
        }
        pixels = upright;
        w = uw;
        h = uh;
    }
    const bool turned = QuarterTurnsOf(used) % 2 == 1;
    picture.damaged = raw.damaged;
    picture.pixels = pixels;
    picture.width = w;
    picture.height = h;
    picture.orientation = used;
    picture.fullWidth = turned ? raw.height : raw.width;
    picture.fullHeight = turned ? raw.width : raw.height;
    return true;
}

// A JPEG's pixels made sRGB by the profile it brought, and its full size.
void ApplyJpegDetails(DecodedPicture& picture, const JpegDetails& details, const std::string& name,
                      std::string& log) {
    if (!picture.ok)
        return;
    picture.fullWidth = details.fullWidth;
    picture.fullHeight = details.fullHeight;
    picture.damaged = !details.damage.empty();
    if (!details.profile.empty())
        picture.colourManaged = ConvertRgbToSrgb(
            picture.pixels, static_cast<std::size_t>(picture.width) * picture.height,
            details.profile, details.gray, name, log);
}

std::atomic<std::size_t> g_damagedRead{0};
constexpr std::size_t kMaxRemembered = 10000;

// Whether line was given before in this run; it counts as given from now.
bool SaidBefore(const std::string& line) {
    static std::mutex lock;
    static auto* said = new std::set<std::string>; // lives as long as the process
    std::lock_guard<std::mutex> hold(lock);
    if (said->count(line) != 0)
        return true;
    // A run of many thousands of pictures forgets the older lines rather than grow.
    if (said->size() >= kMaxRemembered)
        said->clear();
    said->insert(line);
    return false;
}

// The reader's lines about one picture (said) as one line in log, naming
// it, its reasons after each other; the picture's problem is those reasons
// when it was refused or read in part. A picture that was read is told of
// once in the run.
void Report(DecodedPicture& picture, const std::string& name, const std::string& said,
            std::string& log) {
    std::string reasons;
    for (std::size_t at = 0; at < said.size();) {
        std::size_t end = said.find('\n', at);
        if (end == std::string::npos)
            end = said.size();
        std::string reason = said.substr(at, end - at);
        at = end + 1;
        if (reason.compare(0, name.size() + 2, name + ": ") == 0)
            reason.erase(0, name.size() + 2);
        if (!reason.empty())
            reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (!picture.ok || picture.damaged)
        picture.problem = reasons;
    if (picture.ok && picture.damaged)
        ++g_damagedRead;
    const std::string line = name + ": " + reasons + "\n";
    if (!reasons.empty() && !(picture.ok && SaidBefore(line)))
        log += line;
}

// The decoding's working memory for a picture of w x h pixels read by a
// reader other than JPEG: its file's bytes, the full-size pixels with their
// alpha, and a half-size copy.
std::size_t OtherWorkingSet(unsigned long long w, unsigned long long h, long long fileBytes) {
    return static_cast<std::size_t>(static_cast<unsigned long long>(fileBytes) + 5 * w * h);
}

} // namespace

bool PictureSizeAllowed(unsigned long long width, unsigned long long height,
                        unsigned long long fileBytes, int denom, const std::string& name,
                        std::string& log) {
    const unsigned long long d = denom == 2 ? 2 : 1;
    const unsigned long long outW = (width + d - 1) / d, outH = (height + d - 1) / d;
    char text[160];
    if (width == 0 || height == 0) {
        log += name + ": the picture has no pixels\n";
        return false;
    }
    // The full-size pixels with their alpha are held while the picture is read.
    if (outW > static_cast<unsigned long long>(MAX_PICTURE_WIDTH) ||
        3 * outW * outH > MAX_PICTURE_BYTES || 4 * width * height > 2 * MAX_PICTURE_BYTES) {
        std::snprintf(text, sizeof text, ": picture of %llu x %llu pixels is too large\n", width,
                      height);
        log += name + text;
        return false;
    }
    if (width * height > kBombPixelFloor && width * height / kMaxPixelsPerByte > fileBytes) {
        std::snprintf(text, sizeof text, ": %llu x %llu pixels from %llu bytes, refused\n", width,
                      height, fileBytes);
        log += name + text;
        return false;
    }
    return true;
}

DecodedPicture ReadPicture(const std::string& path, int nScaleDenom, int orientation,
                           std::string& log) {
    DecodedPicture picture;
    picture.orientation = orientation;
    // JPEG scales by 1/2, 1/4 or 1/8 as it decodes; the other formats are
    // halved after reading.
    const int denom = JpegScaleDenom(nScaleDenom);
    const Format format = ReadHead(path).format;
    std::string said;
    if (format == Format::Jpeg) {
        JpegDetails details;
        picture.ok =
            ReadJpegPictureLogged(path.c_str(), &picture.pixels, &picture.width, &picture.height,
                                  denom, said, &picture.orientation, &details) != FALSE;
        ApplyJpegDetails(picture, details, path, said);
    } else {
        std::vector<unsigned char> bytes;
        picture.ok = ReadWhole(path, bytes, said) &&
                     DecodeOtherFormat(format, bytes.data(), bytes.size(), denom, orientation, path,
                                       picture, said);
    }
    if (!picture.ok) {
        picture = DecodedPicture{};
        picture.orientation = 1;
    }
    Report(picture, path, said, log);
    return picture;
}

DecodedPicture ReadPictureBytes(const unsigned char* data, std::size_t size, int nScaleDenom,
                                int orientation, const std::string& name, std::string& log) {
    DecodedPicture picture;
    picture.orientation = orientation;
    const int denom = JpegScaleDenom(nScaleDenom);
    const Format format = FormatOfHead(data, std::min<std::size_t>(size, 64));
    std::string said;
    if (format == Format::Jpeg) {
        JpegDetails details;
        picture.ok = ReadJpegBytesLogged(data, size, name.c_str(), &picture.pixels, &picture.width,
                                         &picture.height, denom, said, &picture.orientation,
                                         &details) != FALSE;
        ApplyJpegDetails(picture, details, name, said);
    } else {
        picture.ok = DecodeOtherFormat(format, data, size, denom, orientation, name, picture, said);
    }
    if (!picture.ok) {
        picture = DecodedPicture{};
        picture.orientation = 1;
    }
    Report(picture, name, said, log);
    return picture;
}

DecodedPicture ReadPicture(const std::string& path, int nScaleDenom, int orientation) {
    std::string log;
    DecodedPicture picture = ReadPicture(path, nScaleDenom, orientation, log);
    std::fputs(log.c_str(), stderr);
    return picture;
}

std::size_t DamagedPicturesRead() {
    return g_damagedRead;
}

std::size_t PictureWorkingSet(const std::string& path) {
    const FileHead file = ReadHead(path);
    const Format format = file.format;
    if (format == Format::Jpeg)
        return JpegDecodeWorkingSet(path.c_str());
    const unsigned char* head = file.bytes;
    const std::size_t got = file.got;
    const long long fileBytes = file.size;
    unsigned long long w = 0, h = 0;
    switch (format) {
    case Format::Png:
        // The IHDR chunk follows the signature: width and height, big-endian.
        if (got >= 24) {
            w = static_cast<unsigned long long>(head[16]) << 24 | head[17] << 16 | head[18] << 8 |
                head[19];
            h = static_cast<unsigned long long>(head[20]) << 24 | head[21] << 16 | head[22] << 8 |
                head[23];
        }
        break;
    case Format::Webp: {
        int iw = 0, ih = 0;
        if (WebPGetInfo(head, got, &iw, &ih)) {
            w = static_cast<unsigned>(iw);
            h = static_cast<unsigned>(ih);
        }
        break;
    }
    case Format::Tiff: {
        SilenceTiffMessages();
        if (TIFF* tif = TIFFOpen(path.c_str(), "rm")) {
            std::uint32_t tw = 0, th = 0;
            TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
            TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
            TIFFClose(tif);
            w = tw;
            h = th;
        }
        break;
    }
    case Format::Heif: {
        heif_context* context = heif_context_alloc();
        heif_image_handle* handle = nullptr;
        if (context &&
            heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok &&
            heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok) {
            w = static_cast<unsigned>(std::max(0, heif_image_handle_get_width(handle)));
            h = static_cast<unsigned>(std::max(0, heif_image_handle_get_height(handle)));
            // The decoder's planes besides the interleaved picture.
            w = w * 3 / 2 + 1;
        }
        if (handle)
            heif_image_handle_release(handle);
        if (context)
            heif_context_free(context);
        break;
    }
    case Format::Jpeg:
        break;
    }
    // Within the limits the reader will apply: a file that claims more is refused.
    w = std::min<unsigned long long>(w, 1ull << 20);
    h = std::min<unsigned long long>(h, 1ull << 20);
    return std::min<std::size_t>(OtherWorkingSet(w, h, fileBytes),
                                 static_cast<std::size_t>(3 * MAX_PICTURE_BYTES));
}

const std::vector<std::string>& PictureFileEndings() {
    static const std::vector<std::string> endings{".jpg",  ".jpeg", ".jpe",  ".png",
                                                  ".webp", ".tif",  ".tiff", ".heic",
                                                  ".heif", ".hif",  ".avif"};
    return endings;
}
