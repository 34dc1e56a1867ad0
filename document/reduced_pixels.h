// Pictures held smaller than their records' pixels: a page shown small takes
// each JPEG picture decoded at the smallest scale that still gives three
// pixels for each one drawn, and a sharper decode when it is shown larger.
#pragma once

#include "records/page_item.h"

// The size of an item's pPixels.
int PixelsWidth(const PageItem& item);
int PixelsHeight(const PageItem& item);

// Whether the item's pixels are a reduced decode (smaller than its record's).
bool HasReducedPixels(const PageItem& item);

// The scale (the denominator of 1/2, 1/4 or 1/8 of the file's size) a crop
// of cropW x cropH record (half-size) pixels drawn at drawnW x drawnH is
// decoded at: the smallest that keeps three pixels for every one drawn, for
// shrunk from three times its size the picture looks as from half size
// (closer, detail is lost: a decode at 1/4 for a place of 0.7 times its
// pixels measured 1.2 dB below the half-size one).
int ReducedScaleDenom(long long cropW, long long cropH, long long drawnW, long long drawnH);

// The same for a picture item drawn at scale (0: not known, half size).
int ReducedScaleDenom(const PageItem& item, float scale);

// Whether the item's pixels are good for its place drawn at scale: its
// record's own, or a reduced decode keeping three pixels for each drawn.
bool PixelsHoldScale(const PageItem& item, float scale);

// Gives the item the decoded picture's pixels: a reduced decode (width
// below half the file's upright size) keeps the record's size at half the
// file's and notes its own.
struct DecodedPicture;
void TakeDecodedPixels(PageItem& item, DecodedPicture& picture);

// The item as its pixels are, for drawing them: nSrcWidth x nSrcHeight and the
// crop in pPixels' own pixels.
void ToPixelUnits(PageItem& item);
