// Printing and Print Setup: the page prints as one sheet at the printer's
// resolution; while printing or previewing the frame can be resized.
#include "view/zelbrin_view.h"

#include "document/placeholders.h"
#include "document/print_resolution.h"
#include "document/zelbrin_doc.h"
#include "platform/qt/frame_host.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/gdi.h"
#include "platform/qt/preview_view.h"
#include "platform/qt/print_setup_dialog.h"
#include "platform/qt/printer.h"
#include "platform/qt/win_app.h"
#include "platform/win/afxmsgbox.h"
#include "platform/win/app_resources.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <string>
#include <vector>

BOOL CZelbrinView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (!pInfo->m_bPreview && (!ConfirmBlankPlaces("printed", true) || !ConfirmPrintResolution()))
        return FALSE;
    // Every page of the album, each a sheet.
    if (const CZelbrinDoc* doc = GetDocument())
        pInfo->SetMaxPage(static_cast<UINT>(doc->Pages().size()));
    return DoPreparePrinting(pInfo);
}

void CZelbrinView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    m_nPrintPage = pInfo ? static_cast<int>(pInfo->m_nCurPage) - 1 : -1;
    // Print Preview shows the recorded sheet scaled by interpolation, which
    // looks at a few neighbouring pixels only: a picture far larger than it
    // is shown would break up into single pixels (fine lettering most). Its
    // pictures are averaged down to the pixels shown instead.
    const bool preview = pInfo && pInfo->m_bPreview && GetPreview();
    if (preview)
        m_drawing.SetPrinterPixelCap(GetPreview()->ShownPixelsPerDot());
    OnDraw(pDC);
    if (preview)
        m_drawing.SetPrinterPixelCap(0.0);
    m_nPrintPage = -1;
}

bool CZelbrinView::ConfirmBlankPlaces(const char* what, bool bEveryPage) {
    const CZelbrinDoc* doc = GetDocument();
    std::vector<std::string> names;
    const std::size_t first =
        doc && !bEveryPage ? static_cast<std::size_t>(doc->GetPageIndex()) : 0;
    const std::size_t end = !doc ? 0 : bEveryPage ? doc->Pages().size() : first + 1;
    for (std::size_t p = first; p < end; ++p)
        for (const std::string& name : PlaceholderNames(doc->Pages()[p]))
            names.push_back(name);
    return names.empty() ||
           AfxMessageBox(BlankPlacesQuestion(names, what), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool CZelbrinView::ConfirmPrintResolution() {
    CWinApp* app = AfxGetApp();
    const CZelbrinDoc* doc = GetDocument();
    const int minimum = app ? static_cast<int>(app->GetProfileInt("Settings", "MinimumPrintPpi",
                                                                  kDefaultMinimumPrintPpi))
                            : kDefaultMinimumPrintPpi;
    std::vector<SoftPicture> soft;
    if (doc)
        for (const Page& page : doc->Pages())
            for (const SoftPicture& p :
                 PicturesPrintingBelow(page, m_metrics.nPixelsPerInch, minimum))
                soft.push_back(p);
    if (soft.empty())
        return true;
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(AfxLoadString(AFX_IDS_APP_TITLE)),
                    QString::fromStdString(SoftPicturesMessage(soft, minimum)),
                    QMessageBox::NoButton, window());
    QPushButton* print = box.addButton("Print Anyway", QMessageBox::AcceptRole);
    box.addButton("Do Not Print", QMessageBox::RejectRole);
    box.setDefaultButton(print);
    box.setCheckBox(new QCheckBox("Do not warn me again"));
    box.exec();
    if (box.checkBox()->isChecked() && app)
        app->WriteProfileInt("Settings", "MinimumPrintPpi", 0);
    return box.clickedButton() == print;
}

void CZelbrinView::OnUpdatePrintResolution(CCmdUI* pCmdUI) {
    const CZelbrinDoc* doc = GetDocument();
    const int ppi = doc && doc->GetSelectedIndex() >= 0 && !IsPlaceholder(doc->GetSelectedItem())
                        ? PrintPixelsPerInch(doc->GetSelectedItem(), m_metrics.nPixelsPerInch)
                        : 0;
    pCmdUI->SetText(ppi > 0 ? std::to_string(ppi) + " ppi" : std::string(), std::string());
}

void CZelbrinView::OnBeginPrinting(CDC* pDC, CPrintInfo*) {
    m_jobMetrics = m_metrics;
    m_drawing.TakeReducedPictures();
    LoadPrinterMetrics(pDC);
}

void CZelbrinView::OnEndPrinting(CDC*, CPrintInfo* pInfo) {
    const std::vector<std::string> reduced = m_drawing.TakeReducedPictures();
    if (pInfo && (pInfo->m_bFailed || pInfo->m_bCancelled)) {
        // A job that did not print leaves the page as it was, and says
        // nothing of how its pictures would have printed.
        m_metrics = m_jobMetrics;
    } else if (pInfo && !pInfo->m_bPreview && !reduced.empty()) {
        std::string text = "These pictures could not be read again from their files and were "
                           "printed at reduced resolution:";
        for (const std::string& name : reduced)
            text += "\n" + name;
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    UpdatePageLayout();
}

void CZelbrinView::OnFilePrintSetup() {
    if (!RunPrintSetupDialog(&AfxGetAppPrinter(), window()))
        return;
    const float wasWidth = m_metrics.fWidthInches, wasHeight = m_metrics.fHeightInches;
    CPrinterDC printer(&AfxGetAppPrinter());
    LoadPrinterMetrics(&printer);
    UpdatePageLayout();
    // A smaller page may leave items beyond its edges: they can be pulled in.
    if (CZelbrinDoc* doc = GetDocument();
        doc && (m_metrics.fWidthInches < wasWidth || m_metrics.fHeightInches < wasHeight))
        doc->OfferToPullItemsIn();
}
