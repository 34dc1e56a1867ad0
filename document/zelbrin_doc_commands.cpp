// The document's commands: opening and saving albums, inserting pictures,
// new text items, duplicating, dropped files and the save prompt.
#include "document/album_paths.h"
#include "document/album_view.h"
#include "document/document_shell.h"
#include "document/reduced_pixels.h"
#include "records/fixed_text.h"
#include "document/slot_fit.h"
#include "document/zelbrin_doc.h"
#include "imaging/orientation.h"
#include "imaging/picture_decoder.h"
#include "imaging/picture_reader.h"
#include "platform/win/afxmsgbox.h"
#include "res/resource.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

BEGIN_MESSAGE_MAP(CZelbrinDoc, CDocument)
ON_COMMAND(ID_OPEN_DOCUMENT, OnFileOpenAlbum)
ON_UPDATE_COMMAND_UI(ID_OPEN_DOCUMENT, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_FILE_OPEN, OnFileOpenImage)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_NEW_TEXT_ITEM, OnTextNew)
ON_UPDATE_COMMAND_UI(ID_NEW_TEXT_ITEM, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_DUPLICATE_OBJECT, OnEditDuplicate)
ON_UPDATE_COMMAND_UI(ID_DUPLICATE_OBJECT, OnUpdateSelection)
ON_COMMAND(ID_DELETE_OBJECT, OnDeleteObject)
ON_UPDATE_COMMAND_UI(ID_DELETE_OBJECT, OnUpdateSelection)
ON_COMMAND(ID_SEND_TO_BACK, OnSendToBack)
ON_UPDATE_COMMAND_UI(ID_SEND_TO_BACK, OnUpdateSendToBack)
ON_COMMAND(ID_ROTATE_LEFT, OnRotateLeft)
ON_UPDATE_COMMAND_UI(ID_ROTATE_LEFT, OnUpdateRotate)
ON_COMMAND(ID_ROTATE_RIGHT, OnRotateRight)
ON_UPDATE_COMMAND_UI(ID_ROTATE_RIGHT, OnUpdateRotate)
ON_COMMAND(ID_FIND_MISSING, OnFindMissingPictures)
ON_UPDATE_COMMAND_UI(ID_FIND_MISSING, OnUpdateFindMissingPictures)
ON_COMMAND(ID_TEXT_BOLD, OnTextBold)
ON_UPDATE_COMMAND_UI(ID_TEXT_BOLD, OnUpdateTextBold)
ON_COMMAND(ID_TEXT_ITALIC, OnTextItalic)
ON_UPDATE_COMMAND_UI(ID_TEXT_ITALIC, OnUpdateTextItalic)
ON_COMMAND(ID_TEXT_UNDERLINE, OnTextUnderline)
ON_UPDATE_COMMAND_UI(ID_TEXT_UNDERLINE, OnUpdateTextUnderline)
ON_COMMAND(ID_LOAD_TEMPLATE, OnTemplateLoad)
ON_COMMAND(ID_SAVE_TEMPLATE, OnTemplateSave)
ON_UPDATE_COMMAND_UI(ID_SAVE_TEMPLATE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_NEW_PAGE, OnNewPage)
ON_UPDATE_COMMAND_UI(ID_NEW_PAGE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_DUPLICATE_PAGE, OnDuplicatePage)
ON_UPDATE_COMMAND_UI(ID_DUPLICATE_PAGE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_DELETE_PAGE, OnDeletePage)
ON_UPDATE_COMMAND_UI(ID_DELETE_PAGE, OnUpdateDeletePage)
ON_COMMAND(ID_MOVE_PAGE_EARLIER, OnMovePageEarlier)
ON_UPDATE_COMMAND_UI(ID_MOVE_PAGE_EARLIER, OnUpdateEarlierPage)
ON_COMMAND(ID_MOVE_PAGE_LATER, OnMovePageLater)
ON_UPDATE_COMMAND_UI(ID_MOVE_PAGE_LATER, OnUpdateLaterPage)
ON_COMMAND(ID_PREVIOUS_PAGE, OnPreviousPage)
ON_UPDATE_COMMAND_UI(ID_PREVIOUS_PAGE, OnUpdateEarlierPage)
ON_COMMAND(ID_NEXT_PAGE, OnNextPage)
ON_UPDATE_COMMAND_UI(ID_NEXT_PAGE, OnUpdateLaterPage)
ON_COMMAND(ID_GO_TO_PAGE, OnGoToPage)
ON_UPDATE_COMMAND_UI(ID_GO_TO_PAGE, OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PAGE, OnUpdatePageIndicator)
ON_COMMAND_RANGE(ID_ALIGN_LEFT, ID_CENTRE_ON_PAGE, OnArrange)
ON_UPDATE_COMMAND_UI_RANGE(ID_ALIGN_LEFT, ID_CENTRE_ON_PAGE, OnUpdateArrange)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_SELECT_NONE, OnSelectNone)
ON_UPDATE_COMMAND_UI(ID_SELECT_NONE, OnUpdateAlwaysEnabled)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace {

// Compares the last strlen(ending) characters of path with ending, ignoring case; each char goes
// through unsigned char first because std::tolower is undefined for negative values other than
// EOF. For example, "Photo.JPG" with ".jpg" compares from index 5 and matches.
bool EndsWithNoCase(const char* path, const char* ending) {
    const std::size_t n = std::strlen(path), m = std::strlen(ending);
    // A path shorter than the ending cannot end with it. An empty ending skips the loop and
    // matches every path.
    if (n < m)
        return false;
    for (std::size_t i = 0; i < m; ++i)
        if (std::tolower(static_cast<unsigned char>(path[n - m + i])) !=
            std::tolower(static_cast<unsigned char>(ending[i])))
            return false;
    return true;
}

} // namespace

// Does nothing with pCmdUI: the entries routed here are neither disabled nor checked by the
// document.
void CZelbrinDoc::OnUpdateAlwaysEnabled(CCmdUI*) {}

// Returns TRUE when the calling command may go on and FALSE when it must stop. It asks only when
// m_bAlbumModified is 1. No, or any other answer than Yes or Cancel, goes on without saving.
BOOL CZelbrinDoc::AskToSave() {
    if (m_bAlbumModified != 1)
        return TRUE;
    const std::string text = AfxFormatString2("Save changes to %1?", GetTitle());
    switch (m_pPrompts->Ask(text, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A save that did not complete keeps the page: the asking command stops.
        return DoSave();
    default:
        return TRUE;
    }
}

// Gives the same answer as AskToSave.
BOOL CZelbrinDoc::PromptSaveChanges() {
    return AskToSave();
}

// Runs only after OnOpenDocument succeeded, which has already made m_szAlbumPath absolute. The
// album counts as saved and backed by a file from here on.
void CZelbrinDoc::TakeOpenedAlbum() {
    SetTitle(FileTitleOf(m_szAlbumPath));
    SetPathName(m_szAlbumPath);
    m_bHasFile = 1;
    m_bAlbumModified = 0;
    if (m_pShell)
        m_pShell->AddToRecentFileList(m_szAlbumPath);
    SettleOpenedPage();
}

// Makes the current page's slots reflect the pictures just read and moves every page onto the
// view's paper size.
void CZelbrinDoc::SettleOpenedPage() {
    // The pictures the album brings take their slots: Open Image fills the others.
    ClearSlotsUsed();
    MarkSlotsHoldingPictures();
    // Saved on another paper or orientation: what no longer fits can be pulled in.
    const float w = ViewMetrics().fWidthInches, h = ViewMetrics().fHeightInches;
    // This must be checked before the loop below overwrites the inches; afterwards every page
    // would match. Only the current page is compared.
    const bool otherPaper = PageInchesDiffer(CurPage(), w, h);
    // From here on every page lies on the view's paper.
    for (Page& page : m_pages) {
        page.fWidthInches = w;
        page.fHeightInches = h;
    }
    if (otherPaper)
        OfferToPullItemsIn();
}

// The slots are cleared before the prompt, so they are cleared even when the user cancels.
void CZelbrinDoc::OnFileOpenAlbum() {
    ClearSlotsUsed();
    if (!AskToSave())
        return;
    std::string path;
    // A missing shell, a cancelled dialog or an empty path leaves the document as it was.
    if (!m_pShell || !m_pShell->AskAlbumToOpen(path) || path.empty())
        return;
    if (OnOpenDocument(path.c_str()))
        TakeOpenedAlbum();
}

// *pKept becomes true only when the save prompt stopped the open, so the current album stays. A
// failed read leaves it false with FALSE returned.
BOOL CZelbrinDoc::OpenAlbumByPath(const char* path, bool bAskToSave, bool* pKept) {
    if (pKept)
        *pKept = false;
    if (bAskToSave && !AskToSave()) {
        if (pKept)
            *pKept = true;
        return FALSE;
    }
    if (!OnOpenDocument(path))
        return FALSE;
    TakeOpenedAlbum();
    return TRUE;
}

void CZelbrinDoc::OnFileSave() {
    DoSave();
}

void CZelbrinDoc::OnFileSaveAs() {
    DoSaveAs();
}

// Returns TRUE only when the file was written. A document that never had a file goes through Save
// As instead.
BOOL CZelbrinDoc::DoSave() {
    if (m_bHasFile != 1)
        return DoSaveAs();
    // Another editor or a sync tool may have written the file meanwhile.
    const FileStamp now = StampOf(m_szAlbumPath);
    // A negative size on either stamp skips the check. When the file on disk differs from the
    // stamp taken at open or last save, anything but Yes stops without writing.
    if (m_fileStamp.nSize >= 0 && now.nSize >= 0 && !(now == m_fileStamp) &&
        m_pPrompts->Ask(AfxFormatString2("%1 was changed by another program since it was opened or "
                                         "saved here.\n\nReplace it with this page?",
                                         m_szAlbumPath),
                        MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return FALSE;
    return WriteAlbumFile();
}

// FALSE when there is no shell, the dialog is cancelled or the path is empty.
BOOL CZelbrinDoc::DoSaveAs() {
    std::string path;
    if (!m_pShell || !m_pShell->AskAlbumToSave(GetTitle(), path) || path.empty())
        return FALSE;
    return SaveAlbumAs(path);
}

// The old path and title are kept so that a failed write can restore them. SetPathName and the
// recent file list change only after the write succeeds.
BOOL CZelbrinDoc::SaveAlbumAs(const std::string& path) {
    const std::string oldPath = m_szAlbumPath;
    const std::string oldTitle = GetTitle();
    // SetAlbumPath refuses a path too long for m_szAlbumPath, and nothing has changed yet when it
    // does.
    if (!SetAlbumPath(path.c_str())) {
        m_pPrompts->Tell(AfxFormatString2("The file name %1 is too long.", path),
                         MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetTitle(FileTitleOf(path));
    if (!WriteAlbumFile()) {
        // The album still belongs where it was.
        std::strcpy(m_szAlbumPath, oldPath.c_str());
        SetTitle(oldTitle);
        return FALSE;
    }
    SetPathName(m_szAlbumPath);
    if (m_pShell)
        m_pShell->AddToRecentFileList(m_szAlbumPath);
    if (m_pView)
        m_pView->RedrawPage();
    return TRUE;
}

// Failures go to m_failedInserts and damaged pictures to m_damagedPictures. Callers show them with
// ReportFailedInserts.
void CZelbrinDoc::InsertPictureFiles(const std::vector<std::string>& paths, bool bFillPages) {
    // A template of no slots has none to fill: every picture would start an
    // empty page of its own.
    if (bFillPages && !paths.empty() && CurPage().templateSlots.nCount <= 0) {
        bFillPages = false;
        m_pPrompts->Tell("The layout template has no slots to fill: the pictures are cascaded on "
                         "the page instead of starting new pages.",
                         MB_OK | MB_ICONASTERISK);
    }
    // A path an album could not record is not decoded.
    std::vector<std::string> files(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string absolutePath = AbsolutePath(paths[i].c_str());
        if (FitsAlbumLine(absolutePath))
            files[i] = absolutePath;
    }
    BeginEdit("Insert Pictures");
    // Pictures that wait until drawn need only their sizes: the smallest
    // decode gives them (and finds a damaged file), and its pixels go.
    DecodePicturesLeavingRefusals(
        files, m_bPixelsOnOpen ? 2 : 8, [&](std::size_t i, DecodedPicture& picture) {
            if (files[i].empty())
                m_failedInserts.push_back(paths[i] +
                                          " (its name holds a line break, which an album cannot "
                                          "record)");
            else if (!picture.ok)
                m_failedInserts.push_back(paths[i] + " (" + picture.problem + ")");
            else {
                if (picture.damaged)
                    m_damagedPictures.push_back(paths[i] + " (" + picture.problem + ")");
                // With bFillPages, a full page starts a new page. The edit is closed before
                // AddPage and reopened after, so each edit covers the pictures of one page.
                if (bFillPages && !HasFreeSlot()) {
                    // A new page with the same slots takes the pictures that follow.
                    EndEdit();
                    AddPage();
                    BeginEdit("Insert Pictures");
                }
                AppendPicture(files[i], picture);
            }
        });
    EndEdit();
}

// A slot is free when bUsed is anything but 1. The count is capped at MAX_SLOTS, and a page with
// no slots has none free.
bool CZelbrinDoc::HasFreeSlot() const {
    const SlotsState& slots = CurPage().templateSlots;
    for (int i = 0; i < slots.nCount && i < MAX_SLOTS; ++i)
        if (slots.list[i].bUsed != 1)
            return true;
    return false;
}

// Inserts one file with no report: FALSE when the path cannot be recorded or the decode fails.
// Damage is not recorded here.
BOOL CZelbrinDoc::AddPicture(const char* givenPath) {
    // Held absolute: the relative path written to the album is computed from it later.
    const std::string absolutePath = AbsolutePath(givenPath);
    if (!FitsAlbumLine(absolutePath))
        return FALSE;
    DecodedPicture picture = ReadPicture(absolutePath, 2);
    if (!picture.ok)
        return FALSE;
    BeginEdit("Insert Pictures");
    AppendPicture(absolutePath, picture);
    EndEdit();
    return TRUE;
}

// The item takes the first free slot, marking it used and fitting the picture to it. With no free
// slot it is cascaded by the page's item count. A 4000 by 3000 picture gives a = 1.333 for either
// fit.
void CZelbrinDoc::AppendPicture(const std::string& absolutePath, DecodedPicture& picture) {
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.szPath = absolutePath;
    TakeDecodedPixels(item, picture);
    const int w = item.nSrcWidth, h = item.nSrcHeight;
    // The crop starts as the whole picture.
    item.rcSource = RECT{0, 0, w, h};
    if (!m_bPixelsOnOpen) {
        // Decoded again where it is drawn, at the size it is drawn there.
        item.pPixels.reset();
        item.nPixWidth = item.nPixHeight = 0;
        item.bUnloaded = true;
    }

    // GetClientExtent fills height first, then width.
    int H = 0, W = 0;
    if (m_pView)
        m_pView->GetClientExtent(H, W);
    const double a = static_cast<double>(w) / static_cast<double>(h);
    int slot = -1;
    for (int i = 0; i < CurPage().templateSlots.nCount && i < MAX_SLOTS; ++i)
        if (CurPage().templateSlots.list[i].bUsed != 1) {
            slot = i;
            break;
        }
    if (slot >= 0) {
        CurPage().templateSlots.list[slot].bUsed = 1;
        FitIntoSlot(CurPage().templateSlots.list[slot], a, W, H, item.rcPlace);
    } else {
        item.rcPlace = CascadePlace(a, W, H, CurPage().Count());
    }
    AppendItem(item);
}

// Swapping empties the member, so each entry is reported once.
std::vector<std::string> CZelbrinDoc::TakeDamagedPictures() {
    std::vector<std::string> damaged;
    damaged.swap(m_damagedPictures);
    return damaged;
}

std::vector<std::string> CZelbrinDoc::TakeFailedInserts() {
    std::vector<std::string> failed;
    failed.swap(m_failedInserts);
    return failed;
}

// With only damaged pictures, the text starts with "These pictures are damaged:". With both kinds,
// a blank line separates the two lists.
void CZelbrinDoc::ReportFailedInserts() {
    const std::vector<std::string> failed = TakeFailedInserts();
    const std::vector<std::string> damaged = TakeDamagedPictures();
    if (failed.empty() && damaged.empty())
        return;
    std::string text = failed.empty() ? "" : "These files could not be inserted:\n";
    for (const std::string& f : failed)
        text += "\n" + f;
    if (!damaged.empty())
        text += std::string(failed.empty() ? "" : "\n\n") + "These pictures are damaged:\n";
    for (const std::string& f : damaged)
        text += "\n" + f;
    m_pPrompts->Tell(text, MB_OK | MB_ICONEXCLAMATION);
}

// Selects the top item once the pictures are placed.
void CZelbrinDoc::InsertPictures(const std::vector<std::string>& paths, bool bFillPages) {
    InsertPictureFiles(paths, bFillPages);
    if (m_pView)
        m_pView->SelectTopItem();
}

void CZelbrinDoc::OnFileOpenImage() {
    std::vector<std::string> paths;
    if (!m_pShell || !m_pShell->AskPicturesToOpen(paths))
        return;
    InsertPictures(paths);
    ReportFailedInserts();
}

// The loop runs once past the end so that i == paths.size() flushes the last run of pictures. For
// [a.jpg, b.jpg, c.alb, d.png], a and b are inserted, then c is opened after the save prompt, then
// the final pass inserts d. Files that are neither pictures nor albums are skipped.
void CZelbrinDoc::OpenDroppedFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> pictures;
    for (std::size_t i = 0; i <= paths.size(); ++i) {
        const auto& endings = PictureFileEndings();
        const bool picture =
            i < paths.size() && std::any_of(endings.begin(), endings.end(), [&](const auto& e) {
                return EndsWithNoCase(paths[i].c_str(), e.c_str());
            });
        if (picture) {
            pictures.push_back(paths[i]);
            continue;
        }
        // A run of pictures ends here: inserted before the next file is taken.
        InsertPictureFiles(pictures);
        pictures.clear();
        if (i < paths.size() && EndsWithNoCase(paths[i].c_str(), ".alb"))
            OpenAlbumByPath(paths[i].c_str(), true);
    }
}

// A new text item is 150 by 35 view units, centred on the client area. With W = 800 and H = 600
// its place is {325, 283, 475, 318}.
void CZelbrinDoc::OnTextNew() {
    PageItem item{};
    item.nKind = ITEM_TEXT;
    item.nSrcWidth = 100;
    item.nSrcHeight = 25;
    CopyToField(item.szFontName, m_textDefaults.fontName);
    item.bItalic = m_textDefaults.bItalic;
    item.bUnderline = m_textDefaults.bUnderline;
    item.bBold = m_textDefaults.bBold;
    item.crColor = m_textDefaults.crColor;
    std::strcpy(item.szText, "some text");
    item.nLines = 1;
    item.rcSource = RECT{0, 0, 100, 25};
    int H = 0, W = 0;
    if (m_pView)
        m_pView->GetClientExtent(H, W);
    item.rcPlace = RECT{W / 2 - 75, H / 2 - 17, W / 2 + 75, H / 2 + 18};

    // Cancelling the dialog adds nothing and records no history. WidenTextToFit then widens the
    // place if the chosen text needs more room.
    if (!AskTextFields(item))
        return;
    WidenTextToFit(item);
    BeginEdit("New Text");
    AppendItem(item);
    EndEdit();
    if (m_pView)
        m_pView->SelectTopItem();
}
