/*
 * Tests the JPEG reader and writer on files written to temporary folders. It checks decoded sizes
 * at full and half scale and the pixel order, and it checks the exact messages written to standard
 * error for missing, foreign, truncated, damaged, oversized and 12-bit files. It also checks the
 * writer's output bytes and how it behaves when it cannot write. Decoded pre-fills each output
 * with a sentinel, so a refused read can be shown to leave every output as it was. Some tests need
 * the shared test-image folder and the jpegtran tool.
 */
#include "imaging/jpeg_reader.h"
#include "imaging/jpeg_writer.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Reads a picture, returning whether it worked; outputs keep a sentinel otherwise.
struct Decoded {
    // These sentinel values are exactly what ExpectUntouched compares against, so changing one
    // here means changing it there too.
    BOOL ok = FALSE;
    unsigned char* pixels = reinterpret_cast<unsigned char*>(0x1);
    int width = -7;
    int height = -7;
    // Frees only after a successful read, because on failure pixels still holds the sentinel,
    // which must never reach free. On success the buffer is owned here and released with
    // std::free.
    ~Decoded() {
        if (ok)
            std::free(pixels);
    }
};

// denom is the scale divisor given to the reader: 1 reads full size, and 2 reads half size with
// odd sizes rounded up.
void Read(const std::string& path, int denom, Decoded& d) {
    d.ok = ReadJpegPicture(path.c_str(), &d.pixels, &d.width, &d.height, denom);
}

void ExpectUntouched(const Decoded& d) {
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.pixels, reinterpret_cast<unsigned char*>(0x1));
    EXPECT_EQ(d.width, -7);
    EXPECT_EQ(d.height, -7);
}

// Splits on newlines and drops the empty piece after a trailing newline, so "a\n" gives {"a"}, ""
// gives {} and "a\n\nb" gives {"a", "", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0, end;
    while ((end = text.find('\n', start)) != std::string::npos) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

// Half of 101 by 75 is 50.5 by 37.5, and both round up to 51 by 38.
TEST(JpegReader, HalfScaleRoundsOddSizesUp) {
    TempDir dir;
    std::string path = dir.File("odd.jpg");
    MakeJpeg(path, 101, 75);
    Decoded half, full;
    Read(path, 2, half);
    Read(path, 1, full);
    ASSERT_TRUE(half.ok);
    EXPECT_EQ(half.width, 51);
    EXPECT_EQ(half.height, 38);
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(full.width, 101);
    EXPECT_EQ(full.height, 75);
}

TEST(JpegReader, RowsAreTopToBottomRedFirst) {
    TempDir dir;
    std::string path = dir.File("halves.jpg");
    // Top half red, bottom half blue, in 16-row blocks so JPEG keeps them clean.
    const int w = 32, h = 32;
    // Pixels are three bytes each, red first, in rows from top to bottom.
    std::vector<unsigned char> px(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[(y * w + x) * 3];
            p[0] = y < 16 ? 250 : 0;
            p[1] = 0;
            p[2] = y < 16 ? 0 : 250;
        }
    ASSERT_TRUE(WriteJpegPicture(px.data(), path.c_str(), w, h, 90));
    Decoded d;
    Read(path, 1, d);
    ASSERT_TRUE(d.ok);
    // Samples column 2 of row 2 and of row h-3, well away from the boundary at row 16 where
    // compression blurs the two colours together.
    const unsigned char* top = d.pixels + (2 * w + 2) * 3;
    const unsigned char* bottom = d.pixels + ((h - 3) * w + 2) * 3;
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 50);
    EXPECT_LT(bottom[0], 50);
    EXPECT_GT(bottom[2], 200);
}

// The reason quoted from the library names the file's first two bytes, which come from the text
// written above. A single line is expected, with the path first.
TEST(JpegReader, NonJpegGivesOneLineWithTheLibrarysReason) {
    TempDir dir;
    std::string path = dir.File("notes.jpg");
    WriteFileBytes(path, "this is not a picture at all\n");
    Decoded d;
    testing::internal::CaptureStderr();
    Read(path, 2, d);
    std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    ExpectUntouched(d);
    EXPECT_EQ(lines, std::vector<std::string>{path + ": not a picture this program can read (Not a "
                                                     "JPEG file: starts with 0x74 0x68)"});
}

TEST(JpegReader, MissingFileSaysSo) {
    Decoded d;
    testing::internal::CaptureStderr();
    Read("/nonexistent/zelbrin/pic.jpg", 2, d);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "/nonexistent/zelbrin/pic.jpg: the file cannot be found\n");
    ExpectUntouched(d);
}

// Keeping three quarters of the bytes leaves the headers whole but ends the scan data early. The
// read still succeeds at full size, with a one-line warning.
TEST(JpegReader, TruncatedFileStillGivesAPictureWithAWarning) {
    TempDir dir;
    std::string path = dir.File("cut.jpg");
    MakeJpeg(path, 256, 256);
    std::string bytes = ReadFileBytes(path);
    WriteFileBytes(path, bytes.substr(0, bytes.size() * 3 / 4));
    Decoded d;
    testing::internal::CaptureStderr();
    Read(path, 1, d);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.width, 256);
    EXPECT_EQ(err, path + ": its data is damaged (Premature end of JPEG file); what could be read "
                          "is shown\n");
}

// Only the message prefix is checked, because the library's reason depends on where the cut lands.
// The message must still be exactly one line.
TEST(JpegReader, DamagedHeaderIsRefusedWithoutLeaking) {
    TempDir dir;
    std::string path = dir.File("bad.jpg");
    MakeJpeg(path, 64, 64);
    std::string bytes = ReadFileBytes(path);
    // Cut inside the headers, before any scan data.
    WriteFileBytes(path, bytes.substr(0, 200));
    Decoded d;
    testing::internal::CaptureStderr();
    Read(path, 2, d);
    std::string err = testing::internal::GetCapturedStderr();
    ExpectUntouched(d);
    EXPECT_EQ(Lines(err).size(), 1u) << err;
    EXPECT_EQ(err.rfind(path + ": not a picture this program can read (", 0), 0u) << err;
}

// A baseline SOF0 header claiming the given size, followed by nothing useful.
std::string HeaderClaiming(int width, int height) {
    std::string h = "\xFF\xD8";                  // SOI
    h += std::string("\xFF\xC0\x00\x11\x08", 5); // SOF0, 8 bits
    // Height and then width, each as two bytes with the high byte first; 10923 becomes 0x2A then
    // 0xAB.
    h += static_cast<char>(height >> 8);
    h += static_cast<char>(height & 0xFF);
    h += static_cast<char>(width >> 8);
    h += static_cast<char>(width & 0xFF);
    h += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10); // 3 components
    // DQT and DHT are not needed for the header to be read up to the first SOS.
    h += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
    return h;
}

// The limit applies to the output size after scaling. 21846 wide at half gives 10923 and is
// refused, while WidestAllowedRowIsAccepted shows that 10922 is accepted. A 10000 by 10000 picture
// has rows under that width and is still refused at full size.
TEST(JpegReader, HugeClaimedSizesAreRefusedBeforeAllocating) {
    TempDir dir;
    struct Case {
        int w, h, denom;
    } cases[] = {{60000, 60000, 2},
                 {60000, 60000, 1},
                 {10923 * 2, 100, 2},
                 {10923, 10, 1},
                 {10000, 10000, 1}};
    for (const Case& c : cases) {
        // Every case overwrites the same file, and each Decoded starts from fresh sentinels.
        std::string path = dir.File("huge.jpg");
        WriteFileBytes(path, HeaderClaiming(c.w, c.h));
        Decoded d;
        testing::internal::CaptureStderr();
        Read(path, c.denom, d);
        std::string err = testing::internal::GetCapturedStderr();
        ExpectUntouched(d);
        // Only the phrase is checked, not the full message.
        EXPECT_NE(err.find("too large"), std::string::npos) << c.w << "x" << c.h << ": " << err;
    }
}

TEST(JpegReader, WidestAllowedRowIsAccepted) {
    TempDir dir;
    std::string path = dir.File("wide.jpg");
    // 21844 wide by 8 high halves to 10922 by 4, the widest output row the reader accepts.
    MakeSolidJpeg(path, 10922 * 2, 8, 10, 20, 30);
    Decoded d;
    Read(path, 2, d);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.width, 10922);
    EXPECT_EQ(d.height, 4);
}

TEST(JpegReader, ReadsTheSharedTestImages) {
    const std::string dir = ZELBRIN_TESTIMAGES;
    for (const char* name : {"testorig.jpg", "testimgari.jpg", "testimgint.jpg"}) {
        Decoded d;
        Read(dir + "/" + name, 2, d);
        ASSERT_TRUE(d.ok) << name;
        // 227 by 149 halved is 113.5 by 74.5, and both round up.
        EXPECT_EQ(d.width, 114) << name; // 227 x 149 at half size
        EXPECT_EQ(d.height, 75) << name;
    }
    // The arithmetic-coded file shows the same scene as the baseline one.
    Decoded base, ari;
    Read(dir + "/testorig.jpg", 1, base);
    Read(dir + "/testimgari.jpg", 1, ari);
    ASSERT_TRUE(base.ok && ari.ok);
    // The sum of absolute byte differences over every channel, divided with integer division by
    // the count, must average under 4.
    long long diff = 0;
    for (int i = 0; i < 227 * 149 * 3; ++i)
        diff += std::abs(base.pixels[i] - ari.pixels[i]);
    EXPECT_LT(diff / (227 * 149 * 3), 4);
}

// 12-bit precision is refused with the library's reason. The outputs stay at their sentinels.
TEST(JpegReader, TwelveBitFileIsRefused) {
    Decoded d;
    const std::string path = std::string(ZELBRIN_TESTIMAGES) + "/monkey12.jpg";
    testing::internal::CaptureStderr();
    Read(path, 2, d);
    std::string err = testing::internal::GetCapturedStderr();
    ExpectUntouched(d);
    EXPECT_EQ(err, path + ": not a picture this program can read (Unsupported JPEG data precision "
                          "12)\n");
}

// Files that buffer the whole picture's coefficients (progressive, or
// sequential with a scan per colour component) decode despite the 4 MiB
// working limit, to the same pixels as the same picture in one scan.
TEST(JpegReader, MultiScanFilesDecodeDespiteTheWorkingMemoryLimit) {
    TempDir dir;
    const std::string base = dir.File("base.jpg");
    MakeJpeg(base, 3000, 2000);
    // A jpegtran scan script with one scan per line, covering components 0, 1 and 2 in turn.
    WriteFileBytes(dir.File("per-component.txt"), "0;\n1;\n2;\n");
    const struct {
        const char* name;
        std::string options;
    } kinds[] = {{"progressive", "-progressive"},
                 {"one scan per component", "-scans " + dir.File("per-component.txt")}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string file = dir.File("scans.jpg");
        const std::string cmd = "jpegtran " + kind.options + " -outfile " + file + " " + base;
        // std::system returns 0 only when the command succeeded, so a missing jpegtran fails here
        // rather than later.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << "jpegtran (libjpeg-turbo-progs) is needed";
        for (int denom : {1, 2}) {
            Decoded got, want;
            testing::internal::CaptureStderr();
            Read(file, denom, got);
            // These files must decode silently, with no warning line.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            Read(base, denom, want);
            ASSERT_TRUE(got.ok && want.ok);
            // 3000 and 2000 halve exactly, so no rounding comes into play.
            EXPECT_EQ(got.width, 3000 / denom);
            EXPECT_EQ(got.height, 2000 / denom);
            // The pixels must match byte for byte, not just closely.
            EXPECT_EQ(std::memcmp(got.pixels, want.pixels,
                                  static_cast<std::size_t>(got.width) * got.height * 3),
                      0);
        }
    }
}

TEST(JpegWriter, WritesJfifAtQualityNinety) {
    TempDir dir;
    std::string path = dir.File("out.jpg");
    MakeJpeg(path, 40, 30);
    std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    // Offset 6 comes after SOI, the APP0 marker and its two-byte length. After the five identifier
    // bytes and two version bytes, offset 13 holds the density unit.
    EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
    EXPECT_EQ(static_cast<unsigned char>(bytes[13]), 0); // no density unit
    // The first luminance quantiser at quality 90 is round(16 * 20 / 100) = 3.
    std::size_t dqt = bytes.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    // Past the DQT marker and its two-byte length, offset 4 holds precision and table number, and
    // offset 5 holds the table's first value.
    EXPECT_EQ(static_cast<unsigned char>(bytes[dqt + 4]), 0); // 8-bit table 0
    EXPECT_EQ(static_cast<unsigned char>(bytes[dqt + 5]), 3);
    EXPECT_NE(bytes.find("\xFF\xC0"), std::string::npos); // baseline
    // 2x2 luminance sampling (4:2:0).
    std::size_t sof = bytes.find("\xFF\xC0");
    // In SOF0, marker, length, precision, height, width and component count take ten bytes. Byte
    // 10 is the first component's id and byte 11 its sampling factors.
    EXPECT_EQ(static_cast<unsigned char>(bytes[sof + 11]), 0x22);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
}

TEST(JpegWriter, RoundTripKeepsColoursClose) {
    TempDir dir;
    std::string path = dir.File("rt.jpg");
    MakeSolidJpeg(path, 24, 24, 200, 40, 90);
    Decoded d;
    Read(path, 1, d);
    ASSERT_TRUE(d.ok);
    EXPECT_NEAR(d.pixels[0], 200, 4);
    EXPECT_NEAR(d.pixels[1], 40, 4);
    EXPECT_NEAR(d.pixels[2], 90, 4);
}

TEST(JpegWriter, UnwritableTargetSaysCantOpenAndMakesNoFile) {
    TempDir dir;
    unsigned char px[3] = {1, 2, 3};
    // The folder in this path is never created, so opening it must fail and leave the temporary
    // folder empty.
    std::string path = dir.File("missing-folder/out.jpg");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteJpegPicture(px, path.c_str(), 1, 1, 90));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "can't open " + path + "\n");
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

TEST(JpegWriter, FailedWriteKeepsTheOldFileAndLeavesNoPartialFile) {
    // A file-size limit makes writes fail as a full disk does; run it in a
    // child so the limit does not reach the other tests.
    TempDir dir;
    std::string path = dir.File("keep.jpg");
    WriteFileBytes(path, "old contents");
    // The child changes its signal and file-size limit, and the parent only reads its exit status.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With SIGXFSZ ignored, passing the size limit makes writes return an error instead of
        // killing the child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::vector<unsigned char> px(600 * 600 * 3);
        for (std::size_t i = 0; i < px.size(); ++i)
            px[i] = static_cast<unsigned char>((i * 7919) >> 3);
        BOOL ok = WriteJpegPicture(px.data(), path.c_str(), 600, 600, 90);
        // The exit codes are inverted: 0 means the writer reported the failure, and 1 means it
        // claimed success.
        _exit(ok ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash or abort in the writer would show as an abnormal end here.
    ASSERT_TRUE(WIFEXITED(status)) << "the writer must not end the program";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a failed write must be reported";
    EXPECT_EQ(ReadFileBytes(path), "old contents");
    // Exactly one file means the old file is still there and no partial or temporary file is left
    // behind.
    EXPECT_EQ(FilesIn(dir.path()).size(), 1u);
}

} // namespace
