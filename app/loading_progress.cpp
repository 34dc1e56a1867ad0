#include "app/loading_progress.h"

#include "imaging/picture_decoder.h"
#include "platform/qt/frame_wnd.h"
#include "platform/qt/wait_cursor.h"
#include "res/resource.h"
#include "res/strings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <string>

namespace {

bool s_loading = false;
bool s_closeAsked = false;

// While pictures load the window repaints, but what the user does is held
// off: input is dropped (the wait cursor shows), and a close of the window
// is remembered, to be carried out once the open is over. Input is not left
// queued, since a close queued behind a message that follows the loading
// would reach a window blocked by that message and be lost.
class InputGate : public QObject {
public:
    explicit InputGate(QWidget* frame) : m_frame(frame) {}

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Close:
            if (target != m_frame)
                return false;
            s_closeAsked = true;
            e->ignore();
            return true;
        case QEvent::ShortcutOverride:
            e->accept(); // the key is no shortcut now
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

private:
    QWidget* m_frame;
};

std::unique_ptr<InputGate> s_gate;

// Closes frame once no picture loads and no message is up: the command that
// loaded them, and any message it shows afterwards, are over.
void CloseWhenIdle(QPointer<CFrameWnd> frame) {
    if (!frame)
        return;
    if (s_loading || QApplication::activeModalWidget()) {
        QTimer::singleShot(50, [frame] { CloseWhenIdle(frame); });
        return;
    }
    frame->close();
}

} // namespace

void ShowPictureLoadingIn(CFrameWnd* frame) {
    if (!frame) {
        SetPictureWaitHook({});
        return;
    }
    SetPictureWaitHook([frame](std::size_t done, std::size_t total) {
        if (done < total) {
            if (!s_loading) {
                s_loading = true;
                BeginWaitCursor();
                s_gate = std::make_unique<InputGate>(frame);
                qApp->installEventFilter(s_gate.get());
            }
            frame->SetMessageText("Loading picture " + std::to_string(done + 1) + " of " +
                                  std::to_string(total) + "...");
            QCoreApplication::processEvents();
        } else if (s_loading) {
            s_loading = false;
            qApp->removeEventFilter(s_gate.get());
            s_gate.reset();
            EndWaitCursor();
            frame->SetMessageText(LoadResString(AFX_IDS_IDLEMESSAGE));
            // A close asked for meanwhile goes ahead, with its usual question.
            if (s_closeAsked) {
                s_closeAsked = false;
                QTimer::singleShot(0, frame,
                                   [frame = QPointer<CFrameWnd>(frame)] { CloseWhenIdle(frame); });
            }
        }
    });
}

bool PicturesLoading() {
    return s_loading;
}

void CloseWhenPicturesLoaded() {
    s_closeAsked = s_loading;
}
