// Export Page: asks for the size, draws the page into a bitmap of that size,
// asks for the file and writes it as JPEG.
#include "view/zelbrin_view.h"

#include "dialogs/check_book_dialog.h"
#include "dialogs/export_dialog.h"
#include "document/zelbrin_doc.h"
#include "render/headless_page.h"
#include "render/page_export.h"
#include "platform/qt/win_app.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/gdi.h"
#include "platform/qt/wait_cursor.h"
#include "platform/win/afxmsgbox.h"
#include "platform/win/app_resources.h"
#include "preflight/preflight.h"

namespace {

// The safe margin until the album records a book size of its own.
constexpr double kSafeInches = 5 / 25.4;

} // namespace

void CZelbrinView::OnExportPage() {
    int ch = 0, cw = 0;
    GetClientExtent(ch, cw);
    // A zero or negative extent, or a No to the blank-places question, ends the command before the
    // size dialog opens.
    if (cw <= 0 || ch <= 0 || !ConfirmBlankPlaces("exported", false))
        return;
    CExportDialog dlg(window());
    dlg.SetStartValues(cw, ch, m_metrics.fWidthInches, m_metrics.fHeightInches);
    if (dlg.DoModal() != IDOK)
        return;
    const int W = static_cast<int>(dlg.m_nWidth);
    const int H = static_cast<int>(dlg.m_nHeight);
    // Only the width sets the scale; H sizes the bitmap given to Begin. For example, a page 600
    // pixels wide exported at 2400 wide gives a scale of 4.
    const float scale = static_cast<float>(W) / static_cast<float>(cw);

    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPageExport page;
    // If Begin fails, its Failure text is shown and nothing is drawn or asked.
    if (!page.Begin(&dc, W, H)) {
        AfxMessageBox(page.Failure(), MB_OK);
        return;
    }
    page.SetPageWidthInches(m_metrics.fWidthInches);
    CZelbrinDoc* doc = GetDocument();
    {
        CWaitCursor wait;
        // Without a document, DrawItems is skipped and the page drawn by Begin alone is what gets
        // saved.
        if (doc)
            page.DrawItems(doc->GetPage(), doc->GetAlbumPath(), scale);
    }
    // The album's title, or "Untitled", with ".jpg" added is offered as the file name; a title of
    // "Trip" gives "Trip.jpg".
    const std::string initial = (doc ? doc->GetTitle() : std::string("Untitled")) + ".jpg";
    CFileDialog save(FALSE, "jpg", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "JPEG files (*.jpg)|*.jpg|", window());
    // Cancelling the save dialog throws away the drawn page.
    if (save.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    const std::string path = save.GetPathName();
    // An empty path writes nothing and shows no message; only a failed write is reported.
    if (!path.empty() && !page.WriteTo(path))
        AfxMessageBox(page.Failure(), MB_OK | MB_ICONEXCLAMATION);
}

void CZelbrinView::OnExportPdf() {
    CZelbrinDoc* doc = GetDocument();
    if (!doc)
        return;
    // The check before print first (it names blank places too): with
    // findings the user chooses.
    if (const std::vector<Finding> findings = CheckBookFindings();
        !findings.empty() && !ShowFindings(findings, true))
        return;
    // Beside the album, named after it.
    std::string initial = doc->GetTitle() + ".pdf";
    // Only an album saved in a file has a folder to suggest; a new album is offered the bare
    // title.
    if (doc->HasFile()) {
        const std::string album = doc->GetAlbumPath();
        // The path is kept up to and including its last '/', so "/albums/trip.alb" gives
        // "/albums/". With no '/', npos + 1 wraps to 0 and only the bare name is left.
        initial = album.substr(0, album.find_last_of('/') + 1) + initial;
    }
    CFileDialog save(FALSE, "pdf", initial.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "PDF files (*.pdf)|*.pdf|", window());
    if (save.DoModal() != IDOK || save.GetPathName().empty())
        return;
    CWinApp* app = AfxGetApp();
    // With no application object, the default pixels per inch is used.
    const int ppi = app ? static_cast<int>(app->GetProfileInt("Settings", "PdfPixelsPerInch",
                                                              kDefaultPdfPixelsPerInch))
                        : kDefaultPdfPixelsPerInch;
    std::string error, notes;
    bool done = false;
    {
        CWaitCursor wait;
        // A stored value outside 1 to 2400, such as 0 or 5000, falls back to the default.
        done =
            ExportAlbumToPdf(*doc, m_metrics, save.GetPathName(),
                             ppi > 0 && ppi <= 2400 ? ppi : kDefaultPdfPixelsPerInch, error, notes);
    }
    // The pictures' loading progress ends with the export.
    if (auto* frame = qobject_cast<CFrameWnd*>(window()))
        frame->SetMessageText(AfxLoadString(AFX_IDS_IDLEMESSAGE));
    // A failure shows the error inside a sentence; a success shows the notes only when there are
    // any.
    if (!done)
        AfxMessageBox("The album could not be exported: " + error + ".",
                      MB_OK | MB_ICONEXCLAMATION);
    else if (!notes.empty())
        AfxMessageBox(notes, MB_OK | MB_ICONEXCLAMATION);
}

std::vector<Finding> CZelbrinView::CheckBookFindings() const {
    const CZelbrinDoc* doc = GetDocument();
    if (!doc)
        return {};
    // The album's page is the trim; no bleed yet.
    PreflightOptions options;
    // 5 / 25.4 inches is 5 mm, about 0.19685 inches.
    options.book.safe = kSafeInches;
    options.pageWidthInches = m_metrics.fWidthInches;
    options.pageHeightInches = m_metrics.fHeightInches;
    // The check uses the view's page size and pixels per inch, so its findings match what this
    // view shows.
    options.nPixelsPerInch = m_metrics.nPixelsPerInch;
    return RunPreflight(doc->Pages(), options);
}

bool CZelbrinView::ShowFindings(const std::vector<Finding>& findings, bool bBeforeExport) {
    // Only in BeforeExport mode does the result decide anything; OnCheckBook ignores what is
    // returned.
    CCheckBookDialog dlg(findings,
                         bBeforeExport ? CCheckBookDialog::Purpose::BeforeExport
                                       : CCheckBookDialog::Purpose::Check,
                         window());
    dlg.m_onGoTo = [this](const Finding& finding) {
        CZelbrinDoc* doc = GetDocument();
        // The page changes only when the finding lies on another page; if GoToPage fails, nothing
        // is selected.
        if (!doc || (finding.page != doc->GetPageIndex() && !doc->GoToPage(finding.page)))
            return;
        // An item index outside the page, such as a negative one, leaves the selection as it was.
        if (finding.item >= 0 && finding.item < doc->GetPage().Count()) {
            // The item is selected by its id, and ShowSelection then displays it.
            doc->Select(doc->GetPage().At(finding.item).nId);
            ShowSelection();
        }
    };
    // Only IDOK counts as going on; closing the dialog any other way returns false.
    return dlg.DoModal() == IDOK;
}

void CZelbrinView::OnCheckBook() {
    const std::vector<Finding> findings = CheckBookFindings();
    // With no findings, a message is shown instead of an empty list.
    if (findings.empty())
        AfxMessageBox("Check Book found nothing to mend: every page is ready to print.",
                      MB_OK | MB_ICONASTERISK);
    else
        ShowFindings(findings, false);
}
