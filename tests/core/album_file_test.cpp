/*
 * Tests saving and opening an album file through CZelbrinDoc: the exact bytes written, round trips
 * of texts and rectangles, refusal of wrong versions and of malformed, oversized, missing and
 * over-long files without touching the open album, missing or unreadable pictures kept as
 * placeholders, picture paths kept relative to the album, a failed save, the user's locale, and
 * pictures loaded after the page is shown. Helpers build picture and text items; the AlbumFile
 * fixture gives each test a new document and a temporary folder, and MessageBoxRecorder collects
 * the message boxes shown while it lives.
 */
#include "document/placeholders.h"
#include "document/album_paths.h"
#include "document/zelbrin_doc.h"
#include "imaging/jpeg_reader.h"
#include "support/document_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// RECT's fields are left, top, right, bottom, in that order; the album file writes them in another
// order, as the worked example shows.
RECT Rect(LONG l, LONG t, LONG r, LONG b) {
    return RECT{l, t, r, b};
}

// A picture item decoded at half scale from path, as insertion makes it.
PageItem PictureItem(const std::string& path, RECT place) {
    // The item is value-initialized, so fields the helper does not set, such as the text and the
    // style flags, start zeroed.
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // EXPECT rather than ASSERT: a failed decode is reported with the path and the item is still
    // returned, with no pixels and zero size. The fixture's 320 by 240 beach.jpg decodes to 160 by
    // 120, the size the worked example writes.
    EXPECT_TRUE(ReadJpegPicture(path.c_str(), &pixels, &w, &h, 2)) << path;
    item.pPixels = AdoptPixels(pixels);
    item.nSrcWidth = w;
    item.nSrcHeight = h;
    item.szPath = path;
    item.rcPlace = place;
    // The source rectangle covers the whole decoded picture, in decoded pixels.
    item.rcSource = Rect(0, 0, w, h);
    return item;
}

// Text items get a fixed 100 by 25 source size, Arial and bold; crColor 0xFF0000 is written as its
// decimal 16711680.
PageItem TextItem(const char* text, int lines, RECT place) {
    PageItem item{};
    item.nKind = ITEM_TEXT;
    item.nSrcWidth = 100;
    item.nSrcHeight = 25;
    // strcpy assumes the text and font name fit the item's buffers; the longest text used is
    // MAX_TEXT_CHARS characters.
    std::strcpy(item.szText, text);
    item.nLines = lines;
    std::strcpy(item.szFontName, "Arial");
    item.crColor = 0xFF0000;
    item.bBold = 1;
    item.rcPlace = place;
    item.rcSource = Rect(0, 0, 100, 25);
    return item;
}

// A failing ASSERT here only returns from SaveAs; the calling test carries on, though the failure
// is recorded.
void SaveAs(CZelbrinDoc& doc, const std::string& path) {
    ASSERT_TRUE(doc.SetAlbumPath(path.c_str()));
    ASSERT_TRUE(doc.WriteAlbumFile());
}

// Compares what the file stores for an item, but not pixels, paths or line counts; rectangles are
// compared bytewise.
bool SameItem(const PageItem& a, const PageItem& b) {
    return a.nKind == b.nKind && a.nSrcWidth == b.nSrcWidth && a.nSrcHeight == b.nSrcHeight &&
           std::strcmp(a.szText, b.szText) == 0 && std::strcmp(a.szFontName, b.szFontName) == 0 &&
           a.crColor == b.crColor && a.bItalic == b.bItalic && a.bUnderline == b.bUnderline &&
           a.bBold == b.bBold && std::memcmp(&a.rcPlace, &b.rcPlace, sizeof(RECT)) == 0 &&
           std::memcmp(&a.rcSource, &b.rcSource, sizeof(RECT)) == 0;
}

// The whole visible state of a document, to prove a refused open changed nothing.
struct Snapshot {
    // Copies every item, pixel pointer included, so ExpectSame can tell that a refused open
    // neither changed fields nor reloaded or dropped pictures.
    explicit Snapshot(const CZelbrinDoc& doc)
        : path(doc.GetAlbumPath()), title(doc.GetTitle()), modified(doc.IsAlbumModified()),
          hasFile(doc.HasFile()) {
        for (int i = 0; i < doc.GetPage().Count(); ++i)
            items.push_back(doc.GetPage().At(i));
    }
    void ExpectSame(const CZelbrinDoc& doc) const {
        EXPECT_EQ(path, doc.GetAlbumPath());
        EXPECT_EQ(title, doc.GetTitle());
        EXPECT_EQ(modified, doc.IsAlbumModified());
        EXPECT_EQ(hasFile, doc.HasFile());
        // The sizes must match before the loop, since At is called with the snapshot's indices;
        // ASSERT leaves the method at once when they differ.
        ASSERT_EQ(items.size(), static_cast<std::size_t>(doc.GetPage().Count()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            PageItem now = doc.GetPage().At(static_cast<int>(i));
            EXPECT_TRUE(SameItem(items[i], now)) << "item " << i;
            // Pointer identity, not pixel content: a picture decoded again would get a new
            // pointer.
            EXPECT_EQ(items[i].pPixels, now.pPixels) << "item " << i;
        }
    }
    std::string path, title;
    int modified, hasFile;
    std::vector<PageItem> items;
};

class AlbumFile : public ::testing::Test {
protected:
    // Each test starts from a new, empty document and a fresh temporary folder holding Albums/trip
    // for albums and Albums/pics with a 320 by 240 beach.jpg.
    void SetUp() override {
        doc.OnNewDocument();
        fs::create_directories(dir.File("Albums/trip"));
        fs::create_directories(dir.File("Albums/pics"));
        MakeJpeg(dir.File("Albums/pics/beach.jpg"), 320, 240);
    }
    // dir is declared before doc, so the folder is made before the document and removed after it.
    TempDir dir;
    CZelbrinDoc doc;
};

// The layout, traced: version 4, count 2, then per record a head line of kind and source size ("0
// 160 120" for the picture, "1 100 25" for the text). A picture then has its path relative to the
// album's folder and its full path, both with backslashes. Rectangles are written top, left,
// bottom, right: place (10, 10, 170, 130) becomes "10 10 130 170". A text ends at a "^" line, its
// CR LF written as CR CR LF, followed by the font, the colour with the three style flags (bold
// last) and the two rectangles.
TEST_F(AlbumFile, WorkedExampleIsWrittenByteForByte) {
    doc.AppendItem(PictureItem(dir.File("Albums/pics/beach.jpg"), Rect(10, 10, 170, 130)));
    doc.AppendItem(TextItem("Summer\r\n1998", 2, Rect(300, 200, 450, 235)));
    SaveAs(doc, dir.File("Albums/trip/page.alb"));

    const std::string full = ToFilePath(dir.File("Albums/pics/beach.jpg"));
    const std::string expected = "4\r\n2\r\n0 160 120\r\n..\\pics\\beach.jpg\r\n" + full +
                                 "\r\n10 10 130 170\r\n0 0 120 160\r\n1 100 25\r\n"
                                 "Summer\r\r\n1998^\r\nArial\r\n16711680 0 0 1\r\n"
                                 "200 300 235 450\r\n0 0 25 100\r\n"
                                 // After the records: the picture's orientation, none for the
                                 // text, and the page's template (the default six slots).
                                 "Orientation 1 0\r\nTemplate 6 0.250000 0.166666 0.480000 "
                                 "0.313000 0.750000 0.166666 0.480000 0.313000 0.250000 "
                                 "0.500000 0.480000 0.313000 0.750000 0.500000 0.480000 "
                                 "0.313000 0.250000 0.833333 0.480000 0.313000 0.750000 "
                                 "0.833333 0.480000 0.313000\r\n";
    EXPECT_EQ(ReadFileBytes(dir.File("Albums/trip/page.alb")), expected);
    // A successful write clears the modified flag and marks the document as having a file.
    EXPECT_FALSE(doc.IsAlbumModified());
    EXPECT_TRUE(doc.HasFile());
}

// A file with no Orientation or Template lines after its records still opens. Its full path names
// a drive that does not exist here, so the picture can be found only through the relative path,
// taken from the album's folder.
TEST_F(AlbumFile, WorkedExampleWrittenOnWindowsOpensThroughItsRelativePath) {
    const std::string windowsFile =
        "4\r\n2\r\n0 160 120\r\n..\\pics\\beach.jpg\r\nC:\\Albums\\pics\\beach.jpg\r\n"
        "10 10 130 170\r\n0 0 120 160\r\n1 100 25\r\nSummer\r\r\n1998^\r\nArial\r\n"
        "16711680 0 0 1\r\n200 300 235 450\r\n0 0 25 100\r\n";
    WriteFileBytes(dir.File("Albums/trip/page.alb"), windowsFile);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("Albums/trip/page.alb").c_str()));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(doc.GetPage().Count(), 2);

    PageItem pic = doc.GetPage().At(0);
    EXPECT_EQ(pic.nKind, ITEM_PICTURE);
    EXPECT_NE(pic.pPixels, nullptr);
    EXPECT_EQ(pic.nSrcWidth, 160);
    EXPECT_EQ(pic.nSrcHeight, 120);
    EXPECT_EQ(pic.szRelPath, "../pics/beach.jpg"); // kept in native form
    EXPECT_EQ(pic.rcPlace.left, 10);
    EXPECT_EQ(pic.rcPlace.right, 170);
    EXPECT_EQ(pic.rcPlace.bottom, 130);
    // The path is the file that was actually opened.
    EXPECT_TRUE(fs::equivalent(pic.szPath, dir.File("Albums/pics/beach.jpg")));

    PageItem text = doc.GetPage().At(1);
    // Reading gives each text line its CR LF back, the last one included, so the text gains a
    // trailing CR LF it did not have when written.
    EXPECT_STREQ(text.szText, "Summer\r\n1998\r\n");
    EXPECT_EQ(text.nLines, 2);
    EXPECT_STREQ(text.szFontName, "Arial");
    EXPECT_EQ(text.crColor, 16711680u);
    EXPECT_EQ(text.bBold, 1);
    EXPECT_EQ(text.bItalic, 0);
    EXPECT_EQ(text.rcPlace.left, 300);
    EXPECT_EQ(text.rcPlace.top, 200);
    EXPECT_EQ(text.rcSource.bottom, 25);
    // The album path is the name the file was opened by.
    EXPECT_STREQ(doc.GetAlbumPath(), dir.File("Albums/trip/page.alb").c_str());
}

// With no items nothing follows the count, not even an Orientation or Template line, and the file
// reads back as an empty page.
TEST_F(AlbumFile, EmptyAlbumIsTwoLines) {
    SaveAs(doc, dir.File("empty.alb"));
    EXPECT_EQ(ReadFileBytes(dir.File("empty.alb")), "4\r\n0\r\n");
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("empty.alb").c_str()));
    EXPECT_EQ(doc.GetPage().Count(), 0);
}

// Negative coordinates, an empty text, italic and underline: the place (-40, -30, -1, 12) is
// written "-30 -40 12 -1", and an empty text is a lone "^" line.
TEST_F(AlbumFile, TextsAndRectanglesRoundTrip) {
    PageItem neg = TextItem("100%", 1, Rect(-40, -30, -1, 12));
    neg.rcSource = Rect(-5, -6, 7, 8);
    neg.bItalic = 1;
    neg.bUnderline = 1;
    neg.crColor = 0x00123456;
    std::strcpy(neg.szFontName, "Times New Roman");
    doc.AppendItem(neg);
    doc.AppendItem(TextItem("", 1, Rect(0, 0, 10, 10)));
    doc.AppendItem(TextItem("Hello", 1, Rect(1, 2, 3, 4)));
    SaveAs(doc, dir.File("a.alb"));

    const std::string bytes = ReadFileBytes(dir.File("a.alb"));
    EXPECT_NE(bytes.find("\r\n100%^\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n^\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nHello^\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n-30 -40 12 -1\r\n-6 -5 8 7\r\n"), std::string::npos);

    CZelbrinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("a.alb").c_str()));
    ASSERT_EQ(back.GetPage().Count(), 3);
    PageItem a = back.GetPage().At(0);
    EXPECT_STREQ(a.szText, "100%\r\n");
    EXPECT_STREQ(a.szFontName, "Times New Roman");
    EXPECT_EQ(a.crColor, 0x00123456u);
    EXPECT_EQ(a.bItalic, 1);
    EXPECT_EQ(a.bUnderline, 1);
    EXPECT_EQ(a.bBold, 1);
    EXPECT_EQ(std::memcmp(&a.rcPlace, &neg.rcPlace, sizeof(RECT)), 0);
    EXPECT_EQ(std::memcmp(&a.rcSource, &neg.rcSource, sizeof(RECT)), 0);
    // The empty text reads back as a single CR LF, counted as one line.
    EXPECT_STREQ(back.GetPage().At(1).szText, "\r\n");
    EXPECT_EQ(back.GetPage().At(1).nLines, 1);
    EXPECT_STREQ(back.GetPage().At(2).szText, "Hello\r\n");
    EXPECT_EQ(back.GetPage().At(2).nLines, 1);

    // The texts now end with CR LF, which the next save writes as CR CR LF "^";
    // from there on saving and reading changes nothing further.
    SaveAs(back, dir.File("b.alb"));
    const std::string second = ReadFileBytes(dir.File("b.alb"));
    EXPECT_NE(second.find("\r\nHello\r\r\n^\r\n"), std::string::npos);
    CZelbrinDoc third;
    ASSERT_TRUE(third.OnOpenDocument(dir.File("b.alb").c_str()));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SameItem(back.GetPage().At(i), third.GetPage().At(i))) << i;
    SaveAs(third, dir.File("c.alb"));
    // Byte equality of c.alb with b.alb shows that after one round trip further saves write the
    // same file.
    EXPECT_EQ(ReadFileBytes(dir.File("c.alb")), second);
}

// Reading "y" as the second item shows the first record, with its font written as Arial, was read
// whole and the reader stayed in step.
TEST_F(AlbumFile, EmptyFontNameIsWrittenAsArialSoTheRecordReadsBack) {
    PageItem t = TextItem("x", 1, Rect(0, 0, 5, 5));
    t.szFontName[0] = '\0';
    doc.AppendItem(t);
    doc.AppendItem(TextItem("y", 1, Rect(0, 0, 5, 5)));
    SaveAs(doc, dir.File("f.alb"));
    CZelbrinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("f.alb").c_str()));
    ASSERT_EQ(back.GetPage().Count(), 2);
    EXPECT_STREQ(back.GetPage().At(0).szFontName, "Arial");
    EXPECT_STREQ(back.GetPage().At(1).szText, "y\r\n");
}

// A text of exactly MAX_TEXT_CHARS characters must come back with none cut off.
TEST_F(AlbumFile, TextAtTheFieldLimitReadsBackWithoutLosingCharacters) {
    std::string text(MAX_TEXT_CHARS, 'a');
    doc.AppendItem(TextItem(text.c_str(), 1, Rect(0, 0, 5, 5)));
    SaveAs(doc, dir.File("long.alb"));
    CZelbrinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("long.alb").c_str()));
    EXPECT_EQ(std::string(back.GetPage().At(0).szText), text);
}

// A lower and a higher version are both refused, so only 4 opens. ModifyAlbum marks the album
// changed first, so the snapshot also proves a refused open leaves the modified flag set.
TEST_F(AlbumFile, WrongVersionIsRefusedAndTheAlbumStays) {
    doc.AppendItem(TextItem("keep", 1, Rect(0, 0, 5, 5)));
    SaveAs(doc, dir.File("mine.alb"));
    ModifyAlbum(doc);
    Snapshot before(doc);
    for (const char* version : {"3", "5"}) {
        WriteFileBytes(dir.File("old.alb"), std::string(version) + "\r\n0\r\n");
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc.OnOpenDocument(dir.File("old.alb").c_str()));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], "Incompatible document version.  Cannot open.");
        // The low four bits of a message box type choose its buttons; the box must offer only OK.
        EXPECT_EQ(boxes.boxes()[0].type & 0xF, static_cast<UINT>(MB_OK));
        before.ExpectSame(doc);
    }
}

TEST_F(AlbumFile, MalformedFilesAreRefusedWholeAndChangeNothing) {
    doc.AppendItem(PictureItem(dir.File("Albums/pics/beach.jpg"), Rect(1, 2, 3, 4)));
    doc.AppendItem(TextItem("keep", 1, Rect(0, 0, 5, 5)));
    SaveAs(doc, dir.File("mine.alb"));
    ModifyAlbum(doc);
    Snapshot before(doc);

    // pic and text are complete records of each kind that the cases cut short or spoil; pic is
    // used only by the cut picture record.
    const std::string pic = "0 10 10\r\nx.jpg\r\nx.jpg\r\n0 0 1 1\r\n0 0 1 1\r\n";
    const std::string text = "1 10 10\r\nhi^\r\nArial\r\n0 0 0 0\r\n0 0 1 1\r\n0 0 1 1\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"version not a number", "four\r\n0\r\n"},
        {"count missing", "4\r\n"},
        {"count not a number", "4\r\nmany\r\n"},
        {"negative count", "4\r\n-1\r\n"},
        {"absurd count", "4\r\n2000000000\r\n" + text},
        {"ends before its records", "4\r\n2\r\n" + text},
        {"kind beyond 16 bits",
         "4\r\n1\r\n70000 10 10\r\nhi^\r\nArial\r\n0 0 0 0\r\n0 0 1 1\r\n0 0 1 1\r\n"},
        {"head line short", "4\r\n1\r\n1 10\r\nhi^\r\nArial\r\n0 0 0 0\r\n0 0 1 1\r\n0 0 1 1\r\n"},
        {"rectangle short", "4\r\n1\r\n1 10 10\r\nhi^\r\nArial\r\n0 0 0 0\r\n0 0 1\r\n0 0 1 1\r\n"},
        {"rectangle with junk",
         "4\r\n1\r\n1 10 10\r\nhi^\r\nArial\r\n0 0 0 0\r\n0 0 1 1x\r\n0 0 1 1\r\n"},
        {"number out of range",
         "4\r\n1\r\n1 10 10\r\nhi^\r\nArial\r\n0 0 0 0\r\n0 0 1 99999999999\r\n0 0 1 1\r\n"},
        {"text never ends", "4\r\n1\r\n1 10 10\r\nhi\r\nthere\r\nArial\r\n0 0 0 0\r\n0 0 1 1\r\n"},
        {"colour line bad",
         "4\r\n1\r\n1 10 10\r\nhi^\r\nArial\r\nred 0 0 0\r\n0 0 1 1\r\n0 0 1 1\r\n"},
        {"picture record cut", "4\r\n2\r\n" + pic + "0 10 10\r\nx.jpg\r\n"},
    };
    // SCOPED_TRACE adds the case's name to any failure in the loop. Each case rewrites the same
    // bad.alb and must fail with the one message while the open album, its picture pointer and its
    // modified flag stay as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.File("bad.alb"), c.bytes);
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc.OnOpenDocument(dir.File("bad.alb").c_str()));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], "Unexpected file format.");
        before.ExpectSame(doc);
    }
}

// Kinds other than the picture kind, 7 and -2 here, are read with the text record's layout and
// kept as they are. The place line "1 2 3 4" reads as left 2, top 1, right 4, bottom 3.
TEST_F(AlbumFile, OtherKindsAreReadAsTextRecordsAndWrittenBackUnchanged) {
    const std::string other = "7 10 10\r\nhi^\r\nArial\r\n255 0 1 0\r\n1 2 3 4\r\n0 0 25 100\r\n";
    const std::string text = "1 100 25\r\nyo^\r\nArial\r\n0 0 0 0\r\n5 6 7 8\r\n0 0 25 100\r\n";
    const std::string bytes =
        "4\r\n3\r\n" + other + text + "-2 0 0\r\nx^\r\nA\r\n0 0 0 0\r\n" + "0 0 0 0\r\n0 0 0 0\r\n";
    WriteFileBytes(dir.File("kinds.alb"), bytes);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("kinds.alb").c_str()));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(doc.GetPage().Count(), 3);
    EXPECT_EQ(doc.GetPage().At(0).nKind, 7);
    EXPECT_STREQ(doc.GetPage().At(0).szText, "hi\r\n");
    EXPECT_EQ(doc.GetPage().At(0).rcPlace, (RECT{2, 1, 4, 3}));
    EXPECT_EQ(doc.GetPage().At(1).nKind, ITEM_TEXT);
    EXPECT_EQ(doc.GetPage().At(2).nKind, -2);

    SaveAs(doc, dir.File("kinds2.alb"));
    const std::string again = ReadFileBytes(dir.File("kinds2.alb"));
    // rfind at position 0 tests for a prefix; "hi^" comes back as "hi\r\r\n^" because the read
    // text ended with CR LF.
    EXPECT_EQ(again.rfind("4\r\n3\r\n7 10 10\r\nhi\r\r\n^\r\nArial\r\n255 0 1 0\r\n", 0), 0u);
    EXPECT_NE(again.find("\r\n-2 0 0\r\n"), std::string::npos);
}

// ftruncate grows the file with zero bytes to one past MAX_ALBUM_FILE_BYTES; its start is a valid
// empty album, so only the size can make the open fail.
TEST_F(AlbumFile, OversizedFileIsRefusedUnread) {
    Snapshot before(doc);
    {
        std::FILE* f = std::fopen(dir.File("huge.alb").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("4\r\n0\r\n", f);
        ASSERT_EQ(ftruncate(fileno(f), MAX_ALBUM_FILE_BYTES + 1), 0);
        std::fclose(f);
    }
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("huge.alb").c_str()));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Unexpected file format."});
    before.ExpectSame(doc);
}

TEST_F(AlbumFile, MissingAlbumFileIsReportedAndChangesNothing) {
    doc.AppendItem(TextItem("keep", 1, Rect(0, 0, 5, 5)));
    Snapshot before(doc);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("nothere.alb").c_str()));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The message must name the file that could not be opened.
    EXPECT_NE(boxes.texts()[0].find("nothere.alb"), std::string::npos);
    before.ExpectSame(doc);
}

// Five records with two pictures gone: gone1.jpg deleted and gone2.jpg replaced by a folder of
// that name. The open still succeeds with all five items, the two missing ones as placeholders,
// and one message names both missing files and not a.jpg.
TEST_F(AlbumFile, MissingPicturesStayInTheirPlacesAndAreListedOnce) {
    MakeJpeg(dir.File("Albums/pics/a.jpg"), 40, 30);
    MakeJpeg(dir.File("Albums/pics/b.jpg"), 40, 30);
    MakeJpeg(dir.File("Albums/pics/gone1.jpg"), 40, 30);
    MakeJpeg(dir.File("Albums/pics/gone2.jpg"), 40, 30);
    doc.AppendItem(PictureItem(dir.File("Albums/pics/a.jpg"), Rect(0, 0, 20, 15)));
    doc.AppendItem(PictureItem(dir.File("Albums/pics/gone1.jpg"), Rect(0, 0, 20, 15)));
    doc.AppendItem(TextItem("t", 1, Rect(0, 0, 5, 5)));
    doc.AppendItem(PictureItem(dir.File("Albums/pics/gone2.jpg"), Rect(0, 0, 20, 15)));
    doc.AppendItem(PictureItem(dir.File("Albums/pics/b.jpg"), Rect(0, 0, 20, 15)));
    SaveAs(doc, dir.File("Albums/trip/five.alb"));
    fs::remove(dir.File("Albums/pics/gone1.jpg"));
    // A folder where a picture should be counts as missing too.
    fs::remove(dir.File("Albums/pics/gone2.jpg"));
    fs::create_directory(dir.File("Albums/pics/gone2.jpg"));

    CZelbrinDoc back;
    MessageBoxRecorder boxes;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("Albums/trip/five.alb").c_str()));
    ASSERT_EQ(back.GetPage().Count(), 5);
    const std::vector<bool> missing{false, true, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(IsPlaceholder(back.GetPage().At(i)), missing[static_cast<std::size_t>(i)]) << i;
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const std::string msg = boxes.texts()[0];
    EXPECT_NE(msg.find("gone1.jpg"), std::string::npos);
    EXPECT_NE(msg.find("gone2.jpg"), std::string::npos);
    EXPECT_EQ(msg.find("a.jpg"), std::string::npos);
}

// Opening a FIFO for reading blocks until a writer appears, so the test would hang if the document
// opened it; it must become a placeholder with one message instead.
TEST_F(AlbumFile, PipeNamedAsPictureIsNotOpened) {
    ASSERT_EQ(mkfifo(dir.File("Albums/pics/pipe.jpg").c_str(), 0600), 0);
    const std::string bytes = "4\r\n1\r\n0 10 10\r\n..\\pics\\pipe.jpg\r\n" +
                              ToFilePath(dir.File("Albums/pics/pipe.jpg")) +
                              "\r\n0 0 1 1\r\n0 0 1 1\r\n";
    WriteFileBytes(dir.File("Albums/trip/pipe.alb"), bytes);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("Albums/trip/pipe.alb").c_str()));
    ASSERT_EQ(doc.GetPage().Count(), 1);
    EXPECT_TRUE(IsPlaceholder(doc.GetPage().At(0)));
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(AlbumFile, MovedAlbumFindsPicturesThroughTheRelativePath) {
    doc.AppendItem(PictureItem(dir.File("Albums/pics/beach.jpg"), Rect(0, 0, 160, 120)));
    SaveAs(doc, dir.File("Albums/trip/page.alb"));
    // Renaming the whole tree leaves the full path in the file pointing nowhere, so only the
    // relative path can find the picture.
    fs::rename(dir.File("Albums"), dir.File("Moved"));

    CZelbrinDoc back;
    MessageBoxRecorder boxes;
    // Opened from another working folder: the relative path is taken from the album's folder.
    ASSERT_TRUE(back.OnOpenDocument(dir.File("Moved/trip/page.alb").c_str()));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(back.GetPage().Count(), 1);
    EXPECT_NE(back.GetPage().At(0).pPixels, nullptr);
    EXPECT_TRUE(fs::equivalent(back.GetPage().At(0).szPath, dir.File("Moved/pics/beach.jpg")));
}

// Relative paths are computed again at each write from that write's album path, not kept from the
// open: the Save As to Albums/other/deeper writes "..\..\pics\beach.jpg".
TEST_F(AlbumFile, RelativePathFollowsTheAlbumAtEveryWrite) {
    doc.AppendItem(PictureItem(dir.File("Albums/pics/beach.jpg"), Rect(0, 0, 160, 120)));
    SaveAs(doc, dir.File("Albums/trip/page.alb"));
    CZelbrinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("Albums/trip/page.alb").c_str()));

    // Save As to another folder: the path leads from there to the same picture.
    fs::create_directories(dir.File("Albums/other/deeper"));
    SaveAs(back, dir.File("Albums/other/deeper/copy.alb"));
    EXPECT_NE(ReadFileBytes(dir.File("Albums/other/deeper/copy.alb"))
                  .find("\r\n..\\..\\pics\\beach.jpg\r\n"),
              std::string::npos);

    // A picture inserted after the open gets its path from the album path current at each write.
    MakeJpeg(dir.File("Albums/trip/apple.jpg"), 20, 20);
    back.AppendItem(PictureItem(dir.File("Albums/trip/apple.jpg"), Rect(0, 0, 10, 10)));
    // apple.jpg beside the album is written as its bare name, and from Albums/other/deeper as
    // "..\..\trip\apple.jpg".
    SaveAs(back, dir.File("Albums/trip/alb.alb"));
    EXPECT_NE(ReadFileBytes(dir.File("Albums/trip/alb.alb")).find("\r\napple.jpg\r\n"),
              std::string::npos);
    SaveAs(back, dir.File("Albums/other/deeper/copy.alb"));
    EXPECT_NE(ReadFileBytes(dir.File("Albums/other/deeper/copy.alb"))
                  .find("\r\n..\\..\\trip\\apple.jpg\r\n"),
              std::string::npos);
}

TEST(AlbumPaths, RelativePathAlgorithm) {
    EXPECT_EQ(RelativePicturePath("C:\\Albums\\trip\\page.alb", "C:\\Albums\\pics\\beach.jpg"),
              "..\\pics\\beach.jpg");
    EXPECT_EQ(RelativePicturePath("C:\\Albums\\trip\\alb.alb", "C:\\Albums\\trip\\apple.jpg"),
              "apple.jpg");
    // Paths on different drives share no prefix, so the result climbs out of both folders of C:\A
    // and then gives the full path.
    EXPECT_EQ(RelativePicturePath("C:\\A\\b.alb", "D:\\x.jpg"), "..\\..\\D:\\x.jpg");
    // The common part ends at a backslash, not inside a folder name.
    EXPECT_EQ(RelativePicturePath("\\home\\ann\\a.alb", "\\home\\anna\\p.jpg"), "..\\anna\\p.jpg");
    // FromFilePath and ToFilePath only swap backslashes and slashes.
    EXPECT_EQ(FromFilePath("..\\pics\\beach.jpg"), "../pics/beach.jpg");
    EXPECT_EQ(ToFilePath("/a/b.jpg"), "\\a\\b.jpg");
}

TEST_F(AlbumFile, FailedSaveKeepsFlagsAndTheOldFile) {
    doc.AppendItem(TextItem("first", 1, Rect(0, 0, 5, 5)));
    SaveAs(doc, dir.File("a.alb"));
    const std::string old = ReadFileBytes(dir.File("a.alb"));
    // An album not yet saved, to be written over a.alb.
    CZelbrinDoc doc;
    ASSERT_TRUE(doc.SetAlbumPath(dir.File("a.alb").c_str()));
    for (int i = 0; i < 300; ++i)
        doc.AppendItem(TextItem("a longer text that makes the album grow", 1, Rect(0, 0, 5, 5)));
    ModifyAlbum(doc);

    // The write runs in a child whose file size limit is below the new album's size,
    // as on a full disk.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // In the child, SIGXFSZ is ignored so writing past RLIMIT_FSIZE fails with an error instead of
    // ending the process. The child reports through its exit status, since its expectations would
    // not reach the parent, and leaves with _exit so no test teardown runs twice.
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        MessageBoxRecorder boxes;
        const BOOL ok = doc.WriteAlbumFile();
        const bool told =
            boxes.boxes().size() == 1 && boxes.texts()[0].find("a.alb") != std::string::npos;
        // All four must hold: the write failed, one message named the file, the album is still
        // modified and still has no file.
        _exit(!ok && told && doc.IsAlbumModified() && !doc.HasFile() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "the write reported success, said nothing or changed the flags";
    // The old file must survive whole; a temporary file left in the folder would raise the count.
    EXPECT_EQ(ReadFileBytes(dir.File("a.alb")), old);
    EXPECT_EQ(FilesIn(dir.path()).size(), 2u) << "a temporary file was left behind";

    // A folder that does not exist fails before anything is written.
    MessageBoxRecorder boxes;
    // SetAlbumPath accepts a path whose folder does not exist; the write then fails with one
    // message and the album stays modified.
    ASSERT_TRUE(doc.SetAlbumPath(dir.File("nofolder/a.alb").c_str()));
    EXPECT_FALSE(doc.WriteAlbumFile());
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(doc.IsAlbumModified());
}

TEST_F(AlbumFile, WriteAndReadIgnoreTheUsersLocale) {
    // In de_DE.UTF-8 the decimal separator is a comma, so a writer or reader following the C
    // library's locale would produce or expect a different file.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (scripts/deps.sh generates it)";
    doc.AppendItem(TextItem("Grüße", 1, Rect(-1234567, 2, 3000000, 4)));
    SaveAs(doc, dir.File("de.alb"));
    CZelbrinDoc back;
    const BOOL ok = back.OnOpenDocument(dir.File("de.alb").c_str());
    // The locale is put back before the first ASSERT, since a failing ASSERT leaves the test at
    // once and would keep the German locale for the tests after it.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(ok);
    EXPECT_NE(ReadFileBytes(dir.File("de.alb")).find("\r\n2 -1234567 4 3000000\r\n"),
              std::string::npos);
    EXPECT_EQ(back.GetPage().At(0).rcPlace.left, -1234567);
    EXPECT_STREQ(back.GetPage().At(0).szText, "Grüße\r\n");
}

TEST_F(AlbumFile, TooLongPathsAreRefused) {
    // MAX_PATH_FIELD characters in the name alone, plus the folder, are more than a path field
    // holds; both setting and opening refuse, and the document keeps the name OnNewDocument gave
    // it.
    const std::string longPath = dir.File(std::string(MAX_PATH_FIELD, 'x') + ".alb");
    EXPECT_FALSE(doc.SetAlbumPath(longPath.c_str()));
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(longPath.c_str()));
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_STREQ(doc.GetAlbumPath(), "Untitled.alb");
}

} // namespace

// Defined outside the anonymous namespace but using its fixture. The fake view records, at each
// redraw, how many items the page has and how many of them have pixels.
TEST_F(AlbumFile, ThePageShowsItsPlacesFirstAndEachPictureFillsIn) {
    // Each drawing of the page notes how many items it had and how many of
    // them had their pixels.
    struct Drawings : FakeView {
        const CZelbrinDoc* doc = nullptr;
        std::vector<std::pair<int, int>> seen;
        // The text item never has pixels and gone.jpg never loads, so at most two of the four
        // items can count as shown.
        void RedrawPage() override {
            int shown = 0;
            for (int i = 0; i < doc->GetPage().Count(); ++i)
                shown += doc->GetPage().At(i).pPixels != nullptr;
            seen.emplace_back(doc->GetPage().Count(), shown);
        }
    };
    MakeJpeg(dir.File("Albums/pics/gone.jpg"), 40, 30);
    for (const char* name : {"beach.jpg", "gone.jpg", "beach.jpg"})
        doc.AppendItem(PictureItem(dir.File("Albums/pics/") + name, Rect(0, 0, 20, 15)));
    doc.AppendItem(TextItem("t", 1, Rect(0, 0, 5, 5)));
    SaveAs(doc, dir.File("Albums/trip/four.alb"));
    fs::remove(dir.File("Albums/pics/gone.jpg"));

    CZelbrinDoc back;
    Drawings view;
    view.doc = &back;
    back.SetAlbumView(&view);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("Albums/trip/four.alb").c_str()));
    // Every place first, no picture yet; then the first picture at once.
    ASSERT_GE(view.seen.size(), 2u);
    EXPECT_EQ(view.seen[0], std::make_pair(4, 0));
    EXPECT_EQ(view.seen[1], std::make_pair(4, 1));
    // In the end the page as before: the pictures in, the missing one a
    // placeholder, named; nothing to undo.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IsPlaceholder(back.GetPage().At(i)), i == 1) << i;
    EXPECT_EQ(back.GetPage().At(0).nSrcWidth, 160);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("gone.jpg"), std::string::npos);
    // Loading the pictures after the page is shown must leave nothing on the undo history.
    EXPECT_TRUE(back.History().UndoName().empty());
    EXPECT_EQ(view.selects, 1);
}

// A run that only exports or prints leaves the pictures waiting for the
// drawing that decodes them at its size; a missing one is named at once.
TEST_F(AlbumFile, PicturesCanWaitForTheirDrawing) {
    MakeJpeg(dir.File("Albums/pics/gone.jpg"), 40, 30);
    for (const char* name : {"beach.jpg", "gone.jpg"})
        doc.AppendItem(PictureItem(dir.File("Albums/pics/") + name, Rect(0, 0, 20, 15)));
    SaveAs(doc, dir.File("Albums/trip/two.alb"));
    fs::remove(dir.File("Albums/pics/gone.jpg"));
    CZelbrinDoc back;
    // With pixels off at open, a picture stays unloaded with the record's 160 by 120 size and no
    // pixels, while a missing file is still found and named during the open.
    back.SetPixelsOnOpen(false);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("Albums/trip/two.alb").c_str()));
    EXPECT_TRUE(back.GetPage().At(0).bUnloaded);
    EXPECT_EQ(back.GetPage().At(0).pPixels, nullptr);
    EXPECT_EQ(back.GetPage().At(0).nSrcWidth, 160); // the record's size
    EXPECT_TRUE(IsPlaceholder(back.GetPage().At(1)));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("gone.jpg"), std::string::npos);
}
