// The readers behind the picture-reader seam for the formats other than
// JPEG, each through the library made for its format. Each reads a whole
// file held in memory into 8-bit RGB pixels at full size; the seam scales,
// converts the colours and turns the pixels upright.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A reader's picture: full-size RGB pixels (malloc'ed, rows top to bottom;
// transparent pixels already laid over white), the embedded colour profile
// (empty when none), whether the picture is gray, and the orientation the
// file records.
struct RawPicture {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> icc;
    int fileOrientation = 1;
    bool gray = false; // a gray picture: each pixel's samples are equal
    // Its data ended or broke off part way: what was read, the rest gray.
    bool damaged = false;
};

// Whether a picture of width x height pixels from a file of fileBytes may be
// decoded to 1/denom of its size: its rows not too wide, its pixels not too
// many, and not a tiny file that claims a huge picture. A refusal is logged.
bool PictureSizeAllowed(unsigned long long width, unsigned long long height,
                        unsigned long long fileBytes, int denom, const std::string& name,
                        std::string& log);

// Each returns false, with nothing allocated and the reason logged, when the
// data is not a picture of its format it can read.
bool ReadPng(const unsigned char* data, std::size_t size, int denom, const std::string& name,
             RawPicture& out, std::string& log);
bool ReadWebp(const unsigned char* data, std::size_t size, int denom, const std::string& name,
              RawPicture& out, std::string& log);
bool ReadTiff(const unsigned char* data, std::size_t size, int denom, const std::string& name,
              RawPicture& out, std::string& log);
bool ReadHeif(const unsigned char* data, std::size_t size, int denom, const std::string& name,
              RawPicture& out, std::string& log);

// libtiff's messages are not the user's (the reader says why it refuses):
// they are silenced, once for the whole program.
void SilenceTiffMessages();

// An 8-bit sample that was alpha-weighted against white: value over white.
inline unsigned char OverWhite(unsigned value, unsigned alpha) {
    return static_cast<unsigned char>((value * alpha + 255u * (255u - alpha) + 127u) / 255u);
}
