// The view's commands: Text Color (a dialog and a repaint of the item), and
// the grid and snap switches. The changes to the page
// are the document's edits (one undo step each).
#include "view/zelbrin_view.h"

#include "dialogs/gridline_dialog.h"
#include "document/zelbrin_doc.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/gdi.h"

#include <cstdint>

namespace {

// Toggles a switch: 0 when it holds 1, else 1.
int Toggled(int value) {
    // Any value other than 1 becomes 1, so a stored 5 toggles on rather than off.
    return value == 1 ? 0 : 1;
}

bool SelectedIs(const CZelbrinDoc* doc, std::int16_t kind) {
    // The index is checked before GetSelectedItem is called, so with no selection (-1) the item is
    // never read.
    return doc && doc->GetSelectedIndex() >= 0 && doc->GetSelectedItem().nKind == kind;
}

bool SelectedIsText(const CZelbrinDoc* doc) {
    return SelectedIs(doc, ITEM_TEXT);
}

} // namespace

void CZelbrinView::OnTextColor() {
    CZelbrinDoc* doc = GetDocument();
    if (!SelectedIsText(doc))
        return;
    // The dialog opens on the text's current colour.
    CColorDialog dlg(doc->GetSelectedItem().crColor, window());
    if (dlg.DoModal() != IDOK)
        return;
    // After the change, only the item and its selection frame are drawn again, not the background.
    doc->SetSelectedTextColor(dlg.GetColor());
    {
        // The client DC is scoped to this block, so it is destroyed before DrawSelectionFrame
        // draws.
        CClientDC dc(this);
        DrawOnScreen(doc->GetSelectedItem(), &dc);
    }
    DrawSelectionFrame();
}

void CZelbrinView::OnUpdateTextColor(CCmdUI* pCmdUI) {
    pCmdUI->Enable(SelectedIsText(GetDocument()));
}

void CZelbrinView::OnShowGridlines() {
    m_grid.bShowGrid = Toggled(m_grid.bShowGrid);
    SelectTopItem();
}

void CZelbrinView::OnUpdateShowGridlines(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_grid.bShowGrid == 1);
}

void CZelbrinView::OnGridlineSpacing() {
    CGridlineDialog dlg(window());
    dlg.m_fHorizSpacing = m_grid.fHorizSpacing;
    dlg.m_fVertSpacing = m_grid.fVertSpacing;
    if (dlg.DoModal() != IDOK)
        return;
    m_grid.fHorizSpacing = dlg.m_fHorizSpacing;
    m_grid.fVertSpacing = dlg.m_fVertSpacing;
    // The new spacings take effect through UpdatePageLayout, which works the grid lines out again
    // and redraws the page before the selection is shown.
    UpdatePageLayout();
    SelectTopItem();
}

void CZelbrinView::OnSnapToGrid() {
    m_grid.bSnapToGrid = Toggled(m_grid.bSnapToGrid);
    SelectTopItem();
}

void CZelbrinView::OnUpdateSnapToGrid(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_grid.bSnapToGrid == 1);
    // Snapping is offered only while the grid is shown, but its check mark still shows the stored
    // value.
    pCmdUI->Enable(m_grid.bShowGrid == 1);
}

void CZelbrinView::OnSnapToTemplate() {
    // Only the switch changes; nothing on the page is drawn again.
    m_grid.bSnapToTemplate = Toggled(m_grid.bSnapToTemplate);
}

void CZelbrinView::OnUpdateSnapToTemplate(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_grid.bSnapToTemplate == 1);
}
