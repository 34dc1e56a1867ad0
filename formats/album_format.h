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

#include "document/page.h"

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
};

enum class AlbumRefusal { None, Malformed, WrongVersion };

// An album's page as its file holds it: each record an item without pixels.
// A picture keeps the head line's size, and its two path lines, in the
// file's backslash form, in recordRelLine and recordFullLine; its szPath and
// szRelPath are empty. The page's inches are those of "PageInches" (0 when
// not recorded), and its slots the default ones (an album records none).
struct AlbumParse {
    AlbumRefusal refusal = AlbumRefusal::None;
    Page page;
    AlbumExtras extras;
};

// Reads a whole album file's text. Any malformed part of the records refuses
// the whole file; of what follows them, only the known extras are taken.
AlbumParse ParseAlbumText(const std::string& text);

// The file's text for the page's items (a picture's path lines are its
// recordRelLine and recordFullLine), then its inches when known and the
// extras that are set (the items' orientations always); every number in the
// C locale.
std::string FormatAlbumText(const Page& page, const AlbumExtras& extras = {});

// The range of pixels per inch an album may record (that --ppi accepts).
constexpr int MIN_ALBUM_PPI = 1;
constexpr int MAX_ALBUM_PPI = 1000;
