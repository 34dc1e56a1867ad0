/*
 * Keeps the program's cursors in a map by id and hands out pointers to them as HCURSOR handles;
 * SetCursor records the current one and applies it to the window named by AfxSetCursorWindow. The
 * position and the Alt state come from what mouse handling last noted through AfxNotePointerPos
 * and AfxNotePointerModifiers, else from Qt.
 */
#include "platform/qt/cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <map>

namespace {

// A std::map keeps its entries in place, so a handle from LoadCursor stays valid as more cursors
// are added, and registering its id again changes the cursor that handle points at.
std::map<UINT, QCursor>& Registry() {
    static std::map<UINT, QCursor> cursors;
    return cursors;
}

QPointer<QWidget> g_cursorWnd;
HCURSOR g_current = nullptr;
bool g_havePointer = false;
bool g_pointerAlt = false;
QPoint g_pointer;

} // namespace

void AfxRegisterCursor(UINT nID, const QCursor& cursor) {
    Registry()[nID] = cursor;
}

HCURSOR LoadCursor(UINT nIDResource) {
    auto it = Registry().find(nIDResource);
    return it == Registry().end() ? nullptr : &it->second;
}

HCURSOR LoadStandardCursor(int nIDCursor) {
    static const QCursor arrow(Qt::ArrowCursor);
    return nIDCursor == IDC_ARROW ? &arrow : nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR previous = g_current;
    g_current = hCursor;
    // The window is held by a QPointer, so once it is destroyed only g_current changes.
    if (hCursor && g_cursorWnd)
        g_cursorWnd->setCursor(*hCursor);
    return previous;
}

HCURSOR GetCursor() {
    return g_current;
}

BOOL GetCursorPos(POINT* pt) {
    // Mouse messages carry the position the window system reported last;
    // platforms without a pointer of their own (offscreen) know no other.
    const QPoint p = g_havePointer ? g_pointer : QCursor::pos();
    *pt = POINT{p.x(), p.y()};
    return TRUE;
}

short GetAsyncKeyState(int vKey) {
    if (vKey == VK_LBUTTON && (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return static_cast<short>(0x8000);
    if (vKey == VK_MENU &&
        (g_pointerAlt || (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)))
        return static_cast<short>(0x8000);
    return 0;
}

void AfxSetCursorWindow(QWidget* pWnd) {
    g_cursorWnd = pWnd;
}

void AfxNotePointerModifiers(bool bAlt) {
    g_pointerAlt = bAlt;
}

void AfxNotePointerPos(int globalX, int globalY) {
    g_havePointer = true;
    g_pointer = QPoint(globalX, globalY);
}
