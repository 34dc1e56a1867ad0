// Camera orientation: pictures decoded upright for every EXIF orientation,
// damaged tags, albums that record what the user saw, and quarter turns.
#include "formats/album_format.h"
#include "document/album_paths.h"
#include "document/zelbrin_doc.h"
#include "imaging/jpeg_reader.h"
#include "imaging/orientation.h"
#include "support/document_fakes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

// 64 x 32, four quadrants of different colours: no turn or mirror keeps it.
constexpr int kW = 64, kH = 32;
const unsigned char kQuadrants[4][3] = {
    {220, 30, 30}, {30, 200, 40}, {40, 40, 210}, {230, 230, 40}};

std::vector<unsigned char> Upright() {
    std::vector<unsigned char> px(3u * kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            std::memcpy(&px[3u * (y * kW + x)], kQuadrants[(y >= kH / 2) * 2 + (x >= kW / 2)], 3);
    return px;
}

// The stored pixels a camera writes with the tag: those that orientation
// turns into the upright picture (6 and 8 undo each other, the rest themselves).
std::vector<unsigned char> Stored(int orientation, int& w, int& h) {
    const std::vector<unsigned char> up = Upright();
    const int inverse = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
    unsigned char* px = OrientedPixels(up.data(), kW, kH, inverse, w, h);
    std::vector<unsigned char> out(px, px + 3u * w * h);
    std::free(px);
    return out;
}

// Each quadrant's centre is its colour, within JPEG's error.
void ExpectUpright(const unsigned char* px, int w, int h) {
    ASSERT_EQ(w * kH, h * kW) << w << " x " << h;
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * w / 2 + w / 4, y = (q / 2) * h / 2 + h / 4;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(px[3 * (y * w + x) + c], kQuadrants[q][c], 12) << "quadrant " << q;
    }
}

} // namespace

TEST(Orientation, EveryTagDecodesUprightAtHalfAndFullSize) {
    TempDir dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        int w = 0, h = 0;
        const std::vector<unsigned char> stored = Stored(orientation, w, h);
        const std::string file = dir.File("o" + std::to_string(orientation) + ".jpg");
        WriteJpegWithExif(file, stored.data(), w, h, ExifOrientationBlock(orientation));
        for (int denom : {1, 2}) {
            unsigned char* px = nullptr;
            int pw = 0, ph = 0, used = ORIENTATION_FROM_FILE;
            ASSERT_TRUE(ReadJpegPicture(file.c_str(), &px, &pw, &ph, denom, &used));
            EXPECT_EQ(used, orientation);
            EXPECT_EQ(pw, kW / denom);
            ExpectUpright(px, pw, ph);
            std::free(px);
        }
        // Asked for orientation 1 (an album made before), the stored pixels.
        unsigned char* px = nullptr;
        int pw = 0, ph = 0, one = 1;
        ASSERT_TRUE(ReadJpegPicture(file.c_str(), &px, &pw, &ph, 1, &one));
        EXPECT_EQ(pw, w);
        std::free(px);
    }
}

TEST(Orientation, ADamagedOrImpossibleTagIsOrientationOneWithAReason) {
    std::string problem;
    const std::string good = ExifOrientationBlock(6);
    EXPECT_EQ(
        ExifOrientation(reinterpret_cast<const unsigned char*>(good.data()), good.size(), problem),
        6);
    EXPECT_TRUE(problem.empty());
    // Valid blocks without the tag: an empty first directory and a thumbnail
    // directory (as stock wallpapers have), or nothing at all.
    const std::string header("Exif\0\0II*\0\x08\0\0\0", 14);
    const std::string thumbnail("\x02\0"                             // two entries
                                "\x01\x02\x04\0\x01\0\0\0\x2c\0\0\0" // its JPEG at 44
                                "\x02\x02\x04\0\x01\0\0\0\x04\0\0\0" // of 4 bytes
                                "\0\0\0\0\xff\xd8\xff\xd9",
                                34);
    for (const std::string& valid :
         {header + std::string("\0\0\x0e\0\0\0", 6) + thumbnail, header + std::string(6, '\0')}) {
        EXPECT_EQ(ExifOrientation(reinterpret_cast<const unsigned char*>(valid.data()),
                                  valid.size(), problem),
                  1);
        EXPECT_EQ(problem, "");
    }
    for (const std::string& bad : {ExifOrientationBlock(9), ExifOrientationBlock(0),
                                   std::string("Exif\0\0II*\0\xff\xff\xff\x7f", 14),
                                   std::string("Exif\0\0XX*\0\x08\0\0\0\0\0\0\0\0\0", 20)}) {
        EXPECT_EQ(ExifOrientation(reinterpret_cast<const unsigned char*>(bad.data()), bad.size(),
                                  problem),
                  1);
        EXPECT_FALSE(problem.empty());
    }
}

TEST(Orientation, TurnsComposeAndUndo) {
    for (int o = 1; o <= 8; ++o) {
        EXPECT_EQ(TurnOrientation(TurnOrientation(o, 1), -1), o);
        EXPECT_EQ(TurnOrientation(o, 4), o);
        // A mirrored orientation stays mirrored.
        const bool mirrored = o == 2 || o == 4 || o == 5 || o == 7;
        const int turned = TurnOrientation(o, 1);
        EXPECT_EQ(turned == 2 || turned == 4 || turned == 5 || turned == 7, mirrored);
    }
    EXPECT_EQ(TurnOrientation(1, 1), 6);
    EXPECT_EQ(TurnOrientation(1, -1), 8);
    EXPECT_EQ(TurnOrientation(6, 1), 3);
}

// The albums: a block that matches the records is kept, any other is ignored
// whole, and every save writes one.
TEST(Orientation, AlbumsRecordOneValuePerItem) {
    PageItem picture{};
    picture.nKind = ITEM_PICTURE;
    picture.recordRelLine = picture.recordFullLine = "a.jpg";
    picture.nOrientation = 6;
    Page page;
    page.items = {picture, TextItem("t", RECT{0, 0, 10, 10})};
    const std::string records = FormatAlbumText(page);
    EXPECT_NE(records.find("\r\nOrientation 6 0\r\n"), std::string::npos);
    const std::string body = records.substr(0, records.find("Orientation"));
    const struct {
        const char* block;
        std::vector<int> kept;
    } rows[] = {
        {"Orientation 6 0\r\n", {6, 0}},
        {"Orientation 8 0\r\nPixelsPerInch 90\r\n", {8, 0}},
        {"", {}},
        {"Orientation 6\r\n", {}},
        {"Orientation 6 0 1\r\n", {}},
        {"Orientation 9 0\r\n", {}},
        {"Orientation 0 0\r\n", {}},
        {"Orientation 6 3\r\n", {}},
        {"Orientation 6x 0\r\n", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.block);
        const AlbumParse parse = ParseAlbumText(body + row.block);
        ASSERT_EQ(parse.refusal, AlbumRefusal::None);
        EXPECT_EQ(parse.extras.orientations, row.kept);
        EXPECT_EQ(parse.extras.orientationProblem.empty(),
                  !row.kept.empty() || std::string(row.block).empty());
    }
}

namespace {

class Turned : public FakeDocumentTest {
protected:
    // A picture stored lying on its side with tag 6, and an album of it
    // written as before orientations were recorded.
    void SetUp() override {
        FakeDocumentTest::SetUp();
        int w = 0, h = 0;
        const std::vector<unsigned char> stored = Stored(6, w, h);
        WriteJpegWithExif(dir.File("phone.jpg"), stored.data(), w, h, ExifOrientationBlock(6));
        records = "4\r\n1\r\n0 16 32\r\nphone.jpg\r\n" + ToFilePath(dir.File("phone.jpg")) +
                  "\r\n0 0 64 32\r\n0 0 32 16\r\n";
        WriteFileBytes(dir.File("old.alb"), records);
    }
    const PageItem& Picture() { return doc.GetPage().At(0); }
    std::string records;
};

} // namespace

TEST_F(Turned, AnAlbumWithoutTheBlockShowsItsPicturesAsStoredAndSavesThemBack) {
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("old.alb").c_str()));
    EXPECT_EQ(Picture().nSrcWidth, 16); // as stored, lying on its side
    EXPECT_EQ(Picture().nOrientation, 1);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("again.alb")));
    const std::string saved = ReadFileBytes(dir.File("again.alb"));
    EXPECT_EQ(saved.substr(0, records.size()), records);
    EXPECT_EQ(saved.substr(records.size(), 15), "Orientation 1\r\n");
}

TEST_F(Turned, ANewPictureTakesItsFilesOrientationAndAlbumsKeepIt) {
    ASSERT_TRUE(doc.AddPicture(dir.File("phone.jpg").c_str()));
    EXPECT_EQ(Picture().nOrientation, 6);
    EXPECT_EQ(Picture().nSrcWidth, 32); // upright: 64 x 32 at half size
    ExpectUpright(Picture().pPixels.get(), Picture().nSrcWidth, Picture().nSrcHeight);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("new.alb")));
    EXPECT_NE(ReadFileBytes(dir.File("new.alb")).find("\r\nOrientation 6\r\n"), std::string::npos);
    CZelbrinDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(dir.File("new.alb").c_str()));
    EXPECT_EQ(reopened.GetPage().At(0).nOrientation, 6);
    EXPECT_EQ(reopened.GetPage().At(0).nSrcWidth, 32);
    // A block that does not match is ignored: the picture shows as stored.
    WriteFileBytes(dir.File("bad.alb"), records + "Orientation 6 6\r\n");
    ASSERT_TRUE(reopened.OnOpenDocument(dir.File("bad.alb").c_str()));
    EXPECT_EQ(reopened.GetPage().At(0).nOrientation, 1);
    EXPECT_EQ(reopened.GetPage().At(0).nSrcWidth, 16);
}

TEST_F(Turned, QuarterTurnsKeepTheCentreAndUndoEachOther) {
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    PageItem item = doc.GetSelectedItem();
    item.rcPlace = RECT{11, 120, 211, 271}; // 200 x 151, an odd centre
    item.rcSource = RECT{10, 5, 150, 120};
    ReplaceSelected(doc, item);
    const PageItem start = doc.GetSelectedItem();
    ASSERT_TRUE(Rotate(doc, 1));
    const PageItem right = doc.GetSelectedItem();
    EXPECT_EQ(right.rcPlace.right - right.rcPlace.left, 151);
    EXPECT_EQ(right.rcPlace.bottom - right.rcPlace.top, 200);
    EXPECT_LE(std::abs((right.rcPlace.left + right.rcPlace.right) - (11 + 211)), 1);
    EXPECT_LE(std::abs((right.rcPlace.top + right.rcPlace.bottom) - (120 + 271)), 1);
    EXPECT_EQ(right.nOrientation, 6);
    EXPECT_EQ(doc.History().UndoName(), "Rotate Right");
    ASSERT_TRUE(Rotate(doc, -1));
    const auto same = [](PageItem a, const PageItem& b) {
        a.pPixels = b.pPixels; // turned pixels are new copies of the same picture
        return a == b;
    };
    EXPECT_TRUE(same(doc.GetSelectedItem(), start));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Rotate(doc, 1));
    EXPECT_TRUE(same(doc.GetSelectedItem(), start));
    EXPECT_EQ(0, std::memcmp(doc.GetSelectedItem().pPixels.get(), start.pPixels.get(),
                             3u * start.nSrcWidth * start.nSrcHeight));
    // A text does not turn.
    doc.AppendItem(TextItem("t", RECT{0, 0, 10, 10}));
    EXPECT_FALSE(Rotate(doc, 1));
}

// Turns share pixels with the history instead of copying them: however many
// turns it holds, the unturned picture and the one on the page are all that
// stay alive, and undoing every turn gives the unturned pixels back.
TEST_F(Turned, ManyTurnsHoldAtMostTwoPictureBuffers) {
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    const PageItem start = doc.GetSelectedItem();
    std::vector<std::weak_ptr<const unsigned char>> seen;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(Rotate(doc, i % 7 == 3 ? -1 : 1));
        seen.push_back(doc.GetSelectedItem().pPixels);
    }
    const auto alive = [&] {
        std::set<const unsigned char*> buffers{start.pPixels.get()};
        for (const auto& w : seen)
            if (const auto p = w.lock())
                buffers.insert(p.get());
        return buffers.size();
    };
    EXPECT_LE(alive(), 2u);
    while (doc.Undo())
        EXPECT_LE(alive(), 2u);
    EXPECT_EQ(doc.GetSelectedItem().pPixels, start.pPixels);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(doc.Redo());
    EXPECT_LE(alive(), 2u);
    // 100 turns, 14 of them to the left: 72 net quarter turns right.
    EXPECT_EQ(doc.GetSelectedItem().pPixels, start.pPixels);
}

// Lines after the records: a key given twice counts once (its first line),
// and the message agrees with what the page shows; keys this version does
// not know are written back, in their order, after the known ones.
TEST_F(Turned, TrailingLinesFirstKeyCountsAndUnknownKeysAreKept) {
    const struct {
        const char* lines;
        int orientation; // of the picture as opened
        bool ignoredSaid;
    } cases[] = {
        {"Orientation\r\nOrientation 6\r\n", 1, true},
        {"Orientation 6\r\nOrientation\r\n", 6, false},
        {"Orientation 6\r\nOrientation 8\r\n", 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteFileBytes(dir.File("twice.alb"), records + c.lines);
        const std::string err = CaptureStderr(
            dir, [&] { ASSERT_TRUE(doc.OnOpenDocument(dir.File("twice.alb").c_str())); });
        EXPECT_EQ(Picture().nOrientation, c.orientation);
        EXPECT_EQ(err.find("orientations are ignored") != std::string::npos, c.ignoredSaid) << err;
    }
    const std::string newer = "Pages 3\r\nPageTitle 2 Beach, 2024\r\nOrientation 8\r\n";
    WriteFileBytes(dir.File("newer.alb"),
                   records + "Pages 3\r\nOrientation 6\r\nPageTitle 2 Beach, 2024\r\n");
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("newer.alb").c_str()));
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("newer.alb")));
    const std::string saved = ReadFileBytes(dir.File("newer.alb"));
    EXPECT_EQ(saved.substr(saved.size() - 34), "Pages 3\r\nPageTitle 2 Beach, 2024\r\n");
    EXPECT_NE(saved.find("Orientation 6\r\n"), std::string::npos);
    // A new page starts without them.
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("new.alb")));
    EXPECT_EQ(ReadFileBytes(dir.File("new.alb")).find("Pages"), std::string::npos);
}
