// The page's history: one step for each change the user made, taken back by
// Undo and made again by Redo. A step holds only the records of the items it
// changed (their pixels shared, never copied; turned ones not held at all), the order of the items
// and, when it changed them, the template's slots.
#pragma once

#include "records/page.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

struct PageStep {
    std::string name;           // "Move", "Delete", ...
    bool bChangesAlbum = false; // items or their order changed (a template is not saved)
    std::vector<ItemId> orderBefore, orderAfter;
    std::vector<PageItem> before; // the changed and removed items as they were
    std::vector<PageItem> after;  // the changed and added items as they became
    std::optional<SlotsState> slotsBefore, slotsAfter;
    std::vector<ItemId> selectionBefore, selectionAfter; // no change of its own
    // The page whose items changed, shown when the step is taken back; and
    // the page shown when it is made again (another for a page command).
    PageId nPage = 0;
    PageId nPageAfter = 0;
    // A step across pages (a page command): the pages' order before and
    // after, by identity, and the pages it changed, removed or added, whole.
    bool bPages = false;
    std::vector<PageId> pageOrderBefore, pageOrderAfter;
    std::vector<Page> pagesBefore, pagesAfter;
};

// The page a step works on, with its selection. Steps leave its inches alone.
struct PageState {
    Page page;
    std::vector<ItemId> selection;
};

// The whole album a page command works on: its pages, the current one and
// its selection.
struct AlbumState {
    std::vector<Page> pages;
    std::size_t current = 0;
    std::vector<ItemId> selection;
};

// The page command's step that turns before into after (whole pages kept for
// those it changed); nullopt when nothing changed.
std::optional<PageStep> DiffAlbums(const std::string& name, const AlbumState& before,
                                   const AlbumState& after);
// The album as it was before the page command's step (backwards) or after it.
void ApplyAlbumStep(const PageStep& step, bool backwards, AlbumState& album);

// Makes a turned picture's pixels from its unturned ones; false (pixels
// null) when memory runs out.
bool MakeTurnedPixels(PageItem& item);

// The step that turns before into after; nullopt when nothing changed. A
// turned picture's pixels are not kept in the step: they are made again
// from its unturned ones when the step is applied.
std::optional<PageStep> DiffPages(const std::string& name, const PageState& before,
                                  const PageState& after);
// The page as it was before the step (backwards) or after it, from the page
// as it is now.
void ApplyStep(const PageStep& step, bool backwards, PageState& page);

class CPageHistory {
public:
    static constexpr std::size_t kMaxSteps = 100;

    // No steps; the page as it is now is the one in its file.
    void Clear();
    // A new step, taken after the last one done: the undone steps beyond it
    // go, and the oldest when there are more than kMaxSteps.
    void Push(PageStep step);
    // Takes away the last step, done and not undone, without applying it
    // (the caller makes a larger one of it).
    void DropLast();
    // The step Undo or Redo would take; null when there is none.
    const PageStep* NextUndo() const;
    const PageStep* NextRedo() const;
    // Their names; empty when there is none.
    std::string UndoName() const { return NextUndo() ? NextUndo()->name : std::string(); }
    std::string RedoName() const { return NextRedo() ? NextRedo()->name : std::string(); }
    // The items of every step that hold one of these pixels (as theirs or as
    // their unturned ones) let them go and wait to be decoded again, so that
    // the history never keeps pixels the album has let go.
    void LetGoOfPixels(const std::vector<const unsigned char*>& pixels);
    // Takes the step back, or makes it again; null when there is none.
    const PageStep* Undo();
    const PageStep* Redo();
    // The page as it is now is the one in its file.
    void MarkSaved();
    // No page of the history is the one in the file (a recovered page).
    void MarkUnsaved() { m_saved = -1; }
    // Whether the album differs from its file: some step that changed the
    // album lies between the saved page and this one (or the saved page is
    // no longer in the history).
    bool IsModified() const;
    std::size_t Size() const { return m_steps.size(); }
    // Changes with every change to the steps (a push, drop, undo, redo or
    // clear): whoever keeps adding to the last step knows from it that the
    // last step is still its own, even when a new one took the old one's slot.
    std::uint64_t Serial() const { return m_serial; }

private:
    std::deque<PageStep> m_steps;
    std::size_t m_done = 0; // steps [0, m_done) are on the page
    long m_saved = 0;       // the position of the saved page; -1 when it is gone
    std::uint64_t m_serial = 0;
};
