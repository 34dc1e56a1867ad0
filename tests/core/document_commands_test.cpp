// The document's commands driven through a scripted shell and a page of
// 480 x 630 pixels.
#include "document/album_view.h"
#include "document/document_shell.h"
#include "document/zelbrin_doc.h"
#include "res/resource.h"
#include "support/document_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class Commands : public FakeDocumentTest {
protected:
    void SetUp() override {
        FakeDocumentTest::SetUp();
        MakeJpeg(dir.File("port.jpg"), 300, 400);
    }
    std::string Port() { return dir.File("port.jpg"); }
};

TEST_F(Commands, PicturesFillSlotsInOrderThenCascade) {
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    // Landscape in slot 0 fills its width and is centred vertically.
    EXPECT_EQ(doc.GetPage().At(0).rcPlace, (RECT{5, 18, 235, 190}));
    // Slot 3 (right column, middle row).
    EXPECT_EQ(doc.GetPage().At(3).rcPlace, (RECT{245, 229, 475, 401}));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(doc.GetPage().templateSlots.list[i].bUsed, 1);
    // The seventh: no slot free, six items before it, half the page minus 20.
    EXPECT_EQ(doc.GetPage().At(6).rcPlace, (RECT{60, 60, 280, 225}));
    EXPECT_EQ(doc.GetPage().At(6).nSrcWidth, 200);
    EXPECT_EQ(doc.GetPage().At(6).rcSource, (RECT{0, 0, 200, 150}));
    EXPECT_TRUE(doc.IsAlbumModified());
}

TEST_F(Commands, PortraitFillsTheSlotHeight) {
    ASSERT_TRUE(doc.AddPicture(Port().c_str()));
    EXPECT_EQ(doc.GetPage().At(0).rcPlace, (RECT{47, 6, 193, 202}));
}

TEST_F(Commands, DeletedPicturesKeepTheirSlotUntilFileNew) {
    doc.AddPicture(Land().c_str());
    doc.OnCmdMsg(ID_DELETE_OBJECT, CN_COMMAND, nullptr);
    doc.AddPicture(Land().c_str());
    EXPECT_EQ(doc.GetPage().At(0).rcPlace.left, 245); // slot 1, not slot 0
    MessageBoxRecorder boxes(IDNO);
    ASSERT_TRUE(doc.OnNewDocument());
    doc.AddPicture(Land().c_str());
    EXPECT_EQ(doc.GetPage().At(0).rcPlace.left, 5);
    EXPECT_EQ(view.redraws, 1);
}

// Each refusal and each picture read only in part is told once, with its
// reason; what could be read of a damaged picture is inserted.
TEST_F(Commands, OpenImageInsertsEveryFileAndListsTheFailuresOnce) {
    WriteFileBytes(dir.File("bad.jpg"), "not a picture");
    MakeJpeg(dir.File("cut.jpg"), 256, 256);
    const std::string whole = ReadFileBytes(dir.File("cut.jpg"));
    WriteFileBytes(dir.File("cut.jpg"), whole.substr(0, whole.size() * 3 / 4));
    const std::string twoLines = dir.File("two\nlines.jpg");
    shell.pictures.push_back(std::vector<std::string>{
        Land(), dir.File("bad.jpg"), twoLines, dir.File("gone.jpg"), dir.File("cut.jpg"), Port()});
    MessageBoxRecorder boxes;
    doc.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr);
    EXPECT_EQ(doc.GetPage().Count(), 3);
    EXPECT_EQ(view.selects, 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("bad.jpg"), std::string::npos);
    EXPECT_NE(boxes.texts()[0].find("bad.jpg (not a picture this program can read (Not a JPEG "
                                    "file: starts with 0x6e 0x6f))"),
              std::string::npos);
    EXPECT_NE(boxes.texts()[0].find("These pictures are damaged:\n\n" + dir.File("cut.jpg") +
                                    " (its data is damaged (Premature end of JPEG file); what "
                                    "could be read is shown)"),
              std::string::npos)
        << boxes.texts()[0];
    EXPECT_NE(boxes.texts()[0].find("line break"), std::string::npos);
    EXPECT_NE(boxes.texts()[0].find("gone.jpg (the file cannot be found)"), std::string::npos);
    EXPECT_EQ(boxes.texts()[0].find("land.jpg"), std::string::npos);

    // Cancel inserts nothing and selects nothing.
    doc.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr);
    EXPECT_EQ(doc.GetPage().Count(), 3);
    EXPECT_EQ(view.selects, 1);
}

// Opening an album tells once of its pictures read only in part.
TEST_F(Commands, OpeningTellsOfDamagedPictures) {
    MakeJpeg(dir.File("cut.jpg"), 256, 256);
    const std::string whole = ReadFileBytes(dir.File("cut.jpg"));
    doc.InsertPictures({dir.File("cut.jpg")});
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("cut.alb")));
    WriteFileBytes(dir.File("cut.jpg"), whole.substr(0, whole.size() * 3 / 4));
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("cut.alb").c_str()));
    EXPECT_EQ(doc.GetPage().Count(), 1);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"These pictures are damaged:\n\n" + dir.File("cut.jpg") +
                                       " (its data is damaged (Premature end of "
                                       "JPEG file); what could be read is shown)"});
}

TEST_F(Commands, CancelOnFileNewKeepsThePage) {
    doc.AddPicture(Land().c_str());
    shell.saves.push_back(dir.File("x.alb"));
    doc.SetTitle("Trip");
    MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Save changes to Trip?"});
    EXPECT_EQ(boxes.boxes()[0].type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(doc.GetPage().Count(), 1);
    EXPECT_EQ(doc.GetTitle(), "Trip");
    EXPECT_TRUE(doc.IsAlbumModified());

    // No discards the page.
    boxes.SetAnswer(IDNO);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPage().Count(), 0);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

TEST_F(Commands, YesWhoseSaveDoesNotCompleteStopsTheCommand) {
    doc.AddPicture(Land().c_str());
    MessageBoxRecorder boxes(IDYES);
    // Save As cancelled: File New, closing, Open Document and a dropped album stop.
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_FALSE(doc.PromptSaveChanges());
    shell.opens.push_back(dir.File("other.alb"));
    doc.OnCmdMsg(ID_OPEN_DOCUMENT, CN_COMMAND, nullptr);
    EXPECT_EQ(shell.opens.size(), 1u); // the dialog was never shown
    EXPECT_FALSE(doc.OpenAlbumByPath(dir.File("other.alb").c_str(), true));
    EXPECT_EQ(doc.GetPage().Count(), 1);

    // A write that fails stops it too.
    shell.saves.push_back(dir.File("no-folder/x.alb"));
    EXPECT_FALSE(doc.PromptSaveChanges());
    EXPECT_TRUE(doc.IsAlbumModified());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_STREQ(doc.GetAlbumPath(), "Untitled.alb");

    // A save that completes lets it go on.
    shell.saves.push_back(dir.File("saved.alb"));
    EXPECT_TRUE(doc.PromptSaveChanges());
    EXPECT_TRUE(FileExists(dir.File("saved.alb")));
    EXPECT_FALSE(doc.IsAlbumModified());
}

TEST_F(Commands, SaveAsksOnceForANameThenWritesWithoutADialog) {
    doc.AddPicture(Land().c_str());
    shell.saves.push_back(dir.File("page.alb"));
    doc.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr);
    EXPECT_EQ(shell.initialNames, std::vector<std::string>{"Untitled"});
    EXPECT_EQ(doc.GetTitle(), "page");
    EXPECT_TRUE(doc.HasFile());
    EXPECT_FALSE(doc.IsAlbumModified());
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(shell.recent, std::vector<std::string>{dir.File("page.alb")});

    doc.AddPicture(Port().c_str());
    doc.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr);
    EXPECT_EQ(shell.initialNames.size(), 1u);
    CZelbrinDoc back;
    ASSERT_TRUE(back.OnOpenDocument(dir.File("page.alb").c_str()));
    EXPECT_EQ(back.GetPage().Count(), 2);

    // Save As shows the current title and may be cancelled without changes.
    doc.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr);
    EXPECT_EQ(shell.initialNames.back(), "page");
    EXPECT_EQ(doc.GetTitle(), "page");
}

TEST_F(Commands, OpenDocumentTakesTheAlbumAndItsName) {
    doc.AddPicture(Land().c_str());
    shell.saves.push_back(dir.File("trip.alb"));
    SaveCommand(doc, ID_FILE_SAVE_AS);
    doc.OnNewDocument();
    doc.AddPicture(Port().c_str());
    ASSERT_EQ(doc.GetPage().templateSlots.list[0].bUsed, 1);

    // Cancelled: slots are freed, but the page stays modified.
    MessageBoxRecorder boxes(IDNO);
    doc.OnCmdMsg(ID_OPEN_DOCUMENT, CN_COMMAND, nullptr);
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].bUsed, 0);
    EXPECT_TRUE(doc.IsAlbumModified());
    EXPECT_EQ(doc.GetPage().Count(), 1);

    shell.opens.push_back(dir.File("trip.alb"));
    doc.OnCmdMsg(ID_OPEN_DOCUMENT, CN_COMMAND, nullptr);
    EXPECT_EQ(doc.GetTitle(), "trip");
    EXPECT_TRUE(doc.HasFile());
    EXPECT_FALSE(doc.IsAlbumModified());
    EXPECT_EQ(doc.GetPage().Count(), 1);
    EXPECT_EQ(doc.GetPage().At(0).nSrcWidth, 200);
    EXPECT_EQ(view.selects, 1);
    EXPECT_EQ(shell.recent.back(), dir.File("trip.alb"));
}

TEST_F(Commands, DroppedFiles) {
    doc.AddPicture(Port().c_str());
    shell.saves.push_back(dir.File("b.ALB"));
    SaveCommand(doc, ID_FILE_SAVE_AS);
    doc.OnNewDocument();

    fs::copy_file(Land(), dir.File("a.jpg"));
    WriteFileBytes(dir.File("c.txt"), "text");
    fs::copy_file(Land(), dir.File("d.jpeg"));
    MessageBoxRecorder boxes(IDNO);
    doc.OpenDroppedFiles({dir.File("a.jpg").c_str()});
    EXPECT_EQ(doc.GetPage().Count(), 1);
    doc.OpenDroppedFiles({dir.File("b.ALB").c_str()});
    // The album asked first (the page had a new picture), then replaced it.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Save changes to Untitled?"});
    ASSERT_EQ(doc.GetPage().Count(), 1);
    EXPECT_EQ(doc.GetPage().At(0).nSrcWidth, 150);
    EXPECT_EQ(doc.GetTitle(), "b");
    EXPECT_TRUE(doc.HasFile());
    EXPECT_FALSE(doc.IsAlbumModified());
    doc.OpenDroppedFiles({dir.File("c.txt").c_str()});
    EXPECT_EQ(doc.GetPage().Count(), 1);
    doc.OpenDroppedFiles({dir.File("d.jpeg").c_str()});
    EXPECT_EQ(doc.GetPage().Count(), 2);
    fs::copy_file(Land(), dir.File("E.JPG"));
    doc.OpenDroppedFiles({dir.File("E.JPG").c_str()});
    EXPECT_EQ(doc.GetPage().Count(), 3);
    EXPECT_EQ(boxes.boxes().size(), 1u);

    // Files dropped together go in in their order, a failed one noted.
    doc.TakeFailedInserts();
    doc.OpenDroppedFiles(
        {dir.File("E.JPG"), dir.File("gone.jpg"), dir.File("c.txt"), dir.File("a.jpg")});
    ASSERT_EQ(doc.GetPage().Count(), 5);
    EXPECT_EQ(std::string(doc.GetPage().At(3).szPath), dir.File("E.JPG"));
    EXPECT_EQ(std::string(doc.GetPage().At(4).szPath), dir.File("a.jpg"));
    EXPECT_EQ(doc.TakeFailedInserts(),
              std::vector<std::string>{dir.File("gone.jpg") + " (the file cannot be found)"});
}

TEST_F(Commands, NewTextItem) {
    shell.texts.push_back(std::nullopt);
    doc.OnCmdMsg(ID_NEW_TEXT_ITEM, CN_COMMAND, nullptr);
    EXPECT_EQ(doc.GetPage().Count(), 0);
    ASSERT_EQ(shell.shownTexts.size(), 1u);
    EXPECT_EQ(shell.shownTexts[0].text, "some text");
    EXPECT_EQ(shell.shownTexts[0].bBold, 0);
    EXPECT_EQ(shell.shownTexts[0].fontName, "Arial");

    TextItemFields f;
    f.text = "Summer\r\n\r\n1998\r\n";
    f.bItalic = 1;
    f.fontName = "Times New Roman";
    shell.texts.push_back(f);
    doc.OnCmdMsg(ID_NEW_TEXT_ITEM, CN_COMMAND, nullptr);
    ASSERT_EQ(doc.GetPage().Count(), 1);
    PageItem t = doc.GetPage().At(0);
    EXPECT_EQ(t.nKind, ITEM_TEXT);
    EXPECT_EQ(t.nLines, 3); // the empty middle line still holds its CR
    EXPECT_EQ(t.rcPlace, (RECT{165, 298, 315, 333}));
    EXPECT_EQ(t.rcSource, (RECT{0, 0, 100, 25}));
    EXPECT_EQ(t.crColor, 0xFF0000u);
    EXPECT_STREQ(t.szFontName, "Times New Roman");
    EXPECT_EQ(t.bItalic, 1);
    EXPECT_EQ(t.bBold, 0);
    EXPECT_EQ(doc.GetTextDefaults().fontName, "Times New Roman");
    EXPECT_EQ(doc.GetTextDefaults().bItalic, 1);
    EXPECT_EQ(doc.GetTextDefaults().bBold, 0);
    EXPECT_EQ(view.selects, 1);
    // The next text starts with the styles chosen last.
    shell.texts.push_back(std::nullopt);
    doc.OnCmdMsg(ID_NEW_TEXT_ITEM, CN_COMMAND, nullptr);
    ASSERT_EQ(shell.shownTexts.size(), 3u);
    EXPECT_EQ(shell.shownTexts[2].bItalic, 1);
    EXPECT_EQ(shell.shownTexts[2].fontName, "Times New Roman");
    // A new text item is a change that must not be lost without a question.
    EXPECT_TRUE(doc.IsAlbumModified());

    // A long text and font name are cut to their fields.
    f.text = std::string(500, 'x');
    f.fontName = std::string(25, 'F');
    shell.texts.push_back(f);
    doc.OnCmdMsg(ID_NEW_TEXT_ITEM, CN_COMMAND, nullptr);
    EXPECT_EQ(std::strlen(doc.GetSelectedItem().szText), 400u);
    EXPECT_EQ(std::strlen(doc.GetSelectedItem().szFontName), 19u);
}

// A text wider than its box widens the box about its centre, kept on the
// page; its height, and so its font, stays.
TEST_F(Commands, ANewOrEditedTextGetsABoxWideEnoughForIt) {
    view.textWidthPerByte = 10; // the page is 480 wide
    const std::string wide(60, 'w');
    const struct {
        std::string text;
        RECT place;
    } cases[] = {
        {"some text", RECT{165, 298, 315, 333}},            // fits the 150 x 35 box
        {"Holiday 2024", RECT{165, 298, 315, 333}},         // 120 wide: still fits
        {"Holiday 2024 - Beach", RECT{140, 298, 340, 333}}, // 200 wide about the centre
        {wide, RECT{-120, 298, 480, 333}}, // wider than the page: kept to its right edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextItemFields f;
        f.text = c.text;
        f.fontName = "Arial";
        shell.texts.push_back(f);
        doc.OnCmdMsg(ID_NEW_TEXT_ITEM, CN_COMMAND, nullptr);
        EXPECT_EQ(doc.GetSelectedItem().rcPlace, c.place);
    }
    // An edited text near the right edge grows and stays on the page.
    PageItem t = doc.GetSelectedItem();
    t.rcPlace = RECT{400, 10, 470, 45};
    std::strcpy(t.szText, "short");
    ReplaceSelected(doc, t);
    TextItemFields f;
    f.text = "a longer text";
    f.fontName = "Arial";
    shell.texts.push_back(f);
    ASSERT_TRUE(doc.EditTextItem(doc.GetSelectedIndex()));
    EXPECT_EQ(doc.GetSelectedItem().rcPlace, (RECT{350, 10, 480, 45}));
}

TEST_F(Commands, DuplicateGivesTheCopyItsOwnPixels) {
    CCmdUI ui(ID_DUPLICATE_OBJECT);
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_UPDATE_COMMAND_UI, &ui);
    EXPECT_FALSE(ui.m_bEnabled);

    doc.AddPicture(Land().c_str());
    CCmdUI ui2(ID_DUPLICATE_OBJECT);
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_UPDATE_COMMAND_UI, &ui2);
    EXPECT_TRUE(ui2.m_bEnabled);
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_COMMAND, nullptr);
    ASSERT_EQ(doc.GetPage().Count(), 2);
    PageItem a = doc.GetPage().At(0), b = doc.GetPage().At(1);
    // The copy shares the picture's pixels, which never change, and is an item of its own.
    EXPECT_EQ(a.pPixels, b.pPixels);
    EXPECT_NE(a.nId, b.nId);
    EXPECT_EQ(b.rcPlace, (RECT{a.rcPlace.left + 10, a.rcPlace.top + 10, a.rcPlace.right + 10,
                               a.rcPlace.bottom + 10}));
    EXPECT_EQ(doc.History().UndoName(), "Duplicate");

    // With the file gone the copy still shows the picture, and outlives the original.
    fs::remove(Land());
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_COMMAND, nullptr);
    ASSERT_EQ(doc.GetPage().Count(), 3);
    PageItem c = doc.GetPage().At(2);
    EXPECT_EQ(c.pPixels, b.pPixels);
    DeleteItem(doc, 0);
    DeleteItem(doc, 0);
    ASSERT_EQ(doc.GetPage().Count(), 1);
    EXPECT_TRUE(doc.Selection().empty()); // nothing is selected after a delete
    EXPECT_EQ(doc.GetPage().At(0).pPixels.get()[0], c.pPixels.get()[0]);

    // Text items are duplicated with their text.
    TextItemFields f;
    f.text = "hi";
    f.fontName = "Arial";
    shell.texts.push_back(f);
    doc.OnCmdMsg(ID_NEW_TEXT_ITEM, CN_COMMAND, nullptr);
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_COMMAND, nullptr);
    EXPECT_STREQ(doc.GetSelectedItem().szText, "hi");
    EXPECT_EQ(doc.GetSelectedItem().pPixels, nullptr);
}

} // namespace

// The working folder moves whenever a file dialog is used: an album opened by a
// relative path must still be saved to the file that was opened.
TEST_F(Commands, AlbumOpenedByARelativePathIsSavedInPlaceAfterTheWorkingFolderMoves) {
    fs::create_directories(dir.File("albums/pics"));
    fs::create_directories(dir.File("elsewhere"));
    shell.saves.push_back(dir.File("albums/page.alb"));
    SaveCommand(doc, ID_FILE_SAVE_AS);
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const bool opened = doc.OpenAlbumByPath("albums/page.alb", false);
    fs::current_path(dir.File("elsewhere"));
    fs::copy_file(Land(), dir.File("albums/pics/new.jpg"));
    const bool inserted = doc.AddPicture("../albums/pics/new.jpg");
    const bool saved = SaveCommand(doc);
    fs::current_path(before);
    ASSERT_TRUE(opened && inserted && saved);

    EXPECT_EQ(std::string(doc.GetAlbumPath()), dir.File("albums/page.alb"));
    EXPECT_EQ(shell.recent.back(), dir.File("albums/page.alb"));
    EXPECT_FALSE(FileExists(dir.File("elsewhere/page.alb")));
    const std::string bytes = ReadFileBytes(dir.File("albums/page.alb"));
    EXPECT_NE(bytes.find("\r\npics\\new.jpg\r\n"), std::string::npos) << bytes;
    CZelbrinDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(dir.File("albums/page.alb").c_str()));
    EXPECT_EQ(reread.GetPage().Count(), 1);
}

// A pipe named like a picture would block the editor forever if it were opened.
TEST_F(Commands, PipeNamedAsPictureIsRefusedEverywhere) {
    ASSERT_EQ(mkfifo(dir.File("pipe.jpg").c_str(), 0600), 0);
    shell.pictures.push_back(std::vector<std::string>{dir.File("pipe.jpg")});
    MessageBoxRecorder boxes;
    doc.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr);
    doc.OpenDroppedFiles({dir.File("pipe.jpg").c_str()});
    EXPECT_EQ(doc.GetPage().Count(), 0);
    EXPECT_EQ(boxes.boxes().size(), 1u); // Open Image names the file once

    // Duplicate of a picture whose file was replaced by a pipe copies the pixels.
    doc.AddPicture(Land().c_str());
    fs::remove(Land());
    ASSERT_EQ(mkfifo(Land().c_str(), 0600), 0);
    doc.OnCmdMsg(ID_DUPLICATE_OBJECT, CN_COMMAND, nullptr);
    ASSERT_EQ(doc.GetPage().Count(), 2);
    EXPECT_EQ(doc.GetPage().At(1).pPixels, doc.GetPage().At(0).pPixels);
    EXPECT_EQ(doc.GetPage().At(1).nSrcWidth, 200);
}

// Save asks before it writes over a file another program changed since this
// editor opened or saved it; No keeps both the file and the unsaved page.
TEST_F(Commands, SaveAsksWhenTheFileChangedOnDisk) {
    doc.AddPicture(Land().c_str());
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("page.alb")));
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    const auto changeOnDisk = [&](const std::string& bytes) {
        const auto was = fs::last_write_time(dir.File("page.alb"));
        WriteFileBytes(dir.File("page.alb"), bytes);
        fs::last_write_time(dir.File("page.alb"), was + std::chrono::seconds(5));
    };
    const auto edit = [&] {
        doc.BeginDrag("Move");
        PageItem item = doc.GetSelectedItem();
        item.rcPlace.left += 1;
        doc.DragSelectedTo(item);
        doc.EndDrag(false);
    };
    edit();
    {
        MessageBoxRecorder boxes; // not changed: no question
        ASSERT_TRUE(SaveCommand(doc));
        EXPECT_TRUE(boxes.texts().empty());
    }
    edit();
    changeOnDisk("4\r\n0\r\n");
    {
        MessageBoxRecorder boxes(IDNO);
        EXPECT_FALSE(SaveCommand(doc));
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("changed by another program"), std::string::npos);
        EXPECT_EQ(ReadFileBytes(dir.File("page.alb")), "4\r\n0\r\n");
        EXPECT_TRUE(doc.IsAlbumModified());
    }
    {
        MessageBoxRecorder boxes(IDYES);
        EXPECT_TRUE(SaveCommand(doc));
        EXPECT_EQ(boxes.texts().size(), 1u);
        EXPECT_NE(ReadFileBytes(dir.File("page.alb")).find("land.jpg"), std::string::npos);
    }
}

// The document tells and asks through the prompts it is given, and shows no
// message box of its own.
TEST_F(Commands, MessagesAndQuestionsGoThroughTheGivenPrompts) {
    RecordingPrompts prompts;
    doc.SetPrompts(&prompts);
    MessageBoxRecorder boxes;
    EXPECT_FALSE(doc.OnOpenDocument(dir.File("none.alb").c_str()));
    EXPECT_EQ(prompts.told, std::vector<std::string>{dir.File("none.alb") + " was not found."});
    doc.AddPicture(Land().c_str());
    prompts.answer = IDCANCEL;
    EXPECT_FALSE(doc.OnNewDocument());
    EXPECT_EQ(prompts.asked, std::vector<std::string>{"Save changes to Untitled?"});
    EXPECT_EQ(doc.GetPage().Count(), 1);
    EXPECT_TRUE(boxes.texts().empty());
}
