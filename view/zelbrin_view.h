// The page view: the client area is the page. Items stand in view pixels;
// the page's inches come from the printer's printable area.
#pragma once

#include "document/album_view.h"
#include "records/page_item.h"
#include "render/page_drawing.h"
#include "platform/qt/view.h"
#include "geometry/mouse_math.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

class CBitmap;
class CDC;
class CZelbrinDoc;
class QScrollBar;
struct Finding;

class CZelbrinView : public CView, public CAlbumView {
    Q_OBJECT
public:
    explicit CZelbrinView(QWidget* parent = nullptr);
    ~CZelbrinView() override;

    CZelbrinDoc* GetDocument() const;
    // Shows pDoc and lets it reach this view.
    void AttachDocument(CZelbrinDoc* pDoc);

    // Page geometry (zelbrin_view_geometry.cpp): the page's inches from the
    // printer's printable area, the view's pixels per inch from the screen.
    void LoadPrinterMetrics(CDC* pPrinterDC);
    const PageMetrics& Metrics() const { return m_metrics; }
    // Takes other metrics (the frame and the grid follow at the next layout).
    void SetMetrics(const PageMetrics& metrics) { m_metrics = metrics; }
    // The frame fits the page again when its size changed, the grid
    // follows, the page is redrawn.
    void UpdatePageLayout();
    // Fixes the pixels per inch for every view made afterwards instead of
    // deriving it from the screen (0 derives it again).
    static void SetFixedPixelsPerInch(int ppi);
    // The grid and the snapping switches; setting them computes the grid's
    // lines again (the page is not redrawn).
    const GridSettings& Grid() const { return m_grid; }
    void SetGrid(const GridSettings& grid);
    // The gridlines the settings give on this page.
    const GridGeometry& GridLines() const { return m_gridLines; }

    // Zoom and scrolling (zelbrin_view_zoom.cpp). The zoom is screen pixels
    // per page pixel, from 25 % to 800 %; items, the album and every output
    // stay in page pixels. The client area is in device pixels: a page pixel
    // is DeviceScale() of them, and page (0, 0) lies at PageOrigin().
    double Zoom() const { return m_zoom; }
    // Zooms to z (held within the steps' range), keeping the page point under
    // the client point anchor where it is (the client area's centre without one).
    void SetZoom(double z);
    void ZoomAbout(double z, POINT anchor);
    // The zoom at which the whole page fits w x h screen pixels.
    double FitZoom(int w, int h) const;
    float DeviceScale() const;
    POINT PageOrigin() const;
    // A page rectangle or point in client pixels, and a client point on the page.
    RECT ClientRectOf(const RECT& rcPage) const;
    POINT ClientPointOf(POINT page) const;
    POINT PagePointOf(POINT client) const;
    // The zoomed page in client pixels, and the client area's top-left in it
    // while the page is larger than the window.
    QSize ContentSize() const;
    QPoint ScrollPosition() const { return m_scroll; }
    void ScrollTo(QPoint position);
    // Scroll bars that follow the page and move it; the view owns neither.
    void AttachScrollBars(QScrollBar* pHorz, QScrollBar* pVert);

    // The document's view (CAlbumView).
    void RedrawPage() override;
    void SelectTopItem() override;
    void ShowSelection() override;

    // Rendering (zelbrin_view_render.cpp).
    // The page's item drawing, shared with export and printing.
    void DrawPageItem(PageItem item, CDC* pDC, float fScale);
    CPageDrawing& PageDrawing() { return m_drawing; }
    // Item nIndex becomes the selection, brought to the top and floating;
    // the background is drawn again without it.
    void SelectItem(int nIndex);
    // Frames every selected item.
    void DrawSelectionFrame();
    void RepaintFloatingItem(PageItem item, CDC* pDC);
    // The rubber band of a drag begun on the empty page; empty between drags.
    RECT CurrentBand() const { return m_band; }
    // Whether item nIndex is drawn into the background (not floating).
    bool IsItemDrawn(int nIndex) const;
    // The off-screen background (tests and export read it).
    CBitmap* OffscreenBitmap() const { return m_pOffscreenBitmap.get(); }

    // The drag under way (DRAG_NONE between drags) and the edge it crops.
    DragMode CurrentDrag() const { return m_drag.mode; }
    CropEdge CurrentCropEdge() const { return m_drag.edge; }

    // Printing: a print job (not the preview) first names the pictures that
    // print below the "MinimumPrintPpi" setting and asks whether to go on.
    bool ConfirmPrintResolution();
    // Names the missing pictures whose places will be blank when the page
    // (or every page) is printed or exported; true to go on.
    bool ConfirmBlankPlaces(const char* what, bool bEveryPage);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // What the framework calls through CView and CAlbumView.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    void OnPaint() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    PageMetrics GetPageMetrics() override { return m_metrics; }
    void GetClientExtent(int& nHeight, int& nWidth) override;
    int TextWidth(const PageItem& item, int nBoxHeight) override;
    float PictureScale() override { return DeviceScale(); }
    // Mouse editing (zelbrin_view_mouse.cpp): select, move, size from a
    // corner, crop at an edge, edit a text by double-click; the pointer shows
    // what a press would do.
    void OnLButtonDown(UINT nFlags, POINT point) override;
    void OnMouseMove(UINT nFlags, POINT point) override;
    void OnLButtonUp(UINT nFlags, POINT point) override;
    void OnLButtonDblClk(UINT nFlags, POINT point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void wheelEvent(QWheelEvent* event) override;
    // The mouse handlers in page pixels; screen is the point in screen pixels
    // from the page's corner, where the handles' and edges' reach is measured.
    void PressAt(UINT nFlags, POINT point, POINT screen);
    void DragTo(POINT point);
    void ReleaseAt(POINT point);
    POINT ScreenPointOf(POINT client) const;
    RECT ScreenRectOf(const RECT& rcPage) const;
    // Printing: each page a sheet at the printer's resolution, pictures at
    // full size; the Print dialog's range chooses some pages.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Sets the pointer's shape; 0 when it is the standard arrow.
    int UpdateCursor();
    void DrawGridlines(CDC* pDC);

    // The handlers the message map calls.
    // The status-bar pane: the selected picture's print resolution.
    void OnUpdatePrintResolution(CCmdUI* pCmdUI);
    // Print Setup: the application printer's paper and orientation give the page.
    void OnFilePrintSetup();

    // Export Page: the page as a JPEG picture of a chosen size.
    void OnExportPage();
    // Export PDF: every page into one PDF file, pictures at most the
    // "PdfPixelsPerInch" setting's pixels per inch on paper.
    void OnExportPdf();
    // Check Book: the findings of the check before print over every page,
    // listed; double-clicking one shows its page and selects its item.
    void OnCheckBook();
    // The check's findings for every page, at the view's page size and pixels
    // per inch.
    std::vector<Finding> CheckBookFindings() const;
    // Lists the findings in the Check Book dialog; true when it ends with IDOK.
    bool ShowFindings(const std::vector<Finding>& findings, bool bBeforeExport);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);

    // Commands on the selected item and the grid.
    void OnTextColor();
    void OnUpdateTextColor(CCmdUI* pCmdUI);
    void OnShowGridlines();
    void OnUpdateShowGridlines(CCmdUI* pCmdUI);
    void OnGridlineSpacing();
    void OnSnapToGrid();
    void OnUpdateSnapToGrid(CCmdUI* pCmdUI);
    void OnSnapToTemplate();
    void OnUpdateSnapToTemplate(CCmdUI* pCmdUI);
    void OnZoomIn();
    void OnZoomOut();
    void OnActualSize();
    void OnFitPage();
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    void OnUpdateZoomPane(CCmdUI* pCmdUI);
    // The page drawn again after the zoom, the scroll position or the
    // client size changed; the scroll bars follow.
    void PageMoved();
    void UpdateScrollBars();
    // The window the page is seen in: the view and its scroll bars shown.
    QSize WindowSize() const;
    // Draws an item on screen: at the device scale, from the page's origin.
    void DrawOnScreen(const PageItem& item, CDC* pDC);
    // Draws the paper, the gridlines and every item but the skipped ones
    // into the background.
    void RenderBackground(const std::vector<int>& skipped);
    // Selection frames, three screen pixels thick.
    SIZE FrameSize() const;
    double m_zoom = 1.0;
    QPoint m_scroll;
    QScrollBar* m_pHorz = nullptr;
    QScrollBar* m_pVert = nullptr;
    bool m_bSettingBars = false;
    int m_wheelZoom = 0; // wheel turns short of a notch
    // Where a drag step last drew the floating item, in client pixels.
    RECT m_floatBox{};

    std::unique_ptr<CDC> m_pOffscreenDC;
    std::unique_ptr<CBitmap> m_pOffscreenBitmap;
    PageMetrics m_metrics{300, 8.0f, 10.5f, 72};
    GridSettings m_grid;
    GridGeometry m_gridLines;
    bool m_bFirstUpdate = true;
    bool m_bSharpening = false; // pictures decoded sharper are asked for
    void SharpenPicturesLater(int nMilliseconds);
    CPageDrawing m_drawing;
    // The items drawn into the background.
    std::set<ItemId> m_drawnItems;
    // The album page a printer's DC draws (0-based); -1: the current one.
    int m_nPrintPage = -1;
    // The page's metrics before a print job, put back when the job fails.
    PageMetrics m_jobMetrics;
    // Draws, at scale 1 and in array order, the part inside rcClip of every
    // text item that reaches into it: text stays above a floating picture
    // without being drawn over its own image.
    void DrawTextItems(CDC* pDC, const RECT& rcClip);
    // A drag from the press to the release.
    struct Drag {
        DragMode mode = DRAG_NONE;
        CropEdge edge = EDGE_NONE;
        RECT startPlace{}; // the item's place and crop at the press
        RECT startCrop{};
        SIZE startSize{};
        POINT offset{}; // the pointer from the item's top-left corner
        // The last point a step used, unclamped: a capture lost mid-drag
        // ends the drag there.
        POINT last{};
    };
    Drag m_drag;
    // A drag of several selected items: each one's place at the press.
    std::vector<std::pair<ItemId, RECT>> m_groupStart;
    // The rubber band: where its drag began, and the rectangle it spans.
    POINT m_bandStart{};
    RECT m_band{};
    bool m_bBand = false;
    // The background without the selected items, which are drawn above it.
    void FloatSelection();
    // How a move of item is limited: to the page, and snapped to the grid.
    MoveLimits MoveLimitsFor(const PageItem& item);
    // One step of a drag of several items, and of the rubber band.
    void MoveGroup(POINT point);
    void MoveBand(POINT point);
    // The commands of the selection (zelbrin_view_selection.cpp): the arrow
    // keys and the clipboard.
    void OnNudge(UINT nID);
    void OnSmartGuides();
    void OnUpdateSmartGuides(CCmdUI* pCmdUI);
    // Smart guides during a move: the item (or group) at place is pulled onto
    // the lines of the others and the page, unless the switch is off, the
    // grid snaps or Alt is held; the lines it lies on are drawn.
    RECT PullToGuides(const RECT& place);
    void DrawGuides(CDC* pDC);
    void EraseGuides();
    POINT m_guides{-1, -1};
    void OnUpdateNudge(CCmdUI* pCmdUI);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    // Starts a drag of the selected item with the mouse captured.
    void StartDrag(DragMode mode);
    void UpdateGridGeometry();
    // Sizes the frame (or, without one, the view) so the client area is the page.
    void FitFrameToPage(bool centre, int screenWidth);
    SIZE m_fittedExtent{}; // the page the frame was last fitted to
    // Creates the background, at least 1200 x 1200 and never smaller than the page.
    bool EnsureBackground(CDC* pCompatible);
    QSize BackgroundSize() const;
};
