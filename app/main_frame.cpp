/*
 * The application's main window: it builds the tool bar and status bar, routes commands through
 * the view, the document, itself and the application, and adds the page strip once a document
 * exists. While pictures load, it refuses file drops and postpones closing. It registers itself as
 * the frame host on construction, and unregisters on destruction only if it is still the host. It
 * shows picture-decoding progress from OnCreate until it is destroyed. The window's size,
 * maximised state and zoom are written to the application's profile on close and read back by
 * RestoreWindow and RestoreZoom.
 */
#include "app/main_frame.h"

#include "app/loading_progress.h"
#include "app/page_strip.h"

#include "document/zelbrin_doc.h"
#include "res/qt/app_icon.h"
#include "res/qt/toolbar.h"
#include "platform/qt/printer.h"
#include "platform/qt/win_app.h"
#include "res/resource.h"
#include "view/zelbrin_view.h"

#include "platform/qt/gdi.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {
// The status bar panes in order: the separator pane for messages, then the page, pixels per inch,
// zoom, and the caps, num and scroll lock indicators.
const UINT kIndicators[] = {ID_SEPARATOR,      ID_INDICATOR_PAGE, ID_INDICATOR_PPI,
                            ID_INDICATOR_ZOOM, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};
}

CMainFrame::CMainFrame() {
    AfxSetFrameHost(this);
}

CMainFrame::~CMainFrame() {
    // Another frame may have become the host since; only this frame's own registration is cleared.
    if (AfxGetFrameHost() == this)
        AfxSetFrameHost(nullptr);
    // m_bShowsLoading is set only after OnCreate hooked the progress into this frame, so a frame
    // that was never created leaves the hook alone.
    if (m_bShowsLoading)
        ShowPictureLoadingIn(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    return CFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    setWindowIcon(AppIcon());
    // Hooked in before the bars exist; the loading text is later set through this frame's status
    // bar.
    ShowPictureLoadingIn(this);
    m_bShowsLoading = true;
    // Returning -1 from OnCreate fails window creation, which happens when either the tool bar or
    // the status bar cannot be made.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(GetToolBarButtons(), MakeToolBarBitmap(),
                                  QSize(TOOLBAR_IMAGE_WIDTH, TOOLBAR_IMAGE_HEIGHT),
                                  ToolBarBackground()))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, std::size(kIndicators)))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                             CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    // When the printer is only a fallback, the Print command's status tip says that the page goes
    // to a PDF file.
    if (AfxAppPrinterIsFallback())
        GetCommandAction(ID_FILE_PRINT)
            ->setStatusTip("Print the active document (no printer is installed: the page goes to "
                           "a PDF file)");
    return 0;
}

void CMainFrame::SetPage(CZelbrinView* pView, CZelbrinDoc* pDoc) {
    m_pPageView = pView;
    m_pDoc = pDoc;
    // Commands are offered to the view first, then the document, then the frame, and last the
    // application when there is one.
    std::vector<CCmdTarget*> route{pView, pDoc, this};
    if (CWinApp* app = AfxGetApp())
        route.push_back(app);
    SetCommandRoute(route);
    // The page strip, to the left of the page.
    if (pDoc && !m_pStrip) {
        auto* dock = new QDockWidget("Pages", this);
        dock->setObjectName("pagesDock");
        // With no features, the dock can be neither closed, moved nor floated.
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        m_pStrip = new CPageStrip(pDoc, this, dock);
        dock->setWidget(m_pStrip);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
    }
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
    // Files dropped while pictures load wait for no one: they are refused.
    if (!m_pDoc || PicturesLoading())
        return;
    activateWindow();
    m_pDoc->OpenDroppedFiles(paths);
    // The top item of the page is selected after the files are opened; failed inserts are reported
    // only after that.
    if (m_pPageView)
        m_pPageView->SelectTopItem();
    m_pDoc->ReportFailedInserts();
}

void CMainFrame::OnClose() {
    // While pictures load, the close is postponed. CloseWhenPicturesLoaded remembers it, and the
    // frame is closed once loading ends, which runs OnClose again.
    if (PicturesLoading()) {
        CloseWhenPicturesLoaded();
        return;
    }
    // A refused save prompt keeps the window open, and nothing is remembered.
    if (m_pDoc && !m_pDoc->PromptSaveChanges())
        return;
    // The geometry is stored before the base close takes the window down.
    RememberWindow();
    CFrameWnd::OnClose();
}

BOOL CMainFrame::OnQueryEndSession() {
    // Ending the session asks about unsaved changes as closing does.
    return !m_pDoc || m_pDoc->PromptSaveChanges();
}

void CMainFrame::FitToClient(int w, int h) {
    SetClientSize(w, h);
}

RECT CMainFrame::GetFrameRect() const {
    const QRect r = frameGeometry();
    // RECT's right and bottom lie one past the frame: a frame at left 10 with width 800 gives
    // right 810.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CMainFrame::MoveFrameTo(int x, int y) {
    move(x, y);
}

void CMainFrame::ModifyFrameStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    ModifyStyle(dwRemove, dwAdd, nFlags);
}

void CMainFrame::changeEvent(QEvent* e) {
    CFrameWnd::changeEvent(e);
    // Each time the frame becomes active, the page view is told that it is activated, as both the
    // activated and the deactivated view.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_pPageView) {
        CView* view = m_pPageView;
        view->OnActivateView(TRUE, view, nullptr);
    }
}

bool CMainFrame::IsDocumentModified() const {
    return m_pDoc && m_pDoc->IsAlbumModified();
}

void CMainFrame::RememberWindow() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // The size before maximising is kept when it is valid; otherwise the current geometry is used.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    app->WriteProfileInt("Window", "Width", normal.width());
    app->WriteProfileInt("Window", "Height", normal.height());
    app->WriteProfileInt("Window", "Maximized", isMaximized() ? 1 : 0);
    // The zoom is stored as a rounded percentage: 1.25 becomes 125.
    if (m_pPageView)
        app->WriteProfileInt("Window", "Zoom",
                             static_cast<int>(std::lround(m_pPageView->Zoom() * 100)));
}

bool CMainFrame::RestoreWindow() {
    CWinApp* app = AfxGetApp();
    if (!app)
        return false;
    const int w = static_cast<int>(app->GetProfileInt("Window", "Width", 0));
    const int h = static_cast<int>(app->GetProfileInt("Window", "Height", 0));
    // Missing or implausible values (zero, negative or above 100000) leave the frame at its size
    // and return false.
    if (w <= 0 || h <= 0 || w > 100000 || h > 100000)
        return false;
    // Never larger than the screen is now.
    const QSize screen = ScreenMetrics();
    // For example, 2500 by 1600 saved on a larger screen is restored on a 1920 by 1080 screen as
    // 1920 by 1080.
    resize(std::min(w, screen.width()), std::min(h, screen.height()));
    // Maximising comes after the resize, so the size just restored is the one the window returns
    // to when restored down.
    if (app->GetProfileInt("Window", "Maximized", 0) == 1)
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void CMainFrame::RestoreZoom() {
    CWinApp* app = AfxGetApp();
    const int zoom = app ? static_cast<int>(app->GetProfileInt("Window", "Zoom", 0)) : 0;
    // A stored 0 means no zoom was kept. The percentage becomes a factor, so 125 gives 1.25.
    if (m_pPageView && zoom > 0 && zoom <= 100000)
        m_pPageView->SetZoom(zoom / 100.0);
}
