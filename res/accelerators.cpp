/*
 * Defines the keyboard shortcuts as a constant table of modifier flags, key code and command id,
 * and turns one entry into the text shown for it. GetAcceleratorTable hands out a view of the
 * static table, and AccelKeyText builds a label such as "Ctrl+Shift+O" from an entry's flags and
 * key.
 */
#include "res/accelerators.h"

#include "res/resource.h"

namespace {

// Each modifier constant includes FVIRTKEY, so the key field is read as a virtual-key code;
// combining two, as CTRL | FSHIFT, gives Ctrl+Shift.
constexpr unsigned char CTRL = FVIRTKEY | FCONTROL;
constexpr unsigned char SHIFT = FVIRTKEY | FSHIFT;
constexpr unsigned char ALT = FVIRTKEY | FALT;

// Several rows may name one command: Delete and Backspace both delete, Ctrl+Z and Alt+Backspace
// both undo, Ctrl+Y and Ctrl+Shift+Z both redo.
constexpr AccelDef kAccelerators[] = {
    {CTRL, 'N', ID_FILE_NEW},
    {CTRL, 'O', ID_FILE_OPEN},
    {CTRL | FSHIFT, 'O', ID_OPEN_DOCUMENT},
    {CTRL, 'S', ID_FILE_SAVE},
    {CTRL, 'P', ID_FILE_PRINT},
    {CTRL, 'L', ID_ROTATE_LEFT},
    {CTRL, 'R', ID_ROTATE_RIGHT},
    {CTRL, 'D', ID_DUPLICATE_OBJECT},
    {FVIRTKEY, VK_DELETE, ID_DELETE_OBJECT},
    {FVIRTKEY, VK_BACK, ID_DELETE_OBJECT},
    {CTRL, 'X', ID_EDIT_CUT},
    {SHIFT, VK_DELETE, ID_EDIT_CUT},
    {CTRL, 'A', ID_EDIT_SELECT_ALL},
    {FVIRTKEY, VK_ESCAPE, ID_SELECT_NONE},
    {FVIRTKEY, VK_LEFT, ID_NUDGE_LEFT},
    {FVIRTKEY, VK_RIGHT, ID_NUDGE_RIGHT},
    {FVIRTKEY, VK_UP, ID_NUDGE_UP},
    {FVIRTKEY, VK_DOWN, ID_NUDGE_DOWN},
    {SHIFT, VK_LEFT, ID_STEP_LEFT},
    {SHIFT, VK_RIGHT, ID_STEP_RIGHT},
    {SHIFT, VK_UP, ID_STEP_UP},
    {SHIFT, VK_DOWN, ID_STEP_DOWN},
    {FVIRTKEY, VK_PRIOR, ID_PREVIOUS_PAGE},
    {FVIRTKEY, VK_NEXT, ID_NEXT_PAGE},
    {CTRL, 'B', ID_TEXT_BOLD},
    {CTRL, 'I', ID_TEXT_ITALIC},
    {CTRL, 'U', ID_TEXT_UNDERLINE},
    {CTRL, 'C', ID_EDIT_COPY},
    {CTRL, VK_INSERT, ID_EDIT_COPY},
    {CTRL, 'V', ID_EDIT_PASTE},
    {SHIFT, VK_INSERT, ID_EDIT_PASTE},
    {CTRL, 'Z', ID_EDIT_UNDO},
    {ALT, VK_BACK, ID_EDIT_UNDO},
    {CTRL, 'Y', ID_EDIT_REDO},
    {CTRL | FSHIFT, 'Z', ID_EDIT_REDO},
    {CTRL, VK_ADD, ID_ZOOM_IN},
    {CTRL, VK_OEM_PLUS, ID_ZOOM_IN},
    {CTRL, VK_OEM_MINUS, ID_ZOOM_OUT},
    {CTRL, '1', ID_ACTUAL_SIZE},
    {CTRL, '0', ID_FIT_PAGE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {SHIFT, VK_F6, ID_PREV_PANE},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const AccelDef> GetAcceleratorTable() {
    return kAccelerators;
}

// Modifiers are added in the fixed order Ctrl, Alt, Shift, whatever order the flags were combined
// in, so {CTRL | FSHIFT, 'Z'} reads "Ctrl+Shift+Z".
std::string AccelKeyText(const AccelDef& accel) {
    std::string text;
    if (accel.fVirt & FCONTROL)
        text += "Ctrl+";
    if (accel.fVirt & FALT)
        text += "Alt+";
    if (accel.fVirt & FSHIFT)
        text += "Shift+";
    switch (accel.key) {
    case VK_BACK:
        return text + "Backspace";
    case VK_INSERT:
        return text + "Ins";
    case VK_ESCAPE:
        return text + "Esc";
    case VK_LEFT:
        return text + "Left";
    case VK_RIGHT:
        return text + "Right";
    case VK_UP:
        return text + "Up";
    case VK_DOWN:
        return text + "Down";
    case VK_PRIOR:
        return text + "PgUp";
    case VK_NEXT:
        return text + "PgDown";
    case VK_DELETE:
        return text + "Del";
    // VK_ADD reads "+", so Ctrl with it reads "Ctrl++".
    case VK_ADD:
        return text + "+";
    case VK_OEM_PLUS:
        return text + "=";
    case VK_OEM_MINUS:
        return text + "-";
    default:
        break;
    }
    // Codes 0x70 to 0x87 are numbered from F1: VK_F6 is 0x75, and 0x75 - 0x70 + 1 = 6 gives "F6".
    if (accel.key >= 0x70 && accel.key <= 0x87)
        return text + "F" + std::to_string(accel.key - 0x70 + 1);
    // Any other key is taken as its ASCII capital, as the table's letters and digits are: {CTRL,
    // 'N'} gives "Ctrl+N".
    return text + static_cast<char>(accel.key);
}
