/*
 * Builds the Check Book dialog: a summary line, a list of findings with an error or warning icon
 * each, and buttons chosen by the purpose. CheckBookSummary counts errors by severity and counts
 * every other finding as a warning. List rows keep the order of m_findings, so the row of a
 * double-clicked item picks the finding passed to m_onGoTo. With BeforeExport the dialog asks
 * whether to export anyway, with Export Anyway as IDOK and Cancel as default; Check shows only
 * Close.
 */
#include "dialogs/check_book_dialog.h"

#include "res/resource.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Adds "s" unless n is 1: (0, "error") gives "0 errors", (1, "warning") gives "1 warning".
std::string Counted(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

} // namespace

std::string CheckBookSummary(const std::vector<Finding>& findings) {
    const auto errors = static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const Finding& f) { return f.severity == Severity::Error; }));
    // Any severity other than Error counts as a warning: three findings with one error give "1
    // error and 2 warnings."
    return Counted(errors, "error") + " and " + Counted(findings.size() - errors, "warning") +
           ". Double-click one to go to its page.";
}

CCheckBookDialog::CCheckBookDialog(std::vector<Finding> findings, Purpose purpose, QWidget* pParent)
    : CDialog(pParent), m_findings(std::move(findings)), m_purpose(purpose) {}

void CCheckBookDialog::CreateControls(QDialog& window) {
    const bool exporting = m_purpose == Purpose::BeforeExport;
    window.setWindowTitle(exporting ? "Export PDF" : "Check Book");
    auto* column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QString::fromStdString(CheckBookSummary(m_findings))));

    auto* list = Control(IDC_FINDINGS, new QListWidget);
    const QIcon error = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // Items are appended in m_findings order, so row i shows finding i; the double-click handler
    // depends on this.
    for (const Finding& finding : m_findings)
        new QListWidgetItem(finding.severity == Severity::Error ? error : warning,
                            QString::fromStdString(FindingLine(finding)), list);
    // Wide enough for the longest line, within reason; each line's whole
    // text is its tip too.
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setToolTip(list->item(i)->text());
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->item(i)->text()));
    }
    // 64 pixels are added to the widest text, held between 480 and 1000: a widest line of 300
    // gives 480, one of 1200 gives 1000.
    list->setMinimumSize(std::clamp(widest + 64, 480, 1000), 240);
    list->setCurrentRow(0);
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [this, list](QListWidgetItem* item) {
                         // The row is checked against m_findings before indexing, and an unset
                         // m_onGoTo makes a double-click do nothing.
                         const int row = list->row(item);
                         if (m_onGoTo && row >= 0 && row < static_cast<int>(m_findings.size()))
                             m_onGoTo(m_findings[static_cast<std::size_t>(row)]);
                     });
    column->addWidget(list);

    if (exporting)
        column->addWidget(new QLabel("Export the PDF anyway?"));
    auto* buttons = new QDialogButtonBox;
    if (exporting) {
        // Cancel, not Export Anyway, is the default button, so Enter does not export past the
        // findings.
        AddButton(buttons, IDOK, "Export Anyway", false);
        AddButton(buttons, IDCANCEL, "Cancel", true);
    } else {
        AddButton(buttons, IDCANCEL, "Close", true);
    }
    column->addWidget(buttons);
}
