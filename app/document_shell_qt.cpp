/*
 * Answers the document's requests for files, a page number, text item fields and search progress
 * with modal dialogs owned by the widget given at construction. Each Ask method returns false when
 * the user cancels, leaving its out-parameter as it was, and true with the chosen path or value.
 * File dialogs are built for each call from filter strings of the form label|patterns|, and the
 * picture filter is derived from the endings the picture reader knows. The progress dialog is the
 * only state kept between calls: it is created on the first SearchProgress report and dropped when
 * a negative count ends the search.
 */
#include "app/document_shell_qt.h"

#include <QInputDialog>
#include <QProgressDialog>

#include <algorithm>

#include "platform/win/afxmsgbox.h"

#include "dialogs/text_item_dialog.h"
#include "document/album_paths.h"
#include "imaging/picture_reader.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/win_app.h"

namespace {
const char kAlbumFilter[] = "Album files (*.alb)|*.alb|";
// "Pictures (*.jpg)|*.jpg|": every format the program reads.
std::string PictureFilter() {
    // With endings such as .jpg and .png, shown becomes "*.jpg *.png" and patterns "*.jpg;*.png":
    // spaces separate what the user reads, semicolons separate the patterns the dialog matches.
    std::string shown, patterns;
    for (const std::string& ending : PictureFileEndings()) {
        shown += (shown.empty() ? "*" : " *") + ending;
        patterns += (patterns.empty() ? "*" : ";*") + ending;
    }
    return "Pictures (" + shown + ")|" + patterns + "|";
}
const char kTemplateFilter[] = "Album template files (*.zbt)|*.zbt|";
} // namespace

namespace {

// One file asked for: an existing one to open, or a name to save under.
bool AskPath(QWidget* owner, bool bOpen, const char* defExt, const std::string& initialName,
             const char* filter, std::string& path) {
    // Opening requires the file to exist; saving asks before overwriting one that does. Neither
    // shows the read-only check box.
    const DWORD flags = bOpen ? OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY
                              : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    // Only a save dialog is seeded with initialName; an open dialog starts with no file name.
    CFileDialog dlg(bOpen, defExt, bOpen ? nullptr : initialName.c_str(), flags, filter, owner);
    // Any result other than IDOK counts as a cancel, and path keeps its value.
    if (dlg.DoModal() != IDOK)
        return false;
    path = dlg.GetPathName();
    return true;
}

} // namespace

bool CDocumentShellQt::AskAlbumToOpen(std::string& path) {
    return AskPath(m_pOwner, true, "alb", {}, kAlbumFilter, path);
}

bool CDocumentShellQt::AskAlbumToSave(const std::string& initialName, std::string& path) {
    return AskPath(m_pOwner, false, "alb", initialName, kAlbumFilter, path);
}

bool CDocumentShellQt::AskPicturesToOpen(std::vector<std::string>& paths) {
    // Several files may be chosen at once; unlike AskPath, this dialog always opens.
    CFileDialog dlg(TRUE, "jpg", nullptr,
                    OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY,
                    PictureFilter().c_str(), m_pOwner);
    if (dlg.DoModal() != IDOK)
        return false;
    // Every selected file replaces whatever paths held.
    paths = dlg.GetPathNames();
    return true;
}

bool CDocumentShellQt::AskTemplateToOpen(std::string& path) {
    return AskPath(m_pOwner, true, "zbt", {}, kTemplateFilter, path);
}

bool CDocumentShellQt::AskTemplateToSave(const std::string& initialName, std::string& path) {
    return AskPath(m_pOwner, false, "zbt", initialName, kTemplateFilter, path);
}

CDocumentShellQt::CDocumentShellQt(QWidget* pOwner) : m_pOwner(pOwner) {}

CDocumentShellQt::~CDocumentShellQt() = default;

bool CDocumentShellQt::SearchProgress(int nDone, int nAtMost) {
    // A negative nDone ends the search: the dialog is destroyed, so the next search creates a
    // fresh one. Nothing was cancelled, so the result is true.
    if (nDone < 0) {
        m_pProgress.reset();
        return true;
    }
    if (!m_pProgress) {
        // Created on the first report, with nAtMost as its maximum; a later call with a different
        // nAtMost does not change the range.
        m_pProgress = std::make_unique<QProgressDialog>("Looking for the missing pictures...",
                                                        "Cancel", 0, nAtMost, m_pOwner);
        m_pProgress->setWindowTitle("Find Missing Pictures");
        m_pProgress->setWindowModality(Qt::WindowModal);
        // Keeps the dialog from resetting itself when the value reaches the maximum, so it stays
        // until a negative count removes it.
        m_pProgress->setAutoReset(false);
        // The dialog appears only if the search is expected to run longer than 400 ms.
        m_pProgress->setMinimumDuration(400);
    }
    // Keeps the window painted, and lets Cancel be pressed.
    m_pProgress->setValue(std::min(nDone, nAtMost));
    // Returns false once Cancel has been pressed, and keeps doing so until the dialog is
    // destroyed.
    return !m_pProgress->wasCanceled();
}

bool CDocumentShellQt::AskPageNumber(int nCount, int& nPage) {
    bool ok = false;
    const int n =
        QInputDialog::getInt(m_pOwner, "Go to Page", QString("Page (1 to %1):").arg(nCount), nPage,
                             1, std::max(nCount, 1), 1, &ok);
    if (ok)
        nPage = n;
    return ok;
}

bool CDocumentShellQt::AskPictureToLocate(const std::string& name, std::string& path) {
    CFileDialog dlg(TRUE, "jpg", nullptr, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    PictureFilter().c_str(), m_pOwner);
    // The title names the picture being looked for, such as "Locate beach.jpg".
    dlg.SetTitle(AfxFormatString2("Locate %1", name));
    if (dlg.DoModal() != IDOK)
        return false;
    path = dlg.GetPathName();
    return true;
}

bool CDocumentShellQt::EditTextItem(TextItemFields& fields) {
    CTextItemDialog dlg(m_pOwner);
    // The dialog starts from the current fields, and they are overwritten only on OK.
    dlg.SetFields(fields);
    if (dlg.DoModal() != IDOK)
        return false;
    fields = dlg.Fields();
    return true;
}

void CDocumentShellQt::AddToRecentFileList(const std::string& path) {
    // Without an application object nothing is recorded; the path is made absolute before it is
    // added.
    if (CWinApp* app = AfxGetApp())
        app->AddToRecentFileList(AbsolutePath(path));
}
