/*
 * Lays out a tool bar of text buttons above a QPrintPreviewWidget and drives that widget's paging,
 * one- or two-page mode and zoom. The caller's paint function records the pages whenever the
 * widget asks for them, and the screen-pixels-per-dot scale in effect at that moment is remembered
 * first. Resizes and preview changes restart a 50 ms single-shot timer; when it fires, the pages
 * are recorded again if the scale now shown has drifted too far from the recorded one. Print and
 * Close only call the onPrint and onClose callbacks, leaving the ending of the preview to their
 * owner.
 */
#include "platform/qt/preview_view.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QKeyEvent>
#include <QPrinter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Zoom In goes at most two steps of 1.5 beyond the fitted page, so at most 2.25 times the fitted
// size.
constexpr int kMaxZoom = 2;
}

CPreviewView::CPreviewView(QPrinter* printer, int nPages, std::function<void(QPrinter*)> paint,
                           QWidget* parent)
    : QWidget(parent), m_pWidget(new QPrintPreviewWidget(printer, this)), m_pPrinter(printer) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    column->addWidget(m_pWidget, 1);
    m_pPrint = AddButton("Print...", [this] {
        if (onPrint)
            onPrint();
    });
    m_pNext = AddButton("Next Page", [this] {
        m_pWidget->setCurrentPage(m_pWidget->currentPage() + 1);
        UpdateButtons();
    });
    m_pPrev = AddButton("Prev Page", [this] {
        m_pWidget->setCurrentPage(m_pWidget->currentPage() - 1);
        UpdateButtons();
    });
    // SetPages also resets the zoom, so switching modes always shows the fitted view.
    m_pPages = AddButton("Two Page", [this] { SetPages(m_nPages == 1 ? 2 : 1); });
    m_pZoomIn = AddButton("Zoom In", [this] {
        ++m_nZoom;
        m_pWidget->zoomIn(1.5);
        UpdateButtons();
    });
    m_pZoomOut = AddButton("Zoom Out", [this] {
        // The step back to zero uses fitInView instead of dividing by 1.5, so zoom step 0 always
        // means the fitted view.
        if (--m_nZoom <= 0) {
            m_nZoom = 0;
            m_pWidget->fitInView();
        } else {
            m_pWidget->zoomOut(1.5);
        }
        UpdateButtons();
    });
    m_pClose = AddButton("Close", [this] {
        if (onClose)
            onClose();
    });
    for (QToolButton* b : {m_pPrint, m_pNext, m_pPrev, m_pPages, m_pZoomIn, m_pZoomOut, m_pClose})
        bar->addWidget(b);
    bar->addStretch(1);
    // The page is recorded once; zooming and paging redraw the recording.
    connect(m_pWidget, &QPrintPreviewWidget::paintRequested, this, [this, paint](QPrinter* p) {
        // Taken before painting, so RecordAgainIfRescaled compares against the scale this
        // recording was made for.
        m_recordedScale = ShownPixelsPerDot();
        paint(p);
    });
    m_rescaled.setSingleShot(true);
    m_rescaled.setInterval(50);
    connect(&m_rescaled, &QTimer::timeout, this, [this] { RecordAgainIfRescaled(); });
    connect(m_pWidget, &QPrintPreviewWidget::previewChanged, this, [this] {
        UpdateButtons();
        // Restarting the timer folds several changes within 50 ms into a single check.
        m_rescaled.start();
    });
    setFocusPolicy(Qt::StrongFocus);
    SetPages(nPages == 2 ? 2 : 1);
}

QToolButton* CPreviewView::AddButton(const QString& text, std::function<void()> action) {
    auto* b = new QToolButton(this);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(b, &QToolButton::clicked, this, [action] { action(); });
    return b;
}

int CPreviewView::PageCount() const {
    return m_pWidget->pageCount();
}

QToolButton* CPreviewView::Button(const QString& text) const {
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void CPreviewView::SetPages(int nPages) {
    m_nPages = nPages;
    if (nPages == 2)
        m_pWidget->setViewMode(QPrintPreviewWidget::FacingPagesView);
    else
        m_pWidget->setViewMode(QPrintPreviewWidget::SinglePageView);
    // A new view mode refits the page, so the zoom count restarts at zero to match it.
    m_nZoom = 0;
    m_pWidget->fitInView();
    UpdateButtons();
}

void CPreviewView::UpdateButtons() {
    const int count = m_pWidget->pageCount();
    const int current = m_pWidget->currentPage();
    // Pages count from 1: with 3 pages, Next is disabled on page 3 and Prev on page 1.
    m_pNext->setEnabled(current < count);
    m_pPrev->setEnabled(current > 1);
    m_pPages->setText(m_nPages == 1 ? "Two Page" : "One Page");
    m_pZoomIn->setEnabled(m_nZoom < kMaxZoom);
    m_pZoomOut->setEnabled(m_nZoom > 0);
}

double CPreviewView::ShownPixelsPerDot() const {
    // A zoom factor of 1 shows the sheet at its size in the widget's logical inches.
    const int dpi = m_pPrinter ? m_pPrinter->logicalDpiY() : 0;
    // Example: zoom factor 0.5, 96 logical dpi, pixel ratio 2 and a 600 dpi printer give 0.5 * 96
    // * 2 / 600 = 0.16. With no printer or a zero dpi the result is 0, which RecordAgainIfRescaled
    // treats as unknown.
    return dpi > 0 ? m_pWidget->zoomFactor() * logicalDpiY() * devicePixelRatioF() / dpi : 0.0;
}

void CPreviewView::RecordAgainIfRescaled() {
    const double shown = ShownPixelsPerDot();
    // Recorded at 0.16, the pages are recorded again when shown below 0.1552 or above 0.24;
    // anything in between reuses the recording.
    if (m_recordedScale > 0.0 && shown > 0.0 &&
        (shown < m_recordedScale * 0.97 || shown > m_recordedScale * 1.5))
        m_pWidget->updatePreview();
}

void CPreviewView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The check waits for the timer, so a dragged resize records the pages again once it settles,
    // not at every step.
    m_rescaled.start();
}

void CPreviewView::keyPressEvent(QKeyEvent* e) {
    // Esc closes the preview, wherever in it the focus is.
    if (e->key() == Qt::Key_Escape && onClose) {
        onClose();
        return;
    }
    QWidget::keyPressEvent(e);
}
