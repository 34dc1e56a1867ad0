// Find Missing Pictures: placeholders get their pictures back from files
// found near the album or located by the user.
#include "document/album_paths.h"
#include "document/document_shell.h"
#include "document/find_missing.h"
#include "document/fixed_text.h"
#include "document/placeholders.h"
#include "document/zelbrin_doc.h"
#include "platform/win/cmdtarget.h"
#include "imaging/picture_reader.h"

#include <filesystem>

namespace {

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

bool CZelbrinDoc::FillPlaceholder(int nIndex, const std::string& file) {
    PageItem item = m_page.At(nIndex);
    const std::string absolutePath = AbsolutePath(file);
    if (!FitsAlbumLine(absolutePath))
        return false;
    const DecodedPicture picture = ReadPicture(absolutePath, 2, PictureOrientation(item));
    if (!picture.ok)
        return false;
    // Its place and crop stay; the pixels and the path are the file's.
    item.szPath = absolutePath;
    item.pPixels = AdoptPixels(picture.pixels);
    item.nSrcWidth = picture.width;
    item.nSrcHeight = picture.height;
    SetItem(nIndex, item);
    return true;
}

int CZelbrinDoc::FindMissingPictures() {
    if (!m_page.HasPlaceholders())
        return 0;
    const std::string albumFolder =
        m_szAlbumPath[0] ? FolderOf(AbsolutePath(m_szAlbumPath)) : AbsolutePath(".");
    std::vector<int> missing;
    std::vector<std::string> names;
    for (int i = 0; i < m_page.Count(); ++i)
        if (IsPlaceholder(m_page.At(i))) {
            missing.push_back(i);
            names.push_back(m_page.At(i).szPath);
        }
    // One walk near the album for all of them, which the user may stop.
    bool stopped = false;
    const std::vector<std::string> near = FindPicturesNear(albumFolder, names, [&](int nDone) {
        stopped = m_pShell && !m_pShell->SearchProgress(nDone, kSearchFolders + 1);
        return !stopped;
    });
    if (m_pShell)
        m_pShell->SearchProgress(-1, kSearchFolders + 1);
    BeginEdit("Find Missing Pictures");
    int found = 0;
    for (std::size_t k = 0; k < missing.size(); ++k)
        found += !near[k].empty() && FillPlaceholder(missing[k], near[k]);
    // The rest, one file dialog each; a chosen file's folder may hold others.
    for (int i = 0; i < m_page.Count() && m_pShell && !stopped; ++i) {
        if (!IsPlaceholder(m_page.At(i)))
            continue;
        std::string chosen;
        const std::string name = std::filesystem::path(m_page.At(i).szPath).filename().string();
        if (!m_pShell->AskPictureToLocate(name, chosen) || !FillPlaceholder(i, chosen))
            continue;
        ++found;
        for (int j = i + 1; j < m_page.Count(); ++j)
            if (IsPlaceholder(m_page.At(j))) {
                const std::string file =
                    FindPictureIn(FolderOf(AbsolutePath(chosen)), m_page.At(j).szPath);
                found += !file.empty() && FillPlaceholder(j, file);
            }
    }
    EndEdit();
    return found;
}

void CZelbrinDoc::OnFindMissingPictures() {
    if (FindMissingPictures() > 0 && m_pView)
        m_pView->RedrawPage();
}

void CZelbrinDoc::OnUpdateFindMissingPictures(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_page.HasPlaceholders());
}
