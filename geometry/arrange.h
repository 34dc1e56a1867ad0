// Align, distribute and centre: new places for a selection of items, in
// page pixels, each item keeping its size.
#pragma once

#include "platform/win/wintypes.h"

#include <vector>

enum class Arrange {
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignTop,
    AlignMiddle,
    AlignBottom,
    DistributeHorizontally,
    DistributeVertically,
    CentreOnPage,
};

// The places after the arrangement. Alignments line the places up with the
// selection's bounds, or with the page's when there is one place.
// Distributing leaves the outermost places where they are and makes the gaps
// between neighbours equal (the rest of a division goes to the first gaps);
// it needs three places, and changes nothing with fewer. Centre on Page moves
// the selection as a whole so that its bounds are centred on the page.
std::vector<RECT> ArrangePlaces(Arrange how, const std::vector<RECT>& places, int pageWidth,
                                int pageHeight);

// The smallest rectangle holding every place (empty for none).
RECT BoundsOf(const std::vector<RECT>& places);

// The shift nearest (dx, dy) that keeps a group with these bounds on a page
// of width x height, as a drag keeps one item: a group larger than the page
// keeps to its right and bottom edges.
POINT KeepGroupOnPage(const RECT& bounds, int dx, int dy, int width, int height);

// Smart guides: how far (dx, dy) a moving box is pulled so that one of its
// edges or its centre lines up with an edge or centre of another box or of
// the page, within reach pixels (the nearest wins, on each axis alone), and
// the lines it then lies on (-1 for none).
struct GuideSnap {
    int dx = 0;
    int dy = 0;
    int guideX = -1;
    int guideY = -1;
};
GuideSnap SnapToGuides(const RECT& moving, const std::vector<RECT>& others, int pageWidth,
                       int pageHeight, int reach);
