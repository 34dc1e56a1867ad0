/*
 * Runs Gridline Setup: two real-valued spacing fields in inches, each limited to kMinSpacing
 * through kMaxSpacing by the shared layout. OnInitDialog shows the current spacings, and
 * ReadControls writes both back, horizontal first, stopping at the first refusal.
 */
#include "dialogs/gridline_dialog.h"

#include "base/c_locale.h"

#include <cfloat>

namespace {

const NumberFieldsLayout kGridlineLayout = {
    "Girdline Setup",
    "Enter spacing between grid lines:",
    {{"Horizontal:", IDC_HORIZ_SPACING, "inch(es)"}, {"Vertical:", IDC_VERT_SPACING, "inch(es)"}},
    NumberFieldValidator::Kind::Real,
    CGridlineDialog::kMinSpacing,
    CGridlineDialog::kMaxSpacing,
    8,
};

// Six significant digits, as a float holds them.
std::string Shown(float value) {
    // With FLT_DIG digits a spacing of 0.1f shows as "0.1", not its double expansion 0.100000001.
    return FormatC("%.*g", FLT_DIG, static_cast<double>(value));
}

} // namespace

CGridlineDialog::CGridlineDialog(QWidget* pParent)
    : CNumberFieldsDialog(kGridlineLayout, pParent) {}

void CGridlineDialog::OnInitDialog() {
    FillDlgItemText(IDC_HORIZ_SPACING, Shown(m_fHorizSpacing));
    FillDlgItemText(IDC_VERT_SPACING, Shown(m_fVertSpacing));
}

bool CGridlineDialog::ReadControls() {
    return ReadField(IDC_HORIZ_SPACING, m_fHorizSpacing) &&
           ReadField(IDC_VERT_SPACING, m_fVertSpacing);
}
