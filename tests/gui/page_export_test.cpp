// Exporting the page as JPEG: the pixels drawn, their layout, the file's
// format and the failures.
#include "document/reduced_pixels.h"
#include "document/zelbrin_doc.h"
#include "imaging/jpeg_reader.h"
#include "imaging/picture_decoder.h"
#include "imaging/picture_reader.h"
#include "render/headless_page.h"
#include "render/page_export.h"
#include "support/document_fakes.h"
#include "imaging/colour.h"
#include "support/test_support.h"
#include "support/view_fixture.h"
#include "view/zelbrin_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <cstring>

namespace {

PageItem Solid(int w, int h, unsigned char r, unsigned char g, unsigned char b, RECT place) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.nSrcWidth = w;
    item.nSrcHeight = h;
    unsigned char* pixels = AllocatePixels(item, static_cast<std::size_t>(w * h * 3));
    for (int i = 0; i < w * h; ++i) {
        pixels[3 * i] = r;
        pixels[3 * i + 1] = g;
        pixels[3 * i + 2] = b;
    }
    item.rcPlace = place;
    item.rcSource = RECT{0, 0, w, h};
    return item;
}

class Export : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        static_cast<CView&>(*view).OnInitialUpdate();
        ClientExtent(*view, ch, cw);
    }
    std::vector<unsigned char> Render(int w, int h, float scale, CPageExport& page) {
        CClientDC dc(view.get());
        EXPECT_TRUE(page.Begin(&dc, w, h));
        page.DrawItems(doc.GetPage(), doc.GetAlbumPath(), scale);
        std::vector<unsigned char> rgb;
        EXPECT_TRUE(page.ReadPixels(rgb));
        return rgb;
    }
    int ch = 0, cw = 0;
};

TEST_F(Export, AtClientSizeItEqualsThePageWithoutGridOrSelection) {
    // Text first in the array, under a picture: it must still lie above it.
    PageItem text = TextItem("WWWW", RECT{30, 30, 230, 90});
    text.crColor = RGB(0, 0, 255);
    text.bBold = 1;
    doc.AppendItem(text);
    doc.AppendItem(Solid(80, 60, 200, 30, 30, RECT{10, 10, 250, 190}));
    doc.AppendItem(Solid(40, 40, 30, 160, 30, RECT{200, 250, 300, 350}));
    SetGridField(*view, &GridSettings::bShowGrid, 0);
    view->RedrawPage();
    const QImage& bg = view->OffscreenBitmap()->Image();

    CPageExport page;
    std::vector<unsigned char> rgb = Render(cw, ch, 1.0f, page);
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(cw * ch * 3));
    int differing = 0, blue = 0;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const unsigned char* p = &rgb[static_cast<std::size_t>((y * cw + x) * 3)];
            QRgb c = bg.pixel(x, y);
            differing += p[0] != qRed(c) || p[1] != qGreen(c) || p[2] != qBlue(c);
            blue += p[0] == 0 && p[1] == 0 && p[2] == 255;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(blue, 100);

    // The window shows the selection frame; the export does not.
    const QImage& window = view->Surface();
    EXPECT_NE(window.pixel(201, 251), bg.pixel(201, 251));
}

TEST_F(Export, ScaleAndRowLayout) {
    doc.AppendItem(Solid(10, 10, 0, 0, 0, RECT{0, 0, 1, 1}));
    CPageExport page;
    std::vector<unsigned char> rgb = Render(3, 2, 3.0f / static_cast<float>(cw), page);
    EXPECT_EQ(page.FetchedRowLength(), 12u);
    EXPECT_EQ(rgb.size(), 18u); // output rows of 9 bytes
    for (unsigned char v : rgb)
        EXPECT_EQ(v, 255); // a 1-pixel item at a scale below 1 covers nothing

    CPageExport twice;
    DeleteItem(doc, 0);
    doc.AppendItem(Solid(10, 10, 10, 20, 30, RECT{5, 5, 10, 10}));
    rgb = Render(40, 40, 2.0f, twice);
    auto at = [&](int x, int y) { return &rgb[static_cast<std::size_t>((y * 40 + x) * 3)]; };
    EXPECT_EQ(at(10, 10)[0], 10);
    EXPECT_EQ(at(10, 10)[1], 20);
    EXPECT_EQ(at(10, 10)[2], 30);
    EXPECT_EQ(at(19, 19)[2], 30);
    EXPECT_EQ(at(20, 20)[2], 255);
    EXPECT_EQ(at(9, 9)[0], 255);
}

TEST_F(Export, WritesJfifAtQualityNinety) {
    TempDir dir;
    doc.AppendItem(Solid(40, 30, 250, 120, 10, RECT{0, 0, 200, 150}));
    const std::string path = dir.File("page.jpg");
    // 300 pixels over 8.5 inches: 35 dots per inch, so the file prints the page's size.
    ASSERT_TRUE(ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, 300, 200, path, 8.5f));
    const std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 20u);
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    EXPECT_EQ(byte(0), 0xFF);
    EXPECT_EQ(byte(1), 0xD8);
    EXPECT_EQ(bytes.substr(6, 5), std::string("JFIF\0", 5));
    EXPECT_EQ(byte(13), 1); // dots per inch
    EXPECT_EQ(byte(14) << 8 | byte(15), 35);
    EXPECT_EQ(byte(16) << 8 | byte(17), 35);
    // Colour at full resolution: every component sampled 1 x 1.
    const std::size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(byte(sof + 11 + 3 * c), 0x11);
    // The page's colours are sRGB, and the file says so: the whole sRGB
    // profile in one APP2 block.
    const std::string srgb(SrgbProfileBytes().begin(), SrgbProfileBytes().end());
    const std::size_t icc = bytes.find(std::string("ICC_PROFILE\0\x01\x01", 14));
    ASSERT_NE(icc, std::string::npos);
    EXPECT_EQ(bytes.substr(icc - 4, 2), "\xFF\xE2");
    EXPECT_EQ(bytes.substr(icc + 14, srgb.size()), srgb);
    // Without the page's inches no unit is recorded.
    ASSERT_TRUE(
        ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, 300, 200, dir.File("plain.jpg")));
    EXPECT_EQ(ReadFileBytes(dir.File("plain.jpg"))[13], 0);
    // Quality 90 scales the standard tables by 20 %: luminance 16, 11 -> 3, 2;
    // chrominance 17, 18 -> 3, 4.
    std::size_t dqt = bytes.find("\xFF\xDB");
    ASSERT_NE(dqt, std::string::npos);
    std::vector<int> firsts;
    for (std::size_t at = dqt; at != std::string::npos && firsts.size() < 4;
         at = bytes.find("\xFF\xDB", at + 2)) {
        std::size_t len = (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                          static_cast<unsigned char>(bytes[at + 3]);
        for (std::size_t t = at + 4; t + 65 <= at + 2 + len; t += 65) {
            firsts.push_back(static_cast<unsigned char>(bytes[t + 1]));
            firsts.push_back(static_cast<unsigned char>(bytes[t + 2]));
        }
    }
    EXPECT_EQ(firsts, (std::vector<int>{3, 2, 3, 4}));

    unsigned char* px = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadJpegPicture(path.c_str(), &px, &w, &h, 1));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    // Scale 300 / client width: the picture's corner is orange, the far side white.
    EXPECT_NEAR(px[(5 * 300 + 5) * 3], 250, 8);
    EXPECT_NEAR(px[(5 * 300 + 5) * 3 + 1], 120, 8);
    EXPECT_GT(px[(190 * 300 + 290) * 3 + 2], 245);
    std::free(px);
}

// Failures are told to the caller, which shows them; the export itself
// shows no message.
TEST_F(Export, FailuresAreReportedAndNothingIsLeftBehind) {
    MessageBoxRecorder boxes;
    CClientDC dc(view.get());
    CPageExport page;
    FailNextCreateCompatibleDC();
    EXPECT_FALSE(page.Begin(&dc, 10, 10));
    EXPECT_EQ(page.Failure(), "Failed to create export dc");
    CBitmap::FailNextCreate();
    EXPECT_FALSE(page.Begin(&dc, 10, 10));
    EXPECT_EQ(page.Failure(), "Failed to create export bitmap");
    std::vector<unsigned char> rgb;
    EXPECT_FALSE(page.ReadPixels(rgb));

    TempDir dir;
    ASSERT_TRUE(page.Begin(&dc, 10, 10));
    const std::string bad = dir.File("missing-folder/page.jpg");
    EXPECT_FALSE(page.WriteTo(bad));
    EXPECT_NE(page.Failure().find(bad), std::string::npos);
    std::string failure;
    EXPECT_FALSE(
        ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, 10, 10, bad, 0.0f, &failure));
    EXPECT_EQ(failure, page.Failure());
    EXPECT_TRUE(FilesIn(dir.path()).empty());
    EXPECT_TRUE(boxes.texts().empty());

    EXPECT_FALSE(ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, 0, 10, dir.File("a.jpg")));
    // A side beyond JPEG's own, and more pixels than the page bitmap may hold.
    EXPECT_FALSE(
        ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, 65501, 10, dir.File("a.jpg")));
    EXPECT_FALSE(
        ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, 12000, 9000, dir.File("a.jpg")));
    EXPECT_TRUE(FilesIn(dir.path()).empty());
}

} // namespace

// A picture exported larger than its half-size pixels is drawn from its file
// at full size: one-pixel stripes stay stripes instead of their grey average.
TEST_F(Export, EnlargedPicturesComeFromTheirFullSizePixels) {
    TempDir dir;
    std::vector<unsigned char> px(16 * 16 * 3);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = (i / 3) % 2 ? 255 : 0;
    const std::string file = dir.File("stripes.jpg");
    ASSERT_TRUE(WriteJpegPicture(px.data(), file.c_str(), 16, 16, 100));
    ASSERT_TRUE(doc.AddPicture(file.c_str()));
    PageItem item = doc.GetSelectedItem();
    ASSERT_EQ(item.nSrcWidth, 8); // half size
    item.rcPlace = RECT{0, 0, 160, 160};
    ReplaceSelected(doc, item);
    const std::string path = dir.File("page.jpg");
    ASSERT_TRUE(ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), cw, cw, cw, path));
    unsigned char* out = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadJpegPicture(path.c_str(), &out, &w, &h, 1));
    const auto green = [&](int x) { return static_cast<int>(out[(80 * w + x) * 3 + 1]); };
    // Source columns 6 and 7 (black, white) are target columns 60-69 and 70-79.
    EXPECT_GT(green(75) - green(65), 100);
    std::free(out);
}

// A picture held small for a page shown small is exported from its file at
// the size drawn: the same pixels as from its half-size ones.
TEST_F(Export, PicturesHeldSmallAreDecodedAgainAtTheSizeExported) {
    TempDir dir;
    const std::string file = dir.File("land.jpg");
    MakeJpeg(file, 1600, 1200);
    std::vector<std::vector<unsigned char>> pages;
    for (int denom : {2, 8}) {
        PageItem item{};
        item.nKind = ITEM_PICTURE;
        item.szPath = file;
        DecodedPicture picture = ReadPicture(file, denom);
        TakeDecodedPixels(item, picture);
        EXPECT_EQ(HasReducedPixels(item), denom == 8);
        item.rcSource = RECT{100, 50, 700, 500};
        item.rcPlace = RECT{10, 10, 310, 235};
        doc.OnNewDocument();
        doc.AppendItem(item);
        CPageExport page;
        pages.push_back(Render(cw, ch, 1.0f, page));
    }
    EXPECT_TRUE(pages[0] == pages[1]);
    // Its file gone, it is exported from the small pixels it holds.
    std::filesystem::remove(file);
    CPageExport page;
    testing::internal::CaptureStderr();
    const std::vector<unsigned char> fromSmall = Render(cw, ch, 1.0f, page);
    testing::internal::GetCapturedStderr();
    const std::size_t middle = (static_cast<std::size_t>(122) * cw + 160) * 3;
    ASSERT_LT(middle + 2, fromSmall.size());
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(fromSmall[middle + c], pages[0][middle + c], 8) << c;
}

// A print job decodes ahead only the pictures it draws: a placeholder whose
// file has come back prints blank and is not decoded, so the decoder holds
// just the two pictures drawn. One picture is decoded at a time, so the large
// second one starts only once the first is drawn, and is always awaited.
TEST(PrintDecodeAhead, QueuesOnlyThePicturesDrawn) {
    TempDir dir;
    MakeJpeg(dir.File("big.jpg"), 4800, 3600);
    MakeJpeg(dir.File("small.jpg"), 80, 60);
    std::string records = "4\r\n3\r\n";
    for (const char* name : {"back.jpg", "small.jpg", "big.jpg"})
        records +=
            std::string("0 40 30\r\n") + name + "\r\n" + name + "\r\n0 0 30 40\r\n0 0 30 40\r\n";
    WriteFileBytes(dir.File("page.alb"), records + "PageInches 8.000 10.000\r\n");
    CZelbrinDoc doc;
    CHeadlessView view(MeasureHeadlessPage(96, 8.0f, 10.0f));
    doc.SetAlbumView(&view);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    MakeJpeg(dir.File("back.jpg"), 80, 60);
    std::vector<std::size_t> totals;
    SetPictureWaitHook([&](std::size_t, std::size_t total) { totals.push_back(total); });
    std::string error, notes;
    const bool printed = PrintAlbumWithoutWindow(doc, MeasureHeadlessPage(96, 8.0f, 10.0f),
                                                 dir.File("page.pdf"), error, notes);
    SetPictureWaitHook({});
    ASSERT_TRUE(printed) << error;
    ASSERT_FALSE(totals.empty());
    for (std::size_t total : totals)
        EXPECT_EQ(total, 2u);
}
