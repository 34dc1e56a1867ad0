/*
 * Shows the program's help page in a window of its own, with a text browser above a Close button.
 * Esc is handled in three places: the window accepts Esc's shortcut override so its owner's
 * shortcuts do not take it, an event filter on the text browser catches Esc before the browser
 * consumes it, and keyPressEvent closes the window for an Esc that reaches it directly.
 */
#include "platform/qt/help_window.h"
#include "platform/win/app_resources.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* parent)
    : QWidget(parent), m_pText(new QTextBrowser(this)), m_pClose(nullptr) {
    // A top-level window of its own, kept above the frame that owns it.
    setWindowFlags(Qt::Window);
    setWindowTitle(QString::fromStdString(AfxLoadString(AFX_IDS_APP_TITLE) + " Help"));
    m_pText->setOpenExternalLinks(true);
    // Filtering the browser's events lets eventFilter see Esc before the browser handles it
    // itself.
    m_pText->installEventFilter(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_pClose = buttons->button(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_pText, 1);
    column->addWidget(buttons);
    resize(560, 640);
}

void CHelpWindow::ShowContents() {
    // The HTML is set again on every call, so reopening the window starts from the top of the
    // page.
    m_pText->setHtml(QString::fromStdString(AfxGetAppResources().helpHtml));
    show();
    raise();
    activateWindow();
    m_pText->setFocus();
}

QString CHelpWindow::toPlainText() const {
    return m_pText->toPlainText();
}

namespace {

bool IsEsc(const QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    // Only a bare Esc counts; Shift+Esc or Ctrl+Esc pass through as ordinary keys.
    return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

} // namespace

bool CHelpWindow::event(QEvent* e) {
    // Esc is this window's key, not a shortcut of the frame that owns it.
    if (e->type() == QEvent::ShortcutOverride && IsEsc(e)) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

bool CHelpWindow::eventFilter(QObject* watched, QEvent* e) {
    // The text would keep Esc to itself.
    if (IsEsc(e)) {
        e->accept();
        // Both event types are accepted, but only the key press closes the window, so one Esc
        // closes it once.
        if (e->type() == QEvent::KeyPress)
            close();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void CHelpWindow::keyPressEvent(QKeyEvent* e) {
    if (IsEsc(e)) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
