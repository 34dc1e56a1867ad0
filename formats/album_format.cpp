#include "formats/album_format.h"

#include "records/fixed_text.h"
#include "formats/line_reader.h"
#include "formats/template_file.h"
#include "base/c_locale.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace {

// ---- reading -------------------------------------------------------------

// Parses exactly count decimal integers separated by blanks, each within
// [lo, hi]; anything else on the line makes it fail.
bool ParseIntegers(const std::string& line, long long* out, int count, long long lo, long long hi) {
    const char* p = line.c_str();
    for (int i = 0; i < count; ++i) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (*p != '-' && *p != '+' && (*p < '0' || *p > '9'))
            return false;
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(p, &end, 10);
        if (end == p || errno == ERANGE || v < lo || v > hi)
            return false;
        out[i] = v;
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r')
        ++p;
    return *p == '\0';
}

bool ParseRect(const std::string& line, RECT& rc) {
    long long v[4];
    if (!ParseIntegers(line, v, 4, INT32_MIN, INT32_MAX))
        return false;
    rc.top = static_cast<LONG>(v[0]);
    rc.left = static_cast<LONG>(v[1]);
    rc.bottom = static_cast<LONG>(v[2]);
    rc.right = static_cast<LONG>(v[3]);
    return true;
}

// A text item's text lines: each line loses its last character (the CR left
// of an inner line break, or the closing "^") and is followed by CR LF; a line
// that is "^" alone ends the text and adds nothing.
bool ReadText(LineReader& lines, PageItem& item) {
    std::string text;
    std::string line;
    if (!lines.Next(line))
        return false;
    bool ended = line.back() == '^';
    line.pop_back();
    text = line + "\r\n";
    int nLines = 1;
    while (!ended) {
        if (!lines.Next(line))
            return false;
        if (line == "^")
            break;
        ended = line.back() == '^';
        line.pop_back();
        text += line + "\r\n";
        ++nLines;
    }
    // A text at the field's limit loses the line break the reader added
    // rather than any of its own characters.
    if (text.size() > MAX_TEXT_CHARS && text.size() - 2 <= MAX_TEXT_CHARS)
        text.resize(text.size() - 2);
    // A longer text keeps the whole lines that fit (or the start of its one
    // line, with a line break), so that it reads back the same after a save.
    if (text.size() > MAX_TEXT_CHARS) {
        const std::size_t lastBreak = text.rfind("\r\n", MAX_TEXT_CHARS - 2);
        if (lastBreak != std::string::npos) {
            text.resize(lastBreak + 2);
        } else {
            text.resize(Utf8CutLength(text.data(), text.size(), MAX_TEXT_CHARS - 2));
            text += "\r\n";
        }
        nLines = CountTextLines(text.c_str());
    }
    CopyToField(item.szText, text);
    item.nLines = nLines;
    return true;
}

bool ReadRecord(LineReader& lines, PageItem& item) {
    std::string line;
    long long head[3];
    if (!lines.Next(line) || !ParseIntegers(line, head, 3, INT32_MIN, INT32_MAX) ||
        head[0] < INT16_MIN || head[0] > INT16_MAX)
        return false;
    // Kinds other than picture and text are kept as text records, which are
    // drawn as nothing and written back unchanged.
    item.nKind = static_cast<std::int16_t>(head[0]);
    item.nSrcWidth = static_cast<std::int32_t>(head[1]);
    item.nSrcHeight = static_cast<std::int32_t>(head[2]);

    if (item.nKind == ITEM_PICTURE) {
        if (!lines.Next(item.recordRelLine) || !lines.Next(item.recordFullLine))
            return false;
    } else {
        if (!ReadText(lines, item) || !lines.Next(line))
            return false;
        CopyToField(item.szFontName, line);
        long long style[4];
        if (!lines.Next(line) || !ParseIntegers(line, style, 4, INT32_MIN, UINT32_MAX) ||
            style[1] < INT16_MIN || style[1] > INT16_MAX || style[2] < INT16_MIN ||
            style[2] > INT16_MAX || style[3] < INT16_MIN || style[3] > INT16_MAX)
            return false;
        item.crColor = static_cast<COLORREF>(style[0]);
        item.bItalic = static_cast<std::int16_t>(style[1]);
        item.bUnderline = static_cast<std::int16_t>(style[2]);
        item.bBold = static_cast<std::int16_t>(style[3]);
    }
    return lines.Next(line) && ParseRect(line, item.rcPlace) && lines.Next(line) &&
           ParseRect(line, item.rcSource);
}

// The keyed lines after the records.
const char kPixelsPerInchKey[] = "PixelsPerInch";
const char kPageInchesKey[] = "PageInches";
const char kOrientationKey[] = "Orientation";
const char kRecoveredAlbumKey[] = "RecoveredAlbum";
const char kTemplateKey[] = "Template";
// Page 1's own lines of keys this version does not know (a further page's,
// kept from its block, once it became page 1), each behind this key: written
// bare they could read as a known key or start a block.
const char kFirstPageLineKey[] = "FirstPageLine";
// Page sides an album may record: written to a thousandth of an inch, so
// that what is written reads back.
constexpr double kMinPageInches = 0.01;
constexpr double kMaxPageInches = 1000.0;

// Parses exactly count numbers of inches within the range above, each
// followed by a blank or the end of the line.
bool ParseInches(const char* p, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const char* end = nullptr;
        const double v = StrToDoubleC(p, &end);
        if (end == p || !(v >= kMinPageInches && v <= kMaxPageInches))
            return false;
        if (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r')
            return false;
        out[i] = static_cast<float>(v);
        p = end;
    }
    while (*p == ' ' || *p == '\t' || *p == '\r')
        ++p;
    return *p == '\0';
}

// The orientations of an "Orientation" line, when they match the records.
void ReadOrientations(const std::string& values, const std::vector<PageItem>& records,
                      AlbumExtras& extras) {
    std::vector<int> read;
    const char* p = values.c_str();
    while (*p) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        if (*p < '0' || *p > '8' || (p[1] && p[1] != ' ')) {
            extras.orientationProblem = "an orientation is not 0 to 8";
            return;
        }
        read.push_back(*p - '0');
        ++p;
    }
    if (read.size() != records.size()) {
        extras.orientationProblem = "it has " + std::to_string(read.size()) + " orientations for " +
                                    std::to_string(records.size()) + " items";
        return;
    }
    for (std::size_t i = 0; i < read.size(); ++i)
        if ((records[i].nKind == ITEM_PICTURE) != (read[i] != 0)) {
            extras.orientationProblem = "item " + std::to_string(i + 1) +
                                        (read[i] ? " is a text with an orientation"
                                                 : " is a picture without an orientation");
            return;
        }
    extras.orientations = std::move(read);
}

// A page's record count and records; false when any part is malformed.
bool ReadRecords(LineReader& lines, std::vector<PageItem>& items) {
    std::string line;
    long long count = 0;
    // Every record takes at least five lines, which bounds a sane count.
    if (!lines.Next(line) || !ParseIntegers(line, &count, 1, 0, INT32_MAX) ||
        static_cast<unsigned long long>(count) * 5 > lines.Remaining())
        return false;
    items.resize(static_cast<std::size_t>(count));
    for (PageItem& item : items) {
        item = PageItem{};
        if (!ReadRecord(lines, item)) {
            items.clear();
            return false;
        }
    }
    return true;
}

const char kPageKey[] = "Page";
const char kPageLineKey[] = "PageLine";
constexpr std::size_t kPageLinePrefix = sizeof kPageLineKey; // the key and a blank

std::string KeyOf(const std::string& line) {
    return line.substr(0, line.find(' '));
}

// A "Template" line's values as the page's slots; false (the page keeps its
// slots) when they do not read.
bool ReadTemplate(const std::string& values, Page& page) {
    std::vector<TemplateSlot> slots;
    std::string reason;
    if (!ParseSlotsValues(values, slots, reason))
        return false;
    page.templateSlots = SlotsState{};
    page.templateSlots.nCount = static_cast<int>(slots.size());
    std::copy(slots.begin(), slots.end(), page.templateSlots.list.begin());
    return true;
}

// A further page's block: its lines (behind their "PageLine " prefix) read
// as a page's records and keyed lines; an empty string, or why not. The
// block's own "Orientation" and "Template" lines come first; a later line of
// either key is one of the page's own lines (written there once the page
// was page 1) and is kept with its unknown lines.
std::string ReadPageBlock(const std::vector<std::string>& block, Page& page, bool& templateRead) {
    std::string body;
    for (std::size_t i = 1; i < block.size(); ++i)
        body += block[i].substr(kPageLinePrefix) + "\r\n";
    LineReader lines(body);
    if (!ReadRecords(lines, page.items))
        return "its records are damaged";
    AlbumExtras orientation;
    bool seen = false;
    std::string line;
    while (lines.Next(line)) {
        if (KeyOf(line) == kTemplateKey && !templateRead) {
            templateRead = ReadTemplate(line.substr(KeyOf(line).size()), page);
            if (!templateRead)
                page.unknownLines.push_back(line);
        } else if (KeyOf(line) != kOrientationKey || seen) {
            page.unknownLines.push_back(line);
        } else {
            seen = true;
            const std::size_t space = line.find(' ');
            ReadOrientations(space == std::string::npos ? "" : line.substr(space), page.items,
                             orientation);
            if (!orientation.orientationProblem.empty())
                return "its \"Orientation\" line does not match: " + orientation.orientationProblem;
        }
    }
    for (std::size_t i = 0; i < orientation.orientations.size(); ++i)
        page.items[i].nOrientation = orientation.orientations[i];
    return {};
}

void ReadExtras(LineReader& lines, AlbumParse& album) {
    std::vector<std::string> rest;
    for (std::string line; lines.Next(line);)
        rest.push_back(std::move(line));
    // Page 1 by index: further pages are appended as they are read.
    std::vector<Page>& pages = album.pages;
    AlbumExtras& extras = album.extras;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& line = rest[i];
        const std::string key = KeyOf(line);
        if (key == kPageKey) {
            std::size_t end = i + 1;
            while (end < rest.size() && KeyOf(rest[end]) == kPageLineKey &&
                   rest[end].size() > kPageLinePrefix)
                ++end;
            const std::vector<std::string> block(rest.begin() + static_cast<long>(i),
                                                 rest.begin() + static_cast<long>(end));
            const std::string number = std::to_string(album.pages.size() + 1);
            Page page;
            bool templateRead = false;
            std::string problem = line == std::string(kPageKey) + " " + number
                                      ? ReadPageBlock(block, page, templateRead)
                                      : "it is not numbered " + number;
            if (problem.empty() && extras.pagesProblem.empty()) {
                album.pages.push_back(std::move(page));
                album.templateRead.push_back(templateRead);
            } else {
                // Kept as it stands, and every later block with it, so
                // that the pages keep their order when written back.
                if (extras.pagesProblem.empty())
                    extras.pagesProblem = "page " + number + " cannot be read: " + problem;
                extras.unreadPages.insert(extras.unreadPages.end(), block.begin(), block.end());
            }
            i = end - 1;
            continue;
        }
        const std::string values = line.substr(key.size());
        if (key == kFirstPageLineKey && values.size() > 1) {
            pages[0].unknownLines.push_back(values.substr(1));
            continue;
        }
        const bool known = key == kPixelsPerInchKey || key == kPageInchesKey ||
                           key == kOrientationKey || key == kRecoveredAlbumKey ||
                           key == kTemplateKey;
        if (!known) {
            extras.unknownLines.push_back(line);
            continue;
        }
        if (!seen.insert(key).second)
            continue; // the first line of a key counts
        long long ppi = 0;
        float inches[2];
        if (key == kPixelsPerInchKey &&
            ParseIntegers(values, &ppi, 1, MIN_ALBUM_PPI, MAX_ALBUM_PPI)) {
            extras.nPixelsPerInch = static_cast<int>(ppi);
        } else if (key == kPageInchesKey && ParseInches(values.c_str(), inches, 2)) {
            pages[0].fWidthInches = inches[0];
            pages[0].fHeightInches = inches[1];
        } else if (key == kOrientationKey) {
            ReadOrientations(values, pages[0].items, extras);
        } else if (key == kRecoveredAlbumKey && values.size() > 1) {
            extras.recoveredAlbum = values.substr(1);
        } else if (key == kTemplateKey) {
            album.templateRead[0] = ReadTemplate(values, pages[0]);
        }
    }
    for (std::size_t i = 0; i < extras.orientations.size(); ++i)
        pages[0].items[i].nOrientation = extras.orientations[i];
    // Every page has the album's size.
    for (Page& page : pages) {
        page.fWidthInches = pages[0].fWidthInches;
        page.fHeightInches = pages[0].fHeightInches;
    }
}

// ---- writing -------------------------------------------------------------

// Text mode: every LF written is preceded by a CR.
void AppendLine(std::string& out, const std::string& line) {
    for (char c : line) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    out += "\r\n";
}

// A text item's text as written: its line breaks are CR LF, and a lone LF gets
// its CR so that the line reads back whole.
std::string TextForFile(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && (p == text || p[-1] != '\r'))
            out += '\r';
        out += *p;
    }
    return out;
}

std::string RectLine(const RECT& rc) {
    return FormatC("%ld %ld %ld %ld", static_cast<long>(rc.top), static_cast<long>(rc.left),
                   static_cast<long>(rc.bottom), static_cast<long>(rc.right));
}

} // namespace

AlbumParse ParseAlbumText(const std::string& text) {
    AlbumParse result;
    // A text file holds no NUL character; one is damage, and the fixed fields
    // would silently cut a path or text at it.
    if (text.find('\0') != std::string::npos) {
        result.refusal = AlbumRefusal::Malformed;
        return result;
    }
    LineReader lines(text);
    std::string line;
    long long version = 0;
    if (!lines.Next(line) || !ParseIntegers(line, &version, 1, LLONG_MIN, LLONG_MAX)) {
        result.refusal = AlbumRefusal::Malformed;
        return result;
    }
    if (version != ALBUM_FILE_VERSION) {
        result.refusal = AlbumRefusal::WrongVersion;
        return result;
    }
    result.pages.resize(1);
    result.templateRead.assign(1, false);
    if (!ReadRecords(lines, result.pages.front().items)) {
        result.pages.clear();
        result.refusal = AlbumRefusal::Malformed;
        return result;
    }
    ReadExtras(lines, result);
    return result;
}

namespace {

// Whether two templates have the same slots, used or not.
bool SameSlots(const SlotsState& a, const SlotsState& b) {
    if (a.nCount != b.nCount)
        return false;
    for (int i = 0; i < std::clamp(a.nCount, 0, MAX_SLOTS); ++i) {
        const TemplateSlot &x = a.list[static_cast<std::size_t>(i)],
                           &y = b.list[static_cast<std::size_t>(i)];
        if (x.fCenterX != y.fCenterX || x.fCenterY != y.fCenterY || x.fWidth != y.fWidth ||
            x.fHeight != y.fHeight)
            return false;
    }
    return true;
}

// A page's record count, records, "Orientation" and "Template" lines; a
// further page's block always has both, page 1 only when it holds items
// (and its template when that is not the default one).
std::string RecordsText(const Page& page, bool bBlock) {
    const std::vector<PageItem>& items = page.items;
    std::string out;
    AppendLine(out, FormatC("%d", static_cast<int>(items.size())));
    for (const PageItem& item : items) {
        AppendLine(out, FormatC("%hd %ld %ld", item.nKind, static_cast<long>(item.nSrcWidth),
                                static_cast<long>(item.nSrcHeight)));
        if (item.nKind == ITEM_PICTURE) {
            AppendLine(out, item.recordRelLine);
            AppendLine(out, item.recordFullLine);
        } else {
            AppendLine(out, TextForFile(item.szText) + "^");
            // An empty line would not read back, so a nameless font is written as Arial.
            AppendLine(out, item.szFontName[0] ? item.szFontName : "Arial");
            AppendLine(out, FormatC("%ld %hd %hd %hd", static_cast<long>(item.crColor),
                                    static_cast<short>(item.bItalic),
                                    static_cast<short>(item.bUnderline),
                                    static_cast<short>(item.bBold)));
        }
        AppendLine(out, RectLine(item.rcPlace));
        AppendLine(out, RectLine(item.rcSource));
    }
    std::string orientations = kOrientationKey;
    for (const PageItem& item : items) {
        const int o = item.nOrientation;
        orientations +=
            item.nKind != ITEM_PICTURE ? " 0" : FormatC(" %d", o >= 1 && o <= 8 ? o : 1);
    }
    if (bBlock || !items.empty())
        AppendLine(out, orientations);
    // The slots the page was laid out with, for snapping when it is opened
    // again; an empty page 1 with the default ones records none.
    const SlotsState& slots = page.templateSlots;
    if (!bBlock && items.empty() && SameSlots(slots, DefaultSlots()))
        return out;
    AppendLine(out,
               std::string(kTemplateKey) + " " +
                   FormatSlotsValues(slots.list.data(), std::clamp(slots.nCount, 0, MAX_SLOTS)));
    return out;
}

// A further page's block: "Page N", then its lines behind "PageLine ".
void AppendPageBlock(std::string& out, const Page& page, std::size_t number) {
    AppendLine(out, FormatC("%s %zu", kPageKey, number));
    std::string body = RecordsText(page, true);
    for (const std::string& line : page.unknownLines)
        AppendLine(body, line);
    for (std::size_t start = 0; start < body.size();) {
        const std::size_t end = body.find("\r\n", start);
        out += std::string(kPageLineKey) + " ";
        out.append(body, start, end - start + 2);
        start = end + 2;
    }
}

} // namespace

std::string FormatAlbumText(const std::vector<Page>& pages, const AlbumExtras& extras) {
    static const Page kEmpty;
    const Page& page = pages.empty() ? kEmpty : pages.front();
    std::string out;
    AppendLine(out, FormatC("%d", ALBUM_FILE_VERSION));
    out += RecordsText(page, false);
    if (extras.nPixelsPerInch > 0)
        AppendLine(out, FormatC("%s %d", kPixelsPerInchKey, extras.nPixelsPerInch));
    if (page.fWidthInches > 0.0f && page.fHeightInches > 0.0f)
        AppendLine(out,
                   FormatC("%s %.3f %.3f", kPageInchesKey, static_cast<double>(page.fWidthInches),
                           static_cast<double>(page.fHeightInches)));
    if (!extras.recoveredAlbum.empty() &&
        extras.recoveredAlbum.find_first_of("\r\n") == std::string::npos)
        AppendLine(out, std::string(kRecoveredAlbumKey) + " " + extras.recoveredAlbum);
    // Unknown lines before the blocks, so that none of them can join a block.
    for (const std::string& line : extras.unknownLines)
        AppendLine(out, line);
    for (const std::string& line : page.unknownLines)
        AppendLine(out, std::string(kFirstPageLineKey) + " " + line);
    for (std::size_t i = 1; i < pages.size(); ++i)
        AppendPageBlock(out, pages[i], i + 1);
    for (const std::string& line : extras.unreadPages)
        AppendLine(out, line);
    return out;
}
