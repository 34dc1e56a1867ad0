/*
 * Builds the window that holds the page view: a grid with no margins or spacing, the view in the
 * top-left cell, a vertical scroll bar to its right and a horizontal one below it, and both bars
 * handed to the view.
 */
#include "view/page_window.h"

#include "view/zelbrin_view.h"

#include <QGridLayout>
#include <QScrollBar>

QWidget* MakePageWindow(CZelbrinView* view, QWidget* parent) {
    auto* window = new QWidget(parent);
    window->setObjectName("pageWindow");
    auto* grid = new QGridLayout(window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* horz = new QScrollBar(Qt::Horizontal, window);
    auto* vert = new QScrollBar(Qt::Vertical, window);
    grid->addWidget(view, 0, 0);
    grid->addWidget(vert, 0, 1);
    grid->addWidget(horz, 1, 0);
    view->AttachScrollBars(horz, vert);
    return window;
}
