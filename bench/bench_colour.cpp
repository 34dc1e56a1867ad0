// Colour and speed of the picture readers, printed as figures:
//  - accuracy: charts of 576 patches written as JPEG, PNG and HEIC, tagged
//    Display P3, Adobe RGB (1998) and sRGB (profiles made with lcms2), read
//    through the seam; each patch's centre against lcms2's own conversion of
//    the same file's stored pixels (unoptimised), as CIEDE2000;
//  - speed: six tagged and six untagged photographs opened as an album opens
//    them; six HEIC photographs against libheif decoding them one after
//    another; PNG and TIFF against the libraries' own reading.
// Photographs come from Debian's plasma-workspace-wallpapers (5120 x 2880).
#include "imaging/colour.h"
#include "imaging/jpeg_reader.h"
#include "imaging/jpeg_writer.h"
#include "imaging/picture_decoder.h"
#include "imaging/picture_reader.h"

#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Each pixel takes three bytes, R then G then B, in rows of exactly 3 * w bytes with no padding. A
// width of zero marks a picture that could not be read, and main tests for that.
struct Picture {
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
};

void WriteJpeg(const std::string& path, const Picture& p, const std::vector<unsigned char>& icc,
               int quality) {
    // The row stride passed is 3 * w, which matches Picture's packed rows. The profile is handed
    // over by address, so the vector must outlive the call.
    WriteJpegImage(JpegImage{p.rgb.data(), p.w, p.h, 3ull * p.w, JpegRowLayout::Rgb}, path.c_str(),
                   JpegOptions{quality, 0, true, &icc});
}

// Writes 8-bit RGB without interlacing. An iCCP chunk is embedded only when a profile is given, so
// photo.png, written with an empty vector, carries no profile.
void WritePng(const std::string& path, const Picture& p, const std::vector<unsigned char>& icc) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, p.w, p.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!icc.empty())
        png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE, icc.data(),
                     static_cast<png_uint_32>(icc.size()));
    png_write_info(png, info);
    for (int y = 0; y < p.h; ++y)
        png_write_row(png, &p.rgb[3ull * p.w * y]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// Returns false when libheif offers no HEVC encoder. For the charts main then prints "(no HEVC
// encoder)" and moves on; for the photographs it stops writing HEIC files.
bool WriteHeic(const std::string& path, const Picture& p, const std::vector<unsigned char>& icc,
               int quality) {
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(ctx, heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        heif_context_free(ctx);
        return false;
    }
    heif_encoder_set_lossy_quality(encoder, quality);
    heif_image* image = nullptr;
    heif_image_create(p.w, p.h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    // The plane libheif allocates may have a stride wider than 3 * w. That is why the copy below
    // goes row by row, writing each row at y * stride.
    heif_image_add_plane(image, heif_channel_interleaved, p.w, p.h, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < p.h; ++y)
        std::copy_n(&p.rgb[3ull * p.w * y], 3 * p.w, plane + static_cast<std::size_t>(y) * stride);
    // The profile is attached as a raw "prof" colour profile, and only when there is one.
    if (!icc.empty())
        heif_image_set_raw_color_profile(image, "prof", icc.data(), icc.size());
    // Encoding must succeed before the file is written, and ok is true only if both steps do. The
    // image, encoder and context are released on either outcome.
    const bool ok =
        heif_context_encode_image(ctx, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
        heif_context_write_to_file(ctx, path.c_str()).code == heif_error_Ok;
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return ok;
}

// The stored pixels of a HEIC file, as libheif decodes them, without any
// colour conversion.
Picture DecodeHeifRaw(const std::string& path) {
    // On any failure along the chain below, the result stays empty with w and h zero. Main treats
    // that as unreadable.
    Picture out;
    heif_context* ctx = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    if (heif_context_read_from_file(ctx, path.c_str(), nullptr).code == heif_error_Ok &&
        heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok &&
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr)
                .code == heif_error_Ok) {
        int stride = 0;
        const std::uint8_t* plane =
            heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        // The size comes from the decoded plane. Each row copy drops the stride padding, so out
        // ends up in Picture's packed layout.
        out.w = heif_image_get_width(image, heif_channel_interleaved);
        out.h = heif_image_get_height(image, heif_channel_interleaved);
        out.rgb.resize(3ull * out.w * out.h);
        for (int y = 0; y < out.h; ++y)
            std::copy_n(plane + static_cast<std::size_t>(y) * stride, 3 * out.w,
                        &out.rgb[3ull * out.w * y]);
    }
    // Only what was actually obtained is released, because a failure part-way leaves the later
    // pointers null.
    if (image)
        heif_image_release(image);
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(ctx);
    return out;
}

// The decoded pixels are copied into a vector and freed with std::free whether or not the decode
// succeeded. The DecodedPicture's buffer must not be used after this call.
Picture FromDecoded(DecodedPicture d) {
    Picture p;
    if (d.ok) {
        p.w = d.width;
        p.h = d.height;
        p.rgb.assign(d.pixels, d.pixels + 3ull * d.width * d.height);
    }
    std::free(d.pixels);
    return p;
}

// 24 patches per side of 32 pixels each give a 768 x 768 chart.
constexpr int kPatches = 24; // per side: 576 patches
constexpr int kPatchSide = 32;

Picture Chart() {
    Picture p;
    p.w = p.h = kPatches * kPatchSide;
    p.rgb.resize(3ull * p.w * p.h);
    // The fixed seed makes every run draw the same patch colours, so results from different runs
    // compare the same chart.
    std::mt19937 random(2026);
    for (int py = 0; py < kPatches; ++py)
        for (int px = 0; px < kPatches; ++px) {
            unsigned char c[3];
            for (unsigned char& v : c)
                v = static_cast<unsigned char>(random() % 256);
            // Fills one 32 x 32 block. For example, patch (px 1, py 2) covers x 32..63 and y
            // 64..95.
            for (int y = 0; y < kPatchSide; ++y)
                for (int x = 0; x < kPatchSide; ++x)
                    std::copy_n(c, 3,
                                &p.rgb[3ull * (static_cast<std::size_t>(py * kPatchSide + y) * p.w +
                                               px * kPatchSide + x)]);
        }
    return p;
}

// Mean and 95th percentile CIEDE2000 between two sRGB pictures of the chart,
// each patch compared by the mean of its central 8 x 8 pixels.
std::pair<double, double> DeltaE(const Picture& a, const Picture& b) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    // Converts doubles from lcms2's built-in sRGB to Lab, without optimisation, so the conversion
    // itself adds no interpolation error.
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL,
                                             INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    std::vector<double> deltas;
    for (int py = 0; py < kPatches; ++py)
        for (int px = 0; px < kPatches; ++px) {
            double mean[2][3] = {};
            // Columns and rows 12..19 are the central 8 x 8 of each 32-pixel patch, leaving 12
            // pixels clear on every side. Row offsets use a.w for both pictures, so b must have
            // the same width.
            for (int y = 12; y < 20; ++y)
                for (int x = 12; x < 20; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const std::size_t at =
                            3ull * (static_cast<std::size_t>(py * kPatchSide + y) * a.w +
                                    px * kPatchSide + x) +
                            c;
                        // Dividing each byte by 64 * 255 sums the 64 samples into a mean in 0..1,
                        // as TYPE_RGB_DBL expects. For example, 64 samples of 255 give exactly
                        // 1.0.
                        mean[0][c] += a.rgb[at] / (64.0 * 255.0);
                        mean[1][c] += b.rgb[at] / (64.0 * 255.0);
                    }
            cmsCIELab l[2];
            cmsDoTransform(toLab, mean[0], &l[0], 1);
            cmsDoTransform(toLab, mean[1], &l[1], 1);
            // CIEDE2000 with the weighting factors kL, kC and kH all set to 1.
            deltas.push_back(cmsCIE2000DeltaE(&l[0], &l[1], 1, 1, 1));
        }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    double sum = 0;
    for (double d : deltas)
        sum += d;
    std::sort(deltas.begin(), deltas.end());
    // For the 576 patches the percentile index is 576 * 95 / 100 = 547 in integer arithmetic,
    // taken from the sorted list. The mean uses the sum taken before sorting.
    return {sum / static_cast<double>(deltas.size()), deltas[deltas.size() * 95 / 100]};
}

// The stored pixels converted by lcms2 itself, unoptimised.
Picture ConvertByLcms(Picture stored, const std::vector<unsigned char>& icc) {
    // The picture arrives by value and is converted in place, so the caller's stored pixels are
    // untouched. The source profile is the file's own ICC; the target is lcms2's sRGB.
    cmsHPROFILE in = cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t =
        cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                           cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOOPTIMIZE);
    // The same 8-bit RGB format on both sides lets lcms2 transform in place over all w * h pixels.
    cmsDoTransform(t, stored.rgb.data(), stored.rgb.data(),
                   static_cast<cmsUInt32Number>(stored.w * stored.h));
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return stored;
}

double Seconds(const std::function<void()>& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Taking the middle of three timings keeps a single slow or fast run from setting the figure.
double MedianOf3(const std::function<void()>& f) {
    double t[3] = {Seconds(f), Seconds(f), Seconds(f)};
    std::sort(t, t + 3);
    return t[1];
}

void OpenAll(const std::vector<std::string>& paths, int denom) {
    // Each picture's pixels are freed in the callback as soon as they arrive, so memory does not
    // grow with the number of files. The index argument is ignored.
    DecodePictures(paths, denom, [](std::size_t, DecodedPicture& p) { std::free(p.pixels); });
}

} // namespace

int main() {
    // The directory is fixed and created with mkdir -p, so a rerun overwrites the same files.
    const std::string dir = "/tmp/zelbrin-bench-colour";
    std::system(("mkdir -p " + dir).c_str());
    // Each set gives red, green and blue primaries followed by the D65 white point, as xy
    // chromaticities.
    const Chromaticities p3{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, {0.3127, 0.3290}};
    const Chromaticities adobe{{0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}, {0.3127, 0.3290}};
    const Chromaticities srgb{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, {0.3127, 0.3290}};
    const struct {
        const char* name;
        std::vector<unsigned char> icc;
    } profiles[] = {{"Display P3", MakeRgbProfile(p3, 0)},
                    {"Adobe RGB (1998)", MakeRgbProfile(adobe, 563.0 / 256.0)},
                    {"sRGB", MakeRgbProfile(srgb, 0)}};

    std::printf("Colour: a chart of %d patches read through the picture reader, against "
                "lcms2's own conversion of the file's stored pixels (CIEDE2000)\n",
                kPatches * kPatches);
    // One chart is built and written in all nine profile and format combinations.
    const Picture chart = Chart();
    for (const auto& profile : profiles)
        for (const char* kind : {"JPEG", "PNG", "HEIC"}) {
            const std::string path = dir + "/chart." + kind;
            Picture stored;
            // JPEG loses detail even at quality 100. The reference therefore starts from the
            // pixels actually stored in the file, decoded here, rather than from the chart.
            if (std::string(kind) == "JPEG") {
                WriteJpeg(path, chart, profile.icc, 100);
                unsigned char* px = nullptr;
                int w = 0, h = 0;
                if (ReadJpegPicture(path.c_str(), &px, &w, &h, 1)) { // no colour management
                    stored.w = w;
                    stored.h = h;
                    stored.rgb.assign(px, px + 3ull * w * h);
                    std::free(px);
                }
            } else if (std::string(kind) == "PNG") {
                WritePng(path, chart, profile.icc);
                // PNG gets the chart itself and HEIC libheif's raw decode. In every case the
                // reference converts what the file holds.
                stored = chart; // lossless
            } else {
                if (!WriteHeic(path, chart, profile.icc, 95)) {
                    std::printf("  %-16s %-4s  (no HEVC encoder)\n", profile.name, kind);
                    continue;
                }
                stored = DecodeHeifRaw(path);
            }
            // The picture reader's result is expected to be already converted to sRGB. DeltaE
            // compares it with lcms2's conversion of the same stored pixels.
            const Picture ours = FromDecoded(ReadPicture(path, 1));
            const Picture reference = ConvertByLcms(stored, profile.icc);
            // A failed read leaves a width of zero, so comparing widths with the chart catches
            // both failures.
            if (ours.w != chart.w || reference.w != chart.w) {
                std::printf("  %-16s %-4s  could not be read\n", profile.name, kind);
                continue;
            }
            const auto [mean, p95] = DeltaE(ours, reference);
            std::printf("  %-16s %-4s  mean %.3f  95th percentile %.3f\n", profile.name, kind, mean,
                        p95);
        }

    // Six photographs, tagged and untagged, as an album opens them.
    const char* names[] = {"Flow", "Honeywave", "SafeLanding", "Shell", "Volna", "Flow"};
    std::vector<std::string> plain, tagged, srgbTagged, heics;
    std::vector<Picture> photos;
    for (const char* name : names) {
        const std::string source =
            std::string("/usr/share/wallpapers/") + name + "/contents/images/5120x2880.jpg";
        // Any missing wallpaper skips the whole speed section. The program returns 0, so missing
        // data does not count as a failure.
        Picture photo = FromDecoded(ReadPicture(source, 1));
        if (photo.w == 0) {
            std::printf("\nSpeed: skipped (install plasma-workspace-wallpapers)\n");
            return 0;
        }
        // 4200 x 2880: twelve megapixels.
        Picture crop;
        // A top-left crop of 4200 x 2880 gives 12,096,000 pixels. std::min keeps the crop inside a
        // smaller source.
        crop.w = std::min(4200, photo.w);
        crop.h = std::min(2880, photo.h);
        crop.rgb.resize(3ull * crop.w * crop.h);
        for (int y = 0; y < crop.h; ++y)
            std::copy_n(&photo.rgb[3ull * photo.w * y], 3 * crop.w, &crop.rgb[3ull * crop.w * y]);
        photos.push_back(std::move(crop));
    }
    std::printf("\nSpeed: six photographs of %d x %d, two cores, median of three\n", photos[0].w,
                photos[0].h);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        const std::string base = dir + "/photo" + std::to_string(i);
        // Each photograph is written three times at quality 92: untagged, tagged Display P3 and
        // tagged sRGB. Only the embedded profile differs between the three files.
        WriteJpeg(base + ".jpg", photos[i], {}, 92);
        WriteJpeg(base + "-p3.jpg", photos[i], profiles[0].icc, 92);
        WriteJpeg(base + "-srgb.jpg", photos[i], profiles[2].icc, 92);
        plain.push_back(base + ".jpg");
        tagged.push_back(base + "-p3.jpg");
        srgbTagged.push_back(base + "-srgb.jpg");
    }
    const double tPlain = MedianOf3([&] { OpenAll(plain, 2); });
    const double tTagged = MedianOf3([&] { OpenAll(tagged, 2); });
    const double tSrgb = MedianOf3([&] { OpenAll(srgbTagged, 2); });
    // The overhead is the ratio minus one, as a percentage. For example, 0.400 s untagged against
    // 0.440 s tagged prints 10.0 %.
    std::printf("  JPEG opened untagged %.3f s, tagged Display P3 %.3f s: colour adds %.1f %%\n",
                tPlain, tTagged, 100.0 * (tTagged / tPlain - 1.0));
    std::printf("  JPEG tagged sRGB (as many phones tag them) %.3f s: %.1f %%\n", tSrgb,
                100.0 * (tSrgb / tPlain - 1.0));

    for (std::size_t i = 0; i < photos.size(); ++i) {
        const std::string path = dir + "/photo" + std::to_string(i) + ".heic";
        // The HEIC copies are untagged at quality 80. Writing stops at the first failure, and the
        // comparison below runs only when all six exist.
        if (!WriteHeic(path, photos[i], {}, 80))
            break;
        heics.push_back(path);
    }
    if (heics.size() == photos.size()) {
        const double tOurs = MedianOf3([&] { OpenAll(heics, 2); });
        // The libheif baseline decodes each file in turn through DecodeHeifRaw, without colour
        // conversion, and discards the result.
        const double tLibheif = MedianOf3([&] {
            for (const std::string& path : heics)
                (void)DecodeHeifRaw(path);
        });
        std::printf("  HEIC opened %.3f s, libheif decoding them one after another %.3f s: "
                    "%.2f x\n",
                    tOurs, tLibheif, tOurs / tLibheif);
    }

    // One photograph as PNG and TIFF: the reader at full size against the
    // library's own reading into memory.
    WritePng(dir + "/photo.png", photos[0], {});
    {
        // The TIFF is LZW-compressed, contiguous 8-bit RGB in strips of 16 rows, written one
        // scanline at a time from the packed buffer.
        TIFF* tif = TIFFOpen((dir + "/photo.tif").c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, photos[0].w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, photos[0].h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        for (int y = 0; y < photos[0].h; ++y)
            TIFFWriteScanline(tif, &photos[0].rgb[3ull * photos[0].w * y], y, 0);
        TIFFClose(tif);
    }
    const double pngOurs =
        MedianOf3([&] { (void)FromDecoded(ReadPicture(dir + "/photo.png", 1)); });
    const double pngLib = MedianOf3([&] {
        // libpng's simplified API needs the version set before reading. The format is set to RGB
        // after the header is read, and PNG_IMAGE_SIZE is then computed for that 8-bit RGB layout.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_file(&image, (dir + "/photo.png").c_str());
        image.format = PNG_FORMAT_RGB;
        std::vector<unsigned char> buffer(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr);
    });
    const double tifOurs =
        MedianOf3([&] { (void)FromDecoded(ReadPicture(dir + "/photo.tif", 1)); });
    const double tifLib = MedianOf3([&] {
        TIFF* tif = TIFFOpen((dir + "/photo.tif").c_str(), "r");
        // TIFFReadRGBAImageOriented fills one 32-bit word per pixel, so the raster holds w * h
        // words, with the top-left orientation matching the file's row order.
        std::vector<std::uint32_t> raster(static_cast<std::size_t>(photos[0].w) * photos[0].h);
        TIFFReadRGBAImageOriented(tif, photos[0].w, photos[0].h, raster.data(), ORIENTATION_TOPLEFT,
                                  0);
        TIFFClose(tif);
    });
    std::printf("  PNG read %.3f s, libpng's own reading %.3f s: %.2f x\n", pngOurs, pngLib,
                pngOurs / pngLib);
    std::printf("  TIFF read %.3f s, libtiff's own reading %.3f s: %.2f x\n", tifOurs, tifLib,
                tifOurs / tifLib);
    return 0;
}
