// A view and a shell for driving the document's commands without windows:
// the view counts its repaints, the shell answers each dialog from a queue.
#pragma once

#include "document/album_view.h"
#include "document/document_shell.h"
#include "document/zelbrin_doc.h"
#include "platform/win/cmdtarget.h"
#include "res/resource.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class FakeView : public CAlbumView {
public:
    void SelectTopItem() override { ++selects; }
    void RedrawPage() override { ++redraws; }
    void ShowSelection() override { ++shows; }
    void GetClientExtent(int& h, int& w) override {
        h = height;
        w = width;
    }
    PageMetrics GetPageMetrics() override { return {0, widthInches, heightInches, ppi}; }
    // Text is measured as a fixed width per byte of its text.
    int TextWidth(const PageItem& item, int) override {
        return static_cast<int>(std::strlen(item.szText)) * textWidthPerByte;
    }
    float PictureScale() override { return pictureScale; }
    float pictureScale = 0.0f; // not known: pictures held at half size
    int textWidthPerByte = 0;
    int height = 630;
    int width = 480;
    int ppi = 0; // not known: nothing converted or recorded
    float widthInches = 0.0f, heightInches = 0.0f;
    int selects = 0;
    int redraws = 0;
    int shows = 0;
};

// A user's edit that leaves the page's items as they were (a text added,
// then deleted): the album counts as modified afterwards.
inline void ModifyAlbum(CZelbrinDoc& doc) {
    doc.AppendItem(TextItem("edit", RECT{0, 0, 1, 1}));
    doc.OnCmdMsg(ID_DELETE_OBJECT, CN_COMMAND, nullptr);
}

// Item nIndex deleted as the user deletes it: selected, then Delete.
inline void DeleteItem(CZelbrinDoc& doc, int nIndex) {
    doc.Select(doc.GetPage().At(nIndex).nId);
    doc.OnCmdMsg(ID_DELETE_OBJECT, CN_COMMAND, nullptr);
}

// Rotate Right (1) or Rotate Left (-1) as the menu gives it: false when the
// command is disabled.
inline bool Rotate(CZelbrinDoc& doc, int quarterTurns) {
    const UINT id = quarterTurns > 0 ? ID_ROTATE_RIGHT : ID_ROTATE_LEFT;
    CCmdUI ui(id);
    doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui);
    if (!ui.m_bEnabled)
        return false;
    doc.OnCmdMsg(id, CN_COMMAND, nullptr);
    return true;
}

// Find Missing Pictures as the menu gives it: the number of pictures found.
inline int FindMissing(CZelbrinDoc& doc) {
    const auto missing = [&] {
        int n = 0;
        for (const PageItem& item : doc.GetPage().items)
            n += item.nKind == ITEM_PICTURE && !item.pPixels;
        return n;
    };
    const int before = missing();
    doc.OnCmdMsg(ID_FIND_MISSING, CN_COMMAND, nullptr);
    return before - missing();
}

// Save or Save As as the menu gives it: true when the album was written
// (it has its file and nothing is unsaved).
inline bool SaveCommand(CZelbrinDoc& doc, UINT id = ID_FILE_SAVE) {
    doc.OnCmdMsg(id, CN_COMMAND, nullptr);
    return doc.HasFile() && !doc.IsAlbumModified();
}

// The selected item's record replaced as a drag of it does (one step).
inline void ReplaceSelected(CZelbrinDoc& doc, const PageItem& item) {
    doc.BeginDrag("Move");
    doc.DragSelectedTo(item);
    doc.EndDrag(false);
}

// Answers each dialog from a queue; an empty answer is Cancel.
class ScriptedShell : public CDocumentShell {
public:
    bool AskAlbumToOpen(std::string& path) override { return Next(opens, path); }
    bool AskAlbumToSave(const std::string& initialName, std::string& path) override {
        initialNames.push_back(initialName);
        return Next(saves, path);
    }
    bool AskPicturesToOpen(std::vector<std::string>& paths) override {
        if (pictures.empty())
            return false;
        const bool answered = pictures.front().has_value();
        if (answered)
            paths = *pictures.front();
        pictures.pop_front();
        return answered;
    }
    bool AskTemplateToOpen(std::string& path) override { return Next(templateOpens, path); }
    bool AskTemplateToSave(const std::string& initialName, std::string& path) override {
        initialNames.push_back(initialName);
        return Next(templateSaves, path);
    }
    bool EditTextItem(TextItemFields& fields) override {
        shownTexts.push_back(fields);
        if (texts.empty() || !texts.front()) {
            if (!texts.empty())
                texts.pop_front();
            return false;
        }
        fields = *texts.front();
        texts.pop_front();
        return true;
    }
    bool AskPictureToLocate(const std::string& name, std::string& path) override {
        located.push_back(name);
        return Next(locates, path);
    }
    void AddToRecentFileList(const std::string& path) override { recent.push_back(path); }
    bool SearchProgress(int nDone, int) override {
        searched.push_back(nDone);
        return stopSearchAt < 0 || nDone < stopSearchAt;
    }

    std::deque<std::optional<std::string>> opens, saves, templateOpens, templateSaves, locates;
    std::deque<std::optional<std::vector<std::string>>> pictures;
    std::deque<std::optional<TextItemFields>> texts;
    std::vector<std::string> initialNames, recent, located;
    std::vector<TextItemFields> shownTexts;
    std::vector<int> searched; // the progress told of folder searches
    int stopSearchAt = -1;     // the folder count at which the user stops a search

private:
    static bool Next(std::deque<std::optional<std::string>>& q, std::string& out) {
        if (q.empty())
            return false;
        auto v = q.front();
        q.pop_front();
        if (!v)
            return false;
        out = *v;
        return true;
    }
};

// Records what the document tells and asks; questions get answer.
class RecordingPrompts : public CUserPrompts {
public:
    void Tell(const std::string& text, UINT) override { told.push_back(text); }
    int Ask(const std::string& question, UINT) override {
        asked.push_back(question);
        return answer;
    }
    std::vector<std::string> told, asked;
    int answer = IDNO;
};

// A new document on the fake view and shell, with a 400 x 300 picture
// land.jpg in a scratch folder.
class FakeDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetAlbumView(&view);
        doc.SetShell(&shell);
        doc.OnNewDocument();
        MakeJpeg(dir.File("land.jpg"), 400, 300);
    }
    std::string Land() { return dir.File("land.jpg"); }

    TempDir dir;
    FakeView view;
    ScriptedShell shell;
    CZelbrinDoc doc;
};
