// A table of bad inputs from outside the program (albums, templates, JPEG
// files, settings, command lines), each with the outcome the user gets: the
// exact message (or the documented silent refusal), the exit status of the
// command line, and, in the editor, the album that was open left as it was.
#include "view/view_settings.h"
#include "formats/album_format.h"
#include "records/fixed_text.h"
#include "document/zelbrin_doc.h"
#include "platform/qt/win_app.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Chooses the path a row takes through the test: album rows and template rows go through an open
// editor document, JPEG rows through picture insertion, settings rows through the grid loader, and
// command-line rows through a separate process.
enum class Where { Album, Template, Jpeg, Settings, CommandLine };
// What the input path names: a file holding the bytes, nothing, or a folder.
enum class Source { Bytes, Missing, Folder };

// One row of the table. Only the fields that row's branch reads matter: settings rows use key and
// loadsAs, and command-line rows use exitStatus.
struct BadInput {
    Where where;
    const char* name;
    std::string bytes;    // file contents; for settings the stored text; for a command line the
                          // arguments, separated by '|'
    std::string expected; // message with %1 for the input's path (%D for the scratch folder);
                          // empty for a silent refusal
    int exitStatus = 0;   // command line only
    // Missing rows write no file, so the path does not exist. Folder rows use the scratch folder
    // itself as the path.
    Source source = Source::Bytes;
    const char* key = ""; // settings only: the entry, and the value it must load as
    // Compared exactly with the loaded float or int field widened to double. The infinity row
    // therefore matches only a float that overflowed to infinity.
    double loadsAs = 0;
};

// The search resumes after the inserted text, so a replacement that itself contains what is not
// scanned again. For example, replacing "%1" with "x%1" in "%1" stops after one step, giving
// "x%1".
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A JPEG header whose frame promises w x h pixels, built from a small real file.
std::string WithFrameSize(std::string jpeg, int w, int h) {
    // Finds the first 0xFF marker followed by 0xC0 or 0xC1 (the mask clears the low bit). After a
    // frame marker come a two-byte length and a one-byte precision, so height sits at i+5..i+6 and
    // width at i+7..i+8, both big-endian. For h = 8 those bytes become 0x00 and 0x08. The bound i
    // + 8 < size keeps all four writes inside the string. If no frame marker exists, the bytes
    // come back unchanged.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF &&
            (static_cast<unsigned char>(jpeg[i + 1]) & 0xFE) == 0xC0) {
            jpeg[i + 5] = static_cast<char>(h >> 8);
            jpeg[i + 6] = static_cast<char>(h & 0xFF);
            jpeg[i + 7] = static_cast<char>(w >> 8);
            jpeg[i + 8] = static_cast<char>(w & 0xFF);
            break;
        }
    return jpeg;
}

// Returns the bytes rather than a path, so the rows do not depend on the scratch file outliving
// this call.
std::string SmallJpeg() {
    TempDir dir;
    MakeJpeg(dir.File("s.jpg"), 16, 16);
    return ReadFileBytes(dir.File("s.jpg"));
}

// ZELBRIN_FUZZ_DATA is the folder of the stored sample files. The name is joined under it with
// '/'.
std::string FuzzData(const char* name) {
    std::string path = ZELBRIN_FUZZ_DATA;
    path += '/';
    path += name;
    return ReadFileBytes(path);
}

// Shared by most album rows and by the command-line row that reads bad.alb. The template rows
// append their reason after kTemplate.
const std::string kBadFormat = "Unexpected file format.";
const std::string kTemplate = "Cannot load the template %1: ";

// Rebuilt on each call. Album rows start with the version line and a record count, then give whole
// or broken records. Template rows start with a slot count, followed by one value per line.
std::vector<BadInput> Table() {
    const std::string jpeg = SmallJpeg();
    // The first three lines of a picture record. Rows then append the rectangle lines, broken
    // ones, or none at all.
    const std::string rec = "0 1 1\r\na.jpg\r\na.jpg\r\n";
    return {
        // Albums: every refusal leaves the page as it was.
        {Where::Album, "empty file", "", kBadFormat},
        {Where::Album, "older version", "3\r\n0\r\n",
         "Incompatible document version.  Cannot open."},
        {Where::Album, "version out of range", "99999999999999999999\r\n0\r\n", kBadFormat},
        {Where::Album, "version with letters", "4x\r\n0\r\n", kBadFormat},
        {Where::Album, "no count", "4\r\n", kBadFormat},
        {Where::Album, "negative count", "4\r\n-1\r\n", kBadFormat},
        {Where::Album, "count far beyond the file", "4\r\n2147483647\r\n" + rec, kBadFormat},
        {Where::Album, "record cut short", "4\r\n1\r\n" + rec + "1 2 3 4\r\n", kBadFormat},
        {Where::Album, "coordinate beyond 32 bits",
         "4\r\n1\r\n" + rec + "0 0 2147483648 5\r\n0 0 1 1\r\n", kBadFormat},
        {Where::Album, "rectangle of three numbers", "4\r\n1\r\n" + rec + "0 0 5\r\n0 0 1 1\r\n",
         kBadFormat},
        {Where::Album, "kind beyond 16 bits",
         "4\r\n1\r\n40000 1 1\r\na\r\nb\r\n0 0 1 1\r\n0 0 1 1\r\n", kBadFormat},
        {Where::Album, "text never closed", "4\r\n1\r\n1 0 0\r\nopen\r\ntext\r\n", kBadFormat},
        {Where::Album, "style line of words",
         "4\r\n1\r\n1 0 0\r\nHi^\r\nArial\r\nred bold no no\r\n0 0 9 9\r\n0 0 1 1\r\n", kBadFormat},
        {Where::Album, "NUL bytes in a text", FuzzData("album/text-with-nul-bytes.alb"),
         kBadFormat},
        {Where::Album, "a JPEG file named .alb", jpeg, kBadFormat},
        {Where::Album, "missing file", "", "%1 was not found.", 0, Source::Missing},
        {Where::Album, "a folder", "", "Unable to read from %1.", 0, Source::Folder},

        // Templates: the slots and the page stay as they were.
        {Where::Template, "empty file", "", kTemplate + "its first line is not a number of slots."},
        {Where::Template, "count of words", "six\r\n\r\n",
         kTemplate + "its first line is not a number of slots."},
        {Where::Template, "more slots than a template holds", "101\r\n\r\n",
         kTemplate + "it announces 101 slots, more than the 100 a template can hold."},
        {Where::Template, "too few numbers", "2\r\n\r\n0.5\r\n0.5\r\n0.2\r\n0.2\r\n\r\n0.1\r\n",
         kTemplate + "it ends before the 2 slots it announces."},
        {Where::Template, "a number of words", "1\r\n\r\n0.5\r\nhalf\r\n0.2\r\n0.2\r\n",
         kTemplate + "a value of slot 1 is not a number."},
        {Where::Template, "not finite", "1\r\n\r\n0.5\r\n0.5\r\ninf\r\n0.2\r\n",
         kTemplate + "a value of slot 1 is not a fraction of the page."},
        {Where::Template, "beyond any page", "1\r\n\r\n0.5\r\n0.5\r\n1e9\r\n0.2\r\n",
         kTemplate + "a value of slot 1 is not a fraction of the page."},
        {Where::Template, "count beyond int", "99999999999\r\n\r\n",
         kTemplate + "its first line is not a number of slots."},
        {Where::Template, "missing file", "", "%1 was not found.", 0, Source::Missing},

        // JPEG files: the insert is told once, naming the file and its
        // reason, and the page keeps its items.
        {Where::Jpeg, "empty file", "", "not a picture this program can read (Empty input file)"},
        {Where::Jpeg, "not a JPEG file", "GIF89a....",
         "not a picture this program can read (Not a JPEG file: starts with 0x47 0x49)"},
        {Where::Jpeg, "cut inside the header", jpeg.substr(0, 40),
         "not a picture this program can read (JPEG datastream contains no image)"},
        {Where::Jpeg, "missing file", "", "the file cannot be found", 0, Source::Missing},
        {Where::Jpeg, "a folder", "", "it is a folder, not a picture", 0, Source::Folder},
        {Where::Jpeg, "wider than a row can hold", WithFrameSize(jpeg, 21846, 8),
         "picture of 21846 x 8 pixels is too large"},
        {Where::Jpeg, "more than 256 MiB decoded", WithFrameSize(jpeg, 20000, 20000),
         "picture of 20000 x 20000 pixels is too large"},
        {Where::Jpeg, "huge picture over a tiny file",
         FuzzData("jpeg/huge-header-over-tiny-file.jpg"),
         "21844 x 16380 pixels from 713 bytes, refused"},
        {Where::Jpeg, "thousand progressive scans",
         FuzzData("jpeg/thousand-empty-progressive-scans.jpg"), "more than 100 scans, refused"},

        // Settings: garbage loads as the leading decimal number or the default.
        {Where::Settings, "switch of words", "yes", "", 0, Source::Bytes, "Gridlines/Enable", 0},
        {Where::Settings, "switch beyond int", "99999999999", "", 0, Source::Bytes,
         "Gridlines/Show", 0},
        {Where::Settings, "switch of 7 kept", "7", "", 0, Source::Bytes, "Template/Lock", 7},
        {Where::Settings, "spacing of words", "wide", "", 0, Source::Bytes,
         "Gridlines/Vert Spacing", 0.0},
        {Where::Settings, "spacing with a unit", "2.5cm", "", 0, Source::Bytes,
         "Gridlines/Horiz Spacing", 2.5},
        {Where::Settings, "spacing beyond float", "1e999", "", 0, Source::Bytes,
         "Gridlines/Vert Spacing", std::numeric_limits<double>::infinity()},
        {Where::Settings, "negative spacing", "-3", "", 0, Source::Bytes, "Gridlines/Horiz Spacing",
         -3.0},
        {Where::Settings, "spacing nan", "nan", "", 0, Source::Bytes, "Gridlines/Vert Spacing",
         0.0},

        // Command lines: one line, and exit status 2 for a bad value.
        {Where::CommandLine, "unknown option", "--frobnicate",
         "zelbrin: unknown option --frobnicate", 2},
        {Where::CommandLine, "width 0", "--export-jpeg|%D/o.jpg|--width|0",
         "zelbrin: --width must lie between 1 and 65500", 2},
        {Where::CommandLine, "height of letters", "--export-jpeg|%D/o.jpg|--height|12x",
         "zelbrin: --height needs a whole positive number, not \"12x\"", 2},
        {Where::CommandLine, "ppi too large", "--ppi|1001|--print-pdf|%D/o.pdf",
         "zelbrin: --ppi must lie between 1 and 1000", 2},
        {Where::CommandLine, "width beyond int", "--export-jpeg|%D/o.jpg|--width|99999999999",
         "zelbrin: --width needs a whole positive number, not \"99999999999\"", 2},
        {Where::CommandLine, "two albums", "a.alb|b.alb",
         "zelbrin: only one album may be given (put pictures after --insert)", 2},
        {Where::CommandLine, "missing template", "--template|%D/none.zbt|--save-as|%D/o.alb",
         "zelbrin: --template: %D/none.zbt is not a readable file", 2},
        {Where::CommandLine, "output into no folder", "--save-as|%D/no/o.alb",
         "zelbrin: --save-as: the folder of %D/no/o.alb does not exist", 2},
        {Where::CommandLine, "output onto a folder", "--export-jpeg|%D",
         "zelbrin: --export-jpeg: %D is a folder", 2},
        {Where::CommandLine, "empty PDF name", "--print-pdf|",
         "zelbrin: --print-pdf needs a file name", 2},
        {Where::CommandLine, "album that does not read", "--export-jpeg|%D/o.jpg|%D/bad.alb",
         "zelbrin: Unexpected file format.", 1},
    };
}

// What must not change in the open album when a bad input is refused.
std::string Snapshot(const CZelbrinDoc& doc) {
    // A copy, so the document is untouched. Setting the record lines from the held paths makes the
    // formatted text show the paths the document has now.
    Page page = doc.GetPage();
    for (PageItem& item : page.items) {
        item.recordRelLine = item.szRelPath;
        item.recordFullLine = item.szPath;
    }
    // Joins the page text, album path, title, modified flag and slot count with '|'. A change in
    // any one of them makes the whole string differ.
    return FormatAlbumText(page) + "|" + doc.GetAlbumPath() + "|" + doc.GetTitle() + "|" +
           std::to_string(doc.IsAlbumModified()) + "|" +
           std::to_string(doc.GetPage().templateSlots.nCount);
}

// Text up to the first '\n'. Text without a newline is returned whole, and empty text gives "".
std::string FirstLine(const QString& text) {
    return text.section('\n', 0, 0).toStdString();
}

TEST(BadInputs, EachGetsItsOutcomeAndTheOpenAlbumStays) {
    TempDir dir;
    // The picture record below places this 64 x 48 file at (10,20)-(74,68), the same size, with
    // its source as the top-left 32 x 24.
    MakeJpeg(dir.File("a.jpg"), 64, 48);
    // The album open in the editor: a picture and a text item.
    Page open;
    PageItem picture{}, text{};
    picture.nKind = ITEM_PICTURE;
    picture.rcPlace = RECT{10, 20, 74, 68};
    picture.rcSource = RECT{0, 0, 32, 24};
    picture.recordRelLine = picture.recordFullLine = "a.jpg";
    text.nKind = ITEM_TEXT;
    text.rcPlace = RECT{5, 100, 205, 140};
    CopyToField(text.szText, "Holiday");
    CopyToField(text.szFontName, "Arial");
    open.items = {picture, text};
    // bad.alb promises three records and holds none. Only the "album that does not read"
    // command-line row names it, through %D/bad.alb.
    WriteFileBytes(dir.File("open.alb"), FormatAlbumText(open));
    WriteFileBytes(dir.File("bad.alb"), "4\r\n3\r\n");

    const auto table = Table();
    // Fails early if the table came back shorter than expected, instead of passing on only a few
    // rows.
    ASSERT_GE(table.size(), 40u);
    // Numbers the input files so each row gets a fresh path. Folder rows do not take a number.
    int n = 0;
    for (const BadInput& row : table) {
        SCOPED_TRACE(row.name);
        const std::string path =
            row.source == Source::Folder ? dir.path() : dir.File("input" + std::to_string(n++));
        if (row.source == Source::Bytes)
            WriteFileBytes(path, row.bytes);
        // Substitutes %1 before %D, giving the exact text the row must produce for this path.
        const std::string expected = Replace(Replace(row.expected, "%1", path), "%D", dir.path());

        // Points the profile at the scratch folder and stores the row's text under the older
        // registry key. The grid loader reads it from there.
        if (row.where == Where::Settings) {
            CWinApp::SetProfileRoot(dir.path());
            CWinApp app("Zelbrin");
            app.SetRegistryKey("Local AppWizard-Generated Applications");
            {
                QSettings s(QSettings::NativeFormat, QSettings::UserScope,
                            "Local AppWizard-Generated Applications", "Zelbrin");
                // Removes the previous row's entry, so each row loads its own key with every other
                // value at its default.
                s.clear();
                s.setValue(row.key, QString::fromStdString(row.bytes));
            }
            const GridSettings v = LoadGridSettings(app);
            const std::string key = row.key;
            // Maps the row's key to the field it loads into. Any key not named earlier falls
            // through to fHorizSpacing.
            const double got = key == "Gridlines/Enable"         ? v.bSnapToGrid
                               : key == "Gridlines/Show"         ? v.bShowGrid
                               : key == "Template/Lock"          ? v.bSnapToTemplate
                               : key == "Gridlines/Vert Spacing" ? v.fVertSpacing
                                                                 : v.fHorizSpacing;
            EXPECT_EQ(got, row.loadsAs);
            continue;
        }
        // Splits the arguments on '|'. "--print-pdf|" therefore yields "--print-pdf" and an empty
        // argument, which is the empty-name row.
        if (row.where == Where::CommandLine) {
            QStringList args;
            for (const QString& a : QString::fromStdString(row.bytes).split('|'))
                args << QString(a).replace("%D", QString::fromStdString(dir.path()));
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Lets the program run without a display. The working folder is the scratch folder, so
            // relative names such as a.alb resolve there.
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path()));
            p.setProcessEnvironment(env);
            p.setWorkingDirectory(QString::fromStdString(dir.path()));
            p.start(ZELBRIN_EXE, args);
            // Waits up to sixty seconds. A process still running then fails the row.
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_EQ(p.exitCode(), row.exitStatus);
            // Only the first line of standard error is compared, so later lines may follow freely.
            EXPECT_EQ(FirstLine(QString::fromUtf8(p.readAllStandardError())), expected);
            // No refused command line may leave the o.alb or o.jpg output behind.
            EXPECT_FALSE(FileExists(dir.File("o.alb")) || FileExists(dir.File("o.jpg")));
            continue;
        }

        // A fresh document per row, reopened from open.alb each time. The recorder starts before
        // that open, so the open itself must raise no message for the single-message checks below
        // to hold.
        CZelbrinDoc doc;
        MessageBoxRecorder boxes;
        ASSERT_TRUE(doc.OnOpenDocument(dir.File("open.alb").c_str()));
        ASSERT_EQ(doc.GetPage().Count(), 2);
        const std::string before = Snapshot(doc);
        std::string err;
        if (row.where == Where::Album) {
            // A refused album returns false and shows exactly one message. The snapshot check at
            // the end proves the page stayed as it was.
            EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{expected});
        } else if (row.where == Where::Template) {
            EXPECT_FALSE(doc.LoadTemplateFile(path.c_str()));
            EXPECT_EQ(boxes.texts(), std::vector<std::string>{expected});
        } else {
            // Insertion reports through one message box and writes nothing to standard error. For
            // the folder row the box reads "These files could not be inserted:", a blank line,
            // then the folder path followed by "(it is a folder, not a picture)".
            err = CaptureStderr(dir, [&] {
                doc.InsertPictures({path});
                doc.ReportFailedInserts();
            });
            EXPECT_EQ(err, "");
            EXPECT_EQ(boxes.texts(),
                      std::vector<std::string>{"These files could not be inserted:\n\n" + path +
                                               " (" + expected + ")"});
        }
        // Whatever the row, the page text, album path, title, modified flag and slot count must
        // match the state before the bad input.
        EXPECT_EQ(Snapshot(doc), before);
    }
}

} // namespace
