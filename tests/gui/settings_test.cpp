// The settings store: profile functions, the five view preferences with their
// defaults and number texts, the recent-file list and the preview page count.
#include "view/view_settings.h"
#include "platform/qt/win_app.h"
#include "support/test_support.h"
#include "geometry/page_math.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The store's organisation name, shared by SetRegistryKey and the raw QSettings helpers so both
// reach the same file.
constexpr const char* kOrganisation = "Local AppWizard-Generated Applications";

// Each test points the profile root at a new temporary directory, so every test starts from an
// empty store and sees first-run defaults.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        CWinApp::SetProfileRoot(dir.path());
        app.SetRegistryKey(kOrganisation);
    }
    // What the store holds, read around the application object.
    QVariant Raw(const char* key) {
        // Opens its own QSettings with the same organisation and application name as app, so it
        // reads the file app writes. A new object per call sees values written since the last one.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, "Zelbrin");
        return s.value(key);
    }
    // Plants texts the store functions never write themselves, such as seven-decimal spacings or
    // words. The QSettings destructor writes the value out before the next load.
    void PutRaw(const char* key, const QVariant& value) {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, "Zelbrin");
        s.setValue(key, value);
    }

    TempDir dir;
    CWinApp app{"Zelbrin"};
};

// On an empty store every field takes its default, and storing writes each spacing as fixed
// four-decimal text, 1.0f giving "1.0000".
TEST_F(SettingsStore, FirstRunGivesTheDefaultsAndStoresThem) {
    GridSettings s = LoadGridSettings(app);
    EXPECT_EQ(s.bSnapToGrid, 0);
    EXPECT_EQ(s.bShowGrid, 0);
    EXPECT_EQ(s.fVertSpacing, 1.0f);
    EXPECT_EQ(s.fHorizSpacing, 1.0f);
    EXPECT_EQ(s.bSnapToTemplate, 0);

    StoreGridSettings(app, s);
    EXPECT_EQ(Raw("Gridlines/Enable").toString(), "0");
    EXPECT_EQ(Raw("Gridlines/Show").toString(), "0");
    EXPECT_EQ(Raw("Template/Lock").toString(), "0");
    EXPECT_EQ(Raw("Gridlines/Vert Spacing").toString(), "1.0000");
    EXPECT_EQ(Raw("Gridlines/Horiz Spacing").toString(), "1.0000");
    std::string conf = kOrganisation;
    conf += "/Zelbrin.conf";
    // The file lands at <profile root>/<organisation>/Zelbrin.conf.
    EXPECT_TRUE(FileExists(dir.File(conf)));
}

TEST_F(SettingsStore, StoredValuesComeBackInTheirFields) {
    StoreGridSettings(app, {1, 1, 0.25f, 2.5f, 1});
    EXPECT_EQ(Raw("Gridlines/Vert Spacing").toString(), "0.2500");
    EXPECT_EQ(Raw("Gridlines/Horiz Spacing").toString(), "2.5000");
    // A second application object under the same key reads what the first stored.
    CWinApp next("Zelbrin");
    next.SetRegistryKey(kOrganisation);
    GridSettings s = LoadGridSettings(next);
    EXPECT_EQ(s.bSnapToGrid, 1);
    EXPECT_EQ(s.bShowGrid, 1);
    EXPECT_EQ(s.fVertSpacing, 0.25f);
    EXPECT_EQ(s.fHorizSpacing, 2.5f);
    EXPECT_EQ(s.bSnapToTemplate, 1);
}

// Loading keeps the nearest float, and only storing rounds: 12.34567 is written as "12.3457" and
// 0.3333333 as "0.3333".
TEST_F(SettingsStore, SpacingLoadsAsNearestFloatAndIsWrittenWithFourDecimals) {
    PutRaw("Gridlines/Vert Spacing", "0.3333333");
    PutRaw("Gridlines/Horiz Spacing", "12.34567");
    GridSettings s = LoadGridSettings(app);
    EXPECT_EQ(s.fVertSpacing, 0.3333333f);
    EXPECT_EQ(s.fHorizSpacing, 12.34567f);
    StoreGridSettings(app, s);
    EXPECT_EQ(Raw("Gridlines/Vert Spacing").toString(), "0.3333");
    EXPECT_EQ(Raw("Gridlines/Horiz Spacing").toString(), "12.3457");
}

// Only a leading decimal number counts. Words, inf, nan and hex load as 0; trailing text stops the
// read ("12x" gives 12, "3e" gives 3); leading space and exponents are read (" 2.5e1" gives 25);
// overflow gives ±infinity.
TEST_F(SettingsStore, SpacingTextCountsOnlyItsLeadingDecimalNumber) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* text;
        float spacing;
    } rows[] = {{"inches", 0.0f}, {"0.5 in", 0.5f}, {"inf", 0.0f},    {"-INFINITY", 0.0f},
                {"nan", 0.0f},    {"0x10", 0.0f},   {"12x", 12.0f},   {" 2.5e1", 25.0f},
                {"3e", 3.0f},     {"1e999", inf},   {"-1e999", -inf}, {".25", 0.25f}};
    for (const auto& row : rows) {
        PutRaw("Gridlines/Vert Spacing", row.text);
        EXPECT_EQ(LoadGridSettings(app).fVertSpacing, row.spacing) << row.text;
    }
}

// Whatever spacing is stored, the grid's steps and line counts stay in range.
TEST(GridGeometry, AnySpacingGivesStepsThatFitAnInt) {
    // The rows fit 480 pixels to 8.0, 60 per unit: spacing 1.0 gives a step of 60 and 8 lines, and
    // 0.017 gives 1.02, kept as 1 with 480 lines. 0.0166 falls under a pixel and gives 0 lines, as
    // do NaN, negative and tiny spacings. Infinite or huge spacings clamp to INT_MAX.
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float spacing;
        int step, lines;
    } rows[] = {{1.0f, 60, 8},       {inf, INT_MAX, 0}, {-inf, 0, 0},
                {1e30f, INT_MAX, 0}, {1e-30f, 0, 0},    {std::nanf(""), 0, 0},
                {0.0166f, 0, 0},     {0.017f, 1, 480},  {-2.0f, 0, 0}};
    for (const auto& row : rows) {
        const GridGeometry g = ComputeGridGeometry(480, 630, row.spacing, 1.0f, 8.0f, 10.5f);
        EXPECT_EQ(g.stepX, row.step) << row.spacing;
        EXPECT_EQ(g.linesX, row.lines) << row.spacing;
    }
}

// An integer outside 0 and 1 is kept, not narrowed to a flag.
TEST_F(SettingsStore, IntegersAreKeptAsStored) {
    PutRaw("Gridlines/Show", 7);
    EXPECT_EQ(LoadGridSettings(app).bShowGrid, 7);
}

// A German user's locale writes "0,5" with printf and stops strtod at '.'.
class GermanLocale {
public:
    // Remembers the current locale name, or "C" if the query returns null, so the destructor can
    // restore it. m_ok records whether the German locale exists.
    GermanLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok;
};

// Both reading "0.75" and writing 0.125 must use '.', whatever the locale. The test is skipped
// where that locale is not installed.
TEST_F(SettingsStore, NumberTextsIgnoreTheUsersLocale) {
    GermanLocale de;
    if (!de.ok())
        GTEST_SKIP() << "de_DE.UTF-8 locale missing (scripts/deps.sh generates it)";
    PutRaw("Gridlines/Vert Spacing", "0.75");
    GridSettings s = LoadGridSettings(app);
    EXPECT_EQ(s.fVertSpacing, 0.75f);
    s.fHorizSpacing = 0.125f;
    StoreGridSettings(app, s);
    EXPECT_EQ(Raw("Gridlines/Vert Spacing").toString(), "0.7500");
    EXPECT_EQ(Raw("Gridlines/Horiz Spacing").toString(), "0.1250");
}

// A missing key gives the default, and text that is not a number reads as the int default. A null
// value removes one entry, and a null entry removes the whole section.
TEST_F(SettingsStore, ProfileFunctionsDefaultsAndRemoval) {
    EXPECT_EQ(app.GetProfileInt("Sec", "Missing", 42), 42u);
    EXPECT_EQ(app.GetProfileString("Sec", "Missing", "dflt"), "dflt");
    EXPECT_TRUE(app.WriteProfileString("Sec", "Text", "not a number"));
    EXPECT_EQ(app.GetProfileInt("Sec", "Text", 5), 5u);
    EXPECT_TRUE(app.WriteProfileInt("Sec", "Count", 3));
    EXPECT_EQ(app.GetProfileInt("Sec", "Count", 0), 3u);
    EXPECT_EQ(app.GetProfileString("Sec", "Text"), "not a number");
    EXPECT_TRUE(app.WriteProfileString("Sec", "Text", nullptr));
    EXPECT_EQ(app.GetProfileString("Sec", "Text", "gone"), "gone");
    EXPECT_EQ(app.GetProfileInt("Sec", "Count", 0), 3u);
    EXPECT_TRUE(app.WriteProfileString("Sec", nullptr, nullptr));
    // The -1 default comes back as the largest UINT, since GetProfileInt returns unsigned.
    EXPECT_EQ(app.GetProfileInt("Sec", "Count", -1), static_cast<UINT>(-1));
}

// A different registry key writes a separate file, so app under kOrganisation sees nothing of it.
TEST_F(SettingsStore, RegistryKeyNamesTheStore) {
    CWinApp other("Zelbrin");
    other.SetRegistryKey("Another Company");
    other.WriteProfileInt("Sec", "Value", 9);
    EXPECT_EQ(app.GetProfileInt("Sec", "Value", 0), 0u);
    EXPECT_TRUE(FileExists(dir.File("Another Company/Zelbrin.conf")));
}

TEST_F(SettingsStore, RecentFilesAndPreviewPagesRoundTrip) {
    // A capacity of 4 gives an empty list on first run, with preview pages at 0.
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.GetRecentFileList(), nullptr);
    EXPECT_EQ(app.GetRecentFileList()->GetSize(), 4);
    EXPECT_EQ(app.GetRecentFileList()->GetCount(), 0);
    EXPECT_EQ(app.m_nNumPreviewPages, 0);

    // Newest goes first and the list holds 4, so /a.alb drops off: File1 is /e.alb, File4 is
    // /b.alb, and there is no File5.
    for (const char* p : {"/a.alb", "/b.alb", "/c.alb", "/d.alb", "/e.alb"})
        app.AddToRecentFileList(p);
    app.m_nNumPreviewPages = 2;
    // ExitInstance writes the recent list and PreviewPages to the store.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(Raw("Recent File List/File1").toString(), "/e.alb");
    EXPECT_EQ(Raw("Recent File List/File4").toString(), "/b.alb");
    EXPECT_FALSE(Raw("Recent File List/File5").isValid());
    EXPECT_EQ(Raw("Settings/PreviewPages").toInt(), 2);

    CWinApp next("Zelbrin");
    next.SetRegistryKey(kOrganisation);
    next.LoadStdProfileSettings(4);
    CRecentFileList* list = next.GetRecentFileList();
    ASSERT_EQ(list->GetCount(), 4);
    EXPECT_EQ((*list)[0], "/e.alb");
    EXPECT_EQ((*list)[3], "/b.alb");
    EXPECT_EQ(next.m_nNumPreviewPages, 2);

    // A shorter list leaves no stale entries behind.
    list->Remove(0);
    // Removing index 0 twice leaves /c.alb and /b.alb. Saving writes them as File1 and File2 and
    // removes the old File3 and File4.
    list->Remove(0);
    next.SaveStdProfileSettings();
    EXPECT_EQ(Raw("Recent File List/File1").toString(), "/c.alb");
    EXPECT_FALSE(Raw("Recent File List/File3").isValid());
}

} // namespace
