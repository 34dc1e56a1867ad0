// Check Book: the findings of the check before a book goes to print, one a
// line. Before Export PDF the same list asks whether to export anyway.
#pragma once

#include "platform/qt/dialog.h"
#include "preflight/preflight.h"

#include <functional>
#include <string>
#include <vector>

// The line above the list: how many errors and warnings there are.
std::string CheckBookSummary(const std::vector<Finding>& findings);

class CCheckBookDialog : public CDialog {
public:
    // Check lists the findings with Close; BeforeExport asks with "Export
    // Anyway" (IDOK) and "Cancel" (IDCANCEL).
    enum class Purpose { Check, BeforeExport };
    CCheckBookDialog(std::vector<Finding> findings, Purpose purpose, QWidget* pParent = nullptr);

    // Called with a finding double-clicked; the dialog stays open.
    std::function<void(const Finding&)> m_onGoTo;

protected:
    void CreateControls(QDialog& window) override;

private:
    std::vector<Finding> m_findings;
    Purpose m_purpose;
};
