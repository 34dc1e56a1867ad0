// Export as JPEG: the pixel size of the exported picture, as a width, a height
// or a resolution on paper. Width and height follow each other by the
// proportions of the view's client area; the resolution is either side over
// the page's inches.
#pragma once

#include "dialogs/number_fields_dialog.h"
#include "imaging/jpeg_writer.h"
#include "res/resource.h"

class CExportDialog : public CNumberFieldsDialog {
public:
    explicit CExportDialog(QWidget* pParent = nullptr);

    // The view's client size (the ratio of width to height) and the page's
    // inches (without them, the client size at 96 pixels per inch). The
    // dialog starts at kStartPpi pixels per inch, or the most that can be
    // exported when that is less.
    void SetStartValues(int nClientWidth, int nClientHeight, float fWidthInches = 0.0f,
                        float fHeightInches = 0.0f);

    UINT m_nHeight = 0;
    UINT m_nWidth = 0;
    UINT m_nPpi = 0;       // pixels per inch on paper
    float m_fRatio = 1.0f; // width / height; set by SetStartValues

    // Print resolution.
    static constexpr UINT kStartPpi = 300;
    // Characters of a field read by the linking.
    static constexpr int kLinkReadChars = 17;

protected:
    void OnInitDialog() override;
    // The field the user changed last first (a value out of its range is
    // named there), then the height, the width and the resolution.
    bool ReadControls() override;
    // A change of one field within its range writes the other two.
    void OnEditChanged(int nID) override;
    void FieldRange(int nID, double& minVal, double& maxVal) const override;

private:
    UINT HeightForWidth(UINT width) const;
    UINT WidthForHeight(UINT height) const;
    UINT PpiFor(UINT pixels, double inches) const;
    void SizeForPpi(UINT ppi, UINT& width, UINT& height) const;

    double m_fWidthInches = 1.0, m_fHeightInches = 1.0;
    // Each field takes 1 to its most: a value whose linked partners fit the
    // export's limits (ExportSizeFits) and their own fields, so the dialog
    // never fills in a value it refuses.
    UINT m_nMostWidth = 1, m_nMostHeight = 1, m_nMostPpi = 1;
    int m_nLastChanged = 0;
};
