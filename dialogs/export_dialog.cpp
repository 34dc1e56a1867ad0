/*
 * Runs the Export as JPEG dialog, whose width, height and resolution fields follow one another.
 * SetStartValues must run before the dialog opens: it fixes the ratio and the page's inches, then
 * binary-searches the largest width, height and resolution whose linked values still pass
 * ExportSizeFits, and sets the start values from them. OnEditChanged rewrites the other two fields
 * whenever a typed value lies within its range, and ReadControls reads the last changed field
 * first so that a refusal points there. Small helpers turn doubles into UINT by truncation or
 * rounding, saturating at the type's ends.
 */
#include "dialogs/export_dialog.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// Three unsigned-int fields, 1 to EXPORT_MAX_SIDE unless FieldRange narrows them, each seven
// digits wide.
const NumberFieldsLayout kExportLayout = {
    "Export as JPEG",
    "Exported image dimensions:",
    {{"Width:", IDC_EXPORT_WIDTH, "pixels"},
     {"Height:", IDC_EXPORT_HEIGHT, "pixels"},
     {"Resolution:", IDC_EXPORT_PPI, "pixels per inch"}},
    NumberFieldValidator::Kind::UnsignedInt,
    1,
    EXPORT_MAX_SIDE,
    7,
};

// atoi: blanks, an optional sign, the leading decimal digits; false when
// there are none; held to the int range.
bool LeadingInt(const std::string& text, int& value) {
    // Example: " -12ab" gives -12 and true; "abc" gives 0 and false; "99999999999" gives INT_MAX.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    long long v = 0;
    // Accumulation stops once v passes INT_MAX, so v cannot overflow long long, yet the loop still
    // steps over every digit.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v <= INT_MAX)
            v = v * 10 + (text[i] - '0');
    if (negative)
        v = -v;
    value = static_cast<int>(v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : v);
    // True only when at least one digit follows the blanks and the sign.
    return i > digits;
}

// Truncation toward zero, held to the target's range.
template <class T> T Trunc(double v) {
    // NaN is the only value unequal to itself; it gives 0.
    if (!(v == v))
        return 0;
    // Out-of-range values saturate: Trunc<UINT>(-3.7) gives 0, the unsigned minimum, and
    // Trunc<UINT>(5e10) gives the UINT maximum.
    if (v >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (v <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

UINT Round(double v) {
    // Rounds halves up: 2.5 gives 3, 2.4 gives 2.
    return Trunc<UINT>(std::floor(v + 0.5));
}

// The last of [1, top] for which fits holds (it holds for 1 and fails for
// all above the last).
UINT MostThatFits(UINT top, const std::function<bool(UINT)>& fits) {
    // good always holds a value that fits, bad one that does not; the gap halves until they meet.
    // With top 10 and fits true up to 6: mid 6 fits, 8 fails, 7 fails, result 6.
    UINT good = 1, bad = top + 1;
    while (bad - good > 1) {
        const UINT mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

} // namespace

CExportDialog::CExportDialog(QWidget* pParent) : CNumberFieldsDialog(kExportLayout, pParent) {}

UINT CExportDialog::HeightForWidth(UINT width) const {
    // The linking runs in double precision on the float ratio: 400 / 1.3333334
    // is just below 300 and gives 299. A side is at least one pixel.
    return std::max(Trunc<UINT>(width / static_cast<double>(m_fRatio)), 1u);
}

UINT CExportDialog::WidthForHeight(UINT height) const {
    return std::max(Trunc<UINT>(height * static_cast<double>(m_fRatio)), 1u);
}

// Example: 600 pixels over 2 inches gives 300, then held to 1..m_nMostPpi.
UINT CExportDialog::PpiFor(UINT pixels, double inches) const {
    return std::clamp(Round(pixels / inches), 1u, m_nMostPpi);
}

// Example: 300 ppi on 8.5 x 11 inches gives 2550 x 3300.
void CExportDialog::SizeForPpi(UINT ppi, UINT& width, UINT& height) const {
    width = std::max(Round(ppi * m_fWidthInches), 1u);
    height = std::max(Round(ppi * m_fHeightInches), 1u);
}

void CExportDialog::SetStartValues(int nClientWidth, int nClientHeight, float fWidthInches,
                                   float fHeightInches) {
    // A client area without height (a minimised window) links one to one.
    m_fRatio = nClientHeight > 0
                   ? static_cast<float>(static_cast<double>(nClientWidth) / nClientHeight)
                   : 1.0f;
    const bool inches = fWidthInches > 0.0f && fHeightInches > 0.0f;
    // Without page inches the client size counts at 96 per inch: 960 x 720 gives 10 x 7.5 inches,
    // and 300 ppi then gives 3000 x 2250.
    m_fWidthInches = inches ? fWidthInches : std::max(nClientWidth, 1) / 96.0;
    m_fHeightInches = inches ? fHeightInches : std::max(nClientHeight, 1) / 96.0;
    // Width and height limits come first, because the resolution's limit checks against both.
    m_nMostWidth = MostThatFits(EXPORT_MAX_SIDE,
                                [this](UINT w) { return ExportSizeFits(w, HeightForWidth(w)); });
    m_nMostHeight = MostThatFits(EXPORT_MAX_SIDE,
                                 [this](UINT h) { return ExportSizeFits(WidthForHeight(h), h); });
    // A resolution gives a width and a height that their own fields take.
    m_nMostPpi = MostThatFits(EXPORT_MAX_SIDE, [this](UINT ppi) {
        UINT w = 0, h = 0;
        SizeForPpi(ppi, w, h);
        return ExportSizeFits(w, h) && w <= m_nMostWidth && h <= m_nMostHeight;
    });
    // Width and height are derived from the start resolution, so all three fields agree when the
    // dialog opens.
    m_nPpi = std::min(kStartPpi, m_nMostPpi);
    SizeForPpi(m_nPpi, m_nWidth, m_nHeight);
}

void CExportDialog::FieldRange(int nID, double& minVal, double& maxVal) const {
    minVal = 1;
    // Replaces the layout's upper limit with the limits found by SetStartValues; any id other than
    // width or height gets the resolution's.
    maxVal = nID == IDC_EXPORT_WIDTH    ? m_nMostWidth
             : nID == IDC_EXPORT_HEIGHT ? m_nMostHeight
                                        : m_nMostPpi;
}

void CExportDialog::OnInitDialog() {
    // With no field changed yet, ReadControls reads in its fixed order.
    m_nLastChanged = 0;
    FillDlgItemText(IDC_EXPORT_WIDTH, std::to_string(m_nWidth));
    FillDlgItemText(IDC_EXPORT_HEIGHT, std::to_string(m_nHeight));
    FillDlgItemText(IDC_EXPORT_PPI, std::to_string(m_nPpi));
}

bool CExportDialog::ReadControls() {
    const auto read = [this](int nID) {
        return ReadField(nID, nID == IDC_EXPORT_WIDTH    ? m_nWidth
                              : nID == IDC_EXPORT_HEIGHT ? m_nHeight
                                                         : m_nPpi);
    };
    // The last edited field is read first, so its refusal is the one reported.
    if (m_nLastChanged && !read(m_nLastChanged))
        return false;
    for (int nID : {IDC_EXPORT_HEIGHT, IDC_EXPORT_WIDTH, IDC_EXPORT_PPI})
        if (nID != m_nLastChanged && !read(nID))
            return false;
    return true;
}

void CExportDialog::OnEditChanged(int nID) {
    m_nLastChanged = nID;
    int typed = 0;
    // Only the first kLinkReadChars characters are parsed; text with no leading digits changes no
    // other field, though m_nLastChanged is already set.
    if (!LeadingInt(GetDlgItemText(nID).substr(0, kLinkReadChars), typed))
        return;
    double lo = 0, hi = 0;
    FieldRange(nID, lo, hi);
    // A value the field refuses changes nothing else: OK names it.
    if (typed < lo || typed > hi)
        return;
    // typed lies within [lo, hi] and lo is 1, so the cast keeps the value.
    const UINT value = static_cast<UINT>(typed);
    if (nID == IDC_EXPORT_WIDTH) {
        m_nWidth = value;
        m_nHeight = HeightForWidth(value);
        // Example: width 1000 with ratio 4/3 gives height 750, and on a page 10 inches wide 100
        // ppi.
        m_nPpi = PpiFor(value, m_fWidthInches);
    } else if (nID == IDC_EXPORT_HEIGHT) {
        m_nHeight = value;
        m_nWidth = WidthForHeight(value);
        m_nPpi = PpiFor(value, m_fHeightInches);
    } else {
        m_nPpi = value;
        SizeForPpi(value, m_nWidth, m_nHeight);
    }
    // Only the other two fields are written; the field being edited keeps its text as typed.
    for (const auto& [id, member] : {std::pair<int, UINT>{IDC_EXPORT_WIDTH, m_nWidth},
                                     {IDC_EXPORT_HEIGHT, m_nHeight},
                                     {IDC_EXPORT_PPI, m_nPpi}})
        if (id != nID)
            FillDlgItemText(id, std::to_string(member));
}
