// What a program's model tells or asks its user, through whatever shows it:
// a window's message boxes, a batch run's standard error, a test's recorder.
#pragma once

#include "platform/win/wintypes.h"

#include <string>

class CUserPrompts {
public:
    // A message; flags as for a message box (its icon).
    virtual void Tell(const std::string& text, UINT flags) = 0;
    // A question with MB_YESNO or MB_YESNOCANCEL in flags: IDYES, IDNO or IDCANCEL.
    virtual int Ask(const std::string& question, UINT flags) = 0;

protected:
    ~CUserPrompts() = default;
};

// The prompts shown as the program's message boxes (AfxMessageBox).
CUserPrompts& MessageBoxPrompts();
