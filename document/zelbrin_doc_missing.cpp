// Find Missing Pictures: placeholders get their pictures back from files
// found near the album or located by the user.
#include "document/album_paths.h"
#include "document/document_shell.h"
#include "document/find_missing.h"
#include "records/fixed_text.h"
#include "document/placeholders.h"
#include "document/zelbrin_doc.h"
#include "platform/win/cmdtarget.h"
#include "imaging/picture_reader.h"

#include <cstdlib>
#include <filesystem>

namespace {

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

} // namespace

bool CZelbrinDoc::FillPlaceholder(std::size_t nPage, int nIndex, const std::string& file) {
    PageItem item = m_pages[nPage].At(nIndex);
    const std::string absolutePath = AbsolutePath(file);
    if (!FitsAlbumLine(absolutePath))
        return false;
    // A page out of view takes only the file, tried at a small scale; its
    // pixels are decoded when the page is shown.
    const bool near = (nPage > m_nPage ? nPage - m_nPage : m_nPage - nPage) <= 1;
    const DecodedPicture picture =
        ReadPicture(absolutePath, near ? 2 : 8, PictureOrientation(item));
    if (!picture.ok)
        return false;
    // Its place and crop stay; the pixels and the path are the file's.
    item.szPath = absolutePath;
    if (near) {
        item.pPixels = AdoptPixels(picture.pixels);
        item.nSrcWidth = picture.width;
        item.nSrcHeight = picture.height;
        item.nPixWidth = item.nPixHeight = 0;
    } else {
        std::free(picture.pixels);
        item.bUnloaded = true;
    }
    const ItemId id = item.nId;
    m_pages[nPage].items[static_cast<std::size_t>(nIndex)] = item;
    m_pages[nPage].items[static_cast<std::size_t>(nIndex)].nId = id;
    return true;
}

int CZelbrinDoc::FindMissingPictures() {
    // The placeholders of every page, in page order.
    std::vector<std::pair<std::size_t, int>> missing;
    std::vector<std::string> names;
    for (std::size_t p = 0; p < m_pages.size(); ++p)
        for (int i = 0; i < m_pages[p].Count(); ++i)
            if (IsPlaceholder(m_pages[p].At(i))) {
                missing.emplace_back(p, i);
                names.push_back(m_pages[p].At(i).szPath);
            }
    if (missing.empty())
        return 0;
    const std::string albumFolder =
        m_szAlbumPath[0] ? FolderOf(AbsolutePath(m_szAlbumPath)) : AbsolutePath(".");
    // One walk near the album for all of them, which the user may stop.
    bool stopped = false;
    const std::vector<std::string> near = FindPicturesNear(albumFolder, names, [&](int nDone) {
        stopped = m_pShell && !m_pShell->SearchProgress(nDone, kSearchFolders + 1);
        return !stopped;
    });
    if (m_pShell)
        m_pShell->SearchProgress(-1, kSearchFolders + 1);
    BeginPagesEdit();
    int found = 0;
    for (std::size_t k = 0; k < missing.size(); ++k)
        found += !near[k].empty() && FillPlaceholder(missing[k].first, missing[k].second, near[k]);
    // The rest, one file dialog each; a chosen file's folder may hold others.
    for (std::size_t k = 0; k < missing.size() && m_pShell && !stopped; ++k) {
        const auto [p, i] = missing[k];
        if (!IsPlaceholder(m_pages[p].At(i)))
            continue;
        std::string chosen;
        const std::string name = std::filesystem::path(m_pages[p].At(i).szPath).filename().string();
        if (!m_pShell->AskPictureToLocate(name, chosen) || !FillPlaceholder(p, i, chosen))
            continue;
        ++found;
        for (std::size_t j = k + 1; j < missing.size(); ++j)
            if (const auto [q, n] = missing[j]; IsPlaceholder(m_pages[q].At(n))) {
                const std::string file =
                    FindPictureIn(FolderOf(AbsolutePath(chosen)), m_pages[q].At(n).szPath);
                found += !file.empty() && FillPlaceholder(q, n, file);
            }
    }
    EndPagesEdit("Find Missing Pictures");
    return found;
}

void CZelbrinDoc::OnFindMissingPictures() {
    if (FindMissingPictures() > 0 && m_pView)
        m_pView->RedrawPage();
}

void CZelbrinDoc::OnUpdateFindMissingPictures(CCmdUI* pCmdUI) {
    bool any = false;
    for (const Page& page : m_pages)
        any = any || page.HasPlaceholders();
    pCmdUI->Enable(any);
}
