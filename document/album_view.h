// What the document asks of the view that shows it.
#pragma once

#include "geometry/page_math.h"

struct PageItem;

class CAlbumView {
public:
    // The last item becomes the selected, floating item; the background is rebuilt.
    virtual void SelectTopItem() = 0;
    // The whole page is drawn again.
    virtual void RedrawPage() = 0;
    // The page is drawn again with the document's selection as it is (each
    // selected item framed).
    virtual void ShowSelection() { RedrawPage(); }
    // Height and width of the page (the view's client area) in pixels.
    virtual void GetClientExtent(int& nHeight, int& nWidth) = 0;
    // The page's inches and the pixels per inch of the items' places; 0
    // where the view does not know them (nothing is converted or recorded
    // then).
    virtual PageMetrics GetPageMetrics() { return {}; }
    // The width a text item's box of nBoxHeight pixels needs to show its
    // widest line whole; 0 when the view cannot measure text.
    virtual int TextWidth(const PageItem& /*item*/, int /*nBoxHeight*/) { return 0; }
    // The device pixels a page pixel is drawn at in the window (its zoom on
    // its screen); 0 where the view does not know (pictures are then held
    // at half size).
    virtual float PictureScale() { return 0.0f; }

protected:
    ~CAlbumView() = default;
};
