// Colour management through lcms2: the page is sRGB, and a picture that says
// what its colours mean (an embedded ICC profile) is converted to sRGB when
// it is decoded. Transforms are made once per distinct profile and shared by
// every thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How a decoded picture's samples are laid out before they become RGB.
enum class SampleLayout {
    Rgb,         // 3 bytes a pixel
    Cmyk,        // 4 bytes a pixel, 0 = no ink
    CmykInverted // 4 bytes a pixel, 255 = no ink (Adobe's CMYK JPEGs)
};

// Converts count RGB pixels in place from the colours icc describes to sRGB
// (relative colorimetric, black-point compensation). grayPixels tells that
// they come from a gray picture (each pixel's samples equal): a gray profile
// fits those alone, an RGB profile the others. Nothing changes, and true is
// returned, for an empty profile. A profile that cannot be used (damaged, or
// of a colour space that does not fit the pixels) leaves the pixels as they
// are, says so in log and returns false.
bool ConvertRgbToSrgb(unsigned char* rgb, std::size_t count, const std::vector<unsigned char>& icc,
                      bool grayPixels, const std::string& name, std::string& log);

// Turns count CMYK pixels (4 bytes each) into RGB pixels (3 bytes each) in
// out: through icc when it is a usable CMYK profile, else through the
// default CMYK profile of the system, else by the plain formula.
void ConvertCmykToSrgb(const unsigned char* cmyk, std::size_t count, SampleLayout layout,
                       const std::vector<unsigned char>& icc, unsigned char* out,
                       const std::string& name, std::string& log);

// Chromaticities (x, y) of an RGB colour space: red, green, blue, white.
struct Chromaticities {
    double red[2], green[2], blue[2], white[2];
};
// The ICC profile of an RGB space of those chromaticities whose channels
// follow a pure gamma, or the sRGB curve when gamma is 0; empty when it
// cannot be made.
std::vector<unsigned char> MakeRgbProfile(const Chromaticities& space, double gamma);

// The sRGB profile that exported pictures carry.
const std::vector<unsigned char>& SrgbProfileBytes();
