// The frame window: menus, tool bar and status bar from the resources, keys,
// update handlers before commands, prompts, drops and the close request.
#include "platform/qt/frame_wnd.h"
#include "app/main_frame.h"
#include "res/qt/toolbar.h"
#include "platform/qt/help_window.h"
#include "platform/qt/status_bar.h"
#include "platform/qt/tool_bar.h"
#include "platform/qt/win_app.h"
#include "platform/win/document.h"
#include "res/resource.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <string>
#include <vector>

namespace {

// Shared record of handler calls, each entry written as "owner:action". SetUp clears it, and most
// tests compare the whole sequence, so the order in which update rules and commands run is part of
// what they check.
std::vector<std::string> g_log;

// A view with the commands that the real view answers, switchable rules.
class FakeView : public CCmdTarget {
public:
    // Gates the bold rule: while false the Bold command is disabled. While true, the command is
    // enabled and m_bBold gives its check.
    bool m_bTextSelected = false;
    bool m_bShowGrid = false;
    bool m_bBold = false;

protected:
    void OnTextBold() { g_log.push_back("view:bold"); }
    // Sets the check only while enabled. A disabled command therefore keeps whatever check it last
    // showed, which DisabledCommandKeepsItsCheckMark relies on.
    void OnUpdateTextBold(CCmdUI* pCmdUI) {
        g_log.push_back("view:update-bold");
        pCmdUI->Enable(m_bTextSelected);
        if (m_bTextSelected)
            pCmdUI->SetCheck(m_bBold);
    }
    void OnDeleteObject() { g_log.push_back("view:delete"); }
    void OnSaveCommand() { g_log.push_back("view:save"); }
    // Each Show Gridlines command flips the flag, and the update rule below turns it into the
    // check mark, so two commands give the starting state again.
    void OnShowGridlines() { m_bShowGrid = !m_bShowGrid; }
    void OnUpdateShowGridlines(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bShowGrid); }
    DECLARE_MESSAGE_MAP()
};

// The view and the document both map ID_FILE_SAVE, so the route order decides which one runs.
// Delete's command is here while its update rule is in FakeDoc: a command's rule and handler may
// live in different targets.
BEGIN_MESSAGE_MAP(FakeView, CCmdTarget)
ON_COMMAND(ID_TEXT_BOLD, OnTextBold)
ON_UPDATE_COMMAND_UI(ID_TEXT_BOLD, OnUpdateTextBold)
ON_COMMAND(ID_DELETE_OBJECT, OnDeleteObject)
ON_COMMAND(ID_FILE_SAVE, OnSaveCommand)
ON_COMMAND(ID_SHOW_GRIDLINES, OnShowGridlines)
ON_UPDATE_COMMAND_UI(ID_SHOW_GRIDLINES, OnUpdateShowGridlines)
END_MESSAGE_MAP()

class FakeDoc : public CDocument {
public:
    int m_nItems = 0;

protected:
    void OnFileOpenImage() { g_log.push_back("doc:open-image"); }
    void OnFileOpenAlbum() { g_log.push_back("doc:open-album"); }
    void OnFileSave() { g_log.push_back("doc:save"); }
    void OnEditDuplicate() { g_log.push_back("doc:duplicate"); }
    // One rule serves both Duplicate and Delete. Each call logs one entry and enables only while
    // m_nItems is nonzero, so with 0 items a key press logs exactly one update and nothing else.
    void OnUpdateItemCommand(CCmdUI* pCmdUI) {
        g_log.push_back("doc:update-items");
        pCmdUI->Enable(m_nItems != 0);
    }
    DECLARE_MESSAGE_MAP()
};

// ID_FILE_OPEN runs the image handler and ID_OPEN_DOCUMENT the album handler;
// CtrlORunsOpenImageNotOpenDocument tells them apart by these log entries.
BEGIN_MESSAGE_MAP(FakeDoc, CDocument)
ON_COMMAND(ID_FILE_OPEN, OnFileOpenImage)
ON_COMMAND(ID_OPEN_DOCUMENT, OnFileOpenAlbum)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_DUPLICATE_OBJECT, OnEditDuplicate)
ON_UPDATE_COMMAND_UI(ID_DUPLICATE_OBJECT, OnUpdateItemCommand)
ON_UPDATE_COMMAND_UI(ID_DELETE_OBJECT, OnUpdateItemCommand)
END_MESSAGE_MAP()

// The program's main frame, with its drops and close requests recorded.
class TestFrame : public CMainFrame {
public:
    // Keeps only the last drop's paths, replacing any earlier list.
    void OnDropFiles(const std::vector<std::string>& paths) override { m_dropped = paths; }
    // Every close request is counted, including refused ones. The base close runs only while
    // m_bMayClose is set, so a refused request leaves the frame shown.
    void OnClose() override {
        ++m_nCloseRequests;
        if (m_bMayClose)
            CFrameWnd::OnClose();
    }

    std::vector<std::string> m_dropped;
    bool m_bMayClose = true;
    int m_nCloseRequests = 0;
};

class FrameTest : public ::testing::Test {
protected:
    // The route lists view, document, frame and then app, and a command goes to the first target
    // whose map handles it. The wait for activation lets the key clicks in the tests reach the
    // frame.
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME));
        frame.SetViewWidget(new QWidget);
        frame.SetClientSize(400, 300);
        frame.SetCommandRoute({&view, &doc, &frame, &app});
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // The lock-state function is static and LockIndicatorsShowWhileTheLockIsOn installs a lambda
    // capturing a local, so it is cleared here before that local goes out of scope.
    void TearDown() override { CStatusBar::SetLockStateFunc({}); }

    QAction* Action(UINT nID) { return frame.GetCommandAction(nID); }
    // Maps a command ID to its action and then to the tool bar's widget. qobject_cast yields
    // nullptr when no tool button shows that action.
    QToolButton* Button(UINT nID) {
        return qobject_cast<QToolButton*>(frame.m_wndToolBar.widgetForAction(Action(nID)));
    }
    // Matches on text with '&' removed, so callers pass "Save\tCtrl+S" rather than
    // "&Save\tCtrl+S". The copy is needed because remove changes the string in place. Returns
    // nullptr when no item matches.
    QAction* MenuItem(int menu, const QString& text) {
        for (QAction* a : frame.GetMenu(menu)->actions()) {
            if (QString(a->text()).remove('&') == text)
                return a;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the frame goes before the view, document and app
    // that its route points to.
    CWinApp app{"Zelbrin"};
    FakeView view;
    FakeDoc doc;
    TestFrame frame;
};

// The menu order fixes the indices used by GetMenu throughout: 0 File, 1 Edit, 6 Grid, 8 Help.
TEST_F(FrameTest, MenuBarHasTheNineMenusAndLabelsWithKeys) {
    QStringList titles;
    for (QAction* a : frame.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Text", "&Page", "&Arrange", "&Grid",
                                   "Te&mplate", "&Help"}));
    // Separators are recorded as "-" so the expected list can show where they fall.
    QStringList file;
    for (QAction* a : frame.GetMenu(0)->actions())
        file << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(file, (QStringList{"&New Document\tCtrl+N", "&Open Document...\tCtrl+Shift+O",
                                 "Open &Image...\tCtrl+O", "-", "&Save\tCtrl+S", "Save &As...",
                                 "&Export Page...", "Export P&DF...", "Chec&k Book...", "-",
                                 "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                                 "Recent File", "-", "E&xit"}));
    EXPECT_EQ(frame.windowTitle(), "Untitled[*] - Zelbrin"); // "[*]": the unsaved mark
}

// Ctrl+O is bound to Open Image, while Open Document takes Ctrl+Shift+O.
TEST_F(FrameTest, CtrlORunsOpenImageNotOpenDocument) {
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    // The commands run; the frame's periodic refresh may ask for updates meanwhile.
    std::vector<std::string> commands;
    // Only entries that are not update calls are kept, so that refreshes are ignored.
    for (const std::string& entry : g_log)
        if (entry.find(":update-") == std::string::npos)
            commands.push_back(entry);
    EXPECT_EQ(commands, (std::vector<std::string>{"doc:open-image"}));
}

// With the view first in the route, its Save handler shadows the document's and "doc:save" never
// appears.
TEST_F(FrameTest, CommandHandledByViewAndDocumentGoesToTheView) {
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view:save"}));
}

// With no text selected the rule disables Bold, so the key runs only the rule. Once selected, the
// rule runs first and then the command.
TEST_F(FrameTest, DisabledCommandIsRefusedFromTheKeyboard) {
    QTest::keyClick(&frame, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view:update-bold"}));

    g_log.clear();
    view.m_bTextSelected = true;
    QTest::keyClick(&frame, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view:update-bold", "view:bold"}));
}

// Delete and Backspace delete; Ctrl+X and Shift+Delete are Cut.
TEST_F(FrameTest, EveryDeleteKeyRunsDeleteWhileThereAreItems) {
    // With no items each of the two keys logs only the rule, giving 2 update entries. With 2 items
    // each key logs the rule followed by Delete, so the expected list is that pair repeated twice.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Delete, Qt::NoModifier},
                                                              {Qt::Key_Backspace, Qt::NoModifier}};
    for (auto [key, mods] : keys)
        QTest::keyClick(&frame, key, mods);
    EXPECT_EQ(g_log, std::vector<std::string>(2, "doc:update-items"));

    g_log.clear();
    doc.m_nItems = 2;
    for (auto [key, mods] : keys)
        QTest::keyClick(&frame, key, mods);
    std::vector<std::string> once = {"doc:update-items", "view:delete"};
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(g_log, expected);
}

TEST_F(FrameTest, KeysOfUnhandledCommandsDoNothing) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Backspace, Qt::AltModifier},
        {Qt::Key_F6, Qt::NoModifier},     {Qt::Key_F6, Qt::ShiftModifier}};
    // Items and a text selection are set so that no disabled state explains the silence; these
    // commands have no handler anywhere on the route.
    doc.m_nItems = 1;
    view.m_bTextSelected = true;
    for (auto [key, mods] : keys)
        QTest::keyClick(&frame, key, mods);
    EXPECT_TRUE(g_log.empty());
    // Each command is asked directly through UpdateCmdUI and must come back disabled, because no
    // target handles it.
    for (UINT nID : {ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_NEXT_PANE, ID_PREV_PANE}) {
        CCmdUI ui(nID);
        frame.UpdateCmdUI(ui);
        EXPECT_FALSE(ui.m_bEnabled) << nID;
    }
}

TEST_F(FrameTest, MenuItemsAreRefreshedWhenTheirMenuOpens) {
    QMenu* edit = frame.GetMenu(1);
    QAction* duplicate = MenuItem(1, "Duplicate Object\tCtrl+D");
    ASSERT_NE(duplicate, nullptr);
    // Opening the menu makes the frame run the item's rule; with 0 items Duplicate comes out
    // disabled.
    edit->popup(frame.mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(duplicate->isEnabled());
    edit->hide();

    doc.m_nItems = 1;
    EXPECT_FALSE(duplicate->isEnabled()); // not refreshed until the menu opens again
    edit->popup(frame.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(duplicate->isEnabled());
    edit->hide();
}

TEST_F(FrameTest, MenuShowsTheCheckMarkOfItsUpdateRule) {
    QMenu* grid = frame.GetMenu(6);
    QAction* show = MenuItem(6, "Show Gridlines");
    ASSERT_NE(show, nullptr);
    grid->popup(frame.mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(show->isChecked());
    grid->hide();
    // Triggering sends the command down the route to the view and flips m_bShowGrid. The check
    // only appears after the next popup refreshes the item.
    show->trigger();
    EXPECT_TRUE(view.m_bShowGrid);
    grid->popup(frame.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(show->isChecked());
    grid->hide();
}

// A rule that disables its command without setting a check keeps the mark.
TEST_F(FrameTest, DisabledCommandKeepsItsCheckMark) {
    QToolButton* bold = Button(ID_TEXT_BOLD);
    ASSERT_NE(bold, nullptr);
    view.m_bTextSelected = true;
    view.m_bBold = true;
    // The 300 ms wait gives the frame's periodic refresh time to apply the rules to the tool bar
    // buttons.
    QTest::qWait(300);
    EXPECT_TRUE(bold->isEnabled());
    EXPECT_TRUE(bold->isChecked());
    view.m_bTextSelected = false; // a picture is selected
    QTest::qWait(300);
    EXPECT_FALSE(bold->isEnabled());
    EXPECT_TRUE(bold->isChecked());
}

TEST_F(FrameTest, MenuItemAsksTheUpdateRuleBeforeRunning) {
    // A stale enabled item must still be refused when its rule now says no.
    QAction* duplicate = MenuItem(1, "Duplicate Object\tCtrl+D");
    ASSERT_NE(duplicate, nullptr);
    // Forcing the item enabled simulates a stale state. The trigger still consults the rule, which
    // says no with 0 items, so only the update entry is logged.
    duplicate->setEnabled(true);
    duplicate->trigger();
    EXPECT_EQ(g_log, (std::vector<std::string>{"doc:update-items"}));
}

TEST_F(FrameTest, ToolBarButtonsFollowTheirRulesWhileIdle) {
    QToolButton* duplicate = Button(ID_DUPLICATE_OBJECT);
    ASSERT_NE(duplicate, nullptr);
    QTest::qWait(300);
    EXPECT_FALSE(duplicate->isEnabled());
    // A click on a disabled button must not reach the handler; counting is used because refreshes
    // may add update entries.
    QTest::mouseClick(duplicate, Qt::LeftButton);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "doc:duplicate"), 0);

    doc.m_nItems = 1;
    QTest::qWait(300);
    EXPECT_TRUE(duplicate->isEnabled());
    // Cleared so the count measures this click alone.
    g_log.clear();
    QTest::mouseClick(duplicate, Qt::LeftButton);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "doc:duplicate"), 1);

    // The gridlines button shows its check state.
    QToolButton* grid = Button(ID_SHOW_GRIDLINES);
    // Each click toggles the view's flag; the 20 ms wait lets the refresh copy it into the
    // button's check.
    QTest::mouseClick(grid, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_TRUE(grid->isChecked());
    QTest::mouseClick(grid, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(grid->isChecked());
}

TEST_F(FrameTest, ToolBarHasSixteenButtonsWithTips) {
    int buttons = 0;
    // Separators are excluded from the count.
    for (QAction* a : frame.m_wndToolBar.actions())
        buttons += !a->isSeparator();
    EXPECT_EQ(buttons, 16);
    EXPECT_EQ(Button(ID_FILE_OPEN)->toolTip(), "Insert image");
    EXPECT_EQ(Button(ID_APP_ABOUT)->toolTip(), "About");
    EXPECT_FALSE(Button(ID_FILE_NEW)->icon().isNull());
    EXPECT_EQ(frame.m_wndToolBar.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
}

TEST_F(FrameTest, StatusBarShowsReadyOrThePromptUnderThePointer) {
    EXPECT_EQ(frame.m_wndStatusBar.GetMessageText(), "Ready");
    QToolButton* open = Button(ID_FILE_OPEN);
    // An enter event on the button stands in for the pointer arriving; the leave event restores
    // "Ready".
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), open->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(open, &enter);
    EXPECT_EQ(frame.m_wndStatusBar.GetMessageText(), "Insert an image into the document");
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(open, &leave);
    EXPECT_EQ(frame.m_wndStatusBar.GetMessageText(), "Ready");

    // A menu item under the pointer shows its prompt too.
    QMenu* file = frame.GetMenu(0);
    file->popup(frame.mapToGlobal(QPoint(10, 10)));
    // Making Save the active action is treated as the pointer resting on it and shows its prompt.
    // Hiding the menu restores "Ready".
    file->setActiveAction(MenuItem(0, "Save\tCtrl+S"));
    EXPECT_EQ(frame.m_wndStatusBar.GetMessageText(), "Save the active document");
    file->hide();
    EXPECT_EQ(frame.m_wndStatusBar.GetMessageText(), "Ready");
}

TEST_F(FrameTest, ToolTipsOnlyWithTheToolTipStyle) {
    QToolButton* open = Button(ID_FILE_OPEN);
    QPoint at(3, 3);
    QHelpEvent help(QEvent::ToolTip, at, open->mapToGlobal(at));
    QApplication::sendEvent(open, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Insert image");
    QToolTip::hideText();
    // Polls up to 100 times at 10 ms, about one second, for the tip to vanish, so the second check
    // starts from a hidden tip.
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
        QTest::qWait(10);
    ASSERT_FALSE(QToolTip::isVisible());

    // Clearing the CBRS_TOOLTIPS bit alone must stop a new tool tip for the same button.
    frame.m_wndToolBar.SetBarStyle(frame.m_wndToolBar.GetBarStyle() & ~CBRS_TOOLTIPS);
    QHelpEvent again(QEvent::ToolTip, at, open->mapToGlobal(at));
    QApplication::sendEvent(open, &again);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(FrameTest, ToolBarWithoutFlyByShowsNoPrompts) {
    // With CBRS_FLYBY cleared, even a status tip event carrying the button's own prompt leaves the
    // message pane unchanged.
    frame.m_wndToolBar.SetBarStyle(frame.m_wndToolBar.GetBarStyle() & ~CBRS_FLYBY);
    QToolButton* save = Button(ID_FILE_SAVE);
    QStatusTipEvent tip(save->statusTip());
    QApplication::sendEvent(save, &tip);
    EXPECT_EQ(frame.m_wndStatusBar.GetMessageText(), "Ready");
}

TEST_F(FrameTest, LockIndicatorsShowWhileTheLockIsOn) {
    // The message, the page, the print resolution, the zoom, then the three locks.
    ASSERT_EQ(frame.m_wndStatusBar.GetCount(), 7);
    EXPECT_EQ(frame.m_wndStatusBar.GetItemID(1), ID_INDICATOR_PAGE);
    EXPECT_EQ(frame.m_wndStatusBar.GetItemID(2), ID_INDICATOR_PPI);
    EXPECT_EQ(frame.m_wndStatusBar.GetItemID(3), ID_INDICATOR_ZOOM);
    bool caps = true;
    // The lambda reports Caps while the flag is set and Scroll always, and false for any other ID.
    // Pane 5 therefore stays empty while panes 4 and 6 show text.
    CStatusBar::SetLockStateFunc([&caps](UINT nID) {
        return (nID == ID_INDICATOR_CAPS && caps) || nID == ID_INDICATOR_SCRL;
    });
    QTest::qWait(300);
    EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(4), "CAP");
    EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(5), "");
    EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(6), "SCRL");
    // After this, the next refresh must clear "CAP" from pane 4.
    caps = false;
    QTest::qWait(300);
    EXPECT_EQ(frame.m_wndStatusBar.GetPaneText(4), "");
}

TEST_F(FrameTest, FrameCanBeResizedAndMaximised) {
    Qt::WindowFlags flags = frame.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // Sets the view widget to 700 x 350. The frame grows to hold it plus the menu bar and status
    // bar.
    frame.SetClientSize(700, 350);
    QTest::qWait(10);
    EXPECT_EQ(frame.GetViewWidget()->size(), QSize(700, 350));
    EXPECT_GE(frame.height(), 350 + frame.menuBar()->height() + frame.statusBar()->height());
    // The client follows the frame.
    frame.resize(frame.width() + 100, frame.height() + 50);
    QTest::qWait(10);
    EXPECT_EQ(frame.GetViewWidget()->size(), QSize(800, 400));
}

TEST_F(FrameTest, ToolBarDocksOnEverySideAndFloats) {
    CToolBar& bar = frame.m_wndToolBar;
    EXPECT_EQ(frame.toolBarArea(&bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar.allowedAreas(), Qt::AllToolBarAreas);
    EXPECT_TRUE(bar.isFloatable());
    EXPECT_TRUE(bar.isMovable());
    // The tool bar is moved to the left side to show it can dock there.
    frame.addToolBar(Qt::LeftToolBarArea, &bar);
    EXPECT_EQ(frame.toolBarArea(&bar), Qt::LeftToolBarArea);
}

TEST_F(FrameTest, DroppedFilesArriveInOrder) {
    frame.DragAcceptFiles(TRUE);
    EXPECT_TRUE(frame.acceptDrops());
    QMimeData data;
    // Of four URLs, the https one is not a local file and is left out. The other three keep their
    // order and their case ("b.ALB"), and no extension is filtered ("c.txt").
    data.setUrls({QUrl::fromLocalFile("/tmp/a.jpg"), QUrl("https://example.invalid/x.jpg"),
                  QUrl::fromLocalFile("/tmp/b.ALB"), QUrl::fromLocalFile("/tmp/c.txt")});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_EQ(frame.m_dropped,
              (std::vector<std::string>{"/tmp/a.jpg", "/tmp/b.ALB", "/tmp/c.txt"}));
}

TEST_F(FrameTest, LongDroppedPathsArriveWhole) {
    frame.DragAcceptFiles(TRUE);
    // Builds a path of 5 + 300 + 4 = 309 characters, which must arrive unshortened.
    std::string longPath = "/tmp/" + std::string(300, 'p') + ".jpg";
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(longPath))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_EQ(frame.m_dropped, std::vector<std::string>{longPath});
}

TEST_F(FrameTest, FilesAreRefusedUntilDropsAreAccepted) {
    // Drops are off until DragAcceptFiles is called.
    EXPECT_FALSE(frame.acceptDrops());
    QMimeData text;
    text.setText("not a file");
    frame.DragAcceptFiles(TRUE);
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The event starts ignored, so isAccepted afterwards shows only the frame's own decision; text
    // without URLs is not taken.
    enter.ignore();
    QApplication::sendEvent(&frame, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(FrameTest, CloseRequestCanBeRefused) {
    frame.m_bMayClose = false;
    // close() goes through OnClose: the first request is refused and counted, the second is
    // allowed and hides the frame.
    frame.close();
    EXPECT_EQ(frame.m_nCloseRequests, 1);
    EXPECT_TRUE(frame.isVisible());
    frame.m_bMayClose = true;
    frame.close();
    EXPECT_EQ(frame.m_nCloseRequests, 2);
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(FrameTest, ExitSendsTheCloseRequest) {
    // With the frame as the app's main window, Exit must end in exactly one close request, refused
    // here so the frame stays shown.
    app.m_pMainWnd = &frame;
    frame.m_bMayClose = false;
    EXPECT_TRUE(frame.OnCommand(ID_APP_EXIT));
    EXPECT_EQ(frame.m_nCloseRequests, 1);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(FrameTest, HelpTopicsShowsTheHelpPage) {
    // The help window is created on first use, not before.
    EXPECT_EQ(frame.GetHelpWindow(), nullptr);
    QAction* topics = MenuItem(8, "Help Topics...");
    ASSERT_NE(topics, nullptr);
    topics->trigger();
    ASSERT_NE(frame.GetHelpWindow(), nullptr);
    EXPECT_TRUE(frame.GetHelpWindow()->isVisible());
    EXPECT_TRUE(frame.GetHelpWindow()->toPlainText().contains("Open Image"));
    // Esc, wherever the focus is in it, and the Close button close it.
    CHelpWindow* help = frame.GetHelpWindow();
    QWidget* text = help->findChild<QTextBrowser*>();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    // Escape is sent to the inner text browser rather than the window, yet it closes the whole
    // help window.
    QTest::keyClick(text, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    topics->trigger();
    ASSERT_TRUE(help->isVisible());
    ASSERT_NE(help->CloseButton(), nullptr);
    QTest::mouseClick(help->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    topics->trigger();
    // Closing the frame must also hide an open help window.
    frame.close();
    EXPECT_FALSE(frame.GetHelpWindow()->isVisible());
}

// An application whose albums open when their file exists.
class RecentApp : public CWinApp {
public:
    RecentApp() : CWinApp("Zelbrin") {}
    // Records every path asked for. It returns m_doc, or nullptr while m_bOpens is false, which
    // counts as a failed open.
    CDocument* OpenDocumentFile(const char* path) override {
        m_opened.push_back(path);
        return m_bOpens ? &m_doc : nullptr;
    }
    std::vector<std::string> m_opened;
    bool m_bOpens = true;
    CDocument m_doc;
};

class RecentFileMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // Profile settings, including the recent-file list, are stored under the temporary
        // directory, which is declared first so it outlives the app.
        CWinApp::SetProfileRoot(store.path());
        app.LoadStdProfileSettings(4);
        ASSERT_TRUE(frame.LoadFrame(IDR_MAINFRAME));
        frame.SetClientSize(300, 200);
        frame.show();
    }
    // Opening the popup refreshes the recent-file entries before the visible texts are read. The
    // first 13 visible items run from New Document through Print Setup, so mid(13) starts at the
    // separator before the recent files.
    QStringList FileMenu() {
        QMenu* file = frame.GetMenu(0);
        file->popup(frame.mapToGlobal(QPoint(5, 5)));
        QStringList items;
        for (QAction* a : file->actions()) {
            if (a->isVisible())
                items << (a->isSeparator() ? "-" : a->text());
        }
        file->hide();
        return items.mid(13); // from the separator after Print Setup on
    }
    // Matches the exact text, mnemonic included, and only visible actions, since hidden slots may
    // hold stale text.
    QAction* Entry(const QString& text) {
        for (QAction* a : frame.GetMenu(0)->actions()) {
            if (a->text() == text && a->isVisible())
                return a;
        }
        return nullptr;
    }

    TempDir store;
    RecentApp app;
    TestFrame frame;
};

TEST_F(RecentFileMenu, PlaceholderWhileEmptyThenEntriesNewestFirst) {
    // An empty list shows one disabled "Recent File" placeholder.
    app.GetRecentFileList()->SetPaths({});
    EXPECT_EQ(FileMenu(), (QStringList{"-", "Recent File", "-", "E&xit"}));
    EXPECT_FALSE(Entry("Recent File")->isEnabled());

    // Each added path goes first, so two additions list the later one as &1.
    app.AddToRecentFileList("/albums/one.alb");
    app.AddToRecentFileList("/albums/two.alb");
    EXPECT_EQ(FileMenu(),
              (QStringList{"-", "&1 /albums/two.alb", "&2 /albums/one.alb", "-", "E&xit"}));
}

TEST_F(RecentFileMenu, PickingAnEntryOpensItAndMovesItFirst) {
    app.GetRecentFileList()->SetPaths({"/albums/two.alb", "/albums/one.alb"});
    // The menu is opened once so that the entries exist and are visible before Entry looks for
    // them.
    FileMenu();
    // Opening "one.alb" must call OpenDocumentFile with its path and move it to &1.
    Entry("&2 /albums/one.alb")->trigger();
    EXPECT_EQ(app.m_opened, (std::vector<std::string>{"/albums/one.alb"}));
    EXPECT_EQ(FileMenu(),
              (QStringList{"-", "&1 /albums/one.alb", "&2 /albums/two.alb", "-", "E&xit"}));
}

TEST_F(RecentFileMenu, AnEntryThatCannotBeOpenedIsDropped) {
    app.GetRecentFileList()->SetPaths({"/albums/gone.alb", "/albums/one.alb"});
    // With opens failing, picking "gone.alb" removes it and renumbers the rest from &1.
    app.m_bOpens = false;
    FileMenu();
    Entry("&1 /albums/gone.alb")->trigger();
    EXPECT_EQ(FileMenu(), (QStringList{"-", "&1 /albums/one.alb", "-", "E&xit"}));
}

} // namespace
