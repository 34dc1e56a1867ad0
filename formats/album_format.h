// The album file's text, with no file access, dialogs or picture decoding:
// the parser turns the text into records or says why it refuses it, the
// writer turns records into the text.
//
// Every line ends with CR LF, a line break inside a text too (so such a break
// stands as CR CR LF). Reading skips empty lines. Head line: kind, source
// width and height; a picture (kind 0) then has its relative and full path,
// any other kind is a text record: the text closed by "^", the font, the
// colour and styles. Both end with the place and source rectangles, each
// written top, left, bottom, right.
#pragma once

#include "records/page.h"

#include <string>
#include <vector>

constexpr int ALBUM_FILE_VERSION = 4;

// What an album records after its last record, where a version-4 reader
// stops reading: one line each, a key and its values ("PixelsPerInch 87",
// "PageInches 7.500 10.000"). Lines of unknown keys are kept and written
// back after the known ones; values out of range are ignored; of a key given
// more than once the first line counts and the others are dropped. So a
// later addition needs no new format.
struct AlbumExtras {
    int nPixelsPerInch = 0; // the resolution of every rcPlace; 0: not recorded
    // "Orientation 1 6 0 8": one value per record, 1 to 8 for a picture, 0 for
    // a text. Empty when not recorded, or when the line does not match the
    // records (then orientationProblem says why).
    std::vector<int> orientations;
    std::string orientationProblem;
    // A recovery copy's "RecoveredAlbum <path>": the album it is a copy of
    // (empty for an untitled page, or in an album itself).
    std::string recoveredAlbum;
    // The lines of keys this version does not know, in their order.
    std::vector<std::string> unknownLines;
    // A further page's block that does not read (or is out of order), kept
    // whole with every block after it, and why (see AlbumParse).
    std::vector<std::string> unreadPages;
    std::string pagesProblem;
};

enum class AlbumRefusal { None, Malformed, WrongVersion };

// An album's pages as its file holds them: each record an item without
// pixels. A picture keeps the head line's size, and its two path lines, in
// the file's backslash form, in recordRelLine and recordFullLine; its szPath
// and szRelPath are empty. Every page has the inches of "PageInches" (0 when
// not recorded), and the slots of its "Template" line, else the default ones.
//
// Page 1 is the records a version-4 reader reads. Each further page follows
// after the extras as a block that such a reader keeps as unknown lines:
// "Page N", then the page's own lines, each behind "PageLine ": its record
// count, its records and its "Orientation" line, written as page 1's are.
// Page 1's own unknown lines (those a further page brought from its block
// when it became page 1) follow the extras, each behind "FirstPageLine ".
// A block that does not read (or is out of order) is kept whole, with the
// blocks after it, in the extras' unreadPages, so that a save writes it back.
struct AlbumParse {
    AlbumRefusal refusal = AlbumRefusal::None;
    std::vector<Page> pages; // at least one when the album is read
    AlbumExtras extras;
    // Whether each page's "Template" line (its layout template's slots, none
    // used) was read: a page without one has the default slots.
    std::vector<bool> templateRead;
};

// Reads a whole album file's text. Any malformed part of page 1's records
// refuses the whole file; of what follows them, only the known extras and
// page blocks are taken.
AlbumParse ParseAlbumText(const std::string& text);

// The file's text for the pages' items (a picture's path lines are its
// recordRelLine and recordFullLine), then the first page's inches when known
// and the extras that are set (the items' orientations always), the lines of
// unknown keys, the blocks of the further pages and the unread ones; every number in the C locale.
// An album of one page is written exactly as a version-4 writer writes it.
std::string FormatAlbumText(const std::vector<Page>& pages, const AlbumExtras& extras = {});
inline std::string FormatAlbumText(const Page& page, const AlbumExtras& extras = {}) {
    return FormatAlbumText(std::vector<Page>{page}, extras);
}

// The range of pixels per inch an album may record (that --ppi accepts).
constexpr int MIN_ALBUM_PPI = 1;
constexpr int MAX_ALBUM_PPI = 1000;
