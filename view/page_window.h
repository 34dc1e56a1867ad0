// The page view inside a window of its own with the scroll bars that move
// over a page larger than the window; the frame shows this window.
#pragma once

class CZelbrinView;
class QWidget;

// Makes the window around view (which it takes as a child) and returns it.
QWidget* MakePageWindow(CZelbrinView* view, QWidget* parent);
