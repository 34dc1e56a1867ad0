/*
 * Turns the program's argument list into a CommandLine record and checks it before anything runs.
 * One table of option definitions drives both the parsing and the usage text: each entry gives the
 * option's name, how many arguments follow it, a help line, and a store function that writes the
 * value into the record and returns an error text, empty on success. ParseCommandLine walks the
 * arguments through that table and stops at the first error, at --help or at --version; it then
 * rejects options given without the ones they go with, and switches Edit to Batch when an output
 * is asked for. CheckCommandLineFiles is a separate pass over the stored paths. NumberedPath and
 * ResolveExportSize serve the export step: a file name for each page, and the pixel size of an
 * exported page.
 */
#include "cli/command_line.h"

#include "document/album_paths.h"
#include "imaging/jpeg_writer.h"
#include "preflight/book_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A decimal number of at most 9 digits, nothing else.
bool ParseCount(const std::string& text, int& value) {
    // Nine digits at most keep the value below 10^9, so v * 10 can never overflow an int. Signs,
    // spaces and dots are refused, so "-1" and "+5" fail here, and "0042" gives 42.
    if (text.empty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// Stores a whole number within [lo, hi]; an error text otherwise.
std::string Number(const std::string& option, const std::string& value, int lo, int hi, int& out) {
    int n = 0;
    if (!ParseCount(value, n))
        return option + " needs a whole positive number, not \"" + value + "\"";
    // The range is checked only after the text parses. "0" for --ppi therefore gets the "must lie
    // between 1 and 1000" text, and out is left untouched on either error.
    if (n < lo || n > hi)
        return option + " must lie between " + std::to_string(lo) + " and " + std::to_string(hi);
    out = n;
    return {};
}

// Bleed and safe margin beyond these are no book's.
constexpr double kMaxBleedInches = 1.0;
constexpr double kMaxSafeInches = 2.0;

// Stores a length in inches; an error text when it is malformed or too long.
std::string Length(const std::string& option, const std::string& value, double maxInches,
                   double& out) {
    std::string error;
    // ParseLength reports through the error string. Passing that string back keeps the table's
    // rule that an empty text means the value was stored.
    ParseLength(option, value, maxInches, out, error);
    return error;
}

// Stores a file path, made absolute; an error text when it is empty.
std::string Path(const std::string& option, const std::string& value, std::string& out) {
    if (value.empty())
        return option + " needs a file name";
    out = AbsolutePath(value);
    return {};
}

// An input file must be a readable regular file; empty paths are not given.
std::string InputFileError(const std::string& option, const std::string& path) {
    // An empty path means the option was not given, so there is nothing to check.
    if (path.empty() || IsReadableRegularFile(path))
        return {};
    return option + ": " + path + " is not a readable file";
}

// An output file must be able to come into being: its folder exists and can
// be written, and it is not itself a folder.
std::string OutputFileError(const std::string& option, const std::string& path) {
    if (path.empty())
        return {};
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return option + ": " + path + " is a folder";
    const std::string::size_type slash = path.find_last_of('/');
    // The folder is everything before the last slash: "/tmp/out.jpg" gives "/tmp", and "/out.jpg"
    // (slash at 0) gives "/".
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return option + ": the folder of " + path + " does not exist";
    // access tests the permissions of the process's real user on the folder itself, not on the
    // file.
    if (access(folder.c_str(), W_OK) != 0)
        return option + ": the folder of " + path + " cannot be written";
    return {};
}

enum class Arity { None, One, Many };

// One option: its name, what follows it, one line of help, and how its value
// is stored (an error text when the value is bad). A Many option takes every
// following argument up to the next option or "--".
struct OptionDef {
    const char* name;
    Arity arity;
    const char* value;
    const char* help;
    // Returns an empty text when the value is stored. A Many option calls it once for each value
    // it takes.
    std::string (*store)(CommandLine& cl, const std::string& value);
};

const OptionDef kOptions[] = {
    {"--ppi", Arity::One, "N", "pixels per inch of the page on screen (1 to 1000)",
     [](CommandLine& cl, const std::string& v) { return Number("--ppi", v, 1, 1000, cl.ppi); }},
    {"--template", Arity::One, "T.zbt", "load a layout template, as Load Template does",
     [](CommandLine& cl, const std::string& v) { return Path("--template", v, cl.templatePath); }},
    {"--page", Arity::One, "N",
     "the page (from 1) that --template and --insert act on and that the outputs cover",
     [](CommandLine& cl, const std::string& v) { return Number("--page", v, 1, 100000, cl.page); }},
    {"--insert", Arity::Many, "PIC.jpg...", "insert pictures into free slots, as Open Image does",
     [](CommandLine& cl, const std::string& v) {
         std::string path;
         std::string error = Path("--insert", v, path);
         // The path is pushed even when Path reports an error for an empty argument. That error
         // makes ParseCommandLine return Fail, which drops this record.
         cl.inserts.push_back(path);
         return error;
     }},
    {"--fill-pages", Arity::None, "",
     "pictures beyond the page's last free slot start new pages with its slots",
     [](CommandLine& cl, const std::string&) {
         cl.fillPages = true;
         return std::string();
     }},
    {"--save-template", Arity::One, "OUT.zbt",
     "save the pictures' placement as a template, as Save Template does",
     [](CommandLine& cl, const std::string& v) {
         return Path("--save-template", v, cl.saveTemplatePath);
     }},
    {"--save-as", Arity::One, "OUT.alb", "save the album, as Save As does",
     [](CommandLine& cl, const std::string& v) { return Path("--save-as", v, cl.saveAsPath); }},
    {"--export-jpeg", Arity::One, "OUT.jpg",
     "export the page as a JPEG picture; of several pages, one each (OUT-1.jpg...)",
     [](CommandLine& cl, const std::string& v) { return Path("--export-jpeg", v, cl.exportPath); }},
    {"--width", Arity::One, "N", "width of the exported picture, in pixels",
     [](CommandLine& cl, const std::string& v) {
         return Number("--width", v, 1, EXPORT_MAX_SIDE, cl.width);
     }},
    {"--height", Arity::One, "N", "height of the exported picture; one side alone keeps the page's",
     [](CommandLine& cl, const std::string& v) {
         return Number("--height", v, 1, EXPORT_MAX_SIDE, cl.height);
     }},
    {"--dpi", Arity::One, "N",
     "export the page at N pixels per inch on paper (default: 96, or the album's own)",
     [](CommandLine& cl, const std::string& v) { return Number("--dpi", v, 1, 10000, cl.dpi); }},
    {"--export-pdf", Arity::One, "OUT.pdf",
     "export every page into one PDF file, as Export PDF does",
     [](CommandLine& cl, const std::string& v) {
         return Path("--export-pdf", v, cl.exportPdfPath);
     }},
    {"--pdf-ppi", Arity::One, "N",
     "at most N pixels per inch of a picture in the PDF (default 300)",
     [](CommandLine& cl, const std::string& v) {
         return Number("--pdf-ppi", v, 1, 2400, cl.pdfPpi);
     }},
    {"--preflight", Arity::None, "",
     "check the book for a print service: one line a finding, exit 1 on an error",
     [](CommandLine& cl, const std::string&) {
         cl.preflight = true;
         return std::string();
     }},
    {"--bleed", Arity::One, "LENGTH",
     "for --preflight: the bleed beyond the page's edge (3mm, 0.125in; default 0)",
     [](CommandLine& cl, const std::string& v) {
         // The flag is set before the length is checked. It serves only the later rule that
         // --bleed and --safe need --preflight, and a bad length fails the whole parse anyway.
         cl.bleedOrSafeGiven = true;
         return Length("--bleed", v, kMaxBleedInches, cl.bleedInches);
     }},
    {"--safe", Arity::One, "LENGTH",
     "for --preflight: the safe margin inside the page's edge (default 5mm)",
     [](CommandLine& cl, const std::string& v) {
         cl.bleedOrSafeGiven = true;
         return Length("--safe", v, kMaxSafeInches, cl.safeInches);
     }},
    {"--force", Arity::None, "", "with --preflight: write the outputs in spite of errors",
     [](CommandLine& cl, const std::string&) {
         cl.force = true;
         return std::string();
     }},
    {"--print", Arity::None, "", "print every page on the default printer, without a dialog",
     [](CommandLine& cl, const std::string&) {
         cl.print = true;
         return std::string();
     }},
    {"--print-pdf", Arity::One, "OUT.pdf",
     "print every page into a PDF file with the default printer's paper and margins",
     [](CommandLine& cl, const std::string& v) { return Path("--print-pdf", v, cl.printPdfPath); }},
    {"--make-sample", Arity::One, "FOLDER", "write a sample album with pictures into FOLDER",
     [](CommandLine& cl, const std::string& v) {
         if (v.empty())
             return std::string("--make-sample needs a folder");
         cl.sampleFolder = v;
         // Unlike --help and --version, this does not end the parse: later options are still read
         // and checked. Because the mode is no longer Edit, the final switch to Batch leaves it
         // alone.
         cl.mode = CommandLine::Mode::MakeSample;
         return std::string();
     }},
    {"--help", Arity::None, "", "show this text and exit",
     [](CommandLine& cl, const std::string&) {
         cl.mode = CommandLine::Mode::Help;
         return std::string();
     }},
    {"--version", Arity::None, "", "show the version and exit",
     [](CommandLine& cl, const std::string&) {
         cl.mode = CommandLine::Mode::Version;
         return std::string();
     }},
};

const OptionDef* FindOption(const std::string& name) {
    // "-h" is the only short name; it is looked up as "--help".
    const std::string key = name == "-h" ? "--help" : name;
    for (const OptionDef& o : kOptions)
        if (key == o.name)
            return &o;
    return nullptr;
}

bool IsOption(const std::string& a) {
    // A lone "-" is not an option, so it is taken as the album name (or as a picture after
    // --insert).
    return a.size() > 1 && a[0] == '-';
}

CommandLine Fail(const std::string& error) {
    CommandLine cl;
    cl.mode = CommandLine::Mode::Error;
    cl.error = error;
    return cl;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    // After "--", every argument, even one starting with '-', is taken as the album.
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !IsOption(a)) {
            // A second plain argument is refused instead of replacing the first.
            if (!cl.album.empty())
                return Fail("only one album may be given (put pictures after --insert)");
            cl.album = AbsolutePath(a);
            continue;
        }
        const OptionDef* option = FindOption(a);
        if (!option)
            return Fail("unknown option " + a);
        std::string error;
        switch (option->arity) {
        case Arity::None:
            error = option->store(cl, "");
            break;
        case Arity::One:
            if (i + 1 >= args.size())
                return Fail(a + " needs " + option->value);
            // The next argument is taken as the value even when it looks like an option:
            // "--save-as --ppi" stores the path "--ppi" made absolute.
            error = option->store(cl, args[++i]);
            break;
        case Arity::Many: {
            const std::size_t first = i + 1;
            // The list ends at the next argument that looks like an option, at the end of the
            // list, or at the first error. "--" looks like an option, so "--insert a.jpg b.jpg --
            // -c.jpg" inserts two pictures, and the outer loop then takes "-c.jpg" as the album.
            while (i + 1 < args.size() && !IsOption(args[i + 1]) && error.empty())
                error = option->store(cl, args[++i]);
            // If i has not moved past the option, no value followed it.
            if (i + 1 == first)
                return Fail(a + " needs " + option->value);
            break;
        }
        }
        if (!error.empty())
            return Fail(error);
        // Returning here skips the arguments that follow and the cross-checks below. An error in
        // an earlier argument has already failed the parse.
        if (cl.mode == CommandLine::Mode::Help || cl.mode == CommandLine::Mode::Version)
            return cl;
    }
    // Zero means "not given": every numeric option's lower bound is 1, so Number never stores 0.
    if ((cl.width || cl.height) && cl.exportPath.empty())
        return Fail("--width and --height go with --export-jpeg");
    if (cl.dpi && cl.exportPath.empty())
        return Fail("--dpi goes with --export-jpeg");
    if (cl.dpi && (cl.width || cl.height))
        return Fail("--dpi goes without --width and --height");
    if (cl.fillPages && cl.inserts.empty())
        return Fail("--fill-pages goes with --insert");
    if (cl.pdfPpi && cl.exportPdfPath.empty())
        return Fail("--pdf-ppi goes with --export-pdf");
    if (cl.bleedOrSafeGiven && !cl.preflight)
        return Fail("--bleed and --safe go with --preflight");
    if (cl.force && !cl.preflight)
        return Fail("--force goes with --preflight");
    // Only Edit can become Batch. Help and Version have already returned, and MakeSample keeps its
    // mode.
    if (cl.mode == CommandLine::Mode::Edit && cl.HasOutput())
        cl.mode = CommandLine::Mode::Batch;
    return cl;
}

std::string CheckCommandLineFiles(const CommandLine& cl) {
    // Pictures are not checked here: one that cannot be inserted is named
    // when it is, and the rest of the run is still done.
    std::string error = InputFileError("--template", cl.templatePath);
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--save-template", &cl.saveTemplatePath},
        {"--save-as", &cl.saveAsPath},
        {"--export-jpeg", &cl.exportPath},
        {"--print-pdf", &cl.printPdfPath},
        {"--export-pdf", &cl.exportPdfPath}};
    // The template is checked first, then the outputs in this order. The first error found is
    // returned, and the remaining paths are not checked.
    for (const auto& [option, path] : outputs)
        if (error.empty())
            error = OutputFileError(option, *path);
    return error;
}

std::string NumberedPath(const std::string& path, std::size_t n, std::size_t count) {
    const std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot counts as the start of an extension only when it comes after the last slash and is not
    // the first character of the name. "/a.b/out" and "/a/.hidden" therefore get the number at the
    // very end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        dot = path.size();
    std::string number = std::to_string(n);
    // The number is padded with zeros to the digit count of count, so the files sort in page
    // order. For n 3 and count 12, "/a/out.jpg" becomes "/a/out-03.jpg". A number longer than that
    // width is not cut.
    const std::size_t width = std::to_string(count).size();
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    return path.substr(0, dot) + "-" + number + path.substr(dot);
}

std::string UsageText() {
    std::string text = "Usage: zelbrin [OPTIONS] [ALBUM]\n"
                       "Lays out photo albums and photo books: pictures and texts on many pages,\n"
                       "printed, checked for a print service, or exported as PDF and JPEG.\n"
                       "The steps run in this order: open ALBUM (else a new page), --template,\n"
                       "--insert, --save-template, --save-as, --export-jpeg, --export-pdf,\n"
                       "--print, --print-pdf. With any of the last six or --preflight no\n"
                       "window is shown; otherwise the editor opens on the album. --page N\n"
                       "makes --template and --insert act on page N and the outputs and\n"
                       "--preflight cover page N alone. --preflight checks the pages after\n"
                       "--insert and before anything is written; an error stops the outputs\n"
                       "unless --force is given.\n"
                       "\n";
    for (const OptionDef& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.value[0] ? " " : "") + o.value;
        // The name and value column is padded to 28 characters so the help texts line up. A longer
        // entry gets one space instead.
        if (left.size() < 28)
            left.resize(28, ' ');
        else
            left += ' ';
        text += left + o.help + "\n";
    }
    text += "  --                        ends the options (and a picture list)\n";
    return text;
}

std::string VersionText() {
    // The version is joined to the text by string-literal concatenation, so ZELBRIN_VERSION must
    // expand to a string literal.
    return "Zelbrin " ZELBRIN_VERSION "\n";
}

bool ResolveExportSize(int cw, int ch, int givenWidth, int givenHeight, int& width, int& height,
                       std::string& error, int dpi, double fWidthInches, double fHeightInches) {
    // This check comes before the ratio is taken, so a zero page height never reaches the
    // division.
    if (cw <= 0 || ch <= 0) {
        error = "the page has no size";
        return false;
    }
    const float ratio = static_cast<float>(cw) / static_cast<float>(ch);
    width = givenWidth;
    height = givenHeight;
    // A dpi with a known paper size overrides any given width and height. floor(x + 0.5) rounds
    // halves up: at 300 dpi, 8.5 x 11 in gives 2550 x 3300. The 1e9 cap keeps the value within int
    // range before the cast.
    if (dpi > 0 && fWidthInches > 0.0 && fHeightInches > 0.0) {
        width = static_cast<int>(std::min(std::floor(dpi * fWidthInches + 0.5), 1e9));
        height = static_cast<int>(std::min(std::floor(dpi * fHeightInches + 0.5), 1e9));
    } else if (!givenWidth && !givenHeight) {
        width = cw;
        height = ch;
    } else if (!givenHeight) {
        // As the dialog does: the float ratio, the division in double.
        height = static_cast<int>(givenWidth / static_cast<double>(ratio));
    } else if (!givenWidth) {
        // For the same page, a height of 600 gives 800.00002, which becomes 800. When both sides
        // are given, neither branch runs and the page's ratio is not kept.
        width = static_cast<int>(givenHeight * static_cast<double>(ratio));
    }
    if (!ExportSizeFits(width, height)) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "the export size %d x %d does not lie within 1 to %d pixels per side and "
                      "%lld pixels in all",
                      width, height, EXPORT_MAX_SIDE, EXPORT_MAX_PIXELS);
        // On failure, width and height still hold the rejected size. The message names both the
        // per-side limit and the total-pixel limit.
        error = buf;
        return false;
    }
    return true;
}
