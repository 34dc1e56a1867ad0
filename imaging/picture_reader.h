// Reading a picture file of any format the program knows into its 8-bit RGB
// sRGB pixels. The reader is chosen by what the file holds, not by its name:
// JPEG (gray, RGB, CMYK), PNG, WebP, TIFF, and HEIC, HEIF and AVIF. A file no
// reader claims goes to the JPEG reader, whose messages say why it is
// refused. Transparent pixels are laid over white (the page); an embedded
// colour profile is honoured, and a picture without one is taken as sRGB.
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
    int fullWidth = 0;   // the upright picture's size in its file
    int fullHeight = 0;
    bool colourManaged = false; // its colours came through its embedded profile
    // Why it was refused (not ok), or what is wrong with a picture read only
    // in part (damaged: the rest is gray), for the user; no file name.
    std::string problem;
    bool damaged = false;
};

// The messages of one reading are one line in log, naming the file: why it
// is refused, or what is wrong with what was read (a profile that cannot be
// used, damaged data). A line about a picture that was read is given once
// in the program's run, however often the picture is decoded again.

// Reads path at 1/nScaleDenom of its size (1, 2, 4 or 8; a reduced size is
// rounded up as JPEG's scaling rounds), turned upright by
// orientation (1 to 8) or, for ORIENTATION_FROM_FILE, by the file's own. Safe
// on any thread: the reader's messages are appended to log.
DecodedPicture ReadPicture(const std::string& path, int nScaleDenom, int orientation,
                           std::string& log);
// The same, its messages written to stderr.
DecodedPicture ReadPicture(const std::string& path, int nScaleDenom,
                           int orientation = ORIENTATION_FROM_FILE);

// The same from a file's bytes held in memory (a clipboard's, say); name
// stands for the file in the messages.
DecodedPicture ReadPictureBytes(const unsigned char* data, std::size_t size, int nScaleDenom,
                                int orientation, const std::string& name, std::string& log);

// How many pictures were read only in part (damaged data) in the
// program's run.
std::size_t DamagedPicturesRead();

// The memory decoding path needs beyond its output pixels, in bytes, for the
// decode budget of CPictureDecoder.
std::size_t PictureWorkingSet(const std::string& path);

// The file-name endings of the formats read, lower case with their dot, for
// file dialogs and dropped files.
const std::vector<std::string>& PictureFileEndings();
