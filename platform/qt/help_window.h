// A window that shows the program's help page, with a Close button; Esc
// closes it too.
#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit CHelpWindow(QWidget* parent = nullptr);
    // Brings the window up on the contents of the help page.
    void ShowContents();
    QString toPlainText() const;
    QPushButton* CloseButton() const { return m_pClose; }

protected:
    // Esc closes the window, wherever in it the focus is.
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QTextBrowser* m_pText;
    QPushButton* m_pClose;
};
