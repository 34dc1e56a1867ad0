// Decoding JPEG files into PictureBuffers.
#pragma once

#include "platform/win/wintypes.h"

#include <cstddef>
#include <string>
#include <vector>

// The JPEG scale a denominator asks for: 1, 2, 4 or 8 (anything else is 1).
inline int JpegScaleDenom(int nScaleDenom) {
    return nScaleDenom == 2 || nScaleDenom == 4 || nScaleDenom == 8 ? nScaleDenom : 1;
}

// Decodes path at 1/nScaleDenom size (1, 2, 4 or 8) into a new malloc'ed
// PictureBuffer. Returns TRUE and fills the outputs on success; on any
// failure returns FALSE with the outputs untouched and nothing left allocated.
// The pixels are turned upright by the orientation *pOrientation asks for
// (1 to 8), or by the file's EXIF tag when it is ORIENTATION_FROM_FILE or
// pOrientation is null; the orientation used goes back into *pOrientation.
BOOL ReadJpegPicture(const char* path, unsigned char** ppPixels, int* pWidth, int* pHeight,
                     int nScaleDenom, int* pOrientation = nullptr);

// What a decode learns of the picture beyond its pixels.
struct JpegDetails {
    // An RGB or gray picture's embedded colour profile (empty when none),
    // for the caller to apply; a CMYK picture's is used in the decode.
    std::vector<unsigned char> profile;
    bool gray = false; // one component: the RGB pixels are gray
    // The upright picture's size in its file.
    int fullWidth = 0;
    int fullHeight = 0;
    // The library's first word of damaged data (the file cut short, a bad
    // code); the parts it could not decode are gray. Empty when whole.
    std::string damage;
};

// The same, safe on any thread: what ReadJpegPicture writes to stderr (one
// line naming the file and why it is refused; the library itself prints
// nothing) is appended to log instead. Gray pictures come out
// as RGB, CMYK ones converted to sRGB; the rest goes into *pDetails.
BOOL ReadJpegPictureLogged(const char* path, unsigned char** ppPixels, int* pWidth, int* pHeight,
                           int nScaleDenom, std::string& log, int* pOrientation = nullptr,
                           JpegDetails* pDetails = nullptr);

// The same from a file's bytes held in memory; name stands for the file in
// the messages.
BOOL ReadJpegBytesLogged(const unsigned char* data, std::size_t size, const char* name,
                         unsigned char** ppPixels, int* pWidth, int* pHeight, int nScaleDenom,
                         std::string& log, int* pOrientation = nullptr,
                         JpegDetails* pDetails = nullptr);

// The memory decoding path needs beyond its output pixels, in bytes: the
// whole picture's coefficients for a progressive or multi-scan file, a
// little for any other. A file that cannot be read counts as the little.
std::size_t JpegDecodeWorkingSet(const char* path);
