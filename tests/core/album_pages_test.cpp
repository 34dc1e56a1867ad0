// An album of several pages: its file, the page commands and their undo,
// filling pages with pictures, and pixels held only near the page shown.
#include "cli/command_line.h"
#include "document/placeholders.h"
#include "document/reduced_pixels.h"
#include "imaging/picture_reader.h"
#include "formats/album_format.h"
#include "support/document_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each page's item count, "2 0 1".
std::string Counts(const CZelbrinDoc& doc) {
    std::string out;
    for (const Page& page : doc.Pages())
        out += (out.empty() ? "" : " ") + std::to_string(page.Count());
    return out;
}

void Command(CZelbrinDoc& doc, UINT id) {
    doc.OnCmdMsg(id, CN_COMMAND, nullptr);
}

PageItem Text(const char* text) {
    return TextItem(text, RECT{10, 10, 200, 40});
}

// Pages with the item counts given, their records as a file holds them.
std::vector<Page> Book(const std::vector<int>& counts) {
    std::vector<Page> pages;
    int n = 0;
    for (int count : counts) {
        pages.emplace_back();
        for (int i = 0; i < count; ++i) {
            const std::string name = "text " + std::to_string(++n) + "\r\nline two\r\n";
            pages.back().items.push_back(Text(name.c_str()));
            pages.back().items.back().nLines = 2;
        }
        PageItem picture{};
        picture.nKind = ITEM_PICTURE;
        picture.nSrcWidth = 640;
        picture.nSrcHeight = 480;
        picture.recordRelLine = "pics\\p" + std::to_string(n) + ".jpg";
        picture.recordFullLine = "C:\\album\\pics\\p" + std::to_string(n) + ".jpg";
        picture.rcPlace = RECT{5, 5, 325, 245};
        picture.rcSource = RECT{0, 0, 640, 480};
        picture.nOrientation = 6;
        pages.back().items.push_back(picture);
    }
    return pages;
}

TEST(AlbumPagesFile, ThreePagesReadBackByteForByteAndPageOneIsAVersion4Album) {
    AlbumExtras extras;
    extras.nPixelsPerInch = 72;
    extras.unknownLines = {"Future 1 2 3", "PageLine stray"};
    std::vector<Page> pages = Book({2, 0, 1});
    pages[0].fWidthInches = pages[0].fHeightInches = 8.0f;
    pages[2].unknownLines = {"Caption of page three"};
    const std::string text = FormatAlbumText(pages, extras);

    const AlbumParse read = ParseAlbumText(text);
    ASSERT_EQ(read.refusal, AlbumRefusal::None);
    ASSERT_EQ(read.pages.size(), 3u);
    EXPECT_EQ(read.pages[1].Count(), 1);
    EXPECT_EQ(read.pages[2].At(0).szText, std::string("text 3\r\nline two\r\n"));
    EXPECT_EQ(read.pages[2].At(1).nOrientation, 6);
    EXPECT_EQ(read.pages[2].fWidthInches, 8.0f); // every page has the album's size
    EXPECT_EQ(read.pages[2].unknownLines, pages[2].unknownLines);
    EXPECT_EQ(read.extras.unknownLines, extras.unknownLines);
    EXPECT_EQ(FormatAlbumText(read.pages, read.extras), text);

    // A version-4 reader stops after page 1's records: they alone make page
    // 1, and every line after them is a keyed line it keeps.
    const std::string alone = FormatAlbumText(pages[0]);
    const std::size_t recordsEnd = alone.find("Orientation");
    EXPECT_EQ(text.compare(0, recordsEnd, alone, 0, recordsEnd), 0);
    // A one-page album is written as before: no page blocks.
    EXPECT_EQ(alone.find("\r\nPage"), alone.find("\r\nPageInches"));
}

TEST(AlbumPagesFile, ADamagedPageBlockIsKeptWithTheBlocksAfterIt) {
    const std::string good = FormatAlbumText(Book({1, 1, 1}));
    for (const char* damage : {"PageLine 1\r\nPage 3\r\n", "Page 9\r\n"}) {
        std::string text = good;
        const std::size_t page2 = text.find("Page 2\r\n");
        text.insert(page2 + 8, damage);
        const AlbumParse read = ParseAlbumText(text);
        ASSERT_EQ(read.refusal, AlbumRefusal::None) << damage;
        EXPECT_EQ(read.pages.size(), 1u) << damage;
        EXPECT_NE(read.extras.pagesProblem.find("page 2"), std::string::npos) << damage;
        EXPECT_EQ(FormatAlbumText(read.pages, read.extras), text) << damage;
    }
}

TEST(AlbumPagesFile, NumberedExportNames) {
    const struct {
        const char* path;
        std::size_t n, count;
        const char* want;
    } rows[] = {{"/out/book.jpg", 3, 12, "/out/book-03.jpg"},
                {"/out/book.jpg", 12, 12, "/out/book-12.jpg"},
                {"/out/book.jpg", 2, 9, "/out/book-2.jpg"},
                {"/out.d/book", 7, 100, "/out.d/book-007"},
                {"/out/.hidden", 1, 2, "/out/.hidden-1"}};
    for (const auto& row : rows)
        EXPECT_EQ(NumberedPath(row.path, row.n, row.count), row.want);
}

class AlbumPages : public FakeDocumentTest {};

bool PixelsAreDecoded(const PageItem& item, const std::string& file, int denom);

TEST_F(AlbumPages, PageCommandsAreOneStepEachAndUndoShowsTheirPage) {
    doc.AppendItem(Text("one"));
    const struct {
        UINT id;
        const char* name;
        const char* counts; // after the command
        int page;           // shown after it
    } rows[] = {
        {ID_NEW_PAGE, "New Page", "1 0", 1},
        {ID_PREVIOUS_PAGE, nullptr, "1 0", 0},
        {ID_DUPLICATE_PAGE, "Duplicate Page", "1 1 0", 1},
        {ID_MOVE_PAGE_LATER, "Move Page", "1 0 1", 2},
        {ID_MOVE_PAGE_EARLIER, "Move Page", "1 1 0", 1},
        {ID_NEXT_PAGE, nullptr, "1 1 0", 2},
        {ID_DELETE_PAGE, "Delete Page", "1 1", 1},
    };
    std::vector<std::string> before;
    std::vector<int> shownBefore;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.counts);
        const std::size_t steps = doc.History().Size();
        before.push_back(Counts(doc));
        shownBefore.push_back(doc.GetPageIndex());
        Command(doc, row.id);
        EXPECT_EQ(Counts(doc), row.counts);
        EXPECT_EQ(doc.GetPageIndex(), row.page);
        EXPECT_EQ(doc.History().Size(), steps + (row.name ? 1 : 0));
        if (row.name)
            EXPECT_EQ(doc.History().UndoName(), row.name);
        else
            before.pop_back(), shownBefore.pop_back();
    }
    // The copy's items are items of their own.
    EXPECT_NE(doc.Pages()[0].At(0).nId, doc.Pages()[1].At(0).nId);
    // Undo takes each back, showing the page as it was shown then.
    for (std::size_t i = before.size(); i-- > 0;) {
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Counts(doc), before[i]);
        EXPECT_EQ(doc.GetPageIndex(), shownBefore[i]);
    }
    EXPECT_EQ(doc.History().NextUndo(), nullptr);
    while (doc.Redo()) {
    }
    EXPECT_EQ(Counts(doc), "1 1");
}

// Arrow keys, Undo, another command, arrow keys again: the command keeps
// its own step, even where it took the undone nudge's slot in the history.
TEST_F(AlbumPages, ACommandAfterAnUndoneNudgeKeepsItsStep) {
    for (const UINT between : {ID_MOVE_PAGE_EARLIER, ID_TEXT_BOLD}) {
        SCOPED_TRACE(between);
        ASSERT_TRUE(doc.OnNewDocument());
        doc.AppendItem(Text("first"));
        Command(doc, ID_NEW_PAGE);
        doc.AppendItem(Text("second"));
        ASSERT_TRUE(doc.GoToPage(0));
        Command(doc, ID_NEXT_PAGE);
        const ItemId text = doc.GetPage().At(0).nId;
        doc.Select(text);
        doc.NudgeSelection(1, 0);
        ASSERT_TRUE(doc.Undo());
        const auto album = [&] { return FormatAlbumText(doc.Pages(), AlbumExtras{}); };
        const std::string before = album();
        Command(doc, between);
        const std::string after = album();
        ASSERT_NE(after, before);
        doc.Select(text);
        doc.NudgeSelection(1, 0);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(album(), after);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(album(), before);
    }
}

// A page's lines of unknown keys go with it when it becomes page 1, even
// those whose keys page 1 knows; the album keeps its own.
TEST_F(AlbumPages, APageMovedToTheFrontKeepsItsUnknownLines) {
    std::vector<Page> pages(3);
    for (Page& page : pages)
        page.items.push_back(Text("text"));
    pages[2].unknownLines = {"Caption of page three", "PixelsPerInch 5", "Page 2"};
    AlbumExtras extras;
    extras.unknownLines = {"Future album line"};
    WriteFileBytes(dir.File("book.alb"), FormatAlbumText(pages, extras));
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("book.alb").c_str()));
    ASSERT_TRUE(doc.GoToPage(2));
    Command(doc, ID_MOVE_PAGE_EARLIER);
    Command(doc, ID_MOVE_PAGE_EARLIER);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("moved.alb")));
    const AlbumParse read = ParseAlbumText(ReadFileBytes(dir.File("moved.alb")));
    ASSERT_EQ(read.pages.size(), 3u);
    EXPECT_EQ(read.pages[0].unknownLines, pages[2].unknownLines);
    EXPECT_TRUE(read.pages[1].unknownLines.empty());
    EXPECT_EQ(read.extras.unknownLines, extras.unknownLines);
    EXPECT_EQ(read.extras.nPixelsPerInch, 0);
}

TEST_F(AlbumPages, AnItemEditIsUndoneOnItsOwnPage) {
    doc.AppendItem(Text("first page"));
    Command(doc, ID_NEW_PAGE);
    doc.AppendItem(Text("second page"));
    DeleteItem(doc, 0);
    ASSERT_TRUE(doc.GoToPage(0));
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetPageIndex(), 1);
    EXPECT_EQ(Counts(doc), "1 1");
    // Items go into the current page only; the last page cannot be deleted.
    ASSERT_TRUE(doc.GoToPage(0));
    Command(doc, ID_DELETE_PAGE);
    Command(doc, ID_DELETE_PAGE);
    EXPECT_EQ(Counts(doc), "1");
    EXPECT_FALSE(doc.GoToPage(1));
}

TEST_F(AlbumPages, FillPagesStartsNewPagesWithTheSameSlots) {
    doc.InsertPictures(std::vector<std::string>(13, Land()), true);
    EXPECT_EQ(Counts(doc), "6 6 1");
    EXPECT_EQ(doc.Pages()[2].At(0).rcPlace, doc.Pages()[0].At(0).rcPlace);
    // Without it they cascade.
    MessageBoxRecorder boxes(IDNO);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.InsertPictures(std::vector<std::string>(7, Land()));
    EXPECT_EQ(Counts(doc), "7");
    // A template of no slots has none to fill: they cascade, and it says so once.
    RecordingPrompts prompts;
    doc.SetPrompts(&prompts);
    WriteFileBytes(dir.File("none.zbt"), "0\r\n");
    ASSERT_TRUE(doc.LoadTemplateFile(dir.File("none.zbt").c_str()));
    doc.InsertPictures(std::vector<std::string>(3, Land()), true);
    EXPECT_EQ(Counts(doc), "10");
    EXPECT_EQ(prompts.told.size(), 1u);
}

TEST_F(AlbumPages, PagesFarFromTheOneShownLetTheirPixelsGoAndGetThemBack) {
    doc.InsertPictures(std::vector<std::string>(24, Land()), true);
    ASSERT_EQ(Counts(doc), "6 6 6 6");
    const std::size_t all = doc.HeldPixelBytes();
    // A turn and its undo leave steps holding the pixels too.
    ASSERT_TRUE(doc.GoToPage(0));
    ASSERT_TRUE(Rotate(doc, 1));
    ASSERT_TRUE(doc.Undo());
    const std::weak_ptr<const unsigned char> firstPixels = doc.Pages()[0].At(0).pPixels;
    doc.SetPixelBudget(0);
    ASSERT_TRUE(doc.GoToPage(3));
    // Pages 3 and 4 keep theirs; page 1 and 2 let theirs go, not placeholders,
    // and the undo steps do not keep them in memory.
    EXPECT_EQ(doc.HeldPixelBytes(), all / 2);
    EXPECT_TRUE(doc.Pages()[0].At(0).bUnloaded);
    EXPECT_FALSE(doc.Pages()[0].HasPlaceholders());
    EXPECT_TRUE(firstPixels.expired());
    ASSERT_TRUE(doc.GoToPage(0));
    EXPECT_NE(doc.Pages()[0].At(0).pPixels, nullptr);
    EXPECT_EQ(doc.Pages()[3].At(0).pPixels, nullptr);
    // Redone, the turn decodes its picture again, turned.
    ASSERT_TRUE(doc.Redo());
    EXPECT_TRUE(PixelsAreDecoded(doc.Pages()[0].At(0), Land(), 2));
    // Saved and opened again, only the pages near page 1 are decoded.
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("book.alb")));
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("book.alb").c_str()));
    EXPECT_EQ(Counts(doc), "6 6 6 6");
    EXPECT_EQ(doc.HeldPixelBytes(), all / 4); // page 2 is being decoded ahead
    doc.TakeDecodedAhead(true);
    EXPECT_EQ(doc.HeldPixelBytes(), all / 2);
    EXPECT_FALSE(doc.Pages()[3].HasPlaceholders());
}

// A run without a window keeps inserted pictures waiting until they are
// drawn: it holds none of their pixels, and saves the album a window would.
TEST_F(AlbumPages, InsertedPicturesWaitWhenNothingIsShown) {
    const std::vector<std::string> files(8, Land());
    doc.InsertPictures(files, true);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("shown.alb")));
    ASSERT_TRUE(doc.OnNewDocument());
    doc.SetPixelsOnOpen(false);
    doc.InsertPictures(files, true);
    EXPECT_EQ(Counts(doc), "6 2");
    EXPECT_EQ(doc.HeldPixelBytes(), 0u);
    EXPECT_TRUE(doc.Pages()[1].At(1).bUnloaded);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("waiting.alb")));
    EXPECT_EQ(ReadFileBytes(dir.File("waiting.alb")), ReadFileBytes(dir.File("shown.alb")));
}

// The pixels of item as its file decodes them at 1/denom, turned as it is.
bool PixelsAreDecoded(const PageItem& item, const std::string& file, int denom) {
    const DecodedPicture picture = ReadPicture(file, denom, PictureOrientation(item));
    const bool same =
        picture.ok && picture.width == PixelsWidth(item) && picture.height == PixelsHeight(item) &&
        item.pPixels &&
        std::memcmp(picture.pixels, item.pPixels.get(), 3u * picture.width * picture.height) == 0;
    std::free(picture.pixels);
    return same;
}

// A page shown small holds its pictures decoded at 1/8 while keeping their
// records; turned and shown larger, they are decoded again as shown, and an
// undo gives back the small ones, to be decoded again.
TEST_F(AlbumPages, APageShownSmallHoldsSmallDecodesUntilShownLarger) {
    doc.InsertPictures({Land()}); // 400 x 300, held at 200 x 150
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("small.alb")));
    const std::size_t half = doc.HeldPixelBytes();
    view.pictureScale = 0.05f;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("small.alb").c_str()));
    const PageItem& item = doc.GetPage().At(0);
    EXPECT_EQ(std::vector<int>({item.nSrcWidth, item.nSrcHeight, item.nPixWidth, item.nPixHeight}),
              std::vector<int>({200, 150, 50, 38}));
    EXPECT_TRUE(PixelsAreDecoded(item, Land(), 8));
    EXPECT_LT(doc.HeldPixelBytes(), half / 10);
    EXPECT_FALSE(doc.PicturesTooCoarse());
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("again.alb")));
    EXPECT_EQ(ReadFileBytes(dir.File("again.alb")), ReadFileBytes(dir.File("small.alb")));

    ASSERT_TRUE(Rotate(doc, 1));
    EXPECT_EQ(std::vector<int>({item.nSrcWidth, item.nSrcHeight, item.nPixWidth, item.nPixHeight}),
              std::vector<int>({150, 200, 38, 50}));
    EXPECT_TRUE(PixelsAreDecoded(item, Land(), 8));
    view.pictureScale = 1.0f;
    ASSERT_TRUE(doc.PicturesTooCoarse());
    doc.SharpenPictures();
    EXPECT_FALSE(doc.PicturesTooCoarse());
    EXPECT_EQ(std::vector<int>({item.nSrcWidth, item.nSrcHeight, item.nPixWidth, item.nPixHeight}),
              std::vector<int>({150, 200, 0, 0}));
    EXPECT_TRUE(PixelsAreDecoded(item, Land(), 2));

    Command(doc, ID_EDIT_UNDO);
    const PageItem& back = doc.GetPage().At(0);
    EXPECT_EQ(std::vector<int>({back.nSrcWidth, back.nSrcHeight, back.nPixWidth, back.nPixHeight}),
              std::vector<int>({200, 150, 50, 38}));
    ASSERT_TRUE(doc.PicturesTooCoarse());
    doc.SharpenPictures();
    EXPECT_TRUE(PixelsAreDecoded(doc.GetPage().At(0), Land(), 2));
    // A picture whose file is gone keeps its small pixels, asked for no more.
    view.pictureScale = 0.05f;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("small.alb").c_str()));
    std::filesystem::remove(Land());
    view.pictureScale = 1.0f;
    testing::internal::CaptureStderr();
    doc.SharpenPictures();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(doc.GetPage().At(0).pPixels, nullptr);
    EXPECT_FALSE(doc.PicturesTooCoarse());
}

} // namespace

namespace {

int PlaceholdersInAlbum(const CZelbrinDoc& doc) {
    int n = 0;
    for (const Page& page : doc.Pages())
        n += static_cast<int>(PlaceholderNames(page).size());
    return n;
}

// Missing pictures are found on every page, and a recovery copy holds every page.
// Every page's pictures keep the orientations the album recorded, texts
// among them or not.
TEST_F(AlbumPages, FurtherPagesKeepTheirPicturesOrientations) {
    std::vector<Page> pages = Book({0, 1});
    for (Page& page : pages) {
        PageItem& picture = page.items.back();
        picture.recordRelLine = picture.recordFullLine = "land.jpg";
    }
    WriteFileBytes(dir.File("turned.alb"), FormatAlbumText(pages));
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("turned.alb").c_str()));
    doc.TakeDecodedAhead(true);
    EXPECT_EQ(doc.Pages()[0].At(0).nOrientation, 6);
    EXPECT_EQ(doc.Pages()[1].At(1).nOrientation, 6);
    EXPECT_EQ(doc.Pages()[1].At(1).nSrcWidth, 150); // 200 x 150 turned upright
}

// A damaged page block is named when the album opens, and written back.
TEST_F(AlbumPages, ADamagedPageIsNamedAndKept) {
    const std::string text = FormatAlbumText(Book({1, 1, 1}));
    std::string damaged = text;
    damaged.insert(damaged.find("Page 3\r\n") + 8, "PageLine x\r\n");
    WriteFileBytes(dir.File("damaged.alb"), damaged);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("damaged.alb").c_str()));
    ASSERT_EQ(boxes.texts().size(), 2u); // its pictures are missing too
    EXPECT_NE(boxes.texts()[1].find("first 2 pages"), std::string::npos) << boxes.texts()[1];
    EXPECT_EQ(Counts(doc), "2 2");
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("damaged.alb")));
    EXPECT_NE(ReadFileBytes(dir.File("damaged.alb")).find("Page 3\r\nPageLine x\r\n"),
              std::string::npos);
    // One page shown is said as one.
    damaged = text;
    damaged.insert(damaged.find("Page 2\r\n") + 8, "PageLine x\r\n");
    WriteFileBytes(dir.File("damaged.alb"), damaged);
    MessageBoxRecorder one;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("damaged.alb").c_str()));
    ASSERT_EQ(one.texts().size(), 2u);
    EXPECT_EQ(one.texts()[1].rfind("Only the first page of the album can be shown: ", 0), 0u)
        << one.texts()[1];
}

TEST_F(AlbumPages, FindMissingAndRecoveryCoverEveryPage) {
    std::filesystem::create_directories(dir.File("pics"));
    MakeJpeg(dir.File("pics/a.jpg"), 400, 300);
    doc.InsertPictures(std::vector<std::string>(20, dir.File("pics/a.jpg")), true);
    ASSERT_EQ(Counts(doc), "6 6 6 2");
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("book.alb")));
    EXPECT_EQ(ParseAlbumText(doc.RecoveryText()).pages.size(), 4u);

    std::filesystem::rename(dir.File("pics"), dir.File("moved"));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("book.alb").c_str()));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("20 pictures", 0), 0u) << boxes.texts()[0];
    EXPECT_EQ(PlaceholdersInAlbum(doc), 20);
    const std::size_t steps = doc.History().Size();
    doc.OnCmdMsg(ID_FIND_MISSING, CN_COMMAND, nullptr);
    EXPECT_EQ(PlaceholdersInAlbum(doc), 0);
    EXPECT_EQ(doc.History().Size(), steps + 1);
    // The pages out of view take the file and wait for their pixels.
    EXPECT_TRUE(doc.Pages()[3].At(0).bUnloaded);
    ASSERT_TRUE(doc.GoToPage(3));
    EXPECT_NE(doc.Pages()[3].At(0).pPixels, nullptr);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(PlaceholdersInAlbum(doc), 20);
}

} // namespace
