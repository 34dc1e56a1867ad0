// The book a print service cuts: the trim (the finished page), the bleed
// that pictures run into beyond it and the safe margin inside it that
// important content keeps to.
#pragma once

#include <string>

// In inches. A trim of 0 x 0 is the album's own page.
struct BookFormat {
    double trimW = 0.0, trimH = 0.0;
    double bleed = 0.0, safe = 0.0;
};

// A rectangle in page pixels, edges as doubles (right and bottom beyond the
// last pixel).
struct BoxD {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// Places are page pixels from the trim's top-left corner: the bleed lies at
// negative places and beyond the trim's width and height.
struct PageBoxes {
    BoxD bleed, trim, safe;
};

// The boxes of a page of nPixelsPerInch, its trim format's (or, for a trim of
// 0 x 0, pageWidthInches x pageHeightInches).
PageBoxes BoxesInPixels(const BookFormat& format, double pageWidthInches, double pageHeightInches,
                        int nPixelsPerInch);

// A length such as "3mm", "0.5 cm" or "0.125in" into inches, within
// [0, maxInches]. False with one line of error naming option otherwise.
bool ParseLength(const std::string& option, const std::string& text, double maxInches,
                 double& inches, std::string& error);

// inches as millimetres with one decimal, "5.0 mm".
std::string Millimetres(double inches);
