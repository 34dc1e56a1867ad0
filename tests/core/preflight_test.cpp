// The check before a book goes to print: one small page per rule, the boxes
// the rules measure against, and the lengths the command line takes.
#include "preflight/preflight.h"
#include "records/page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// An 8 x 10 inch page at 100 pixels per inch: the trim is 800 x 1000, the
// safe line 50 inside it.
constexpr int kPpi = 100;

// Every row shares an 8 x 10 inch page with a half-inch safe margin, so only the bleed varies. At
// 100 ppi a bleed of 0.125 puts the bleed box 12.5 pixels outside the trim on each side, as
// BoxesLieAroundTheTrim checks.
PreflightOptions Options(double bleedInches) {
    PreflightOptions o;
    o.book.bleed = bleedInches;
    o.book.safe = 0.5;
    o.pageWidthInches = 8.0;
    o.pageHeightInches = 10.0;
    o.nPixelsPerInch = kPpi;
    return o;
}

// A picture record without pixels, waiting to be read from path, placed at
// place and printing at ppi pixels per inch.
PageItem Picture(const std::string& path, RECT place, int ppi) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.szPath = path;
    item.bUnloaded = true;
    item.rcPlace = place;
    // The crop width scales with ppi over twice kPpi. For a 200-pixel-wide place at ppi 400: crop
    // = 400 * 200 / 200 = 400, and the crop height keeps the place's aspect (400 * 200 / 200 =
    // 400).
    const int crop = ppi * (place.right - place.left) / (2 * kPpi);
    item.rcSource =
        RECT{0, 0, crop, crop * (place.bottom - place.top) / (place.right - place.left)};
    // The source is twice the crop in each direction, so the crop is the top-left quarter of the
    // picture rather than all of it.
    item.nSrcWidth = 2 * item.rcSource.right;
    item.nSrcHeight = 2 * item.rcSource.bottom;
    return item;
}

TEST(Preflight, EachRuleFindsItsOwnFault) {
    TempDir dir;
    const std::string beach = dir.File("beach.jpg");
    WriteFileBytes(beach, "bytes enough to be read");
    // The same record with bUnloaded cleared has no pixels and no pending read, and the "missing"
    // row expects missing-picture for it.
    PageItem placeholder = Picture(beach, RECT{100, 100, 300, 300}, 400);
    placeholder.bUnloaded = false;
    const RECT inside{100, 100, 300, 300};
    const struct {
        const char* name;
        double bleed;
        std::vector<PageItem> items;
        std::vector<std::string> rules;
    } rows[] = {
        {"sharp and inside",
         0.125,
         {Picture(beach, inside, 400), TextItem("Summer", RECT{100, 400, 300, 450})},
         {}},
        {"below 150 ppi", 0.125, {Picture(beach, inside, 120)}, {"low-resolution"}},
        {"below 300 ppi", 0.125, {Picture(beach, inside, 200)}, {"soft-picture"}},
        {"missing", 0.125, {placeholder}, {"missing-picture"}},
        {"file gone since",
         0.125,
         {Picture(dir.File("gone.jpg"), inside, 400)},
         {"missing-picture"}},
        {"beyond the bleed",
         0.125,
         {Picture(beach, RECT{815, 100, 1015, 300}, 400)},
         {"outside-bleed"}},
        {"over the safe line",
         0.125,
         {Picture(beach, RECT{20, 100, 220, 300}, 400)},
         {"across-safe-line"}},
        {"full bleed", 0.125, {Picture(beach, RECT{-13, -13, 813, 1013}, 400)}, {}},
        {"ends in the bleed",
         0.125,
         {Picture(beach, RECT{-5, 100, 195, 300}, 400)},
         {"white-sliver"}},
        {"ends on the trim",
         0.125,
         {Picture(beach, RECT{0, 100, 200, 300}, 400)},
         {"white-sliver"}},
        {"on the trim, no bleed", 0.0, {Picture(beach, RECT{0, 100, 200, 300}, 400)}, {}},
        {"text over the safe line",
         0.125,
         {TextItem("Summer", RECT{30, 100, 300, 150})},
         {"across-safe-line"}},
        {"text in the bleed",
         0.125,
         {TextItem("Summer", RECT{600, 100, 805, 150})},
         {"text-in-bleed"}},
        {"empty", 0.125, {}, {"empty-page"}},
    };
    // Each row gets a fresh one-page book, and the findings' rule names are compared in order, so
    // an extra or missing finding fails the row.
    for (const auto& row : rows) {
        Page page;
        page.items = row.items;
        std::vector<std::string> rules;
        for (const Finding& f : RunPreflight({page}, Options(row.bleed)))
            rules.push_back(f.rule);
        EXPECT_EQ(rules, row.rules) << row.name;
    }

    // A finding's line names the page and the picture and says what to do.
    Page soft;
    soft.items = {TextItem("Title", RECT{100, 500, 300, 550}), Picture(beach, inside, 112)};
    // The first page is empty and the last two hold the same soft picture, so the page range
    // decides which findings appear.
    const std::vector<Page> book = {Page{}, soft, soft};
    // With 1, 1 only one finding comes back, although the third page has the same items. The two
    // numbers therefore pick the page indices to check.
    const std::vector<Finding> found = RunPreflight(book, Options(0.125), 1, 1);
    ASSERT_EQ(found.size(), 1u);
    // The page and item are indices from zero (the picture is the second item), while FindingLine
    // below says "page 2".
    EXPECT_EQ(found[0].page, 1);
    EXPECT_EQ(found[0].item, 1);
    EXPECT_TRUE(HasErrors(found));
    EXPECT_EQ(FindingLine(found[0]), "error: page 2, picture \"beach.jpg\": 112 ppi on paper (at "
                                     "least 150); make it smaller on the page or use a larger "
                                     "picture");
    // The range 0, 0 checks only the empty page, whose finding is a warning, so HasErrors is
    // false.
    EXPECT_FALSE(HasErrors(RunPreflight(book, Options(0.125), 0, 0))); // an empty page warns
}

TEST(Preflight, BoxesLieAroundTheTrim) {
    // Zero book width and height leave the trim at the page's 8 x 10 inches. A 0.125 bleed gives
    // 12.5 pixels at 100 ppi, and a 0.5 safe margin gives 50.
    BookFormat own{0.0, 0.0, 0.125, 0.5};
    const PageBoxes a = BoxesInPixels(own, 8.0, 10.0, kPpi);
    EXPECT_DOUBLE_EQ(a.bleed.left, -12.5);
    EXPECT_DOUBLE_EQ(a.bleed.bottom, 1012.5);
    EXPECT_DOUBLE_EQ(a.trim.right, 800.0);
    EXPECT_DOUBLE_EQ(a.safe.top, 50.0);
    EXPECT_DOUBLE_EQ(a.safe.right, 750.0);
    BookFormat book{8.5, 11.0, 0.0, 0.0}; // the book's trim, not the page's
    // The book's 8.5 x 11 at 200 ppi gives 1700 x 2200. With no bleed, the bleed box's right edge
    // equals the trim's.
    const PageBoxes b = BoxesInPixels(book, 8.0, 10.0, 200);
    EXPECT_DOUBLE_EQ(b.bleed.right, 1700.0);
    EXPECT_DOUBLE_EQ(b.trim.bottom, 2200.0);
}

TEST(Preflight, LengthsInMillimetresCentimetresAndInches) {
    const struct {
        const char* text;
        double inches; // < 0: refused
    } rows[] = {
        {"3mm", 3 / 25.4}, {"0.125in", 0.125}, {"0.5 cm", 0.5 / 2.54},
        {"0mm", 0.0},      {"1in", 1.0},       {"26mm", -1},
        {"", -1},          {"3", -1},          {"mm", -1},
        {"-3mm", -1},      {"3km", -1},        {"3,5mm", -1},
        {"1e1mm", -1},     {"infmm", -1},      {"3mm ", -1},
        {".5in", 0.5},
    };
    for (const auto& row : rows) {
        // The -7 sentinel shows that a refused length never reaches the checks, because
        // EXPECT_NEAR runs only when ParseLength succeeds.
        double inches = -7.0;
        std::string error;
        // The maximum is 1.0 inch, so "26mm" (more than 25.4 mm) is refused while "3mm" passes. A
        // trailing space, a comma, an exponent, "inf" or a missing unit are each refused.
        const bool ok = ParseLength("--bleed", row.text, 1.0, inches, error);
        EXPECT_EQ(ok, row.inches >= 0) << row.text;
        if (ok)
            EXPECT_NEAR(inches, row.inches, 1e-12) << row.text;
        else
            EXPECT_EQ(error.rfind("--bleed ", 0), 0u) << row.text << ": " << error;
    }
    std::string error;
    double inches = 0;
    // The 1.0-inch limit appears in the message as 25.4 mm and as 1.00 in.
    EXPECT_FALSE(ParseLength("--safe", "30mm", 1.0, inches, error));
    EXPECT_EQ(error, "--safe must lie between 0 and 25.4 mm (1.00 in)");
}

} // namespace
