// Reading (OnOpenDocument) and writing (WriteAlbumFile) album files: the file
// access, the picture decoding and the messages around the album format.

#include "formats/album_format.h"
#include "document/album_paths.h"
#include "document/album_view.h"
#include "records/fixed_text.h"
#include "document/placeholders.h"
#include "document/zelbrin_doc.h"
#include "imaging/picture_decoder.h"
#include "platform/win/afxmsgbox.h"
#include "base/safe_file.h"
#include "base/whole_file.h"

#include <cstdio>
#include <cstring>

namespace {

const char kBadFormat[] = "Unexpected file format.";
const char kBadVersion[] = "Incompatible document version.  Cannot open.";

// The file a picture record is decoded from: its relative path, taken from
// the album's own folder whatever the working directory, or else its full
// path; empty when neither opens.
std::string PictureFileToOpen(const std::string& albumPath, const PageItem& record) {
    const std::string fromRel = ResolveAgainstAlbum(albumPath, FromFilePath(record.recordRelLine));
    if (IsReadableRegularFile(fromRel))
        return fromRel;
    const std::string fromFull =
        ResolveAgainstAlbum(albumPath, FromFilePath(record.recordFullLine));
    return IsReadableRegularFile(fromFull) ? fromFull : std::string();
}

// The page's pictures, still without pixels (shown as placeholder boxes
// until they arrive), take the files their records lead to and the
// orientation the album recorded for them (1 when it recorded none); a
// picture whose file was found waits to be decoded, one whose file was not
// is named in missing.
void FindAlbumPictures(const std::string& albumPath, Page& page,
                       std::vector<std::string>& missing) {
    for (PageItem& item : page.items) {
        if (item.nKind != ITEM_PICTURE) {
            item.nOrientation = 0;
            continue;
        }
        const std::string file = PictureFileToOpen(albumPath, item);
        item.nOrientation = PictureOrientation(item);
        item.szRelPath = FromFilePath(item.recordRelLine);
        // Kept as recorded until its picture arrives: its stored size,
        // place, crop and path lines.
        item.szPath =
            file.empty() ? ResolveAgainstAlbum(albumPath, FromFilePath(item.recordFullLine)) : file;
        if (file.empty())
            missing.push_back(item.szPath);
        else
            item.bUnloaded = true;
    }
}

} // namespace

bool ReadDocumentFile(const char* path, const char* tooLarge, std::string& contents,
                      CUserPrompts& prompts) {
    switch (ReadWholeFile(path, MAX_ALBUM_FILE_BYTES, contents)) {
    case WholeFileResult::Ok:
        return true;
    case WholeFileResult::NotFound:
        prompts.Tell(AfxFormatString2("%1 was not found.", path), MB_OK | MB_ICONEXCLAMATION);
        return false;
    case WholeFileResult::NotReadable:
        prompts.Tell(AfxFormatString2("Unable to read from %1.", path), MB_OK | MB_ICONEXCLAMATION);
        return false;
    case WholeFileResult::TooLarge:
        break;
    }
    prompts.Tell(tooLarge, MB_OK);
    return false;
}

BOOL CZelbrinDoc::OnOpenDocument(const char* givenPath) {
    // Held absolute, so that Save writes this file wherever the working folder moves.
    const std::string absolutePath = AbsolutePath(givenPath);
    const char* path = absolutePath.c_str();
    if (std::strlen(path) >= sizeof m_szAlbumPath) {
        m_pPrompts->Tell(AfxFormatString2("The file name %1 is too long.", path),
                         MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const FileStamp stamp = StampOf(path);
    std::string contents;
    if (!ReadDocumentFile(path, kBadFormat, contents, *m_pPrompts))
        return FALSE;
    const AlbumParse parsed = ParseAlbumText(contents);
    if (parsed.refusal != AlbumRefusal::None) {
        m_pPrompts->Tell(parsed.refusal == AlbumRefusal::WrongVersion ? kBadVersion : kBadFormat,
                         MB_OK);
        return FALSE;
    }

    // The pages are replaced only once the whole file has been read.
    std::vector<std::string> missing;
    if (!parsed.extras.orientationProblem.empty())
        std::fprintf(stderr, "%s: the pictures' orientations are ignored: %s\n", path,
                     parsed.extras.orientationProblem.c_str());
    std::vector<Page> pages = parsed.pages;
    for (Page& page : pages)
        FindAlbumPictures(path, page, missing);
    // Every page takes the layout template it was laid out with, or, in an
    // album that records none, the one loaded now.
    const SlotsState slots = CurPage().templateSlots;
    DeleteAllItems();
    m_pages.clear();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        Page& read = pages[p];
        Page page;
        page.nPageId = NewPageId();
        page.templateSlots =
            p < parsed.templateRead.size() && parsed.templateRead[p] ? read.templateSlots : slots;
        page.unknownLines = std::move(read.unknownLines);
        // The inches it was saved on, until the page settles on the view's.
        page.fWidthInches = read.fWidthInches;
        page.fHeightInches = read.fHeightInches;
        for (PageItem& item : read.items) {
            item.nId = m_nNextId++;
            page.items.push_back(std::move(item));
        }
        m_pages.push_back(std::move(page));
    }
    m_nPage = 0;
    SelectTopOfPage();
    ClearHistory();
    SetAlbumPath(path);
    m_fileStamp = stamp;
    // The window names the album while its pictures arrive.
    SetTitle(FileTitleOf(path));
    // Places recorded at another resolution keep their inches on this view.
    m_openedExtras = parsed.extras;
    ConvertPlacesToView(parsed.extras.nPixelsPerInch);

    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    // The page at once, every picture's place a box; each picture is filled
    // in as it is decoded.
    if (m_pView)
        m_pView->RedrawPage();
    LoadPixelsNearCurrent(&missing);
    ClearHistory();
    if (m_pView)
        m_pView->SelectTopItem();
    if (!missing.empty())
        // Without a shell (a run without a window) there is no command to offer.
        m_pPrompts->Tell(MissingPicturesMessage(missing, m_pShell != nullptr),
                         MB_OK | MB_ICONEXCLAMATION);
    ReportFailedInserts(); // the pictures read only in part
    // Pages a damaged block hides are not shown, but kept for the file.
    if (!parsed.extras.pagesProblem.empty())
        m_pPrompts->Tell("Only the first " +
                             (m_pages.size() == 1 ? std::string("page")
                                                  : std::to_string(m_pages.size()) + " pages") +
                             " of the album can be shown: " + parsed.extras.pagesProblem +
                             ". The rest is kept in the file as it stands.",
                         MB_OK | MB_ICONEXCLAMATION);
    return TRUE;
}

std::vector<Page> CZelbrinDoc::PagesForFile() const {
    std::vector<Page> pages = m_pages;
    for (Page& page : pages)
        PrepareForFile(page);
    return pages;
}

void CZelbrinDoc::PrepareForFile(Page& page) const {
    const std::string albumForRel = ToFilePath(AbsolutePath(m_szAlbumPath));
    page.fWidthInches = ViewMetrics().fWidthInches;
    page.fHeightInches = ViewMetrics().fHeightInches;
    for (PageItem& item : page.items) {
        // A picture that could not be had is written back as it was read;
        // the others' path lines are computed afresh at every write, so that
        // they always lead from the album's current folder to the picture.
        if (item.nKind == ITEM_PICTURE && !(IsPlaceholder(item) && !item.recordFullLine.empty())) {
            const std::string picture = ToFilePath(AbsolutePath(item.szPath));
            item.recordRelLine = RelativePicturePath(albumForRel, picture);
            item.recordFullLine = ToFilePath(item.szPath);
        }
    }
}

std::string CZelbrinDoc::RecoveryText() const {
    AlbumExtras extras = ExtrasOfView();
    extras.recoveredAlbum = m_bHasFile && m_szAlbumPath[0] ? AbsolutePath(m_szAlbumPath) : "";
    return FormatAlbumText(PagesForFile(), extras);
}

BOOL CZelbrinDoc::WriteAlbumFile() {
    const std::string out = FormatAlbumText(PagesForFile(), ExtrasOfView());

    if (!WriteFileSafely(m_szAlbumPath, out)) {
        m_pPrompts->Tell(AfxFormatString2("Failed to save the album to %1.", m_szAlbumPath),
                         MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_bAlbumModified = 0;
    m_bHasFile = 1;
    m_fileStamp = StampOf(m_szAlbumPath);
    MarkSaved();
    if (m_onSaved)
        m_onSaved();
    return TRUE;
}

BOOL CZelbrinDoc::OpenRecoveryCopy(const char* path) {
    if (!OnOpenDocument(path))
        return FALSE;
    // The page belongs to the album it was copied from, unsaved.
    const std::string album = m_openedExtras.recoveredAlbum;
    // Its album's file is not the one the copy was made from: Save does not ask.
    m_fileStamp = FileStamp{};
    if (album.empty() || !SetAlbumPath(album.c_str())) {
        std::strcpy(m_szAlbumPath, "Untitled.alb");
        m_bHasFile = 0;
        SetTitle("Untitled");
    } else {
        m_bHasFile = 1;
        SetPathName(m_szAlbumPath);
    }
    m_history.MarkUnsaved();
    m_bAlbumModified = 1;
    SetModifiedFlag(TRUE);
    SettleOpenedPage();
    return TRUE;
}
