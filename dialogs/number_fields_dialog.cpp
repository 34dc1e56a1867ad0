/*
 * Lays out a NumberFieldsLayout as a grid: the prompt across the top, one row per labelled field
 * with its label, edit and unit, and OK and Cancel stacked on the right. Each field's validator
 * takes the layout's range after FieldRange may narrow it, so any state the override reads must be
 * set before the controls are created.
 */
#include "dialogs/number_fields_dialog.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

void CNumberFieldsDialog::CreateControls(QDialog& window) {
    window.setWindowTitle(m_layout.caption);
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(m_layout.prompt), 0, 0, 1, 3);
    // row counts only shown rows, so a skipped row leaves no gap.
    int row = 1;
    for (const NumberFieldRow& r : m_layout.rows) {
        if (!r.label)
            continue;
        auto* edit = Control(r.id, new QLineEdit);
        double minVal = m_layout.minVal, maxVal = m_layout.maxVal;
        // This reads subclass state, such as the export dialog's limits from SetStartValues.
        FieldRange(r.id, minVal, maxVal);
        edit->setValidator(new NumberFieldValidator(m_layout.kind, minVal, maxVal, edit));
        // Wide enough for fieldChars zeros plus 12 pixels: seven digits for export, eight for
        // gridlines.
        edit->setFixedWidth(
            edit->fontMetrics().horizontalAdvance(QString(m_layout.fieldChars, QLatin1Char('0'))) +
            12);
        auto* label = new QLabel(r.label);
        label->setBuddy(edit);
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        fields->addWidget(new QLabel(r.unit), row, 2);
        ++row;
    }
    // The stretch below the last row keeps the fields at the top.
    fields->setRowStretch(row, 1);

    auto* buttons = new QDialogButtonBox(Qt::Vertical);
    AddButton(buttons, IDOK, "OK", true);
    AddButton(buttons, IDCANCEL, "Cancel", false);
    auto* top = new QHBoxLayout(&window);
    top->addLayout(fields);
    top->addSpacing(12);
    top->addWidget(buttons, 0, Qt::AlignTop);
}
