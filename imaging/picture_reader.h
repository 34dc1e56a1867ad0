// Reading a picture file of any format the program knows into its 8-bit RGB
// pixels. The reader is chosen by what the file holds, not by its name; JPEG
// is one reader behind this seam, and the one a file no reader claims is
// given to (so that its messages say why it is refused).
#pragma once

#include "imaging/orientation.h"

#include <cstddef>
#include <string>
#include <vector>

// One decoded picture; pixels (malloc'ed, width x height x 3, rows top to
// bottom) belong to whoever takes it.
struct DecodedPicture {
    bool ok = false;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int orientation = 1; // the orientation the pixels were turned upright by
};

// Reads path at 1/nScaleDenom of its size (1 or 2), turned upright by
// orientation (1 to 8) or, for ORIENTATION_FROM_FILE, by the file's own. Safe
// on any thread: the reader's messages are appended to log.
DecodedPicture ReadPicture(const std::string& path, int nScaleDenom, int orientation,
                           std::string& log);
// The same, its messages written to stderr.
DecodedPicture ReadPicture(const std::string& path, int nScaleDenom,
                           int orientation = ORIENTATION_FROM_FILE);

// The memory decoding path needs beyond its output pixels, in bytes, for the
// decode budget of CPictureDecoder.
std::size_t PictureWorkingSet(const std::string& path);

// The file-name endings of the formats read, lower case with their dot, for
// file dialogs and dropped files.
const std::vector<std::string>& PictureFileEndings();
