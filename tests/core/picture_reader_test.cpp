// The picture readers behind the seam: every kind of file to 8-bit sRGB
// pixels, upright, at half and full size; colour profiles honoured; damaged
// and oversized files refused with a reason.
#include "imaging/colour.h"
#include "imaging/jpeg_writer.h"
#include "imaging/picture_reader.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <lcms2.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

std::string Fixture(const char* name) {
    return std::string(ZELBRIN_PICTURE_DATA) + "/" + name;
}

// A decoded picture that frees its pixels.
struct Read {
    explicit Read(const std::string& path, int denom = 2, std::string* err = nullptr) {
        std::string log;
        picture = ReadPicture(path, denom, ORIENTATION_FROM_FILE, log);
        if (err)
            *err = log;
    }
    ~Read() { std::free(picture.pixels); }
    Rgb At(int x, int y) const {
        const unsigned char* p =
            picture.pixels + 3 * (static_cast<std::size_t>(y) * picture.width + x);
        return {p[0], p[1], p[2]};
    }
    DecodedPicture picture;
};

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    return true;
}

std::string Show(const Rgb& c) {
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) +
           ")";
}

// Display P3 and Adobe RGB (1998), both with D65 white.
const Chromaticities kDisplayP3{{0.680, 0.320}, {0.265, 0.690}, {0.150, 0.060}, {0.3127, 0.3290}};
const Chromaticities kAdobeRgb{{0.640, 0.330}, {0.210, 0.710}, {0.150, 0.060}, {0.3127, 0.3290}};
const Chromaticities kSrgb{{0.640, 0.330}, {0.300, 0.600}, {0.150, 0.060}, {0.3127, 0.3290}};

// colour as lcms2 itself converts it from profile to sRGB.
Rgb ToSrgbByLcms(const std::vector<unsigned char>& profile, const Rgb& colour) {
    cmsHPROFILE in =
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE out = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t =
        cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                           cmsFLAGS_BLACKPOINTCOMPENSATION);
    unsigned char px[3] = {static_cast<unsigned char>(colour[0]),
                           static_cast<unsigned char>(colour[1]),
                           static_cast<unsigned char>(colour[2])};
    unsigned char got[3];
    cmsDoTransform(t, px, got, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    return {got[0], got[1], got[2]};
}

// A flat 16 x 16 JPEG of colour at full quality, with the profile when given.
void WriteFlatJpeg(const std::string& path, const Rgb& colour,
                   const std::vector<unsigned char>& icc) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < 16 * 16; ++i)
        pixels.insert(pixels.end(), colour.begin(), colour.end());
    ASSERT_TRUE(WriteJpegImage(JpegImage{pixels.data(), 16, 16, 48, JpegRowLayout::Rgb},
                               path.c_str(), JpegOptions{100, 0, true, &icc}));
}

// A flat side x side PNG of colour (of its red alone when gray), with an
// iCCP chunk when a profile is given.
void WriteFlatPng(const std::string& path, const Rgb& colour, const std::vector<unsigned char>& icc,
                  int side = 16, bool gray = false) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, side, side, 8, gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!icc.empty())
        png_set_iCCP(png, info, "profile", PNG_COMPRESSION_TYPE_BASE, icc.data(),
                     static_cast<png_uint_32>(icc.size()));
    png_write_info(png, info);
    const int channels = gray ? 1 : 3;
    std::vector<unsigned char> row(channels * side);
    for (int x = 0; x < side; ++x)
        for (int c = 0; c < channels; ++c)
            row[channels * x + c] = static_cast<unsigned char>(colour[c]);
    for (int y = 0; y < side; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The quadrants: red, green, blue and white unless a row says otherwise.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST(PictureReader, EveryKindDecodesToItsColoursAtEveryScale) {
    const struct {
        const char* file;
        Rgb quadrants[4]; // top left, top right, bottom left, bottom right
        int tolerance;
    } rows[] = {
        {"quad.png", {kRed, kGreen, kBlue, kWhite}, 0},
        {"quad16.png", {kRed, kGreen, kBlue, kWhite}, 0},
        {"palette.png", {kRed, kGreen, kBlue, kWhite}, 0},
        {"gray.png", {{54, 54, 54}, {182, 182, 182}, {18, 18, 18}, kWhite}, 1},
        {"gray16.png", {{54, 54, 54}, {182, 182, 182}, {18, 18, 18}, kWhite}, 1},
        // Transparent pixels lie on white: half-transparent blue, then nothing.
        {"alpha.png", {kRed, {128, 128, 255}, kRed, kWhite}, 1},
        {"quad.webp", {kRed, kGreen, kBlue, kWhite}, 0},
        {"lossy.webp", {kRed, kGreen, kBlue, kWhite}, 24},
        {"quad.tif", {kRed, kGreen, kBlue, kWhite}, 0},
        {"quad16.tif", {kRed, kGreen, kBlue, kWhite}, 0},
        {"gray.tif", {{54, 54, 54}, {182, 182, 182}, {18, 18, 18}, kWhite}, 1},
        // Inks through the system's CMYK profile: the colours of print.
        {"cmyk.tif", {{237, 28, 36}, {0, 166, 81}, {46, 49, 146}, kWhite}, 60},
        {"quad.heic", {kRed, kGreen, kBlue, kWhite}, 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        for (int denom : {1, 2, 8}) {
            SCOPED_TRACE(denom);
            std::string err;
            const Read read(Fixture(row.file), denom, &err);
            ASSERT_TRUE(read.picture.ok) << err;
            EXPECT_EQ(read.picture.width, 64 / denom);
            EXPECT_EQ(read.picture.height, 48 / denom);
            EXPECT_EQ(read.picture.fullWidth, 64);
            EXPECT_EQ(read.picture.fullHeight, 48);
            const int w = read.picture.width, h = read.picture.height;
            const Rgb got[4] = {read.At(w / 4, h / 4), read.At(3 * w / 4, h / 4),
                                read.At(w / 4, 3 * h / 4), read.At(3 * w / 4, 3 * h / 4)};
            for (int q = 0; q < 4; ++q)
                EXPECT_TRUE(Near(got[q], row.quadrants[q], row.tolerance))
                    << "quadrant " << q << ": " << Show(got[q]);
        }
    }
    // Odd sizes halve as JPEG's scaling rounds: up.
    TempDir dir;
    WriteFlatPng(dir.File("odd.png"), kRed, {}, 15);
    const Read odd(dir.File("odd.png"));
    EXPECT_EQ(odd.picture.width, 8);
    EXPECT_EQ(odd.At(7, 7), kRed);
    const Read eighth(dir.File("odd.png"), 8);
    EXPECT_EQ(eighth.picture.width, 2);
    EXPECT_EQ(eighth.At(1, 1), kRed);
}

// Every kind takes the turns asked of it (the album's orientation) on top of
// what its file says: the pixels come out as its upright pixels turned.
TEST(PictureReader, EveryKindTakesEachOrientation) {
    TempDir dir;
    MakeJpeg(dir.File("photo.jpg"), 64, 48);
    for (const std::string& path :
         {dir.File("photo.jpg"), Fixture("quad.png"), Fixture("quad.webp"), Fixture("quad.tif"),
          Fixture("quad.heic")}) {
        SCOPED_TRACE(path);
        std::string log;
        DecodedPicture upright = ReadPicture(path, 1, 1, log);
        ASSERT_TRUE(upright.ok) << log;
        for (int orientation = 2; orientation <= 8; ++orientation) {
            SCOPED_TRACE(orientation);
            DecodedPicture turned = ReadPicture(path, 1, orientation, log);
            int w = 0, h = 0;
            unsigned char* want =
                OrientedPixels(upright.pixels, upright.width, upright.height, orientation, w, h);
            ASSERT_TRUE(turned.ok) << log;
            EXPECT_EQ(turned.orientation, orientation);
            ASSERT_EQ(turned.width, w);
            ASSERT_EQ(turned.height, h);
            EXPECT_EQ(turned.fullWidth, w);
            EXPECT_EQ(std::memcmp(turned.pixels, want, 3u * w * h), 0);
            std::free(want);
            std::free(turned.pixels);
        }
        std::free(upright.pixels);
    }
}

TEST(PictureReader, GrayAndCmykJpegs) {
    TempDir dir;
    MakeGrayJpeg(dir.File("gray.jpg"), 16, 16);
    const Read gray(dir.File("gray.jpg"));
    ASSERT_TRUE(gray.picture.ok);
    EXPECT_TRUE(Near(gray.At(4, 4), {128, 128, 128}, 1)) << Show(gray.At(4, 4));
    // Adobe's CMYK stores inks inverted: 255 is no ink (white), 0 full ink.
    const struct {
        unsigned char inks[4];
        Rgb near;
        int tolerance;
    } inks[] = {{{255, 255, 255, 255}, kWhite, 2},
                {{0, 255, 255, 255}, {0, 174, 239}, 60},
                {{255, 255, 255, 0}, {35, 31, 32}, 40}};
    for (const auto& ink : inks) {
        MakeCmykJpeg(dir.File("cmyk.jpg"), 16, 16, ink.inks);
        const Read cmyk(dir.File("cmyk.jpg"));
        ASSERT_TRUE(cmyk.picture.ok);
        EXPECT_TRUE(Near(cmyk.At(4, 4), ink.near, ink.tolerance)) << Show(cmyk.At(4, 4));
    }
}

// Tagged pictures come out as lcms2 converts them; untagged ones, and ones
// whose profile is damaged, keep their pixels.
TEST(PictureReader, EmbeddedProfilesAreConvertedToSrgb) {
    TempDir dir;
    const Rgb colour{200, 100, 50};
    const struct {
        const char* name;
        std::vector<unsigned char> profile;
    } profiles[] = {{"Display P3", MakeRgbProfile(kDisplayP3, 0)},
                    {"Adobe RGB", MakeRgbProfile(kAdobeRgb, 2.2)},
                    {"sRGB", MakeRgbProfile(kSrgb, 0)}};
    for (const auto& p : profiles) {
        SCOPED_TRACE(p.name);
        const Rgb want = ToSrgbByLcms(p.profile, colour);
        for (const bool png : {false, true}) {
            const std::string path = dir.File(png ? "tagged.png" : "tagged.jpg");
            png ? WriteFlatPng(path, colour, p.profile) : WriteFlatJpeg(path, colour, p.profile);
            const Read read(path);
            ASSERT_TRUE(read.picture.ok);
            EXPECT_TRUE(read.picture.colourManaged);
            EXPECT_TRUE(Near(read.At(4, 4), want, 2))
                << Show(read.At(4, 4)) << " against " << Show(want);
        }
    }
    EXPECT_GT(std::abs(ToSrgbByLcms(profiles[0].profile, colour)[0] - colour[0]) +
                  std::abs(ToSrgbByLcms(profiles[0].profile, colour)[1] - colour[1]),
              10); // Display P3 does change the colour

    // A picture tagged with sRGB itself keeps its pixels exactly, as phones tag them.
    WriteFlatJpeg(dir.File("srgb.jpg"), colour, SrgbProfileBytes());
    WriteFlatJpeg(dir.File("untagged.jpg"), colour, {});
    const Read srgbTagged(dir.File("srgb.jpg")), untagged(dir.File("untagged.jpg"));
    EXPECT_EQ(srgbTagged.At(4, 4), untagged.At(4, 4));

    WriteFlatPng(dir.File("plain.png"), colour, {});
    const Read plain(dir.File("plain.png"));
    EXPECT_FALSE(plain.picture.colourManaged);
    EXPECT_EQ(plain.At(4, 4), colour);

    std::vector<unsigned char> damaged = profiles[0].profile;
    damaged.resize(60);
    WriteFlatJpeg(dir.File("damaged.jpg"), colour, damaged);
    std::string err;
    const Read read(dir.File("damaged.jpg"), 2, &err);
    ASSERT_TRUE(read.picture.ok);
    EXPECT_FALSE(read.picture.colourManaged);
    EXPECT_TRUE(Near(read.At(4, 4), colour, 1));
    EXPECT_EQ(err, dir.File("damaged.jpg") +
                       ": its colour profile cannot be used; it is shown as untagged\n");
    // Decoded again at full size, it is not said again.
    const Read full(dir.File("damaged.jpg"), 1, &err);
    EXPECT_EQ(err, "");
}

// A gray profile fits gray pixels alone: on a colour picture it is unusable
// and the picture is shown untagged.
TEST(PictureReader, AGrayProfileOnAColourPictureIsUnusable) {
    TempDir dir;
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsHPROFILE gray = cmsCreateGrayProfile(cmsD50_xyY(), linear);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(gray, nullptr, &size);
    std::vector<unsigned char> profile(size);
    cmsSaveProfileToMem(gray, profile.data(), &size);
    cmsCloseProfile(gray);
    cmsFreeToneCurve(linear);

    const Rgb colour{200, 100, 50};
    // (libpng itself keeps a gray profile off a colour PNG.)
    WriteFlatJpeg(dir.File("colour.jpg"), colour, profile);
    std::string err;
    const Read read(dir.File("colour.jpg"), 2, &err);
    ASSERT_TRUE(read.picture.ok);
    EXPECT_FALSE(read.picture.colourManaged);
    EXPECT_TRUE(Near(read.At(4, 4), colour, 2)) << Show(read.At(4, 4));
    EXPECT_EQ(err, dir.File("colour.jpg") +
                       ": its colour profile cannot be used; it is shown as untagged\n");
    // A gray picture takes it: linear light 128 is sRGB's 188.
    WriteFlatPng(dir.File("gray.png"), {128, 128, 128}, profile, 16, true);
    const Read grayRead(dir.File("gray.png"));
    EXPECT_TRUE(grayRead.picture.colourManaged);
    EXPECT_TRUE(Near(grayRead.At(4, 4), {188, 188, 188}, 2)) << Show(grayRead.At(4, 4));
}

// A phone's HEIC carries its profile in the file's colour box: p3.heic is a
// flat 64 x 48 picture of (200, 100, 50) tagged Display P3, made with libheif.
TEST(PictureReader, HeifProfilesAreHonoured) {
    const Rgb colour{200, 100, 50};
    const Read read(Fixture("p3.heic"));
    ASSERT_TRUE(read.picture.ok);
    EXPECT_TRUE(read.picture.colourManaged);
    EXPECT_TRUE(Near(read.At(16, 12), ToSrgbByLcms(MakeRgbProfile(kDisplayP3, 0), colour), 4))
        << Show(read.At(16, 12));
}

// Every kind refuses a cut file (a PNG cut before its pixels) and a header
// promising more than the file or memory can hold, before any pixel is
// allocated, and says why.
TEST(PictureReader, DamagedAndOversizedFilesAreRefusedWithAReason) {
    TempDir dir;
    for (const char* name : {"quad.png", "quad.webp", "quad.tif", "quad.heic"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFileBytes(Fixture(name));
        WriteFileBytes(dir.File(name), bytes.substr(0, name[5] == 'p' ? 24 : bytes.size() / 2));
        std::string err;
        const Read read(dir.File(name), 2, &err);
        EXPECT_FALSE(read.picture.ok);
        EXPECT_EQ(read.picture.pixels, nullptr);
        EXPECT_EQ(err.rfind(dir.File(name) + ": ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err; // one line
        EXPECT_EQ(err, dir.File(name) + ": " + read.picture.problem + "\n");
    }
    // A JPEG is refused at its size in the file, whatever the scale asked.
    MakeJpeg(dir.File("big.jpg"), 16, 16);
    std::string jpeg = ReadFileBytes(dir.File("big.jpg"));
    const std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    jpeg.replace(frame + 5, 4, "\xFD\xE8\xFD\xE8"); // 65000 x 65000
    WriteFileBytes(dir.File("big.jpg"), jpeg);
    std::string err;
    const Read big(dir.File("big.jpg"), 2, &err);
    EXPECT_EQ(err, dir.File("big.jpg") + ": picture of 65000 x 65000 pixels is too large\n");
    // A PNG header of 30000 x 30000 and one of 5000 x 5000 in 60 bytes.
    const auto pngHeader = [](unsigned w, unsigned h) {
        std::string ihdr = "IHDR";
        for (unsigned v : {w, h})
            for (int shift : {24, 16, 8, 0})
                ihdr += static_cast<char>((v >> shift) & 0xFF);
        ihdr += std::string("\x08\x02\x00\x00\x00", 5);
        std::uint32_t crc = 0xFFFFFFFFu; // the chunk's CRC-32, bit by bit
        for (unsigned char byte : ihdr) {
            crc ^= byte;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        std::string out = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0d", 4) + ihdr;
        for (int shift : {24, 16, 8, 0})
            out += static_cast<char>((crc >> shift) & 0xFF);
        // The first data chunk's head, where the header's reading stops.
        return out + std::string("\0\0\0\x0aIDAT", 8) + std::string(14, '\0');
    };
    const struct {
        unsigned w, h;
        std::string reason;
    } headers[] = {{30000, 30000, ": picture of 30000 x 30000 pixels is too large\n"},
                   {5000, 5000, ": 5000 x 5000 pixels from 55 bytes, refused\n"}};
    for (const auto& header : headers) {
        WriteFileBytes(dir.File("huge.png"), pngHeader(header.w, header.h));
        std::string err;
        const Read read(dir.File("huge.png"), 2, &err);
        EXPECT_FALSE(read.picture.ok);
        EXPECT_EQ(err, dir.File("huge.png") + header.reason);
    }
}

// A JPEG cut short, or whose header promises more rows than its data
// holds, is read as far as it goes and said to be damaged, once in the run
// however often it is decoded.
TEST(PictureReader, DamagedDataIsReadAsFarAsItGoesAndSaidOnce) {
    TempDir dir;
    MakeJpeg(dir.File("whole.jpg"), 256, 256);
    const std::string whole = ReadFileBytes(dir.File("whole.jpg"));
    WriteFileBytes(dir.File("cut.jpg"), whole.substr(0, whole.size() * 3 / 4));
    std::string taller = whole;
    taller.replace(taller.find("\xFF\xC0") + 5, 2, std::string("\x04\x00", 2)); // 1024 rows
    WriteFileBytes(dir.File("taller.jpg"), taller);
    const std::string png = ReadFileBytes(Fixture("quad.png"));
    WriteFileBytes(dir.File("cut.png"), png.substr(0, png.size() / 2));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"cut.jpg", "Premature end of JPEG file"},
                 {"taller.jpg", "Corrupt JPEG data: premature end of data segment"},
                 {"cut.png", "the file ends early"}};
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const std::string line = dir.File(name) + ": its data is damaged (" + reason +
                                 "); what could be read is shown\n";
        for (const int denom : {2, 1}) {
            std::string err;
            const Read read(dir.File(name), denom, &err);
            ASSERT_TRUE(read.picture.ok);
            EXPECT_TRUE(read.picture.damaged);
            EXPECT_EQ(dir.File(name) + ": " + read.picture.problem + "\n", line);
            EXPECT_EQ(err, denom == 2 ? line : "");
        }
    }
    std::string err;
    const Read read(dir.File("whole.jpg"), 2, &err);
    EXPECT_FALSE(read.picture.damaged);
    EXPECT_EQ(err, "");
}

// Bytes held in memory (a clipboard's) read as their file reads.
TEST(PictureReader, BytesInMemoryReadAsTheirFile) {
    TempDir dir;
    MakeJpeg(dir.File("photo.jpg"), 40, 30);
    for (const std::string& path : {dir.File("photo.jpg"), Fixture("quad.png"), Fixture("p3.heic"),
                                    Fixture("cmyk.tif"), Fixture("lossy.webp")}) {
        SCOPED_TRACE(path);
        const std::string bytes = ReadFileBytes(path);
        std::string log;
        DecodedPicture fromBytes =
            ReadPictureBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 2,
                             ORIENTATION_FROM_FILE, "clip", log);
        const Read fromFile(path);
        ASSERT_TRUE(fromBytes.ok) << log;
        ASSERT_EQ(fromBytes.width, fromFile.picture.width);
        ASSERT_EQ(fromBytes.height, fromFile.picture.height);
        EXPECT_EQ(std::memcmp(fromBytes.pixels, fromFile.picture.pixels,
                              3u * fromBytes.width * fromBytes.height),
                  0);
        std::free(fromBytes.pixels);
        // Cut short, they are refused in the bytes' name.
        log.clear();
        fromBytes = ReadPictureBytes(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size() / 3, 2, ORIENTATION_FROM_FILE, "clip", log);
        EXPECT_FALSE(fromBytes.ok);
        EXPECT_NE(log.find("clip"), std::string::npos) << log;
    }
}

TEST(PictureReader, FileEndingsCoverEveryKind) {
    const auto& endings = PictureFileEndings();
    for (const char* e :
         {".jpg", ".jpeg", ".png", ".webp", ".tif", ".tiff", ".heic", ".heif", ".avif"})
        EXPECT_NE(std::find(endings.begin(), endings.end(), e), endings.end()) << e;
}

} // namespace
