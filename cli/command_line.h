// The program's command line. Every option is one row of a table (see
// command_line.cpp), which also gives the --help text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct CommandLine {
    enum class Mode { Edit, Batch, MakeSample, Help, Version, Error };
    Mode mode = Mode::Edit;
    // Paths are absolute, taken from the working folder at parse time.
    std::string album;                // ALBUM, opened first; without it a new page
    std::string templatePath;         // --template FILE
    std::vector<std::string> inserts; // --insert PICTURE...
    std::string saveTemplatePath;     // --save-template FILE
    std::string saveAsPath;           // --save-as FILE
    std::string exportPath;           // --export-jpeg FILE
    bool print = false;               // --print
    std::string printPdfPath;         // --print-pdf FILE
    std::string exportPdfPath;        // --export-pdf FILE
    int pdfPpi = 0;                   // --pdf-ppi N, 0 when not given
    int page = 0;                     // --page N (1-based), 0 for every page
    bool fillPages = false;           // --fill-pages
    std::string sampleFolder;         // --make-sample FOLDER
    int width = 0;                    // --width N, 0 when not given
    int dpi = 0;                      // --dpi N: the page at N pixels per inch
    int height = 0;                   // --height N
    int ppi = 0;                      // --ppi N
    bool preflight = false;           // --preflight
    double bleedInches = 0.0;         // --bleed LENGTH
    double safeInches = 5 / 25.4;     // --safe LENGTH
    bool bleedOrSafeGiven = false;    // either of the two
    bool force = false;               // --force
    std::string error;                // what is wrong (Error)

    // An option that checks or writes a file: the run then needs no window.
    bool HasOutput() const {
        return preflight || !saveTemplatePath.empty() || !saveAsPath.empty() ||
               !exportPath.empty() || print || !printPdfPath.empty() || !exportPdfPath.empty();
    }
};

// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The files a command line names, checked before anything runs so that a bad
// one writes nothing: the template must be a readable file, outputs must be
// able to come into being (an existing, writable folder, and not a folder
// themselves). Pictures are not checked: one that cannot be inserted is named
// as it is, and the run goes on. The one line saying what is wrong, or empty.
std::string CheckCommandLineFiles(const CommandLine& cl);

// Page n of count's file for --export-jpeg FILE: FILE with "-n" before its
// suffix, n zero-padded to the width of count ("book.jpg", 3, 12:
// "book-03.jpg").
std::string NumberedPath(const std::string& path, std::size_t n, std::size_t count);

std::string UsageText();
std::string VersionText();

// The export size for a client area of cw x ch: the client size when neither
// side nor dpi is given; with one side the other follows the Export dialog's
// linking (height = width / ratio, width = height x ratio, truncated); with
// dpi, the page of fWidthInches x fHeightInches at dpi pixels per inch,
// rounded. The size must fit ExportSizeFits; false with error set otherwise.
bool ResolveExportSize(int cw, int ch, int givenWidth, int givenHeight, int& width, int& height,
                       std::string& error, int dpi = 0, double fWidthInches = 0.0,
                       double fHeightInches = 0.0);
