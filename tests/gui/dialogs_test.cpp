// The program's dialogs, driven through their controls: Gridline Setup,
// Edit Text Item, About and Export as JPEG.
#include "app/document_shell_qt.h"
#include "dialogs/about_dialog.h"
#include "dialogs/export_dialog.h"
#include "dialogs/gridline_dialog.h"
#include "dialogs/text_item_dialog.h"
#include "render/page_drawing.h"
#include "support/dialog_controls.h"
#include "support/modal_dialog.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the font control as a combo box. qobject_cast gives null when the item is missing or is
// another class, and the Enter-in-font-box test relies on that once the window is gone.
QComboBox* FontBox(CDialog& d) {
    return qobject_cast<QComboBox*>(d.GetDlgItem(IDC_FONT));
}
// The same cast for the style check boxes, looked up by control id.
QCheckBox* Check(CDialog& d, int id) {
    return qobject_cast<QCheckBox*>(d.GetDlgItem(id));
}

} // namespace

// ------------------------------------------------------- Gridline Setup ---

TEST(GridlineDialog, ShowsSpacingsWithSixSignificantDigits) {
    struct Case {
        float value;
        const char* shown;
    };
    // Each row pairs a stored spacing with the text both boxes must show. Six significant digits
    // drop trailing zeros, so 1.0f shows "1", and 0.333333333f is cut to "0.333333".
    const Case cases[] = {{1.0f, "1"},   {0.25f, "0.25"}, {1.5f, "1.5"}, {0.333333333f, "0.333333"},
                          {99.0f, "99"}, {0.0f, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh dialog for each row, so no box text carries over from the row before.
        CGridlineDialog dlg;
        dlg.m_fHorizSpacing = c.value;
        dlg.m_fVertSpacing = c.value;
        // The callback runs while DoModal's window is open. The boxes are read there because the
        // controls no longer exist once DoModal returns.
        OnNextModal([&](QDialog* w) {
            EXPECT_EQ(w->windowTitle(), "Girdline Setup");
            EXPECT_EQ(dlg.GetDlgItemText(IDC_HORIZ_SPACING), c.shown);
            EXPECT_EQ(dlg.GetDlgItemText(IDC_VERT_SPACING), c.shown);
            // Escape ends the dialog as Cancel, which DoModal must report as IDCANCEL.
            QTest::keyClick(Item(dlg, IDC_HORIZ_SPACING), Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
}

TEST(GridlineDialog, AcceptsAndRefusesAsTheRuleSays) {
    // A row holds the text typed, the refusal expected (or null), that box's type, and the value
    // stored when the text is accepted.
    struct Case {
        const char* text;
        const char* message; // null: accepted
        UINT type;
        float value;
    };
    const char* kRange = "Please enter a number between 0 and 99.";
    const char* kNumber = "Please enter a number.";
    // The table fixes the rule at its edges. Both 0 and 99 are taken, surrounding blanks are
    // ignored, and 1e1 counts as the number 10. 1e3 parses but is out of range. A leading point,
    // minus zero, an empty box and trailing words are refused as not a number, while -0.5 parses
    // and is refused for its range.
    const Case cases[] = {
        {"0", nullptr, 0, 0.0f},
        {"0.0", nullptr, 0, 0.0f},
        {"99", nullptr, 0, 99.0f},
        {"99.0", nullptr, 0, 99.0f},
        {"  2  ", nullptr, 0, 2.0f},
        {"\t2\t", nullptr, 0, 2.0f},
        {"0.5", nullptr, 0, 0.5f},
        {"1e1", nullptr, 0, 10.0f},
        {"99.5", kRange, MB_ICONEXCLAMATION, 0},
        {"-0.5", kRange, MB_ICONEXCLAMATION, 0},
        {"1e3", kRange, MB_ICONEXCLAMATION, 0},
        {"abc", kNumber, MB_OK, 0},
        {".0", kNumber, MB_OK, 0},
        {"-0", kNumber, MB_OK, 0},
        {"", kNumber, MB_OK, 0},
        {"2 inches", kNumber, MB_OK, 0},
        // Only the first 31 characters are read: the x is not seen.
        {"0.250000000000000000000000000000x", nullptr, 0, 0.25f},
    };
    // Every row runs against each box in turn. The other box stays at 1, which proves it was not
    // touched.
    for (int box : {IDC_HORIZ_SPACING, IDC_VERT_SPACING}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(box == IDC_HORIZ_SPACING ? "horizontal '" : "vertical '") +
                         c.text + "'");
            MessageBoxRecorder boxes;
            CGridlineDialog dlg;
            dlg.m_fHorizSpacing = 1.0f;
            dlg.m_fVertSpacing = 1.0f;
            OnNextModal([&](QDialog* w) {
                // A dialog's Tab moves the focus: tabs are put in by the program.
                if (std::strchr(c.text, '\t'))
                    dlg.SetDlgItemText(box, c.text);
                else
                    TypeInto(Item(dlg, box), c.text);
                Click(dlg, IDOK);
                // For an accepted row the first OK has already closed the dialog, so the callback
                // ends here.
                if (!c.message)
                    return;
                // A refusal keeps the dialog open, shows one message, and puts the focus back in
                // the failing box.
                EXPECT_TRUE(w->isVisible());
                ASSERT_EQ(boxes.texts(), std::vector<std::string>{c.message});
                EXPECT_EQ(boxes.boxes()[0].type, c.type);
                EXPECT_TRUE(HasFocus(dlg, box));
                EXPECT_EQ(dlg.GetDlgItemText(box), c.text); // the entry is kept
                // Typing 3 mends the entry so the second OK closes the dialog. This is why every
                // refused row expects 3 as the stored value.
                TypeInto(Item(dlg, box), "3");
                Click(dlg, IDOK);
            });
            ASSERT_EQ(dlg.DoModal(), IDOK);
            float want = c.message ? 3.0f : c.value;
            EXPECT_EQ(box == IDC_HORIZ_SPACING ? dlg.m_fHorizSpacing : dlg.m_fVertSpacing, want);
            EXPECT_EQ(box == IDC_HORIZ_SPACING ? dlg.m_fVertSpacing : dlg.m_fHorizSpacing, 1.0f);
            // A refused row must raise exactly one box, proving the mended OK raised none; an
            // accepted row raises none at all.
            EXPECT_EQ(boxes.boxes().size(), c.message ? 1u : 0u);
        }
    }
}

TEST(GridlineDialog, ReadsHorizontalBeforeVertical) {
    MessageBoxRecorder boxes;
    CGridlineDialog dlg;
    dlg.m_fHorizSpacing = 1.0f;
    dlg.m_fVertSpacing = 1.0f;
    OnNextModal([&](QDialog*) {
        // Both boxes hold bad values, but only the first box checked is reported on this OK.
        TypeInto(Item(dlg, IDC_HORIZ_SPACING), "x");
        TypeInto(Item(dlg, IDC_VERT_SPACING), "200");
        Click(dlg, IDOK);
        // One message only: checking stops at the first failing box.
        ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Please enter a number."});
        EXPECT_TRUE(HasFocus(dlg, IDC_HORIZ_SPACING));
        // With the horizontal box mended the vertical one fails, after the
        // horizontal value has been stored.
        TypeInto(Item(dlg, IDC_HORIZ_SPACING), "4");
        Click(dlg, IDOK);
        ASSERT_EQ(boxes.boxes().size(), 2u);
        EXPECT_EQ(boxes.boxes()[1].text, "Please enter a number between 0 and 99.");
        EXPECT_TRUE(HasFocus(dlg, IDC_VERT_SPACING));
        EXPECT_EQ(dlg.m_fHorizSpacing, 4.0f);
        EXPECT_EQ(dlg.m_fVertSpacing, 200.0f); // as the exchange left it
        // Escape cancels, so DoModal reports IDCANCEL even though the members were already written
        // by the failed exchange.
        QTest::keyClick(Item(dlg, IDC_VERT_SPACING), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(GridlineDialog, TypedThirdIsStoredAsFloatAndShownAgainShort) {
    CGridlineDialog dlg;
    dlg.m_fHorizSpacing = 1.0f;
    dlg.m_fVertSpacing = 0.5f;
    OnNextModal([&](QDialog*) {
        // The typed digits are more than a float holds. The stored value is the nearest float, the
        // same value as the literal 0.333333333f.
        TypeInto(Item(dlg, IDC_HORIZ_SPACING), "0.333333333");
        // Enter takes the default OK button.
        QTest::keyClick(Item(dlg, IDC_HORIZ_SPACING), Qt::Key_Return);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_fHorizSpacing, 0.333333333f);
    EXPECT_EQ(dlg.m_fVertSpacing, 0.5f);

    // A second dialog opened on the stored float shows what a caller sees on reopening: six
    // significant digits, not the digits typed.
    CGridlineDialog again;
    again.m_fHorizSpacing = dlg.m_fHorizSpacing;
    again.m_fVertSpacing = dlg.m_fVertSpacing;
    std::string shown;
    OnNextModal([&](QDialog*) {
        shown = again.GetDlgItemText(IDC_HORIZ_SPACING);
        Click(again, IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "0.333333");
}

TEST(GridlineDialog, CancelLeavesTheMembers) {
    CGridlineDialog dlg;
    dlg.m_fHorizSpacing = 1.25f;
    dlg.m_fVertSpacing = 2.5f;
    OnNextModal([&](QDialog* w) {
        // Values are typed into both boxes so the test can show they are never read back.
        TypeInto(Item(dlg, IDC_HORIZ_SPACING), "7");
        TypeInto(Item(dlg, IDC_VERT_SPACING), "8");
        w->close(); // the caption's close button
    });
    // The caption close counts as Cancel, so the typed 7 and 8 never reach the members.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_fHorizSpacing, 1.25f);
    EXPECT_EQ(dlg.m_fVertSpacing, 2.5f);
}

// ------------------------------------------------------- Edit Text Item ---

TEST(TextItemDialog, OpensWithTheFontListInOrder) {
    CTextItemDialog dlg;
    dlg.m_strFont = "Arial";
    OnNextModal([&](QDialog* w) {
        EXPECT_EQ(w->windowTitle(), "Edit Text Item");
        QComboBox* combo = FontBox(dlg);
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->isEditable());
        std::vector<std::string> names;
        for (int i = 0; i < combo->count(); ++i)
            names.push_back(combo->itemText(i).toStdString());
        // The list must hold exactly these twelve names in this order, so the starting font Arial
        // does not appear a second time.
        EXPECT_EQ(names,
                  (std::vector<std::string>{"Arial", "Arial Narrow", "Mistral", "Times New Roman",
                                            "Helvetica", "Palatino", "Century Gothic", "Tahoma",
                                            "Verdana", "Garamond", "Bookman", "Wingdings"}));
        // The OK button is not the default one.
        EXPECT_FALSE(qobject_cast<QPushButton*>(Item(dlg, IDC_TEXT_OK))->isDefault());
        // Cancel ends the dialog without reading anything back.
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The line under the text says how much of the item's room is left, as typed.
TEST(TextItemDialog, TellsHowManyCharactersAreLeft) {
    CTextItemDialog dlg;
    dlg.m_strText = "Summer";
    OnNextModal([&](QDialog*) {
        auto* left = qobject_cast<QLabel*>(Item(dlg, IDC_TEXT_LEFT));
        ASSERT_NE(left, nullptr);
        // "Summer" counts 6 characters, and 6 plus 394 is the 400 the label counts against.
        EXPECT_EQ(left->text(), "6 characters (room for 394 more)");
        auto* text = qobject_cast<QPlainTextEdit*>(Item(dlg, IDC_TEXT));
        // The text box takes the focus on opening.
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), text);
        EXPECT_EQ(text->textCursor().selectedText(), "Summer"); // typing replaces it
        // Each text set into the box is paired with the label it must produce. The character count
        // and the room used differ, as the rows show: "a\nb" counts 3 characters but 400 minus 396
        // is 4 used. Also, e followed by a combining accent, t and é are four code units that
        // count as 3.
        const struct {
            QString typed;
            const char* says;
        } cases[] = {
            {"a\nb", "3 characters (room for 396 more)"}, // a line break is held as two
            {QString::fromUtf8("Holiday 2024 – Größe café"), "25 characters (room for 370 more)"},
            {QString::fromUtf8("e\u0301t\u00e9"), "3 characters (room for 394 more)"},
            {QString(402, 'x'), "2 characters too many: the text is cut after 400"},
            {QString(200, QChar(0xE9)) + "xyz", "3 characters too many: the text is cut after 200"},
            {QString(400, 'x') + "\n", "1 character too many: the text is cut after 400"},
        };
        // The label must follow setPlainText alone, with no keystroke.
        for (const auto& c : cases) {
            text->setPlainText(c.typed);
            EXPECT_EQ(left->text().toStdString(), c.says);
        }
        Click(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(TextItemDialog, FontNameSelectsTheFirstEntryBeginningWithIt) {
    struct Case {
        const char* font;
        const char* shown;
        int index;
    };
    // Matching ignores case and takes the first list entry the name begins with. "Ar" picks Arial
    // at 0, not Arial Narrow at 1. A name matching no entry is shown as given, so no index is
    // checked for it.
    const Case cases[] = {
        {"Times", "Times New Roman", 3},
        {"times", "Times New Roman", 3},
        {"ARIAL N", "Arial Narrow", 1},
        {"Arial", "Arial", 0},
        {"Ar", "Arial", 0},
        {"Courier New", "Courier New", -1},
        {"Times New Roman Bold", "Times New Roman Bold", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        CTextItemDialog dlg;
        dlg.m_strFont = c.font;
        OnNextModal([&](QDialog*) {
            EXPECT_EQ(FontBox(dlg)->currentText().toStdString(), c.shown);
            if (c.index >= 0) {
                EXPECT_EQ(FontBox(dlg)->currentIndex(), c.index);
            }
            // OK reads the combo text back, so m_strFont becomes the full matched name; "times",
            // for example, comes back as "Times New Roman".
            Click(dlg, IDC_TEXT_OK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strFont, c.shown);
    }
}

TEST(TextItemDialog, FontNameOfThirtyCharactersPassesThirtyOneIsRefused) {
    // Thirty characters is the longest font name accepted; one more is refused.
    const std::string thirty(30, 'F');
    MessageBoxRecorder boxes;
    CTextItemDialog dlg;
    dlg.m_strFont = "Arial";
    OnNextModal([&](QDialog* w) {
        QLineEdit* edit = FontBox(dlg)->lineEdit();
        TypeInto(edit, QString::fromStdString(thirty + "F"));
        EXPECT_EQ(FontBox(dlg)->currentText().size(), 31); // typing is not limited
        Click(dlg, IDC_TEXT_OK);
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(boxes.texts(),
                  std::vector<std::string>{"Please enter no more than 30 characters."});
        EXPECT_EQ(boxes.boxes()[0].type, MB_ICONEXCLAMATION);
        EXPECT_TRUE(HasFocus(dlg, IDC_FONT));
        // End then Backspace removes the thirty-first character, leaving exactly the thirty that
        // pass.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        Click(dlg, IDC_TEXT_OK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFont, thirty);
    // Still one box: the second OK, with thirty characters, raises none.
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST(TextItemDialog, EmptyFontNameIsRefused) {
    MessageBoxRecorder boxes;
    CTextItemDialog dlg;
    dlg.m_strFont = "Tahoma";
    OnNextModal([&](QDialog* w) {
        // An empty box and a box of only spaces are both refused with the same message, and the
        // dialog stays open each time.
        for (const char* blank : {"", "   "}) {
            TypeInto(FontBox(dlg)->lineEdit(), blank);
            Click(dlg, IDC_TEXT_OK);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(HasFocus(dlg, IDC_FONT));
        }
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Please enter a font name.",
                                                           "Please enter a font name."}));
        EXPECT_EQ(boxes.boxes()[0].type, MB_ICONEXCLAMATION);
        // A real name after the two refusals closes the dialog and is stored.
        TypeInto(FontBox(dlg)->lineEdit(), "Verdana");
        Click(dlg, IDC_TEXT_OK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFont, "Verdana");
}

TEST(TextItemDialog, StyleValuesOutsideTheRangeOpenUncheckedAndReturnZero) {
    CTextItemDialog dlg;
    dlg.m_strFont = "Arial";
    // Values other than 0 and 1 test how the check boxes treat them: 5 and -3 both open unchecked
    // and come back as 0, while 1 opens checked and stays 1.
    dlg.m_nBold = 5;
    dlg.m_nItalic = 1;
    dlg.m_nUnderline = -3;
    bool bold = true, italic = false, underline = true;
    OnNextModal([&](QDialog*) {
        bold = Check(dlg, IDC_BOLD)->isChecked();
        italic = Check(dlg, IDC_ITALIC)->isChecked();
        underline = Check(dlg, IDC_UNDERLINE)->isChecked();
        Click(dlg, IDC_TEXT_OK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(bold);
    EXPECT_TRUE(italic);
    EXPECT_FALSE(underline);
    EXPECT_EQ(dlg.m_nBold, 0);
    EXPECT_EQ(dlg.m_nItalic, 1);
    EXPECT_EQ(dlg.m_nUnderline, 0);
}

TEST(TextItemDialog, TypedLineBreakComesBackAsCrLf) {
    CTextItemDialog dlg;
    dlg.m_strFont = "Arial";
    dlg.m_strText = "first\r\nsecond";
    OnNextModal([&](QDialog* w) {
        auto* text = qobject_cast<QPlainTextEdit*>(Item(dlg, IDC_TEXT));
        ASSERT_NE(text, nullptr);
        // The stored CR LF splits the text into two blocks in the box.
        EXPECT_EQ(text->document()->blockCount(), 2);
        // Ctrl+End moves to the end of the text, so the new line is added after "second".
        QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_Return); // a new line, the dialog stays
        QTest::keyClicks(text, "third");
        EXPECT_TRUE(w->isVisible());
        Check(dlg, IDC_BOLD)->click();
        Click(dlg, IDC_TEXT_OK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Lines typed in the box come back joined by CR LF, the same form the text was stored in.
    EXPECT_EQ(dlg.m_strText, "first\r\nsecond\r\nthird");
    EXPECT_EQ(dlg.m_nBold, 1);
}

TEST(TextItemDialog, TextBoxTakesNoMoreLinesThanItShows) {
    CTextItemDialog dlg;
    dlg.m_strFont = "Arial";
    int shown = 0;
    OnNextModal([&](QDialog*) {
        auto* text = qobject_cast<QPlainTextEdit*>(Item(dlg, IDC_TEXT));
        // Thirty numbered lines, each ended with Enter, which is far more than the box shows.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClicks(text, QString::number(i));
            QTest::keyClick(text, Qt::Key_Return);
        }
        // The block count after typing is how many lines the box actually took.
        shown = text->document()->blockCount();
        Click(dlg, IDC_TEXT_OK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // 62 dialog units hold a handful of lines, not thirty.
    EXPECT_GE(shown, 4);
    EXPECT_LT(shown, 12);
    // Each CR LF in the read text is one break, so the count must be one less than the lines the
    // box took.
    std::size_t breaks = 0;
    for (std::size_t p = dlg.m_strText.find("\r\n"); p != std::string::npos;
         p = dlg.m_strText.find("\r\n", p + 2))
        ++breaks;
    EXPECT_EQ(static_cast<int>(breaks), shown - 1);
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the first two typed lines.
    EXPECT_EQ(dlg.m_strText.rfind("0\r\n1\r\n", 0), 0u);
}

TEST(TextItemDialog, EnterInTheFontBoxConfirms) {
    CTextItemDialog dlg;
    dlg.m_strFont = "Arial";
    dlg.m_strText = "Hello";
    OnNextModal([&](QDialog*) {
        QLineEdit* edit = FontBox(dlg)->lineEdit();
        TypeInto(edit, "Garamond");
        // Enter in the combo's line edit confirms the dialog even though OK is not the default
        // button.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFont, "Garamond");
    // The text box was left alone, so its content is read back unchanged.
    EXPECT_EQ(dlg.m_strText, "Hello");
    EXPECT_EQ(FontBox(dlg), nullptr); // the window is gone
}

TEST(TextItemDialog, CancelAndEscReadNothing) {
    // One pass ends with the Cancel button, the other with Escape from the text box; neither may
    // read the typed values.
    for (bool esc : {false, true}) {
        CTextItemDialog dlg;
        dlg.m_strFont = "Arial";
        dlg.m_strText = "keep";
        OnNextModal([&](QDialog*) {
            TypeInto(Item(dlg, IDC_TEXT), "changed");
            TypeInto(FontBox(dlg)->lineEdit(), "Tahoma");
            if (esc)
                QTest::keyClick(Item(dlg, IDC_TEXT), Qt::Key_Escape);
            else
                Click(dlg, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_strText, "keep");
        EXPECT_EQ(dlg.m_strFont, "Arial");
    }
}

TEST(TextItemDialog, TakesAndGivesTheFieldsItShows) {
    CTextItemDialog dlg;
    // Underline opens checked, italic opens off, and bold comes back as 1, so after italic is
    // clicked all three styles read as 1.
    dlg.SetFields({"old\r\nline", 1, 0, 1, "Tahoma"});
    OnNextModal([&](QDialog*) {
        // The CR LF text is shown in the box and read back unchanged.
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TEXT), "old\r\nline");
        EXPECT_TRUE(Check(dlg, IDC_UNDERLINE)->isChecked());
        Check(dlg, IDC_ITALIC)->click();
        Click(dlg, IDC_TEXT_OK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    const TextItemFields f = dlg.Fields();
    EXPECT_EQ(f.text, "old\r\nline");
    EXPECT_EQ(std::vector<int>({f.bBold, f.bItalic, f.bUnderline}), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(f.fontName, "Tahoma");
}

// ------------------------------------------------------------------ About ---

TEST(AboutDialog, ShowsIconAndVersionAndEndsEveryWay) {
    // There are four ways to end the dialog: OK button, Return, Escape and caption close. The
    // first two must give IDOK and the last two IDCANCEL.
    for (int way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        CAboutDialog dlg;
        OnNextModal([&](QDialog* w) {
            EXPECT_EQ(w->windowTitle(), "About Zelbrin");
            bool version = false, icon = false;
            // The version text and the icon may sit on any label, so every label is scanned.
            for (QLabel* label : w->findChildren<QLabel*>()) {
                version = version || label->text() == "Zelbrin Version 1.4";
                icon = icon || !label->pixmap().isNull();
            }
            EXPECT_TRUE(version);
            EXPECT_TRUE(icon);
            EXPECT_TRUE(qobject_cast<QPushButton*>(Item(dlg, IDOK))->isDefault());
            switch (way) {
            case 0:
                Click(dlg, IDOK);
                break;
            case 1:
                QTest::keyClick(w, Qt::Key_Return);
                break;
            case 2:
                QTest::keyClick(w, Qt::Key_Escape);
                break;
            default:
                w->close();
                break;
            }
        });
        EXPECT_EQ(dlg.DoModal(), way < 2 ? IDOK : IDCANCEL);
    }
}

// --------------------------------------------------------- Export as JPEG ---

namespace {

// The fields' texts: width, height, resolution.
std::vector<std::string> ExportFields(const CExportDialog& dlg) {
    return {dlg.GetDlgItemText(IDC_EXPORT_WIDTH), dlg.GetDlgItemText(IDC_EXPORT_HEIGHT),
            dlg.GetDlgItemText(IDC_EXPORT_PPI)};
}

// The most a refusal "between 1 and N." names, or 0.
UINT MostNamedIn(const std::string& message) {
    // rfind finds the last " and ", and stoul reads the digits after it, stopping at the full
    // stop. So "between 1 and 8000." gives 8000, and a message without " and " gives 0.
    const std::size_t and_ = message.rfind(" and ");
    return and_ == std::string::npos ? 0 : static_cast<UINT>(std::stoul(message.substr(and_ + 5)));
}

} // namespace

// The dialog opens on the page at print resolution, its float ratio linking
// width and height; without inches the page counts 96 pixels to the inch.
TEST(ExportDialog, OpensAtPrintResolution) {
    const struct {
        float inchesW, inchesH;
        std::vector<std::string> shown;
    } rows[] = {{8.0f, 6.0f, {"2400", "1800", "300"}}, {0.0f, 0.0f, {"2500", "1875", "300"}}};
    for (const auto& row : rows) {
        CExportDialog dlg;
        dlg.SetStartValues(800, 600, row.inchesW, row.inchesH);
        // 800 / 600 in float is 1.3333334f, the ratio every linked field is derived from.
        EXPECT_EQ(dlg.m_fRatio, 1.3333334f);
        OnNextModal([&](QDialog* w) {
            EXPECT_EQ(w->windowTitle(), "Export as JPEG");
            EXPECT_EQ(ExportFields(dlg), row.shown);
            // Return accepts the unchanged fields, which must then be stored as shown.
            QTest::keyClick(Item(dlg, IDC_EXPORT_WIDTH), Qt::Key_Return);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(std::to_string(dlg.m_nWidth), row.shown[0]);
        EXPECT_EQ(std::to_string(dlg.m_nHeight), row.shown[1]);
        EXPECT_EQ(dlg.m_nPpi, 300u);
    }
}

// Typing one field fills in the other two, which OK then takes; a text that
// is no number links its leading digits and is refused in its own field.
TEST(ExportDialog, TypingOneFieldSetsTheOthers) {
    struct Case {
        int typedInto;
        const char* text;
        std::vector<std::string> shown;
        bool accepted;
    };
    // Worked rows: width 400 gives 400 / 1.3333334 = 299.99998, shown as 299, and 400 / 8 = 50 per
    // inch. Height 300 gives 400.00002, shown as 400. Height 1 shows 1 for both width and
    // resolution, though 1 / 6 inch is less. "12px" links its 12: height 8.99999 shows 8, and 12 /
    // 8 = 1.5 shows 2.
    const Case cases[] = {
        {IDC_EXPORT_WIDTH, "400", {"400", "299", "50"}, true}, // 400 / 1.3333334 < 300
        {IDC_EXPORT_HEIGHT, "300", {"400", "300", "50"}, true},
        {IDC_EXPORT_WIDTH, "3000", {"3000", "2249", "375"}, true},
        {IDC_EXPORT_HEIGHT, "1", {"1", "1", "1"}, true},
        {IDC_EXPORT_PPI, "600", {"4800", "3600", "600"}, true},
        {IDC_EXPORT_PPI, "72", {"576", "432", "72"}, true},
        {IDC_EXPORT_WIDTH, "12px", {"12px", "8", "2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageBoxRecorder boxes;
        CExportDialog dlg;
        dlg.SetStartValues(800, 600, 8.0f, 6.0f);
        OnNextModal([&](QDialog*) {
            TypeInto(Item(dlg, c.typedInto), c.text);
            EXPECT_EQ(ExportFields(dlg), c.shown);
            Click(dlg, IDOK);
            if (!c.accepted) {
                EXPECT_EQ(boxes.texts(),
                          std::vector<std::string>{"Please enter a positive integer."});
                EXPECT_TRUE(HasFocus(dlg, c.typedInto));
                Click(dlg, IDCANCEL);
            }
        });
        // Refused rows end with Cancel, so only accepted rows go on to check the stored values.
        const int result = dlg.DoModal();
        ASSERT_EQ(result, c.accepted ? IDOK : IDCANCEL);
        if (!c.accepted)
            continue;
        EXPECT_TRUE(boxes.texts().empty());
        EXPECT_EQ(std::to_string(dlg.m_nWidth), c.shown[0]);
        EXPECT_EQ(std::to_string(dlg.m_nHeight), c.shown[1]);
        EXPECT_EQ(std::to_string(dlg.m_nPpi), c.shown[2]);
    }
}

// A value too large is refused in the field it was typed into, naming the
// most that field takes; that most, typed, fills in values the dialog takes.
// A3 at 600 pixels per inch is taken.
TEST(ExportDialog, NeverFillsInAValueItRefuses) {
    for (int field : {IDC_EXPORT_WIDTH, IDC_EXPORT_HEIGHT, IDC_EXPORT_PPI}) {
        SCOPED_TRACE(field);
        MessageBoxRecorder boxes;
        CExportDialog dlg;
        dlg.SetStartValues(900, 1273, 11.693f, 16.535f); // A3 at 77 pixels per inch
        UINT width = 0, height = 0;
        OnNextModal([&](QDialog* w) {
            // 99999 is past what each field takes, so OK refuses it and the message names the
            // largest value that field takes.
            TypeInto(Item(dlg, field), "99999");
            Click(dlg, IDOK);
            ASSERT_EQ(boxes.texts().size(), 1u);
            EXPECT_TRUE(HasFocus(dlg, field));
            const UINT most = MostNamedIn(boxes.texts()[0]);
            // More than 1 shows a real number was read from the message rather than the 0 for no
            // match.
            EXPECT_GT(most, 1u) << boxes.texts()[0];
            // Typing that most fills in the other two fields. They are read before OK so the
            // stored size can be compared with what was shown.
            TypeInto(Item(dlg, field), std::to_string(most).c_str());
            const std::vector<std::string> shown = ExportFields(dlg);
            width = static_cast<UINT>(std::stoul(shown[0]));
            height = static_cast<UINT>(std::stoul(shown[1]));
            Click(dlg, IDOK);
            EXPECT_FALSE(w->isVisible());
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Still one box: the value named as the most is itself accepted.
        EXPECT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(dlg.m_nWidth, width);
        EXPECT_EQ(dlg.m_nHeight, height);
        // ExportSizeFits must hold for whatever size the dialog stored.
        EXPECT_TRUE(ExportSizeFits(dlg.m_nWidth, dlg.m_nHeight));
    }
    CExportDialog a3;
    a3.SetStartValues(900, 1273, 11.693f, 16.535f);
    OnNextModal([&](QDialog*) {
        TypeInto(Item(a3, IDC_EXPORT_PPI), "600");
        // 7016 by 9921 lie within a pixel of 11.693 × 600 and 16.535 × 600.
        EXPECT_EQ(ExportFields(a3), (std::vector<std::string>{"7016", "9921", "600"}));
        Click(a3, IDOK);
    });
    ASSERT_EQ(a3.DoModal(), IDOK);
    EXPECT_EQ(a3.m_nWidth * a3.m_nHeight, 7016u * 9921u);
}

// The page's measure of a text: the design's box holds "some text", and a
// longer line needs more than it, the wider the longer.
TEST(TextItemWidth, MeasuresTheWidestLineAtTheBoxsHeight) {
    // The box is 150 wide and 35 high, and the measured width of "some text" at that height must
    // fit inside it.
    PageItem item = TextItem("some text", RECT{0, 0, 150, 35});
    EXPECT_LE(TextItemWidth(item, 35), 150);
    std::strcpy(item.szText, "Holiday 2024 \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F"
                             "e caf\xC3\xA9");
    // The longer line must measure wider than the box.
    const int one = TextItemWidth(item, 35);
    EXPECT_GT(one, 150);
    std::strcpy(item.szText, "short\r\nHoliday 2024 \xE2\x80\x93 Gr\xC3\xB6\xC3\x9F"
                             "e caf\xC3\xA9");
    // A short first line and the long second line, with the item now counting two lines.
    item.nLines = 2;
    // At 70 high over two lines each line is still 35 high, and the width equals the one-line
    // result, so only the widest line counts.
    EXPECT_EQ(TextItemWidth(item, 70), one);
}

// A long search shows its progress with Cancel; Cancel stops it, and the end
// of the search takes the window away.
TEST(SearchProgressDialog, ShowsAfterAMomentAndCancelStops) {
    QWidget owner;
    CDocumentShellQt shell(&owner);
    bool shown = false;
    // The callback clicks Cancel on the progress dialog as soon as it opens, and records whether
    // it had the search title.
    OnNextModal([&](QDialog* dlg) {
        shown = dlg->windowTitle() == "Find Missing Pictures";
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "Cancel")
                b->click();
    });
    int done = 0;
    QElapsedTimer clock;
    clock.start();
    // SearchProgress is called with a rising count out of 2001 until it returns false or 5 seconds
    // pass. qWait lets events run so the dialog can show and the click can take effect.
    while (shell.SearchProgress(++done, 2001) && clock.elapsed() < 5000)
        QTest::qWait(5);
    EXPECT_TRUE(shown);
    EXPECT_LT(clock.elapsed(), 5000); // stopped by Cancel
    // A count of -1 ends the search: the call returns true and no modal window is left.
    EXPECT_TRUE(shell.SearchProgress(-1, 2001));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
