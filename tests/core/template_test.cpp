// Layout templates: the .zbt file, Load and Save Template, and the snap of a
// dropped picture into a slot, on a page of 480 x 630 pixels unless stated.
#include "formats/template_file.h"
#include "document/zelbrin_doc.h"
#include "res/resource.h"
#include "support/document_fakes.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Its 100 x 25 source gives the aspect 4 that the occupant cases below fit into a 100-pixel-wide
// place.
PageItem Text(RECT place) {
    PageItem item{};
    item.nKind = ITEM_TEXT;
    item.nSrcWidth = 100;
    item.nSrcHeight = 25;
    std::strcpy(item.szText, "t");
    item.nLines = 1;
    item.rcPlace = place;
    item.rcSource = RECT{0, 0, 100, 25};
    return item;
}

// A picture record without pixels: enough for placing and snapping.
PageItem Picture(RECT place, RECT crop = RECT{0, 0, 200, 150}) {
    // A 200 x 150 source is an aspect of 4:3, so a slot fitted to it comes out about 230 x 172.
    PageItem item{};
    item.nKind = ITEM_PICTURE;
    item.nSrcWidth = 200;
    item.nSrcHeight = 150;
    item.rcPlace = place;
    item.rcSource = crop;
    return item;
}

bool Near(const RECT& a, const RECT& b, int tolerance) {
    return std::abs(a.left - b.left) <= tolerance && std::abs(a.top - b.top) <= tolerance &&
           std::abs(a.right - b.right) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
}

class Templates : public FakeDocumentTest {
protected:
    std::vector<PageItem> Items() { return doc.GetPage().items; }
    // Deletes every item; the view's counts start again.
    void RemoveAll() {
        // Deleting index 0 until the page is empty removes every item whatever the count.
        // Resetting redraws and selects afterwards means later checks count only what the test
        // itself causes.
        while (doc.GetPage().Count() > 0)
            DeleteItem(doc, 0);
        view.redraws = view.selects = 0;
    }
};

// In a 600 x 800 view the place {6, 8, 294, 258} has centre (150, 133) and size 288 x 250. As
// fractions that is 0.25, 0.16625, 0.48 and 0.3125, written with six decimals after the count and
// a blank line.
TEST_F(Templates, WorkedExampleIsWrittenByteForByte) {
    view.width = 600;
    view.height = 800;
    doc.AppendItem(Picture(RECT{6, 8, 294, 258}));
    shell.templateSaves.push_back(dir.File("one.zbt"));
    CCmdUI ui(ID_SAVE_TEMPLATE);
    // The update handler must enable Save Template while the page holds a picture before the
    // command itself runs.
    doc.OnCmdMsg(ID_SAVE_TEMPLATE, CN_UPDATE_COMMAND_UI, &ui);
    EXPECT_TRUE(ui.m_bEnabled);
    doc.OnCmdMsg(ID_SAVE_TEMPLATE, CN_COMMAND, nullptr);
    EXPECT_EQ(shell.initialNames, std::vector<std::string>{"customTemp.zbt"});
    EXPECT_EQ(ReadFileBytes(dir.File("one.zbt")),
              "1\r\n\r\n0.250000\r\n0.166250\r\n0.480000\r\n0.312500\r\n\r\n");
    // The page keeps the six slots the fixture had loaded; writing the file does not replace them
    // with the saved one.
    EXPECT_EQ(doc.GetPage().templateSlots.nCount, 6); // saving does not load
}

// Three pictures and two texts are written, and the count line reads 3, so only pictures become
// slots.
TEST_F(Templates, SavedPlacementFillsANewAlbumInArrayOrder) {
    const RECT places[] = {{250, 20, 450, 170}, {10, 40, 170, 160}, {100, 300, 400, 525}};
    doc.AppendItem(Picture(places[0]));
    doc.AppendItem(Text(RECT{0, 0, 150, 35}));
    doc.AppendItem(Picture(places[1]));
    doc.AppendItem(Picture(places[2]));
    doc.AppendItem(Text(RECT{20, 20, 170, 55}));
    ASSERT_TRUE(doc.WriteTemplateFile(dir.File("three.zbt").c_str()));
    EXPECT_EQ(ReadFileBytes(dir.File("three.zbt")).substr(0, 5), "3\r\n\r\n");

    RemoveAll();
    shell.templateOpens.push_back(dir.File("three.zbt"));
    doc.OnCmdMsg(ID_LOAD_TEMPLATE, CN_COMMAND, nullptr);
    ASSERT_EQ(doc.GetPage().templateSlots.nCount, 3);
    EXPECT_EQ(view.redraws + view.selects, 0); // loading repaints nothing
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    // Slots are filled in the order they appear in the file. A tolerance of 2 pixels absorbs
    // rounding through the six-decimal fractions.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(doc.GetPage().At(i).rcPlace, places[i], 2)) << i;
    // The fourth finds no free slot and is cascaded.
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    // With all three slots taken, AddPicture falls back to cascading, which puts this picture's
    // left edge at 30.
    EXPECT_EQ(doc.GetPage().At(3).rcPlace.left, 30);
}

TEST_F(Templates, CountOfZeroOrBelowLeavesNoSlots) {
    for (const char* count : {"0", "-3"}) {
        SCOPED_TRACE(count);
        // The file holds only a count line and a blank line. Both zero and a negative count load
        // as a template with no slots.
        WriteFileBytes(dir.File("none.zbt"), std::string(count) + "\r\n\r\n");
        ASSERT_TRUE(doc.LoadTemplateFile(dir.File("none.zbt").c_str()));
        EXPECT_EQ(doc.GetPage().templateSlots.nCount, 0);
        RemoveAll();
        ASSERT_TRUE(doc.AddPicture(Land().c_str()));
        ASSERT_TRUE(doc.AddPicture(Land().c_str()));
        // With no slots the second picture is cascaded, and a drop anywhere finds no slot to snap
        // to.
        EXPECT_EQ(doc.GetPage().At(1).rcPlace.left, 10); // cascaded
        EXPECT_FALSE(doc.SnapToTemplate(1, doc.GetPage().At(1).rcPlace, POINT{120, 100}));
    }
}

// Slot 0 is {4, 6, 235, 203}, slot 1 starts at x 244, slot 2 at y 216.
TEST_F(Templates, SlotEdgesOnTheRightAndBottomLieOutside) {
    // Slot 0 spans {4, 6, 235, 203}. A point on x 235 or y 203 lies outside it and x 3 lies before
    // it, while x 244 falls in slot 1.
    const struct {
        POINT pt;
        bool snaps;
    } cases[] = {
        {{4, 6}, true},      {{234, 202}, true}, {{235, 100}, false},
        {{100, 203}, false}, {{3, 100}, false},  {{244, 100}, true},
    };
    doc.AppendItem(Picture(RECT{200, 150, 300, 250}));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(doc.SnapToTemplate(0, RECT{200, 150, 300, 250}, c.pt), c.snaps ? TRUE : FALSE);
        // Each snap that succeeds moves the picture, so it is put back at its start place before
        // the next case.
        ReplaceSelected(doc, Picture(RECT{200, 150, 300, 250}));
    }
}

TEST_F(Templates, DropFromSlotZeroOntoSlotThreeSwapsThePictures) {
    // Four pictures fill slots 0 to 3 in order, so inSlot0 and inSlot3 are the fitted slot
    // rectangles.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    const RECT inSlot0 = doc.GetPage().At(0).rcPlace, inSlot3 = doc.GetPage().At(3).rcPlace;
    // Selected for the drag, as a click does: to the top, then selected.
    doc.BringToTop(doc.GetPage().At(0).nId);
    doc.Select(doc.GetPage().At(3).nId);
    const int moved = doc.GetSelectedIndex();
    // The point (360, 315) lies in slot 3, so the dragged picture takes slot 3's rectangle and the
    // occupant goes to the dragged one's start, slot 0.
    ASSERT_TRUE(doc.SnapToTemplate(moved, inSlot0, POINT{360, 315}));
    EXPECT_EQ(doc.GetPage().At(moved).rcPlace, inSlot3);
    // The occupant fills slot 0's rectangle {4, 6, 235, 203} with its own aspect.
    EXPECT_EQ(doc.GetPage().At(2).rcPlace, (RECT{4, 18, 234, 190}));
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].bUsed, 1);
    EXPECT_EQ(doc.GetPage().templateSlots.list[3].bUsed, 1);
    // A swap notifies the view of exactly one selection.
    EXPECT_EQ(view.selects, 1);
}

// The occupant is fitted into the 100 x 100 start place with its own aspect and centred
// vertically. A 4:3 picture gives 100 x 74 from 163. A text of aspect 4 gives 100 x 24 from 188. A
// crop of zero width cannot be fitted and leaves the occupant where it was.
TEST_F(Templates, OccupantMovesToTheDroppedItemsFormerPlace) {
    const RECT start{200, 150, 300, 250}; // in no slot
    const struct {
        const char* name;
        PageItem occupant;
        RECT expected;
    } cases[] = {
        {"picture", Picture(RECT{245, 229, 475, 401}), RECT{200, 163, 300, 237}},
        {"text, aspect 4", Text(RECT{260, 240, 400, 280}), RECT{200, 188, 300, 212}},
        {"empty crop keeps its place", Picture(RECT{260, 240, 400, 280}, RECT{0, 0, 0, 150}),
         RECT{260, 240, 400, 280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveAll();
        doc.AppendItem(c.occupant);
        doc.AppendItem(Picture(start));
        ASSERT_TRUE(doc.SnapToTemplate(1, start, POINT{360, 315}));
        EXPECT_EQ(doc.GetPage().At(0).rcPlace, c.expected);
        // Every dropped picture takes slot 3's rectangle, {245, 229, 475, 401}.
        EXPECT_EQ(doc.GetPage().At(1).rcPlace, (RECT{245, 229, 475, 401}));
    }
    // The last item wholly inside is displaced; with an empty start rectangle
    // it keeps its place, and a dropped item with an empty crop keeps its own.
    RemoveAll();
    // Both the picture and the text lie wholly inside slot 3, and the text comes later in the
    // list, so it is the one displaced.
    doc.AppendItem(Picture(RECT{250, 240, 400, 350}));
    doc.AppendItem(Text(RECT{260, 240, 400, 280}));
    doc.AppendItem(Picture(RECT{0, 0, 0, 0}, RECT{5, 5, 5, 5}));
    // The start rectangle is empty, so the displaced text keeps its place. The dropped item's crop
    // {5, 5, 5, 5} is empty, so it keeps {0, 0, 0, 0} rather than taking the slot.
    ASSERT_TRUE(doc.SnapToTemplate(2, RECT{0, 0, 0, 0}, POINT{360, 315}));
    EXPECT_EQ(doc.GetPage().At(0).rcPlace, (RECT{250, 240, 400, 350}));
    EXPECT_EQ(doc.GetPage().At(1).rcPlace, (RECT{260, 240, 400, 280}));
    EXPECT_EQ(doc.GetPage().At(2).rcPlace, (RECT{0, 0, 0, 0}));
    // With a real start rectangle the text is now fitted at aspect 4 into it, while the earlier
    // picture stays untouched.
    ASSERT_TRUE(doc.SnapToTemplate(2, RECT{200, 150, 300, 250}, POINT{360, 315}));
    EXPECT_EQ(doc.GetPage().At(0).rcPlace, (RECT{250, 240, 400, 350}));
    EXPECT_EQ(doc.GetPage().At(1).rcPlace, (RECT{200, 188, 300, 212}));
}

TEST_F(Templates, DropOutsideEverySlotChangesNothing) {
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    doc.AppendItem(Picture(RECT{200, 150, 300, 250}));
    ASSERT_EQ(doc.GetPage().templateSlots.list[1].bUsed, 0);
    const std::vector<PageItem> before = Items();
    // The x value 240 falls in the gap between slot 0's right edge (235) and slot 1's left (244).
    EXPECT_FALSE(doc.SnapToTemplate(1, RECT{5, 18, 235, 190}, POINT{240, 100}));
    // Index 7 lies past the page's two items, and the call is refused without changing anything.
    EXPECT_FALSE(doc.SnapToTemplate(7, RECT{5, 18, 235, 190}, POINT{100, 100}));
    const std::vector<PageItem> after = Items();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].rcPlace, before[i].rcPlace);
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].bUsed, 1);
    EXPECT_EQ(doc.GetPage().templateSlots.list[1].bUsed, 0);
    EXPECT_EQ(view.selects, 0);
}

// File New frees every slot; an opened album's pictures take the slots that
// hold their centres, so the next picture goes into a free one.
TEST_F(Templates, TemplateSurvivesFileNewAndOpenDocumentUsedFlagsFollowThePictures) {
    // Two slots, each half the page wide and a quarter high, are centred at a quarter and at three
    // quarters of the height: an upper one and a lower one.
    WriteFileBytes(dir.File("two.zbt"), "2\r\n\r\n0.5\r\n0.25\r\n0.5\r\n0.25\r\n\r\n"
                                        "0.5\r\n0.75\r\n0.5\r\n0.25\r\n\r\n");
    ASSERT_TRUE(doc.LoadTemplateFile(dir.File("two.zbt").c_str()));
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    shell.saves.push_back(dir.File("a.alb"));
    ASSERT_TRUE(SaveCommand(doc, ID_FILE_SAVE_AS));
    // The check runs after File New: the template survives with both slots, while slot 0's used
    // flag is cleared.
    auto expectTemplateFree = [&] {
        EXPECT_EQ(doc.GetPage().templateSlots.nCount, 2);
        EXPECT_EQ(doc.GetPage().templateSlots.list[1].fCenterY, 0.75f);
        EXPECT_EQ(doc.GetPage().templateSlots.list[0].bUsed, 0);
    };
    ASSERT_TRUE(doc.OnNewDocument());
    expectTemplateFree();
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    // The new album holds an unsaved picture, so the prompt to save is answered No before the
    // open.
    MessageBoxRecorder boxes(IDNO); // not saved
    shell.opens.push_back(dir.File("a.alb"));
    doc.OnCmdMsg(ID_OPEN_DOCUMENT, CN_COMMAND, nullptr);
    ASSERT_EQ(doc.GetTitle(), "a");
    EXPECT_EQ(doc.GetPage().templateSlots.nCount, 2);
    // The opened album's one picture has its centre in slot 0, so that slot is marked used and the
    // next picture goes to slot 1.
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].bUsed, 1);
    EXPECT_EQ(doc.GetPage().templateSlots.list[1].bUsed, 0);
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    EXPECT_EQ(doc.GetPage().templateSlots.list[1].bUsed, 1);
    EXPECT_GT(doc.GetSelectedItem().rcPlace.top,
              doc.GetPage().At(0).rcPlace.bottom); // the lower slot
}

// A page keeps the template it was laid out with, whatever is loaded when its
// album is opened again, so that a drop lands in the slots the page shows; an
// album that records none takes the loaded one.
TEST_F(Templates, AnAlbumKeepsThePagesTemplate) {
    // The same two slots without blank lines also load, so blank lines between groups are not
    // required.
    WriteFileBytes(dir.File("two.zbt"), "2\r\n0.5\r\n0.25\r\n0.5\r\n0.25\r\n"
                                        "0.5\r\n0.75\r\n0.5\r\n0.25\r\n");
    WriteFileBytes(dir.File("none.zbt"), "0\r\n");
    ASSERT_TRUE(doc.LoadTemplateFile(dir.File("two.zbt").c_str()));
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    const RECT upper = doc.GetPage().At(0).rcPlace, lower = doc.GetPage().At(1).rcPlace;
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("a.alb")));
    // A zero-slot template is loaded before reopening, yet the album brings back the two slots its
    // page was laid out with.
    ASSERT_TRUE(doc.LoadTemplateFile(dir.File("none.zbt").c_str()));
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("a.alb").c_str()));
    EXPECT_EQ(doc.GetPage().templateSlots.nCount, 2);
    // The point (240, 100) lies in the upper slot on a 480 x 630 page, so the lower picture
    // dropped there swaps with the upper one.
    ASSERT_TRUE(doc.SnapToTemplate(1, lower, POINT{240, 100}));
    EXPECT_EQ(doc.GetPage().At(1).rcPlace, upper);
    EXPECT_TRUE(Near(doc.GetPage().At(0).rcPlace, lower, 1)); // fitted to the slot's rectangle

    std::string text = ReadFileBytes(dir.File("a.alb"));
    const std::size_t line = text.find("Template ");
    ASSERT_NE(line, std::string::npos);
    // Erasing from "Template " through its newline gives an album that records no template of its
    // own.
    text.erase(line, text.find('\n', line) + 1 - line);
    WriteFileBytes(dir.File("old.alb"), text);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("old.alb").c_str()));
    // The page still holds the two slots from a.alb, and an album without a template line keeps
    // them.
    EXPECT_EQ(doc.GetPage().templateSlots.nCount, 2); // the page's, loaded with a.alb
    ASSERT_TRUE(doc.LoadTemplateFile(dir.File("none.zbt").c_str()));
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("old.alb").c_str()));
    // Once zero slots are loaded, the same old album takes the loaded template and ends with none.
    EXPECT_EQ(doc.GetPage().templateSlots.nCount, 0);
}

TEST_F(Templates, MalformedFilesAreRefusedWholeWithTheSlotsUntouched) {
    WriteFileBytes(dir.File("two.zbt"), "2\r\n0.5\r\n0.25\r\n0.5\r\n0.25\r\n"
                                        "0.5\r\n0.75\r\n0.5\r\n0.25\r\n");
    ASSERT_TRUE(doc.LoadTemplateFile(dir.File("two.zbt").c_str()));
    ASSERT_TRUE(doc.AddPicture(Land().c_str()));
    const SlotsState before = doc.GetPage().templateSlots;
    ASSERT_EQ(before.list[0].bUsed, 1);

    // One slot's four numbers followed by the blank line that closes it.
    const std::string slot = "0.5\r\n0.5\r\n0.5\r\n0.5\r\n\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"count not a number", "three\r\n\r\n" + slot},
        {"count with junk", "1x\r\n" + slot},
        {"count beyond int", "99999999999\r\n" + slot},
        {"count above the limit", "101\r\n\r\n" + slot},
        {"fewer numbers", "2\r\n\r\n" + slot + "0.5\r\n0.5\r\n"},
        {"number line does not parse", "1\r\n0.5\r\nhalf\r\n0.5\r\n0.5\r\n"},
        {"decimal comma", "1\r\n0,5\r\n0.5\r\n0.5\r\n0.5\r\n"},
        {"not finite", "1\r\n0.5\r\nnan\r\n0.5\r\n0.5\r\n"},
        {"infinite", "1\r\n0.5\r\n0.5\r\ninf\r\n0.5\r\n"},
        {"overflows a float", "1\r\n0.5\r\n0.5\r\n1e39\r\n0.5\r\n"},
        {"too large for the page", "1\r\n0.5\r\n-5e7\r\n0.5\r\n0.5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(dir.File("bad.zbt"), c.bytes);
        MessageBoxRecorder boxes;
        EXPECT_FALSE(doc.LoadTemplateFile(dir.File("bad.zbt").c_str()));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_NE(boxes.texts()[0].find("bad.zbt"), std::string::npos) << boxes.texts()[0];
        // Comparing the whole SlotsState, used flags included, shows a refused file changes
        // nothing, not even partly.
        EXPECT_EQ(doc.GetPage().templateSlots, before);
    }
    MessageBoxRecorder boxes;
    // A file that cannot be opened is refused the same way, with a message that names it.
    EXPECT_FALSE(doc.LoadTemplateFile(dir.File("missing.zbt").c_str()));
    EXPECT_NE(boxes.texts().at(0).find("missing.zbt"), std::string::npos);
}

TEST_F(Templates, SavedAndReadBackUnderAGermanLocale) {
    // Under this locale the decimal separator is a comma. The file must still be written with a
    // point and read back from it.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing (scripts/deps.sh generates it)";
    view.width = 600;
    view.height = 800;
    doc.AppendItem(Picture(RECT{6, 8, 294, 258}));
    const BOOL saved = doc.WriteTemplateFile(dir.File("de.zbt").c_str());
    const BOOL loaded = doc.LoadTemplateFile(dir.File("de.zbt").c_str());
    // The C locale is restored before the ASSERTs, which return early on failure, so later tests
    // never run under the German locale.
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(saved);
    ASSERT_TRUE(loaded);
    EXPECT_NE(ReadFileBytes(dir.File("de.zbt")).find("0.166250"), std::string::npos);
    ASSERT_EQ(doc.GetPage().templateSlots.nCount, 1);
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].fCenterY, 0.16625f);
    EXPECT_EQ(doc.GetPage().templateSlots.list[0].fHeight, 0.3125f);
}

TEST_F(Templates, FailedSaveLeavesTheOldTemplateIntact) {
    doc.AppendItem(Picture(RECT{6, 8, 294, 258}));
    ASSERT_TRUE(doc.WriteTemplateFile(dir.File("t.zbt").c_str()));
    const std::string old = ReadFileBytes(dir.File("t.zbt"));
    // With 99 more pictures there are 100 slots of about 42 bytes each, some 4200 bytes, far above
    // the child's 1024-byte limit. The first template was under 60 bytes.
    for (int i = 0; i < 99; ++i)
        doc.AppendItem(Picture(RECT{i, i, i + 100, i + 75}));

    // The write runs in a child whose file size limit lies below the new
    // template's size, as on a full disk.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // With SIGXFSZ ignored, going past the size limit makes the write fail with an error
        // instead of killing the child.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &lim);
        MessageBoxRecorder boxes;
        const BOOL ok = doc.WriteTemplateFile(dir.File("t.zbt").c_str());
        const bool told =
            boxes.boxes().size() == 1 && boxes.texts()[0].find("t.zbt") != std::string::npos;
        // _exit leaves the child without running the test framework's teardown a second time.
        // Status 0 means the write failed and exactly one message named the file.
        _exit(!ok && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write reported success or said nothing";
    // Only the parent checks the file, and it must still hold the old bytes, so the failed write
    // did not cut it short in place.
    EXPECT_EQ(ReadFileBytes(dir.File("t.zbt")), old);
    EXPECT_EQ(FilesIn(dir.path()).size(), 2u) << "a temporary file was left behind";
}

} // namespace
