/*
 * Routes message boxes to a handler installed with its own context pointer or, with none
 * installed, prints the text to standard error and returns a fixed answer. Also substitutes %1 and
 * %2 in format strings, and offers a CUserPrompts object that forwards to AfxMessageBox.
 */
#include "platform/win/afxmsgbox.h"
#include "platform/win/user_prompts.h"

#include <cstdio>

namespace {
MessageBoxHandler g_handler = nullptr;
void* g_context = nullptr;

int DefaultAnswer(UINT nType) {
    // Without a handler, yes/no questions get IDNO and every other type IDOK.
    switch (nType & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    default:
        return IDOK;
    }
}
} // namespace

int AfxMessageBox(const char* text, UINT nType) {
    // A null text is passed on as an empty string.
    if (g_handler)
        return g_handler(text ? text : "", nType, g_context);
    std::fprintf(stderr, "%s\n", text ? text : "");
    return DefaultAnswer(nType);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler, void* context,
                                       void** previousContext) {
    // Returns the old handler and, when asked, its context, so a caller can restore both later.
    MessageBoxHandler old = g_handler;
    if (previousContext)
        *previousContext = g_context;
    g_handler = handler;
    g_context = context;
    return old;
}

std::string AfxFormatString2(const std::string& format, const std::string& s1,
                             const std::string& s2) {
    std::string out;
    // Example: "%1 of %2" with "a" and "b" gives "a of b"; "%3" and a final "%" are copied as they
    // stand, and substituted text is not scanned again.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() &&
            (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? s1 : s2;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

namespace {

class CMessageBoxPrompts : public CUserPrompts {
public:
    void Tell(const std::string& text, UINT flags) override { AfxMessageBox(text, flags); }
    int Ask(const std::string& question, UINT flags) override {
        return AfxMessageBox(question, flags);
    }
};

} // namespace

CUserPrompts& MessageBoxPrompts() {
    // Built on first call and shared by every caller.
    static CMessageBoxPrompts prompts;
    return prompts;
}
