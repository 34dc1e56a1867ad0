// Missing pictures keep their places: kept as placeholders on opening,
// written back as they were read, and named once.
#include "document/album_paths.h"
#include "document/placeholders.h"
#include "support/document_fakes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

class Missing : public FakeDocumentTest {
protected:
    // Five pictures, two of them with their files gone.
    void SetUp() override {
        FakeDocumentTest::SetUp();
        const auto picture = [this](const char* name, const char* place) {
            return std::string("0 200 150\r\n") + name + "\r\n" + ToFilePath(dir.File(name)) +
                   "\r\n" + place + "\r\n0 0 150 200\r\n";
        };
        records = std::string("4\r\n5\r\n") + picture("land.jpg", "0 0 150 200") +
                  picture("gone.jpg", "10 210 160 410") + picture("land.jpg", "170 0 320 200") +
                  picture("land.jpg", "330 0 480 200") + picture("lost.jpg", "170 210 320 410");
        WriteFileBytes(dir.File("page.alb"), records + "Orientation 1 1 1 1 1\r\n");
    }
    std::string records;
};

} // namespace

TEST_F(Missing, PicturesThatCannotBeHadStayAsPlaceholdersAndAreSavedAsRead) {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    ASSERT_EQ(doc.GetPage().Count(), 5);
    EXPECT_EQ(PlaceholderNames(doc.GetPage()),
              (std::vector<std::string>{dir.File("gone.jpg"), dir.File("lost.jpg")}));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0].rfind("2 pictures of the album could not be found or read. They "
                                     "are kept in their places",
                                     0),
              0u);
    // Saved as read: every record, the placeholders' included.
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("page.alb")));
    EXPECT_EQ(ReadFileBytes(dir.File("page.alb")).substr(0, records.size()), records);
    // A moved placeholder is saved where it went.
    const int gone = 1;
    PageItem item = doc.GetPage().At(gone);
    ASSERT_TRUE(IsPlaceholder(item));
    item.rcPlace = RECT{300, 20, 500, 170};
    doc.Select(item.nId);
    ReplaceSelected(doc, item);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("moved.alb")));
    EXPECT_NE(ReadFileBytes(dir.File("moved.alb")).find("gone.jpg\r\n20 300 170 500\r\n"),
              std::string::npos);
    // When the file is back, the album shows it again.
    MakeJpeg(dir.File("gone.jpg"), 400, 300);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("moved.alb").c_str()));
    EXPECT_EQ(PlaceholderNames(doc.GetPage()), std::vector<std::string>{dir.File("lost.jpg")});
}

TEST(MissingPicturesMessage, NamesTheFirstTenAndCountsTheRest) {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i)
        names.push_back("p" + std::to_string(i) + ".jpg");
    const std::string text = MissingPicturesMessage(names);
    EXPECT_NE(text.find("Find Missing Pictures"), std::string::npos);
    EXPECT_NE(text.find("\np10.jpg\nand 2 more"), std::string::npos);
    EXPECT_EQ(text.find("p11.jpg"), std::string::npos);
    EXPECT_EQ(MissingPicturesMessage({"a.jpg"}).rfind("1 picture of the album", 0), 0u);
}

TEST_F(Missing, FindMissingPicturesLooksNearTheAlbumThenAsks) {
    MessageBoxRecorder boxes;
    // One moved two folders down, one with its name in capitals.
    std::filesystem::create_directories(dir.File("sub/deeper"));
    MakeJpeg(dir.File("sub/deeper/gone.jpg"), 400, 300);
    MakeJpeg(dir.File("LOST.JPG"), 400, 300);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    const RECT crop = doc.GetPage().At(1).rcSource;
    EXPECT_TRUE(doc.GetPage().HasPlaceholders());
    EXPECT_EQ(FindMissing(doc), 2);
    EXPECT_FALSE(doc.GetPage().HasPlaceholders());
    EXPECT_EQ(std::string(doc.GetPage().At(1).szPath), dir.File("sub/deeper/gone.jpg"));
    EXPECT_EQ(std::string(doc.GetPage().At(4).szPath), dir.File("LOST.JPG"));
    EXPECT_EQ(doc.GetPage().At(1).rcSource, crop);
    EXPECT_EQ(doc.History().UndoName(), "Find Missing Pictures");
    EXPECT_TRUE(shell.located.empty());

    // Not near the album: the user locates one, and the other is in its folder.
    std::filesystem::remove_all(dir.File("sub"));
    std::filesystem::remove(dir.File("LOST.JPG"));
    TempDir elsewhere;
    MakeJpeg(elsewhere.File("gone.jpg"), 400, 300);
    MakeJpeg(elsewhere.File("lost.jpg"), 400, 300);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    shell.locates.push_back(elsewhere.File("gone.jpg"));
    EXPECT_EQ(FindMissing(doc), 2);
    EXPECT_EQ(shell.located, std::vector<std::string>{"gone.jpg"});
    EXPECT_EQ(std::string(doc.GetPage().At(4).szPath), elsewhere.File("lost.jpg"));
}

// Records whose paths no longer lead anywhere are written back byte for
// byte, so each picture is found again once its file is back: a stale full
// path beside a good relative one, a Windows album, and a path of 260 bytes.
TEST_F(Missing, UnfoundRecordsAreSavedByteForByteAndFoundWhenTheFilesReturn) {
    const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
    std::filesystem::create_directories(dir.File("Holiday/pics"));
    std::filesystem::create_directories(dir.File("Holiday/" + deep));
    const std::string longRel = deep + "/long.jpg";
    ASSERT_GE(ToFilePath(dir.File("Holiday/" + longRel)).size(), 260u);
    const auto record = [](const std::string& rel, const std::string& full) {
        return "0 200 150\r\n" + rel + "\r\n" + full + "\r\n0 0 150 200\r\n0 0 150 200\r\n";
    };
    const std::string stored =
        "4\r\n3\r\n" + record("pics\\b.jpg", "\\home\\alice\\Holiday\\pics\\b.jpg") +
        record("..\\..\\Pictures\\c.jpg", "C:\\Users\\alice\\Pictures\\c.jpg") +
        record(ToFilePath(longRel), ToFilePath(dir.File("Holiday/" + longRel)));
    WriteFileBytes(dir.File("Holiday/page.alb"), stored);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("Holiday/page.alb").c_str()));
    ASSERT_EQ(PlaceholderNames(doc.GetPage()).size(), 3u);
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("Holiday/page.alb")));
    EXPECT_EQ(ReadFileBytes(dir.File("Holiday/page.alb")).substr(0, stored.size()), stored);

    MakeJpeg(dir.File("Holiday/pics/b.jpg"), 40, 30);
    MakeJpeg(dir.File("Holiday/" + longRel), 40, 30);
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("Holiday/page.alb").c_str()));
    EXPECT_EQ(PlaceholderNames(doc.GetPage()).size(), 1u); // only the Windows picture is still away
    EXPECT_EQ(doc.GetPage().At(2).szPath, dir.File("Holiday/" + longRel));
    // A picture found again is recorded from where it is now.
    ASSERT_TRUE(doc.SaveAlbumAs(dir.File("Holiday/page.alb")));
    EXPECT_NE(ReadFileBytes(dir.File("Holiday/page.alb"))
                  .find("pics\\b.jpg\r\n" + ToFilePath(dir.File("Holiday/pics/b.jpg")) + "\r\n"),
              std::string::npos);
}

// The folders near the album are searched once for all the missing pictures,
// with progress told for each; stopping the search keeps what was found and
// asks for nothing more.
TEST_F(Missing, FindMissingPicturesSearchesEachFolderOnceAndCanBeStopped) {
    for (int i = 0; i < 30; ++i)
        std::filesystem::create_directories(dir.File("f" + std::to_string(i)));
    MakeJpeg(dir.File("f29/lost.jpg"), 40, 30);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    EXPECT_EQ(FindMissing(doc), 1);
    // The album's folder, its 30 folders and the folder above, each once.
    ASSERT_EQ(shell.searched.size(), 33u);
    EXPECT_EQ(shell.searched[31], 32);
    EXPECT_EQ(shell.searched.back(), -1);
    EXPECT_EQ(shell.located, std::vector<std::string>{"gone.jpg"});

    ASSERT_TRUE(doc.OnOpenDocument(dir.File("page.alb").c_str()));
    shell.searched.clear();
    shell.located.clear();
    shell.stopSearchAt = 5;
    EXPECT_EQ(FindMissing(doc), 0);
    EXPECT_EQ(shell.searched, (std::vector<int>{1, 2, 3, 4, 5, -1}));
    EXPECT_TRUE(shell.located.empty());
}
