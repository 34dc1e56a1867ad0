// The command line: parsing, the export size rule, and the program run as a
// user runs it.
#include "cli/command_line.h"
#include "formats/album_format.h"
#include "document/album_paths.h"
#include "document/zelbrin_doc.h"
#include "imaging/jpeg_reader.h"
#include "render/page_export.h"
#include "support/test_support.h"
#include "view/zelbrin_view.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Mode = CommandLine::Mode;

// A new page in the editor's view at 50 pixels per inch, as --ppi 50 lays it out.
struct EditorPage {
    EditorPage() {
        view.AttachDocument(&doc);
        doc.OnNewDocument();
        CZelbrinView::SetFixedPixelsPerInch(50);
        static_cast<CView&>(view).OnInitialUpdate();
        CZelbrinView::SetFixedPixelsPerInch(0);
    }
    CZelbrinDoc doc;
    CZelbrinView view;
};

TEST(CommandLineParse, ModesAndErrors) {
    EXPECT_EQ(ParseCommandLine({}).mode, Mode::Edit);
    CommandLine open = ParseCommandLine({"page.alb"});
    EXPECT_EQ(open.mode, Mode::Edit);
    EXPECT_EQ(open.album, AbsolutePath("page.alb")); // taken from the working folder now
    EXPECT_EQ(ParseCommandLine({"--help", "x.alb"}).mode, Mode::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).mode, Mode::Version);

    CommandLine ex = ParseCommandLine({"--export-jpeg", "o.jpg", "--width", "640", "a.alb"});
    EXPECT_EQ(ex.mode, Mode::Batch);
    EXPECT_EQ(ex.exportPath, AbsolutePath("o.jpg"));
    EXPECT_EQ(ex.width, 640);
    EXPECT_EQ(ex.height, 0);
    EXPECT_EQ(ex.album, AbsolutePath("a.alb"));
    EXPECT_EQ(ParseCommandLine({"--ppi", "60", "a.alb"}).ppi, 60);
    CommandLine print = ParseCommandLine({"--print", "a.alb"});
    EXPECT_EQ(print.mode, Mode::Batch);
    EXPECT_TRUE(print.print);
    EXPECT_TRUE(print.printPdfPath.empty());
    CommandLine pdf = ParseCommandLine({"a.alb", "--print-pdf", "o.pdf"});
    EXPECT_EQ(pdf.mode, Mode::Batch);
    EXPECT_FALSE(pdf.print);
    EXPECT_EQ(pdf.printPdfPath, AbsolutePath("o.pdf"));

    // A picture list runs to the next option or "--"; without an output the editor opens.
    CommandLine ins =
        ParseCommandLine({"--template", "t.zbt", "--insert", "a.jpg", "b.jpg", "--", "p.alb"});
    EXPECT_EQ(ins.mode, Mode::Edit);
    EXPECT_EQ(ins.inserts,
              (std::vector<std::string>{AbsolutePath("a.jpg"), AbsolutePath("b.jpg")}));
    EXPECT_EQ(ins.album, AbsolutePath("p.alb"));
    EXPECT_EQ(ins.templatePath, AbsolutePath("t.zbt"));
    CommandLine batch = ParseCommandLine({"--insert", "a.jpg", "--save-template", "o.zbt"});
    EXPECT_EQ(batch.mode, Mode::Batch);
    EXPECT_EQ(ParseCommandLine({"--save-as", "o.alb"}).mode, Mode::Batch);

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--export-jpeg"}, // no file
             {"--export-jpeg", "o.jpg", "--width", "0", "a.alb"},
             {"--export-jpeg", "o.jpg", "--width", "65501", "a.alb"},
             {"--export-jpeg", "o.jpg", "--dpi", "300", "--width", "9", "a.alb"},
             {"--dpi", "300", "a.alb"}, // resolution without export
             {"--export-jpeg", "o.jpg", "--height", "12x", "a.alb"},
             {"--export-jpeg", "o.jpg", "--height", "-5", "a.alb"},
             {"--width", "100", "a.alb"}, // size without export
             {"--ppi", "0"},
             {"--print-pdf"}, // no file
             {"--print", "--width", "100", "a.alb"},
             {"--frobnicate"},
             {"a.alb", "b.alb"},
             {"--insert", "--save-as", "o.alb"}, // no pictures
             {"--template"},
             {"--save-as", ""},
             {"--bleed", "3mm", "--export-pdf", "o.pdf"}, // a preflight's lengths
             {"--preflight", "--safe", "5", "a.alb"},
             {"--force", "--export-pdf", "o.pdf"},
         }) {
        CommandLine cl = ParseCommandLine(bad);
        EXPECT_EQ(cl.mode, Mode::Error) << bad[0];
        EXPECT_FALSE(cl.error.empty());
    }
    const std::string usage = UsageText();
    for (const char* option :
         {"--ppi", "--template", "--insert", "--save-template", "--save-as", "--export-jpeg",
          "--width", "--height", "--dpi", "--print", "--print-pdf", "--make-sample", "--help",
          "--preflight", "--bleed", "--safe", "--force"})
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

TEST(CommandLineParse, ExportSizeFollowsTheDialogsLinking) {
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(ResolveExportSize(800, 600, 0, 0, w, h, error));
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    ASSERT_TRUE(ResolveExportSize(800, 600, 400, 0, w, h, error));
    EXPECT_EQ(h, 299); // 400 / 1.3333334
    ASSERT_TRUE(ResolveExportSize(800, 600, 0, 300, w, h, error));
    EXPECT_EQ(w, 400);
    ASSERT_TRUE(ResolveExportSize(800, 600, 123, 456, w, h, error));
    EXPECT_EQ(w, 123);
    EXPECT_EQ(h, 456);
    // The other side would leave the range, or the whole the pixels allowed.
    EXPECT_FALSE(ResolveExportSize(100, 1000, 65000, 0, w, h, error));
    EXPECT_NE(error.find("65500"), std::string::npos);
    EXPECT_FALSE(ResolveExportSize(1000, 100, 0, 65000, w, h, error));
    EXPECT_FALSE(ResolveExportSize(800, 600, 12000, 0, w, h, error));
    // --dpi: the page's inches at that resolution; A3 at 600 fits.
    const struct {
        int dpi;
        double inchesW, inchesH;
        int width, height;
    } rows[] = {{300, 8.2677, 11.6929, 2480, 3508}, {600, 11.6929, 16.5354, 7016, 9921}};
    for (const auto& r : rows) {
        ASSERT_TRUE(ResolveExportSize(800, 600, 0, 0, w, h, error, r.dpi, r.inchesW, r.inchesH))
            << error;
        EXPECT_EQ(w, r.width);
        EXPECT_EQ(h, r.height);
    }
    EXPECT_FALSE(ResolveExportSize(800, 600, 0, 0, w, h, error, 1200, 11.6929, 16.5354));
}

// Runs the program; returns its exit code, with its error output in err.
int RunZelbrin(const QStringList& args, QString& err, const std::string& folder = {},
               const QStringList& environment = {}, QString* out = nullptr) {
    QProcess p;
    if (!folder.empty())
        p.setWorkingDirectory(QString::fromStdString(folder));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (const QString& setting : environment)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(ZELBRIN_EXE, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    err = QString::fromUtf8(p.readAllStandardError());
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(CommandLineRun, ExportsWhatTheEditorWouldAndFailsClearly) {
    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 400, 300);
    {
        EditorPage page;
        CZelbrinDoc& doc = page.doc;
        CZelbrinView& view = page.view;
        ASSERT_TRUE(doc.AddPicture(dir.File("a.jpg").c_str()));
        PageItem text{};
        text.nKind = ITEM_TEXT;
        std::strcpy(text.szText, "Hello");
        text.nLines = 1;
        std::strcpy(text.szFontName, "Arial");
        text.rcPlace = RECT{100, 200, 300, 260};
        text.rcSource = RECT{0, 0, 100, 25};
        doc.AppendItem(text);
        ASSERT_TRUE(doc.SetAlbumPath(dir.File("page.alb").c_str()));
        ASSERT_TRUE(doc.WriteAlbumFile());
        int h = 0, w = 0;
        ClientExtent(view, h, w);
        ASSERT_TRUE(ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), w, 300,
                                     static_cast<int>(300 / (float(w) / h)), dir.File("inside.jpg"),
                                     view.Metrics().fWidthInches));
    }

    QString err;
    EXPECT_EQ(
        RunZelbrin({"--ppi", "50", "--export-jpeg", QString::fromStdString(dir.File("cli.jpg")),
                    "--width", "300", QString::fromStdString(dir.File("page.alb"))},
                   err),
        0)
        << err.toStdString();
    EXPECT_EQ(ReadFileBytes(dir.File("cli.jpg")), ReadFileBytes(dir.File("inside.jpg")));

    // An album that does not open: non-zero, with a message.
    WriteFileBytes(dir.File("bad.alb"), "4\r\n3\r\n");
    EXPECT_NE(RunZelbrin({"--export-jpeg", QString::fromStdString(dir.File("x.jpg")),
                          QString::fromStdString(dir.File("bad.alb"))},
                         err),
              0);
    EXPECT_TRUE(err.contains("Unexpected file format.")) << err.toStdString();
    EXPECT_FALSE(FileExists(dir.File("x.jpg")));

    // A file that cannot be written, and bad numbers.
    EXPECT_NE(RunZelbrin({"--export-jpeg", QString::fromStdString(dir.File("no/x.jpg")),
                          QString::fromStdString(dir.File("page.alb"))},
                         err),
              0);
    EXPECT_TRUE(err.contains("no/x.jpg")) << err.toStdString();
    EXPECT_EQ(RunZelbrin({"--export-jpeg", "x.jpg", "--width", "wide", "a.alb"}, err), 2);
    EXPECT_TRUE(err.contains("--width")) << err.toStdString();

    // Printing into a PDF: the same failures, and no file left behind.
    struct Failing {
        QString album, pdf, says;
    };
    const QString bad = QString::fromStdString(dir.File("bad.alb"));
    const QString good = QString::fromStdString(dir.File("page.alb"));
    for (const Failing& f :
         {Failing{bad, QString::fromStdString(dir.File("p.pdf")), "album"},
          Failing{good, QString::fromStdString(dir.File("no/p.pdf")), "no/p.pdf"}}) {
        // A folder that does not exist is a bad value (2), found before the run.
        EXPECT_EQ(RunZelbrin({"--print-pdf", f.pdf, f.album}, err), f.says == "album" ? 1 : 2);
        EXPECT_TRUE(err.contains(f.says)) << err.toStdString();
        EXPECT_FALSE(FileExists(f.pdf.toStdString()));
    }
    ASSERT_EQ(RunZelbrin({"--print-pdf", QString::fromStdString(dir.File("p.pdf")), good}, err), 0)
        << err.toStdString();
    EXPECT_EQ(ReadFileBytes(dir.File("p.pdf")).substr(0, 5), "%PDF-");
}

TEST(CommandLineRun, BuildsAPageFromATemplateAsTheEditorDoes) {
    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 400, 300);
    MakeJpeg(dir.File("b.jpg"), 300, 400);
    MakeJpeg(dir.File("c.jpg"), 320, 320);
    WriteFileBytes(dir.File("bad.jpg"), "not a picture");
    WriteFileBytes(dir.File("t.zbt"), "3\r\n\r\n0.3\r\n0.25\r\n0.5\r\n0.4\r\n\r\n"
                                      "0.7\r\n0.6\r\n0.5\r\n0.3\r\n\r\n"
                                      "0.5\r\n0.85\r\n0.9\r\n0.2\r\n\r\n");
    const std::vector<std::string> pictures = {dir.File("a.jpg"), dir.File("b.jpg"),
                                               dir.File("c.jpg")};
    {
        // The editor: Load Template, Open Image, Save Template, Save As, Export.
        EditorPage page;
        CZelbrinDoc& doc = page.doc;
        CZelbrinView& view = page.view;
        ASSERT_TRUE(doc.LoadTemplateFile(dir.File("t.zbt").c_str()));
        doc.InsertPictures(pictures);
        ASSERT_EQ(doc.GetPage().Count(), 3);
        ASSERT_TRUE(doc.WriteTemplateFile(dir.File("editor.zbt").c_str()));
        ASSERT_TRUE(doc.SaveAlbumAs(dir.File("editor.alb")));
        int h = 0, w = 0;
        ClientExtent(view, h, w);
        ASSERT_TRUE(ExportPageToJpeg(doc.GetPage(), doc.GetAlbumPath(), w, w, h,
                                     dir.File("editor.jpg"), view.Metrics().fWidthInches));
    }

    // Relative names, taken from the working folder.
    QString err;
    ASSERT_EQ(RunZelbrin({"--ppi", "50", "--template", "t.zbt", "--insert", "a.jpg", "b.jpg",
                          "c.jpg", "--save-template", "cli.zbt", "--save-as", "cli.alb",
                          "--export-jpeg", "cli.jpg"},
                         err, dir.path()),
              0)
        << err.toStdString();
    EXPECT_FALSE(err.contains("zelbrin:")) << err.toStdString();
    EXPECT_EQ(ReadFileBytes(dir.File("cli.zbt")), ReadFileBytes(dir.File("editor.zbt")));
    EXPECT_EQ(ReadFileBytes(dir.File("cli.alb")), ReadFileBytes(dir.File("editor.alb")));
    EXPECT_EQ(ReadFileBytes(dir.File("cli.jpg")), ReadFileBytes(dir.File("editor.jpg")));

    // Every kind of bad picture is named, the rest is still done (the good
    // pictures go into their slots, the album is saved and the page
    // exported), and the run fails.
    ASSERT_EQ(mkdir(dir.File("folder.jpg").c_str(), 0755), 0);
    const QStringList bad = {"missing.jpg", "folder.jpg", "bad.jpg"};
    EXPECT_EQ(
        RunZelbrin(QStringList{"--ppi", "50", "--template", "t.zbt", "--insert", "a.jpg"} + bad +
                       QStringList{"b.jpg", "--save-as", "two.alb", "--export-jpeg", "two.jpg"},
                   err, dir.path()),
        1);
    for (const QString& name : bad) // one line of the program's own each
        EXPECT_EQ(err.count("zelbrin: cannot insert " + QString::fromStdString(dir.File("")) +
                            name + " ("),
                  1)
            << err.toStdString();
    EXPECT_EQ(err.count("zelbrin:"), bad.size()) << err.toStdString();
    CZelbrinDoc two;
    ASSERT_TRUE(two.OnOpenDocument(dir.File("two.alb").c_str()));
    EXPECT_EQ(two.GetPage().Count(), 2);
    EXPECT_EQ(ReadFileBytes(dir.File("two.jpg")).substr(0, 2), "\xFF\xD8");

    // A damaged picture is inserted as far as it can be read and named once;
    // the run fails, and so does an export of the album that holds it.
    MakeJpeg(dir.File("cut.jpg"), 256, 256);
    const std::string whole = ReadFileBytes(dir.File("cut.jpg"));
    WriteFileBytes(dir.File("cut.jpg"), whole.substr(0, whole.size() * 3 / 4));
    const QStringList quiet = {"XDG_RUNTIME_DIR=" + QString::fromStdString(dir.path())};
    EXPECT_EQ(RunZelbrin({"--insert", "cut.jpg", "--save-as", "cut.alb"}, err, dir.path(), quiet),
              1);
    EXPECT_EQ(err.toStdString(), "zelbrin: inserted in part: " + dir.File("cut.jpg") +
                                     " (its data is damaged (Premature end of JPEG file); what "
                                     "could be read is shown)\n");
    EXPECT_EQ(RunZelbrin({"--export-jpeg", "cut-page.jpg", "cut.alb"}, err, dir.path(), quiet), 1);
    EXPECT_EQ(err.count(QString::fromStdString(dir.File("cut.jpg"))), 1) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();

    // A template that cannot be read stops the run before anything is written.
    WriteFileBytes(dir.File("bad.zbt"), "2\r\n\r\n0.5\r\n");
    EXPECT_EQ(RunZelbrin({"--template", "bad.zbt", "--insert", "a.jpg", "--save-as", "no.alb"}, err,
                         dir.path()),
              1);
    EXPECT_TRUE(err.contains("bad.zbt")) << err.toStdString();
    EXPECT_FALSE(FileExists(dir.File("no.alb")));
}

// A batch run takes one picture of every kind, a gray and a CMYK JPEG among
// them, and keeps them all in the album it saves.
TEST(CommandLineRun, TakesEveryKindOfPicture) {
    TempDir dir;
    MakeGrayJpeg(dir.File("gray.jpg"), 16, 16);
    MakeGrayJpeg(dir.File("cmyk.jpg"), 16, 16, true);
    QStringList pictures = {QString::fromStdString(dir.File("gray.jpg")),
                            QString::fromStdString(dir.File("cmyk.jpg"))};
    for (const char* name :
         {"quad.png", "alpha.png", "quad16.png", "quad.webp", "quad.tif", "cmyk.tif", "quad.heic"})
        pictures << QString(ZELBRIN_PICTURE_DATA) + "/" + name;
    QString err;
    ASSERT_EQ(RunZelbrin(QStringList{"--ppi", "50", "--insert"} + pictures +
                             QStringList{"--save-as", "all.alb", "--export-jpeg", "all.jpg"},
                         err, dir.path()),
              0)
        << err.toStdString();
    CZelbrinDoc all;
    ASSERT_TRUE(all.OnOpenDocument(dir.File("all.alb").c_str()));
    ASSERT_EQ(all.GetPage().Count(), pictures.size());
    EXPECT_FALSE(all.GetPage().HasPlaceholders());
}

} // namespace

namespace {

// The mean difference of two JPEG files' pixels; -1 when they differ in size.
double MeanDifference(const std::string& a, const std::string& b) {
    unsigned char *pa = nullptr, *pb = nullptr;
    int wa = 0, ha = 0, wb = 0, hb = 0;
    if (!ReadJpegPicture(a.c_str(), &pa, &wa, &ha, 1) ||
        !ReadJpegPicture(b.c_str(), &pb, &wb, &hb, 1) || wa != wb || ha != hb)
        return -1;
    double sum = 0;
    const std::size_t n = static_cast<std::size_t>(wa) * ha * 3;
    for (std::size_t i = 0; i < n; ++i)
        sum += std::abs(pa[i] - pb[i]);
    std::free(pa);
    std::free(pb);
    return sum / static_cast<double>(n);
}

// An album keeps its page on every machine: a batch run without --ppi lays it
// out at the resolution it records; at another --ppi it is the same page
// within rounding, and a save records the resolution used.
TEST(CommandLineRun, AlbumsKeepTheirPageAtAnyResolution) {
    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 400, 300);
    MakeJpeg(dir.File("b.jpg"), 300, 400);
    WriteFileBytes(dir.File("t.zbt"), "2\r\n\r\n0.3\r\n0.3\r\n0.5\r\n0.4\r\n\r\n"
                                      "0.7\r\n0.7\r\n0.5\r\n0.4\r\n\r\n");
    QString err;
    ASSERT_EQ(RunZelbrin({"--ppi", "60", "--template", "t.zbt", "--insert", "a.jpg", "b.jpg",
                          "--save-as", "p60.alb"},
                         err, dir.path()),
              0)
        << err.toStdString();
    const AlbumParse p60 = ParseAlbumText(ReadFileBytes(dir.File("p60.alb")));
    ASSERT_EQ(p60.extras.nPixelsPerInch, 60);
    for (const char* ppi : {"", "60", "87", "120"}) {
        QStringList args{
            "--export-jpeg", QString("e%1.jpg").arg(ppi), "--width", "600", "--height", "780",
            "p60.alb"};
        if (*ppi)
            args = QStringList{"--ppi", ppi} + args;
        ASSERT_EQ(RunZelbrin(args, err, dir.path()), 0) << ppi << err.toStdString();
    }
    EXPECT_EQ(ReadFileBytes(dir.File("e.jpg")), ReadFileBytes(dir.File("e60.jpg")));
    for (const char* other : {"e87.jpg", "e120.jpg"}) {
        const double diff = MeanDifference(dir.File("e60.jpg"), dir.File(other));
        EXPECT_GE(diff, 0) << other;
        EXPECT_LT(diff, 3.0) << other;
    }

    // --ppi wins over the record, and the save records it.
    ASSERT_EQ(RunZelbrin({"--ppi", "120", "--save-as", "p120.alb", "p60.alb"}, err, dir.path()), 0)
        << err.toStdString();
    const AlbumParse p120 = ParseAlbumText(ReadFileBytes(dir.File("p120.alb")));
    EXPECT_EQ(p120.extras.nPixelsPerInch, 120);
    ASSERT_EQ(p120.pages.at(0).Count(), p60.pages.at(0).Count());
    for (int i = 0; i < p60.pages.at(0).Count(); ++i) {
        const RECT& was = p60.pages.at(0).At(i).rcPlace;
        EXPECT_EQ(p120.pages.at(0).At(i).rcPlace,
                  (RECT{was.left * 2, was.top * 2, was.right * 2, was.bottom * 2}));
    }
}

} // namespace

// A missing picture's place is left blank in the export, the picture is
// named, the rest is done and the run fails.
TEST(CommandLineRun, MissingPicturesLeaveTheirPlacesBlankAndFailTheRun) {
    TempDir dir;
    MakeSolidJpeg(dir.File("here.jpg"), 80, 60, 200, 30, 30);
    const std::string picture = "0 40 30\r\n%1\r\n%2\r\n%3\r\n0 0 30 40\r\n";
    const auto record = [&](const char* name, const char* place) {
        return QString::fromStdString(picture)
            .arg(name, QString::fromStdString(ToFilePath(dir.File(name))), place)
            .toStdString();
    };
    WriteFileBytes(dir.File("page.alb"), "4\r\n2\r\n" + record("here.jpg", "0 0 100 100") +
                                             record("gone.jpg", "0 150 100 250") +
                                             "PixelsPerInch 50\r\n");
    QString err;
    EXPECT_EQ(RunZelbrin({"--export-jpeg", QString::fromStdString(dir.File("page.jpg")),
                          QString::fromStdString(dir.File("page.alb"))},
                         err),
              1);
    EXPECT_TRUE(err.contains("gone.jpg is missing; its place is left blank")) << err.toStdString();
    EXPECT_FALSE(err.contains("Find Missing")) << err.toStdString(); // no menu in a batch run
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    ASSERT_TRUE(ReadJpegPicture(dir.File("page.jpg").c_str(), &px, &w, &h, 1));
    EXPECT_GT(px[(50 * w + 50) * 3], 150);      // the picture that is here
    EXPECT_GT(px[(50 * w + 200) * 3 + 1], 245); // white where the missing one is
    std::free(px);
}

// --preflight names what a print service would refuse, fails on an error and
// then writes nothing unless forced.
TEST(CommandLineRun, PreflightChecksBeforeAnythingIsWritten) {
    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 400, 300);
    // a.jpg on a 7 x 9.5 inch page at 50 pixels per inch, 4 inches wide (100
    // pixels per inch on paper) or 2 (200).
    const auto album = [&](const char* name, const char* place) {
        WriteFileBytes(dir.File(name), std::string("4\r\n1\r\n0 400 300\r\na.jpg\r\na.jpg\r\n") +
                                           place +
                                           "\r\n0 0 150 200\r\nPixelsPerInch 50\r\n"
                                           "PageInches 7.000 9.500\r\n");
    };
    album("soft.alb", "10 10 160 210");
    album("fine.alb", "10 10 85 110");
    QString err, out;
    EXPECT_EQ(RunZelbrin({"--preflight", "soft.alb"}, err, dir.path(), {}, &out), 1)
        << err.toStdString();
    EXPECT_EQ(out.toStdString(), "error: page 1, picture \"a.jpg\": 100 ppi on paper (at least "
                                 "150); make it smaller on the page or use a larger picture\n");
    EXPECT_EQ(RunZelbrin({"--preflight", "--bleed", "3mm", "fine.alb"}, err, dir.path(), {}, &out),
              0)
        << err.toStdString();
    EXPECT_TRUE(out.startsWith("warning: page 1, picture \"a.jpg\": 200 ppi on paper"))
        << out.toStdString();

    const QStringList exportSoft = {"--preflight", "--export-pdf", "book.pdf", "soft.alb"};
    EXPECT_EQ(RunZelbrin(exportSoft, err, dir.path()), 1);
    EXPECT_FALSE(FileExists(dir.File("book.pdf")));
    EXPECT_EQ(RunZelbrin(exportSoft + QStringList{"--force"}, err, dir.path()), 1);
    EXPECT_TRUE(FileExists(dir.File("book.pdf")));

    EXPECT_EQ(RunZelbrin({"--preflight", "--bleed", "3km", "soft.alb"}, err, dir.path()), 2);
    EXPECT_TRUE(err.contains("--bleed needs a length such as 3mm")) << err.toStdString();
}

// An album that records its page lays out the same whatever the locale's
// paper or the printer: its exports are byte for byte the same.
TEST(CommandLineRun, AnAlbumsRecordedPageExportsTheSameEverywhere) {
    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 400, 300);
    WriteFileBytes(dir.File("page.alb"), "4\r\n1\r\n0 200 150\r\na.jpg\r\na.jpg\r\n"
                                         "10 10 160 210\r\n0 0 150 200\r\nOrientation 1\r\n"
                                         "PixelsPerInch 50\r\nPageInches 7.000 9.500\r\n");
    const QStringList machines[] = {
        {"LANG=C", "LC_ALL=C", "PRINTER=ZelbrinTestPDF"},
        {"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8", "PRINTER=ZelbrinTestRefusing"},
        {"LANG=en_US.UTF-8", "LC_ALL=", "PRINTER=NoSuchQueue"},
    };
    std::vector<std::string> exports;
    for (const QStringList& machine : machines) {
        const std::string out = dir.File("page" + std::to_string(exports.size()) + ".jpg");
        QString err;
        ASSERT_EQ(RunZelbrin({"--export-jpeg", QString::fromStdString(out), "page.alb"}, err,
                             dir.path(), machine),
                  0)
            << err.toStdString();
        exports.push_back(ReadFileBytes(out));
    }
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("page0.jpg"))).size(), QSize(350, 475));
    EXPECT_EQ(exports[1], exports[0]);
    EXPECT_EQ(exports[2], exports[0]);
    // --dpi: the 7 x 9.5 inch page at 300 pixels per inch, recorded as such.
    QString err;
    ASSERT_EQ(
        RunZelbrin({"--export-jpeg", "print.jpg", "--dpi", "300", "page.alb"}, err, dir.path()), 0)
        << err.toStdString();
    const QImage print(QString::fromStdString(dir.File("print.jpg")));
    EXPECT_EQ(print.size(), QSize(2100, 2850));
    EXPECT_EQ(print.dotsPerMeterX(), 11811); // 300 per inch
}

// The output of a tool the test command installs (poppler's), or empty.
std::string ToolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return {};
    return p.readAllStandardOutput().toStdString();
}

// A book made, exported page by page and as one PDF, from the command line.
TEST(CommandLineRun, BooksOfManyPages) {
    TempDir dir;
    MakeJpeg(dir.File("a.jpg"), 400, 300);
    QString err;
    QStringList thirteen{"--ppi", "50", "--fill-pages", "--insert"};
    for (int i = 0; i < 13; ++i)
        thirteen << "a.jpg";
    ASSERT_EQ(RunZelbrin(thirteen + QStringList{"--save-as", "book.alb"}, err, dir.path(),
                         {"PRINTER=ZelbrinTestPDF"}),
              0)
        << err.toStdString();
    const auto counts = [&](const std::string& album) {
        std::string out;
        for (const Page& page : ParseAlbumText(ReadFileBytes(dir.File(album))).pages)
            out += std::to_string(page.Count());
        return out;
    };
    EXPECT_EQ(counts("book.alb"), "661");
    // A template of no slots: the pictures cascade on the page, said once,
    // and the run succeeds.
    WriteFileBytes(dir.File("none.zbt"), "0\r\n");
    ASSERT_EQ(RunZelbrin(QStringList{"--template", "none.zbt"} + thirteen.mid(2) +
                             QStringList{"--save-as", "none.alb"},
                         err, dir.path()),
              0)
        << err.toStdString();
    EXPECT_EQ(counts("none.alb"), "13");
    EXPECT_EQ(err.count("no slots"), 1) << err.toStdString();

    // --page: what --insert acts on, and the one page exported.
    ASSERT_EQ(RunZelbrin({"--page", "3", "--insert", "a.jpg", "--save-as", "more.alb",
                          "--export-jpeg", "three.jpg", "book.alb"},
                         err, dir.path()),
              0)
        << err.toStdString();
    EXPECT_EQ(counts("more.alb"), "662");
    EXPECT_TRUE(FileExists(dir.File("three.jpg")));
    EXPECT_EQ(RunZelbrin({"--page", "4", "--export-jpeg", "x.jpg", "book.alb"}, err, dir.path()),
              2);
    EXPECT_NE(err.indexOf("3 pages"), -1) << err.toStdString();

    // Every page its own file, numbered.
    ASSERT_EQ(RunZelbrin({"--export-jpeg", "page.jpg", "book.alb"}, err, dir.path()), 0);
    for (const char* name : {"page-1.jpg", "page-2.jpg", "page-3.jpg"})
        EXPECT_TRUE(FileExists(dir.File(name))) << name;
    EXPECT_FALSE(FileExists(dir.File("page.jpg")));

    // One PDF: a page each at the album's size, the texts' fonts embedded.
    std::string text = ReadFileBytes(dir.File("book.alb"));
    const std::string caption = "Page 3\r\nPageLine 2\r\nPageLine 1 120 20\r\nPageLine Harbour^\r\n"
                                "PageLine Arial\r\nPageLine 0 0 0 1\r\nPageLine 300 20 320 140\r\n"
                                "PageLine 0 0 20 120\r\n";
    text.replace(text.find("Page 3\r\nPageLine 1\r\n"), 20, caption);
    text.replace(text.rfind("PageLine Orientation 1"), 22, "PageLine Orientation 0 1");
    WriteFileBytes(dir.File("captioned.alb"), text);
    ASSERT_EQ(RunZelbrin({"--export-pdf", "book.pdf", "captioned.alb"}, err, dir.path()), 0)
        << err.toStdString();
    const std::string info = ToolOutput("pdfinfo", {QString::fromStdString(dir.File("book.pdf"))});
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    const Page first = ParseAlbumText(text).pages.at(0);
    double w = 0, h = 0;
    const std::size_t size = info.find("Page size:");
    ASSERT_NE(size, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + size, "Page size: %lf x %lf", &w, &h), 2) << info;
    EXPECT_NEAR(w, first.fWidthInches * 72.0, 1.0);
    EXPECT_NEAR(h, first.fHeightInches * 72.0, 1.0);
    const std::string fonts =
        ToolOutput("pdffonts", {QString::fromStdString(dir.File("book.pdf"))});
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;

    // Printing: every page a sheet, or the one --page names.
    for (const auto& [page, sheets] : {std::pair<QString, const char*>{"", "3"}, {"2", "1"}}) {
        const QStringList pageOption = page.isEmpty() ? QStringList{} : QStringList{"--page", page};
        ASSERT_EQ(RunZelbrin(pageOption + QStringList{"--print-pdf", "print.pdf", "book.alb"}, err,
                             dir.path()),
                  0)
            << err.toStdString();
        const std::string printed =
            ToolOutput("pdfinfo", {QString::fromStdString(dir.File("print.pdf"))});
        EXPECT_NE(printed.find(std::string("Pages:           ") + sheets), std::string::npos)
            << printed;
    }
}

// --pdf-ppi brings down the pictures' pixels only: the texts' words and the
// pictures' places come out where they do at the default resolution.
TEST(CommandLineRun, PdfPictureResolutionLeavesTextsAndPlaces) {
    TempDir dir;
    MakeSolidJpeg(dir.File("red.jpg"), 400, 300, 255, 0, 0);
    WriteFileBytes(dir.File("page.alb"),
                   "4\r\n2\r\n0 200 150\r\nred.jpg\r\nred.jpg\r\n33 27 183 227\r\n0 0 150 200\r\n"
                   "1 100 25\r\nHarbour at dusk^\r\nArial\r\n0 0 0 0\r\n303 61 341 263\r\n"
                   "0 0 25 100\r\nOrientation 1 0\r\nPixelsPerInch 50\r\n"
                   "PageInches 7.000 9.500\r\n");
    struct Export {
        std::string words;
        QRect red;
        int imageWidth = 0;
    };
    const auto exportAt = [&](const QStringList& ppi) {
        Export e;
        QString err;
        EXPECT_EQ(
            RunZelbrin(ppi + QStringList{"--export-pdf", "p.pdf", "page.alb"}, err, dir.path()), 0)
            << err.toStdString();
        const QString pdf = QString::fromStdString(dir.File("p.pdf"));
        e.words = ToolOutput("pdftotext", {"-bbox", pdf, "-"});
        e.words.erase(0, e.words.find("<doc>")); // past the file's date
        ToolOutput("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf,
                                QString::fromStdString(dir.File("shown"))});
        const QImage shown(QString::fromStdString(dir.File("shown.png")));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (const QColor c = shown.pixelColor(x, y); c.red() > 200 && c.green() < 80)
                    e.red |= QRect(x, y, 1, 1);
        // pdfimages -list: two heading lines, then "page num type width ...".
        const QStringList rows =
            QString::fromStdString(ToolOutput("pdfimages", {"-list", pdf})).split('\n');
        if (rows.size() > 2)
            e.imageWidth = rows[2].simplified().section(' ', 3, 3).toInt();
        return e;
    };
    const Export fine = exportAt({});
    const Export coarse = exportAt({"--pdf-ppi", "10"});
    ASSERT_NE(fine.words.find("Harbour"), std::string::npos) << fine.words;
    EXPECT_EQ(coarse.words, fine.words);
    // Its place, 27, 33 to 227, 183 on the page, to an edge pixel half covered.
    for (const auto& [got, want] : {std::pair{fine.red.left(), 27},
                                    {fine.red.top(), 33},
                                    {fine.red.right(), 226},
                                    {fine.red.bottom(), 182}})
        EXPECT_NEAR(got, want, 1);
    EXPECT_EQ(coarse.red, fine.red);
    // The picture's own pixels: all 400 at 300 per inch, 4 inches at 10.
    EXPECT_EQ(fine.imageWidth, 400);
    EXPECT_LE(coarse.imageWidth, 41);
}
