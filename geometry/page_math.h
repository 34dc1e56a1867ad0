// The page's arithmetic: pixels per inch, grid geometry, scaled rectangles and
// text heights. Every conversion to integer truncates toward zero.
#pragma once

#include "platform/win/wintypes.h"

// View pixels per inch for a screen vertRes pixels high (130 pixels are left
// for the frame, menu, bars and task bar).
int ComputePixelsPerInch(int vertRes, float pageHeightInches);

// The printer's printable area: its dots across and down, and its dots per
// inch across.
struct PrintableArea {
    int nWidthDots = 0;
    int nHeightDots = 0;
    int nDpi = 0;
};

// The album page as a view lays it out: its size in inches (the printable
// area's, or as an album recorded it), the printer's resolution, and the
// view's pixels per inch, the unit of every item's place. The window and the
// page without a window both take it from here; 0 where not known.
struct PageMetrics {
    int nPrinterDpi = 0;
    float fWidthInches = 0.0f;
    float fHeightInches = 0.0f;
    int nPixelsPerInch = 0;
};
// The page's inches and the printer's resolution from a printable area (both
// sides divided by the resolution across); false, nothing changed, when the
// resolution is not positive.
bool PageFromPrinter(const PrintableArea& area, PageMetrics& page);
// The page in view pixels (each side truncated): the client area that shows it.
SIZE PageExtentOf(const PageMetrics& page);

// The grid and the snapping switches of a view; a switch is on when it is 1
// (a stored preference may hold any number).
struct GridSettings {
    int bSnapToGrid = 0;
    int bShowGrid = 0;
    float fVertSpacing = 1.0f; // inches between horizontal gridlines
    float fHorizSpacing = 1.0f;
    int bSnapToTemplate = 0;
    int bSmartGuides = 1; // moved items snap to other items and the page
};

struct GridGeometry {
    int stepX = 0; // distance between vertical gridlines, pixels
    int stepY = 0;
    int linesX = 0; // index of the last vertical gridline
    int linesY = 0;
};
// Grid of a W x H client area; a step that truncates to 0 gives no lines but
// the one at 0.
GridGeometry ComputeGridGeometry(int width, int height, float horizSpacing, float vertSpacing,
                                 float pageWidthInches, float pageHeightInches);

// A rectangle whose coordinates may lie beyond the 32-bit range.
struct Rect64 {
    long long left, top, right, bottom;
};

// A page rectangle at a scale: each coordinate times the scale (in single
// precision), truncated. Rect64 keeps every product of a 32-bit coordinate and
// a finite scale; RECT holds them within the 32-bit range.
Rect64 ScaleRect64(const RECT& rc, float scale);
RECT ScaleRect(const RECT& rc, float scale);

// A place recorded at fromPpi pixels per inch in pixels of toPpi: each
// coordinate rounded to the nearest, held within the 32-bit range (clipped,
// when given, says whether one had to be held). Both resolutions positive.
RECT PlaceAtResolution(const RECT& rc, int fromPpi, int toPpi, bool* clipped = nullptr);

// Character height of a text item's font: four fifths of the box height,
// divided by the line count (no lines counts as one), held within the int range.
int TextCharHeight(long long boxHeight, int nLines);

// The full-size source rectangle of a half-size crop: coordinates doubled, then
// right and bottom brought back inside a full size of odd width or height;
// held within the 32-bit range.
RECT FullSizeSource(const RECT& halfSource, int fullWidth, int fullHeight);

// True when a picture drawing can be handed over whole: the crop lies inside the
// picture and the scaled place within +-2^29, so the transfer maps every pixel
// from the full rectangles (clipping only what it writes) and allocates nothing
// beyond the picture. Otherwise VisiblePicturePart cuts it first.
bool WholePictureTransfer(const Rect64& dest, const RECT& src, int picWidth, int picHeight);

// The part of a picture drawing that can be seen: dest (the scaled place) cut
// to the target's clip box and src (the crop, rows counted upward) cut to the
// picture's width x height, each cut carried over to the other in proportion,
// with the source rounded outward to whole pixels. False when nothing of it
// shows (or a rectangle is empty or turned over). Drawings wholly inside both
// come back unchanged, so that they keep their exact pixel mapping.
bool VisiblePicturePart(const Rect64& dest, const RECT& src, int picWidth, int picHeight,
                        const RECT& target, RECT& outDest, RECT& outSrc);
