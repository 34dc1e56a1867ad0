// Every change to the page goes through an edit here: it begins, the page
// changes, it ends as one step of the page's history. The album's modified
// flag follows that history, and Undo and Redo walk it.
#include "document/album_view.h"

#include "imaging/orientation.h"
#include "document/document_shell.h"
#include "records/fixed_text.h"
#include "document/slot_fit.h"
#include "document/zelbrin_doc.h"
#include "geometry/mouse_math.h"
#include "platform/win/cmdtarget.h"

#include <algorithm>

namespace {

// The keys the Undo and Redo labels show.
const char kUndoKeys[] = "\tCtrl+Z";
const char kRedoKeys[] = "\tCtrl+Y";

} // namespace

PageState CZelbrinDoc::CurrentPage() const {
    return PageState{CurPage(), m_selection};
}

void CZelbrinDoc::SetPage(const PageState& page) {
    CurPage().items = page.page.items;
    CurPage().templateSlots = page.page.templateSlots;
    m_selection.clear();
    for (ItemId id : page.selection)
        if (CurPage().IndexOf(id) >= 0)
            m_selection.push_back(id);
}

void CZelbrinDoc::BeginEdit(const char* name) {
    if (m_nEditDepth++ > 0)
        return;
    m_editName = name;
    m_editStart = CurrentPage();
}

void CZelbrinDoc::EndEdit(const char* name) {
    if (m_nEditDepth == 0)
        return;
    if (name && m_nEditDepth == 1)
        m_editName = name;
    if (--m_nEditDepth > 0)
        return;
    std::optional<PageStep> step = DiffPages(m_editName, m_editStart, CurrentPage());
    m_editStart = PageState{};
    if (!step)
        return;
    step->nPage = step->nPageAfter = CurPage().nPageId;
    m_history.Push(std::move(*step));
    m_bAlbumModified = m_history.IsModified() ? 1 : 0;
}

void CZelbrinDoc::ClearHistory() {
    m_history.Clear();
    m_nEditDepth = 0;
    m_editStart = PageState{};
}

void CZelbrinDoc::MarkSaved() {
    m_history.MarkSaved();
}

bool CZelbrinDoc::Undo() {
    return TakeStep(true);
}

bool CZelbrinDoc::Redo() {
    return TakeStep(false);
}

bool CZelbrinDoc::TakeStep(bool backwards) {
    if (m_nEditDepth > 0)
        return false;
    const PageStep* step = backwards ? m_history.Undo() : m_history.Redo();
    if (!step)
        return false;
    if (step->bPages) {
        AlbumState album{m_pages, m_nPage, m_selection};
        ApplyAlbumStep(*step, backwards, album);
        m_pages = std::move(album.pages);
        if (m_pages.empty())
            m_pages.resize(1);
        m_nPage = std::min(album.current, m_pages.size() - 1);
        m_selection = std::move(album.selection);
    } else {
        // Shown on the page it changed.
        for (std::size_t i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].nPageId == step->nPage)
                m_nPage = i;
        PageState page = CurrentPage();
        ApplyStep(*step, backwards, page);
        SetPage(page);
    }
    m_bAlbumModified = m_history.IsModified() ? 1 : 0;
    LoadPixelsNearCurrent();
    if (m_pView)
        m_pView->ShowSelection();
    return true;
}

void CZelbrinDoc::OnEditUndo() {
    Undo();
}

void CZelbrinDoc::OnEditRedo() {
    Redo();
}

void CZelbrinDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    const std::string name = m_history.UndoName();
    pCmdUI->Enable(!name.empty() && m_nEditDepth == 0);
    pCmdUI->SetText((name.empty() ? "&Undo" : "&Undo " + name) + kUndoKeys,
                    name.empty() ? "Undo the last action" : "Undo " + name);
}

void CZelbrinDoc::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    const std::string name = m_history.RedoName();
    pCmdUI->Enable(!name.empty() && m_nEditDepth == 0);
    pCmdUI->SetText((name.empty() ? "&Redo" : "&Redo " + name) + kRedoKeys,
                    name.empty() ? "Redo the previously undone action" : "Redo " + name);
}

// ---- the commands on the selected item ----------------------------------

void CZelbrinDoc::DeleteSelectedItem(const char* name) {
    if (m_selection.empty())
        return;
    BeginEdit(name);
    for (const ItemId id : std::vector<ItemId>(m_selection))
        CurPage().Remove(CurPage().IndexOf(id));
    // Nothing is selected after a delete.
    m_selection.clear();
    EndEdit();
}

void CZelbrinDoc::SendSelectedToBack() {
    std::vector<int> pictures;
    for (int i : SelectedIndices())
        if (CurPage().At(i).nKind == ITEM_PICTURE)
            pictures.push_back(i);
    if (pictures.empty())
        return;
    BeginEdit("Send To Back");
    // From the topmost down, so that they keep their order at the bottom.
    const bool alone = m_selection.size() == 1;
    std::vector<ItemId> ids;
    for (int i : pictures)
        ids.push_back(CurPage().At(i).nId);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        CurPage().MoveToBottom(CurPage().IndexOf(*it));
    // One item sent back hands the selection to the top item, as before.
    if (alone)
        SelectTopOfPage();
    EndEdit();
}

namespace {

// The extent [lo, lo + size) of a place centred on twice-centre c2; an odd
// rest rounds down on one turn and up on the next, so that turns undo
// each other exactly.
LONG CentredStart(long long c2, long long size, bool roundUp) {
    const long long twice = c2 - size;
    return static_cast<LONG>(twice >= 0 ? (twice + (roundUp ? 1 : 0)) / 2
                                        : -((-twice + (roundUp ? 0 : 1)) / 2));
}

} // namespace

BOOL CZelbrinDoc::RotateSelected(int quarterTurns) {
    if (quarterTurns != 1 && quarterTurns != -1)
        return FALSE;
    std::vector<int> pictures;
    for (int i : SelectedIndices())
        if (CurPage().At(i).nKind == ITEM_PICTURE && CurPage().At(i).pPixels)
            pictures.push_back(i);
    if (pictures.empty())
        return FALSE;
    BeginEdit(quarterTurns == 1 ? "Rotate Right" : "Rotate Left");
    bool turned = false;
    for (int i : pictures) {
        PageItem item = CurPage().At(i);
        if (TurnPicture(item, quarterTurns)) {
            SetItem(i, item);
            turned = true;
        }
    }
    EndEdit();
    return turned ? TRUE : FALSE;
}

bool CZelbrinDoc::TurnPicture(PageItem& item, int quarterTurns) const {
    const bool clockwise = quarterTurns == 1;
    const int W = item.nSrcWidth, H = item.nSrcHeight;
    // Every turn is made from the pixels as decoded, which the history
    // shares; a full turn gives those pixels back.
    if (!item.pUnturned)
        item.pUnturned = item.pPixels;
    item.nQuarterTurns = (item.nQuarterTurns + quarterTurns + 4) % 4;
    item.nSrcWidth = H;
    item.nSrcHeight = W;
    std::swap(item.nPixWidth, item.nPixHeight);
    if (item.nQuarterTurns == 0) {
        item.pPixels = item.pUnturned;
        item.pUnturned.reset();
    } else if (!MakeTurnedPixels(item)) {
        return false;
    }
    item.nOrientation = TurnOrientation(PictureOrientation(item), quarterTurns);
    // The crop turns with the pixels (its rows count up from the bottom).
    const RECT c = item.rcSource;
    item.rcSource = clockwise ? RECT{c.top, W - c.right, c.bottom, W - c.left}
                              : RECT{H - c.bottom, c.left, H - c.top, c.right};
    // The place keeps its centre and swaps its sides.
    const RECT p = item.rcPlace;
    const long long w = static_cast<long long>(p.right) - p.left;
    const long long h = static_cast<long long>(p.bottom) - p.top;
    const bool roundUp = QuarterTurnsOf(item.nOrientation) % 2 == 0;
    item.rcPlace.left = CentredStart(static_cast<long long>(p.left) + p.right, h, roundUp);
    item.rcPlace.right = static_cast<LONG>(item.rcPlace.left + h);
    item.rcPlace.top = CentredStart(static_cast<long long>(p.top) + p.bottom, w, roundUp);
    item.rcPlace.bottom = static_cast<LONG>(item.rcPlace.top + w);
    // Kept on the page as a drag keeps it.
    int ch = 0, cw = 0;
    if (m_pView)
        m_pView->GetClientExtent(ch, cw);
    if (cw > 0 && ch > 0) {
        const RECT& r = item.rcPlace;
        item.rcPlace =
            MovePlace(r.left, r.top, SaturatedDifference(r.right, r.left),
                      SaturatedDifference(r.bottom, r.top), MoveLimits{cw, ch, false, 0, 0, 0, 0});
    }
    return true;
}

void CZelbrinDoc::ToggleSelectedTextStyle(int PageItem::*field, const char* name) {
    std::vector<int> texts;
    bool allOn = true;
    for (int i : SelectedIndices())
        if (CurPage().At(i).nKind == ITEM_TEXT) {
            texts.push_back(i);
            allOn = allOn && CurPage().At(i).*field == 1;
        }
    if (texts.empty())
        return;
    // On for all, unless all have it already.
    BeginEdit(name);
    for (int i : texts) {
        PageItem item = CurPage().At(i);
        item.*field = allOn ? 0 : 1;
        SetItem(i, item);
    }
    EndEdit();
    if (m_pView)
        m_pView->ShowSelection();
}

// ---- the handlers -----------------------------------------------------------

void CZelbrinDoc::OnDeleteObject() {
    if (m_selection.empty())
        return;
    DeleteSelectedItem();
    if (m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::OnSendToBack() {
    SendSelectedToBack();
    if (m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::OnRotateLeft() {
    if (RotateSelected(-1) && m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::OnRotateRight() {
    if (RotateSelected(1) && m_pView)
        m_pView->ShowSelection();
}

void CZelbrinDoc::OnTextBold() {
    ToggleSelectedTextStyle(&PageItem::bBold, "Bold");
}
void CZelbrinDoc::OnTextItalic() {
    ToggleSelectedTextStyle(&PageItem::bItalic, "Italic");
}
void CZelbrinDoc::OnTextUnderline() {
    ToggleSelectedTextStyle(&PageItem::bUnderline, "Underline");
}

void CZelbrinDoc::UpdateTextStyle(CCmdUI* pCmdUI, int PageItem::*field) {
    // Checked when every selected text has the style.
    bool any = false, all = true;
    for (int i : SelectedIndices())
        if (CurPage().At(i).nKind == ITEM_TEXT) {
            any = true;
            all = all && CurPage().At(i).*field == 1;
        }
    pCmdUI->Enable(any);
    if (any)
        pCmdUI->SetCheck(all);
}
void CZelbrinDoc::OnUpdateTextBold(CCmdUI* pCmdUI) {
    UpdateTextStyle(pCmdUI, &PageItem::bBold);
}
void CZelbrinDoc::OnUpdateTextItalic(CCmdUI* pCmdUI) {
    UpdateTextStyle(pCmdUI, &PageItem::bItalic);
}
void CZelbrinDoc::OnUpdateTextUnderline(CCmdUI* pCmdUI) {
    UpdateTextStyle(pCmdUI, &PageItem::bUnderline);
}

void CZelbrinDoc::OnUpdateRotate(CCmdUI* pCmdUI) {
    bool any = false;
    for (int i : SelectedIndices())
        any = any || (CurPage().At(i).nKind == ITEM_PICTURE && CurPage().At(i).pPixels);
    pCmdUI->Enable(any);
}

void CZelbrinDoc::OnUpdateSendToBack(CCmdUI* pCmdUI) {
    bool any = false;
    for (int i : SelectedIndices())
        any = any || CurPage().At(i).nKind == ITEM_PICTURE;
    pCmdUI->Enable(any);
}

void CZelbrinDoc::SetSelectedTextColor(COLORREF cr) {
    std::vector<int> texts;
    for (int i : SelectedIndices())
        if (CurPage().At(i).nKind == ITEM_TEXT)
            texts.push_back(i);
    if (texts.empty())
        return;
    BeginEdit("Text Color");
    for (int i : texts)
        CurPage().items[static_cast<std::size_t>(i)].crColor = cr;
    m_textDefaults.crColor = cr;
    EndEdit();
}

void CZelbrinDoc::WidenTextToFit(PageItem& item) const {
    RECT& place = item.rcPlace;
    const int h = SaturatedDifference(place.bottom, place.top);
    const int need = m_pView && h > 0 ? m_pView->TextWidth(item, h) : 0;
    const long long w = static_cast<long long>(place.right) - place.left;
    if (need <= w)
        return;
    // Wider about the same centre, then onto the page as a drag keeps it.
    const long long centre2 = static_cast<long long>(place.left) + place.right;
    const long long left = (centre2 - need) / 2;
    int ch = 0, cw = 0;
    m_pView->GetClientExtent(ch, cw);
    place = MovePlace(static_cast<int>(std::clamp<long long>(left, INT32_MIN, INT32_MAX - need)),
                      place.top, need, h, MoveLimits{cw, ch, false, 0, 0, 0, 0});
}

BOOL CZelbrinDoc::EditTextItem(int nIndex) {
    if (!ValidIndex(nIndex) || CurPage().At(nIndex).nKind != ITEM_TEXT || !m_pShell)
        return FALSE;
    PageItem item = CurPage().At(nIndex);
    if (!AskTextFields(item))
        return FALSE;
    WidenTextToFit(item);
    BeginEdit("Edit Text");
    SetItem(nIndex, item);
    EndEdit();
    return TRUE;
}

bool CZelbrinDoc::AskTextFields(PageItem& item) {
    TextItemFields fields;
    fields.text = item.szText;
    fields.bBold = item.bBold;
    fields.bItalic = item.bItalic;
    fields.bUnderline = item.bUnderline;
    fields.fontName = item.szFontName;
    if (!m_pShell || !m_pShell->EditTextItem(fields))
        return false;
    // The dialog's choices become the defaults of the next new text, which
    // are preferences, not part of the page's history.
    item.bBold = m_textDefaults.bBold = fields.bBold;
    item.bItalic = m_textDefaults.bItalic = fields.bItalic;
    item.bUnderline = m_textDefaults.bUnderline = fields.bUnderline;
    // Text and font are cut to their fields on a character boundary.
    CopyToField(item.szFontName, fields.fontName);
    m_textDefaults.fontName = item.szFontName;
    CopyToField(item.szText, fields.text);
    item.nLines = std::max(1, CountTextLines(item.szText));
    return true;
}

// ---- dragging ------------------------------------------------------------

void CZelbrinDoc::BeginDrag(const char* name) {
    BeginEdit(name);
}

void CZelbrinDoc::DragSelectedTo(const PageItem& item) {
    if (m_nEditDepth > 0)
        SetSelectedItem(item);
}

void CZelbrinDoc::EndDrag(bool bSnapped) {
    EndEdit(bSnapped ? "Snap to Template" : nullptr);
}
