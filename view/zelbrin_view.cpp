/*
 * Builds and tears down the page view, and maps the frame's commands to its handlers. The
 * constructor sets up the off-screen DC and bitmap and the drawing caches' budgets. It then takes
 * the page's inches from the application printer and the saved grid preferences. The destructor
 * writes those preferences back and unlinks the document. AttachDocument links the view and the
 * document in both directions.
 */
#include "view/zelbrin_view.h"

#include "view/view_settings.h"
#include "render/page_drawing.h"
#include "document/zelbrin_doc.h"
#include "platform/qt/win_app.h"
#include "view/view_cursors.h"
#include "res/resource.h"
#include "platform/qt/gdi.h"
#include "platform/qt/printer.h"

CZelbrinView::CZelbrinView(QWidget* parent)
    : CView(parent), m_pOffscreenDC(std::make_unique<CDC>()),
      m_pOffscreenBitmap(std::make_unique<CBitmap>()) {
    // Closing the widget does not delete it; whoever holds it deletes it, and the test fixture
    // holds it in a unique_ptr.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Moves arrive even with no button held, so the pointer shape can follow what a press would
    // do.
    setMouseTracking(true);
    // The page is drawn in the screen's own pixels.
    SetDevicePixelClient(true);
    // The function-local static runs RegisterViewCursors only once per process, however many views
    // are made; the comma expression gives the bool a value to hold.
    static const bool cursorsLoaded = (RegisterViewCursors(), true);
    (void)cursorsLoaded;
    // Smooth pictures stay scaled for repaints and moves: three screens' worth.
    const QSize screen = ScreenMetrics();
    // The budget is three times the screen's pixel count; at 1024 x 768 that is 3 * 786432 =
    // 2359296.
    m_drawing.SetScreenCopyBudget(3LL * screen.width() * screen.height());
    // Pictures zoomed past their half-size pixels: up to 256 MiB of full-size ones.
    m_drawing.SetFullSizeBudget(256LL << 20);
    m_drawing.SetTextImages(true);
    // The page's inches come from the application printer's printable area.
    CPrinterDC printer(&AfxGetAppPrinter());
    // This runs during construction, so m_metrics holds inches derived from the printer before the
    // first update. ViewFixture::SetPrinter calls it again with a printer area of its own
    // choosing.
    LoadPrinterMetrics(&printer);
    // The five preferences kept between runs.
    if (CWinApp* app = AfxGetApp())
        m_grid = LoadGridSettings(*app);
}

CZelbrinView::~CZelbrinView() {
    if (CWinApp* app = AfxGetApp())
        StoreGridSettings(*app, m_grid);
    // The back-pointer is cleared only while it still names this view, so a view attached to the
    // document later keeps its link.
    if (CZelbrinDoc* doc = GetDocument(); doc && doc->GetAlbumView() == this)
        doc->SetAlbumView(nullptr);
    // The off-screen DC is deleted here, in the destructor body, before any member is destroyed.
    if (m_pOffscreenDC)
        m_pOffscreenDC->DeleteDC();
}

// Every ID from ID_NUDGE_LEFT to ID_STEP_DOWN goes to OnNudge and OnUpdateNudge. Cut is enabled by
// the same test as Copy.
BEGIN_MESSAGE_MAP(CZelbrinView, CView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
ON_COMMAND(ID_EXPORT_PDF, OnExportPdf)
ON_UPDATE_COMMAND_UI(ID_EXPORT_PDF, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_CHECK_BOOK, OnCheckBook)
ON_UPDATE_COMMAND_UI(ID_CHECK_BOOK, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_EXPORT_PAGE, OnExportPage)
ON_UPDATE_COMMAND_UI(ID_EXPORT_PAGE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_TEXT_COLOR, OnTextColor)
ON_UPDATE_COMMAND_UI(ID_TEXT_COLOR, OnUpdateTextColor)
ON_COMMAND(ID_SHOW_GRIDLINES, OnShowGridlines)
ON_UPDATE_COMMAND_UI(ID_SHOW_GRIDLINES, OnUpdateShowGridlines)
ON_COMMAND(ID_GRIDLINE_SPACING, OnGridlineSpacing)
ON_COMMAND(ID_SNAP_TO_GRID, OnSnapToGrid)
ON_UPDATE_COMMAND_UI(ID_SNAP_TO_GRID, OnUpdateSnapToGrid)
ON_COMMAND(ID_SNAP_TO_TEMPLATE, OnSnapToTemplate)
ON_UPDATE_COMMAND_UI(ID_SNAP_TO_TEMPLATE, OnUpdateSnapToTemplate)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PPI, OnUpdatePrintResolution)
ON_COMMAND_RANGE(ID_NUDGE_LEFT, ID_STEP_DOWN, OnNudge)
ON_UPDATE_COMMAND_UI_RANGE(ID_NUDGE_LEFT, ID_STEP_DOWN, OnUpdateNudge)
ON_COMMAND(ID_SMART_GUIDES, OnSmartGuides)
ON_UPDATE_COMMAND_UI(ID_SMART_GUIDES, OnUpdateSmartGuides)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_ZOOM_IN, OnZoomIn)
ON_UPDATE_COMMAND_UI(ID_ZOOM_IN, OnUpdateZoomIn)
ON_COMMAND(ID_ZOOM_OUT, OnZoomOut)
ON_UPDATE_COMMAND_UI(ID_ZOOM_OUT, OnUpdateZoomOut)
ON_COMMAND(ID_ACTUAL_SIZE, OnActualSize)
ON_UPDATE_COMMAND_UI(ID_ACTUAL_SIZE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_FIT_PAGE, OnFitPage)
ON_UPDATE_COMMAND_UI(ID_FIT_PAGE, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_ZOOM, OnUpdateZoomPane)
END_MESSAGE_MAP()

void CZelbrinView::OnUpdateAlwaysEnabled(CCmdUI*) {}

// This is the CAlbumView hook for a text item's width at a given box height. It forwards to
// TextItemWidth, the same measure the rendering code uses.
int CZelbrinView::TextWidth(const PageItem& item, int nBoxHeight) {
    return TextItemWidth(item, nBoxHeight);
}

CZelbrinDoc* CZelbrinView::GetDocument() const {
    return static_cast<CZelbrinDoc*>(CView::GetDocument());
}

void CZelbrinView::AttachDocument(CZelbrinDoc* pDoc) {
    SetDocument(pDoc);
    // A null pDoc clears the view's document but leaves every album-view link untouched.
    if (pDoc)
        pDoc->SetAlbumView(this);
}
