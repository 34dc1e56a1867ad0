// The album document: the page's items, the text defaults, the layout
// template and the flags that drive the save prompts.
#pragma once

#include "formats/album_format.h"
#include "geometry/arrange.h"
#include "document/album_paths.h"
#include "document/album_view.h"
#include "document/page_history.h"
#include "records/page_item.h"
#include "platform/win/document.h"
#include "platform/win/user_prompts.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAlbumView;
class CPictureDecoder;
struct DecodedPicture;
class CDocumentShell;

constexpr long long MAX_ALBUM_FILE_BYTES = 64ll * 1024 * 1024;

// The style of the next new text item.
struct TextDefaults {
    std::string fontName = "Arial"; // at most MAX_FONT_FIELD - 1 bytes
    int bBold = 0;
    int bItalic = 0;
    int bUnderline = 0;
    COLORREF crColor = 0xFF0000;
};

class CZelbrinDoc : public CDocument {
public:
    CZelbrinDoc();
    ~CZelbrinDoc() override;

    // The view that shows this document; calls to it are skipped while there is none.
    void SetAlbumView(CAlbumView* pView) { m_pView = pView; }
    CAlbumView* GetAlbumView() const { return m_pView; }

    // The page the document holds; its items' indices are 0-based.
    const Page& GetPage() const { return CurPage(); }

    // The selection: the selected items by identity, the primary last; empty
    // when nothing is selected. An item entering the page becomes the
    // selection; when the selected item leaves the page or goes to the back,
    // the top item becomes it. Edits record it, and Undo and Redo restore it.
    const std::vector<ItemId>& Selection() const { return m_selection; }
    // The primary selected item's index; -1 when nothing is selected.
    int GetSelectedIndex() const;
    // A copy of the primary selected item; an empty record when none.
    PageItem GetSelectedItem() const;
    // Selects the item with identity id alone (nothing when it is not on the page).
    void Select(ItemId id);
    void SelectNothing() { m_selection.clear(); }
    // Shift+click and Ctrl+click: the item joins the selection (as its
    // primary) or leaves it.
    void ToggleSelected(ItemId id);
    // The items with these identities that are on the page, the last the primary.
    void SelectItems(const std::vector<ItemId>& ids);
    // The selected items' indices, in z-order.
    std::vector<int> SelectedIndices() const;
    // A drag of several items: each takes its record's place (by identity).
    void DragItemsTo(const std::vector<PageItem>& items);
    // The arrow keys: the selection moves by dx, dy, kept on the page as a
    // group; a run of moves of the same selection is one step "Move".
    void NudgeSelection(int dx, int dy);
    // The clipboard: the selected items as an album's text (a picture by its
    // full path), and such a text pasted onto the page: at the items' own
    // places when the same items do not lie there, else ten pixels down and
    // right as often as needed, kept on the page (as a group when it fits,
    // else each item), selected; one step "Paste". Places copied at another resolution keep their
    // inches; an item whose place then has no area or does not fit the page's numbers is left out.
    // FALSE when the text holds no item that can be placed.
    std::string SelectionAsText() const;
    // drawn, when given, is the copied items as they were drawn (another
    // editor's clipboard picture: RGB rows, the top-left of the items'
    // bounds at 0, 0); a picture whose file cannot be read takes its pixels
    // from there.
    struct DrawnItems {
        const unsigned char* rgb = nullptr;
        int width = 0;
        int height = 0;
    };
    BOOL PasteText(const std::string& text, const DrawnItems* drawn = nullptr);
    // Cut: the selected items go, one step "Cut"; FALSE when none is selected.
    BOOL CutSelection();
    // The item with identity id goes to the top of the z-order.
    void BringToTop(ItemId id);
    // Appends an item, which enters the page with an identity of its own.
    void AppendItem(const PageItem& item);

    // The dialogs and recent-file list the commands use (none: dialogs cancel).
    void SetShell(CDocumentShell* pShell) { m_pShell = pShell; }
    // Where the document's messages and questions go (null: message boxes).
    void SetPrompts(CUserPrompts* pPrompts) {
        m_pPrompts = pPrompts ? pPrompts : &MessageBoxPrompts();
    }

    // The album's file: its absolute path ("Untitled.alb" before a first
    // save), whether the album has one, and whether the page differs from it.
    const char* GetAlbumPath() const { return m_szAlbumPath; }
    bool HasFile() const { return m_bHasFile != 0; }
    bool IsAlbumModified() const { return m_bAlbumModified != 0; }

    // The new-document step: asks to save, then empties the page and frees its
    // pictures. FALSE when the user keeps the page.
    BOOL OnNewDocument() override;
    // Replaces the page with the album read from path; see zelbrin_doc_file.cpp.
    BOOL OnOpenDocument(const char* path) override;
    // Writes the album to its path; FALSE (flags untouched) on failure.
    // onSaved runs after every write that succeeded.
    BOOL WriteAlbumFile();
    void SetSavedHandler(std::function<void()> onSaved) { m_onSaved = std::move(onSaved); }
    // Sets m_szAlbumPath to path made absolute against the working folder now;
    // FALSE when that does not fit the field.
    BOOL SetAlbumPath(const char* path);

    // Decodes the picture at half size and places it into the first free slot,
    // or cascades it. FALSE (nothing added) when it cannot be read or its path
    // does not fit the item.
    BOOL AddPicture(const char* path);
    // Files dropped on the frame, in order: a picture (by its name's ending,
    // see PictureFileEndings) inserts, ".alb" opens (after asking to save),
    // anything else is ignored; the pictures of each run of picture files are
    // decoded in parallel.
    void OpenDroppedFiles(const std::vector<std::string>& paths);
    // Tells the user once which files of the last insertions could not be
    // inserted and which pictures were read only in part (damaged), and
    // forgets them.
    void ReportFailedInserts();
    // The close request's question; FALSE keeps the frame open.
    BOOL PromptSaveChanges();
    // Opens an album by path as the recent-file list and the command line do:
    // asks to save first; on success the album counts as having a file.
    // *pKept tells whether the user chose to keep the page (nothing was read).
    BOOL OpenAlbumByPath(const char* path, bool bAskToSave, bool* pKept = nullptr);
    // Save As to a path chosen already: the album takes the path and its title.
    BOOL SaveAlbumAs(const std::string& path);
    // Inserts the pictures as Open Image does, then selects the last one; the
    // files that could not be inserted wait in TakeFailedInserts. With
    // bFillPages, a picture that finds no free slot starts a new page after
    // the current one, with its slots, instead of cascading; on a page whose
    // template has no slots they cascade, and the prompts are told so once.
    void InsertPictures(const std::vector<std::string>& paths, bool bFillPages = false);
    // The files of the last insertions that could not be inserted, each with
    // the reason; the list is emptied.
    std::vector<std::string> TakeFailedInserts();
    // The pictures of the last insertions or opening read only in part (their
    // files damaged), each with the reason; the list is emptied.
    std::vector<std::string> TakeDamagedPictures();

    // The page's history (zelbrin_doc_edits.cpp): every change the user makes
    // to the page is one step of it, and the modified flag follows it.
    // Undo and Redo of the last step; false when there is none (or an edit is
    // under way).
    bool Undo();
    bool Redo();
    // The steps, and the names of those Undo and Redo would take.
    const CPageHistory& History() const { return m_history; }

    // The page as an album's text with the album's own path recorded: what a
    // recovery copy holds.
    std::string RecoveryText() const;
    // Opens a recovery copy as the page of the album it was made from,
    // modified. FALSE when it cannot be read.
    BOOL OpenRecoveryCopy(const char* path);
    // Also makes cr the colour of new texts.
    void SetSelectedTextColor(COLORREF cr);
    // The style a new text item takes: the last chosen in the Edit Text Item
    // dialog and with Text Color (preferences, not part of the page).
    const TextDefaults& GetTextDefaults() const { return m_textDefaults; }
    // The Edit Text Item dialog on text item nIndex; FALSE when cancelled.
    BOOL EditTextItem(int nIndex);
    // A drag of the selected item: BeginDrag at the press (name "Move",
    // "Resize" or "Crop"), DragSelectedTo at every step, EndDrag at the
    // release; one step, "Snap to Template" when the release snapped it.
    void BeginDrag(const char* name);
    void DragSelectedTo(const PageItem& item);
    void EndDrag(bool bSnapped);

    // The page's resolution and size (zelbrin_doc_page.cpp).
    // When items lie outside the page, names them in one message and, if the
    // user agrees, moves each by the least amount that brings it onto the
    // page (one larger than the page keeps to its right and bottom edges, as a
    // drag does). The album is then modified.
    void OfferToPullItemsIn();

    // The album's pages (zelbrin_doc_pages.cpp): items are edited on the
    // current page, and every page command is one step, whose Undo shows the
    // page it changed. Only the pages near the current one hold their
    // pictures' pixels (see SetPixelBudget).
    const std::vector<Page>& Pages() const { return m_pages; }
    int GetPageIndex() const { return static_cast<int>(m_nPage); }
    // Shows page nIndex (0-based), its top item selected; false when there
    // is none or an edit is under way.
    bool GoToPage(int nIndex);
    // Moves page nFrom to position nTo and shows it: one step "Move Page".
    bool MovePage(int nFrom, int nTo);
    // A new empty page after the current one, with its template's slots,
    // shown: one step "New Page".
    void AddPage();
    // The bytes of pictures' pixels the pages out of view may keep; beyond
    // it, the pages farthest from the current one let theirs go. The current
    // page and its neighbours always keep theirs.
    void SetPixelBudget(std::size_t bytes) { m_nPixelBudget = bytes; }
    // Off: opened pages' pictures wait for a drawing to decode them, at the
    // size it draws them (runs that only export or print); a picture whose
    // file cannot be read is named missing at once. On by default.
    void SetPixelsOnOpen(bool bOn) { m_bPixelsOnOpen = bOn; }
    // The bytes of pixels the album's pictures hold now.
    std::size_t HeldPixelBytes() const;
    // A page shown small holds its JPEG pictures decoded smaller. Whether a
    // picture of the page shown holds too few pixels for the view's scale
    // now, and their decode at the scale they need (the page drawn again as
    // they arrive); a picture whose file cannot be read keeps what it has.
    bool PicturesTooCoarse() const;
    void SharpenPictures();
    // The pictures of the pages beside the current one are decoded ahead of
    // a page turn, on worker threads: this takes those decoded so far into
    // their pages (with bWait, all of them, waiting). False when none was
    // taken.
    bool TakeDecodedAhead(bool bWait);

    // Layout templates (zelbrin_doc_templates.cpp).
    // Replaces the slots with those of a template file; a file that cannot be
    // read or is malformed is refused whole with a message, the slots untouched.
    BOOL LoadTemplateFile(const char* path);
    // Writes the placement of the page's pictures as a template file; the file
    // is replaced only when all of it was written.
    BOOL WriteTemplateFile(const char* path);
    // Fits the moved item nIndex into the slot holding pt; an item wholly inside
    // that slot moves to the slot the moved one came from (or to rcStart). FALSE,
    // with nothing changed, when pt lies in no slot.
    BOOL SnapToTemplate(int nIndex, RECT rcStart, POINT pt);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Every change the user makes to the page is an edit: BeginEdit, the
    // changes, EndEdit, which makes it one step named name (or the name given
    // to EndEdit) unless nothing changed. Edits nest: only the outermost makes
    // a step.
    void BeginEdit(const char* name);
    void EndEdit(const char* name = nullptr);
    // Empties the page (pictures are freed once nothing else holds them).
    void DeleteAllItems();
    void ClearSlotsUsed();
    // Replaces item nIndex's record (nothing when nIndex is not valid).
    void SetItem(int nIndex, const PageItem& item);
    // Replaces the primary selected item's record (nothing when none).
    void SetSelectedItem(const PageItem& item);
    // The array's order is the z-order: these move an item to its end or
    // start, or remove it, and keep the selection on the page.
    void MoveItemToTop(int nIndex);
    void MoveItemToBottom(int nIndex);
    void RemoveItem(int nIndex);

    int m_bFirstNew = 1;
    char m_szAlbumPath[MAX_PATH_FIELD] = {};
    int m_bHasFile = 0;
    int m_bAlbumModified = 0;
    // The handlers the message map calls. The commands on the selected item
    // (Delete, Send To Back, Rotate Left and Right, Bold, Italic, Underline)
    // are one step each.
    void OnDeleteObject();
    void OnSendToBack();
    void OnFindMissingPictures();
    void OnUpdateFindMissingPictures(CCmdUI* pCmdUI);
    void OnRotateLeft();
    void OnRotateRight();
    void OnTextBold();
    void OnTextItalic();
    void OnTextUnderline();
    void OnUpdateTextBold(CCmdUI* pCmdUI);
    void OnUpdateTextItalic(CCmdUI* pCmdUI);
    void OnUpdateTextUnderline(CCmdUI* pCmdUI);
    // Enabled while a picture with pixels is selected (Rotate Left and Right).
    void OnUpdateRotate(CCmdUI* pCmdUI);
    // Enabled while a picture is selected (Send To Back).
    void OnUpdateSendToBack(CCmdUI* pCmdUI);
    void UpdateTextStyle(CCmdUI* pCmdUI, int PageItem::*field);
    void OnFileOpenAlbum();
    void OnFileOpenImage();
    void OnFileSave();
    void OnFileSaveAs();
    void OnTextNew();
    void OnEditDuplicate();
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnEditUndo();
    void OnEditRedo();
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnTemplateLoad();
    void OnTemplateSave();
    void OnNewPage();
    void OnDuplicatePage();
    void OnDeletePage();
    void OnMovePageEarlier();
    void OnMovePageLater();
    void OnPreviousPage();
    void OnNextPage();
    void OnGoToPage();
    void OnUpdateDeletePage(CCmdUI* pCmdUI);
    void OnUpdateEarlierPage(CCmdUI* pCmdUI);
    void OnUpdateLaterPage(CCmdUI* pCmdUI);
    void OnUpdatePageIndicator(CCmdUI* pCmdUI);
    // A page command: BeginPagesEdit, the pages change, EndPagesEdit makes
    // it one step named name (none when nothing changed).
    void BeginPagesEdit();
    // page, with an identity of its own, goes after the current one and is
    // shown: one step named name.
    void InsertPageAfterCurrent(Page page, const char* name);
    void EndPagesEdit(const char* name);
    // Page nIndex becomes the current one, its pictures (and its
    // neighbours') decoded; the view shows it with its top item selected.
    void ShowPage(std::size_t nIndex);
    // Decodes the pictures waiting on the current page and its neighbours
    // (the page drawn again now and then while its own arrive; those that
    // cannot be read are named in *missing), then lets the farthest pages'
    // pixels go while over the budget.
    void LoadPixelsNearCurrent(std::vector<std::string>* missing = nullptr);
    PageId NewPageId() { return m_nNextPageId++; }
    // Decodes the waiting pictures of page nPage now, drawing it as they
    // arrive when it is the current one.
    void DecodeWaiting(std::size_t nPage, std::vector<std::string>* missing);
    // Starts decoding the waiting pictures of the current page's neighbours.
    void StartDecodingAhead();
    // Lets the pixels of the pages farthest from the current one go while
    // over the budget.
    void DropFarPixels();

    void DeleteSelectedItem(const char* name = "Delete");
    // Turns a picture's record a quarter turn (see RotateSelected); false
    // when memory runs out.
    bool TurnPicture(PageItem& item, int quarterTurns) const;
    void ArrangeSelection(Arrange how, const char* name);
    // The places of items indices, and the page's extent (h, w; 0 without a view).
    std::vector<RECT> PlacesOf(const std::vector<int>& indices, int& h, int& w) const;
    void OnArrange(UINT nID);
    void OnUpdateArrange(CCmdUI* pCmdUI);
    void OnUpdateSelection(CCmdUI* pCmdUI);
    void OnSelectAll();
    void OnSelectNone();
    void SendSelectedToBack();
    // Turns the selected picture a quarter turn clockwise (1) or anticlockwise
    // (-1) about its place's centre: its pixels, crop and orientation turn, its
    // place swaps its sides. One step, "Rotate Right" or "Rotate Left".
    BOOL RotateSelected(int quarterTurns);
    // Find Missing Pictures: each placeholder looks for its file by name near
    // the album's folder, then asks the user for the rest ("Locate %s"); a
    // located file's folder is searched for the others too. One step; the
    // number of pictures found.
    int FindMissingPictures();
    // Bold, Italic or Underline of the selected text, turned on or off.
    void ToggleSelectedTextStyle(int PageItem::*field, const char* name);

    // Save and Save As; TRUE when the album was written.
    BOOL DoSave();
    BOOL DoSaveAs();
    // "Save changes to %s?": FALSE when the command that asked must stop
    // (Cancel, or Yes whose save did not complete).
    BOOL AskToSave();
    // Takes a successfully opened album as the document's file.
    void TakeOpenedAlbum();
    // What follows every opening of a page from a file: its pictures take
    // their slots, and items off a page of other inches are offered back.
    void SettleOpenedPage();
    // Inserts the pictures in order (decoded in parallel), noting the files
    // that could not be inserted.
    void InsertPictureFiles(const std::vector<std::string>& paths, bool bFillPages = false);
    // Whether the current page's template has a slot no picture took.
    bool HasFreeSlot() const;
    PageState CurrentPage() const;
    void SetPage(const PageState& page);
    bool TakeStep(bool backwards);
    // A new history: the page as it is now is the one in its file.
    void ClearHistory();
    // The page as it is now has been written to its file.
    void MarkSaved();
    // The Edit Text Item dialog on item's text and styles; what it says goes
    // into item and the text defaults. False when cancelled (or no shell).
    bool AskTextFields(PageItem& item);
    // A text item's box, wider when its widest line would not fit: about the
    // same centre, kept on the page; its height (and so its font) stays.
    void WidenTextToFit(PageItem& item) const;
    // Converts every rcPlace from the album's recorded pixels per inch to the
    // view's, so that each item keeps its place in inches.
    void ConvertPlacesToView(int nAlbumPixelsPerInch);
    // A slot whose rectangle holds the centre of a picture counts as used.
    void MarkSlotsHoldingPictures();
    // The view's page; nothing known without a view.
    PageMetrics ViewMetrics() const { return m_pView ? m_pView->GetPageMetrics() : PageMetrics{}; }
    float PictureScale() const { return m_pView ? m_pView->PictureScale() : 0.0f; }
    // Pictures that stay coarse: their files could not be read again.
    std::vector<ItemId> m_keptCoarse;
    bool Coarse(const PageItem& item, float scale) const;
    // What the album records of the view's page when it is written.
    AlbumExtras ExtrasOfView() const;
    // The pages as the album file holds them: their pictures' path lines as
    // written now, their inches the view's.
    std::vector<Page> PagesForFile() const;
    void PrepareForFile(Page& page) const;
    // A placeholder takes a file's pixels, keeping its place and crop.
    bool FillPlaceholder(std::size_t nPage, int nIndex, const std::string& file);
    // Takes the picture's pixels onto the page as a new item.
    void AppendPicture(const std::string& absolutePath, DecodedPicture& picture);

    TextDefaults m_textDefaults;
    CUserPrompts* m_pPrompts = &MessageBoxPrompts();
    std::function<void()> m_onSaved;
    // The album's file as this editor last read or wrote it; none when unknown.
    FileStamp m_fileStamp;
    std::vector<std::string> m_failedInserts;
    // Pictures inserted or opened of which only a part could be read, each
    // with the reason, until they are told.
    std::vector<std::string> m_damagedPictures;
    CDocumentShell* m_pShell = nullptr;
    bool ValidIndex(int nIndex) const { return nIndex >= 0 && nIndex < CurPage().Count(); }

    // The top item becomes the selection (nothing on an empty page).
    void SelectTopOfPage();

    // The album's pages in order (never none) and the one being edited.
    std::vector<Page> m_pages = std::vector<Page>(1);
    std::size_t m_nPage = 0;
    PageId m_nNextPageId = 1;
    AlbumState m_pagesStart;
    std::size_t m_nPixelBudget = std::size_t{256} << 20;
    bool m_bPixelsOnOpen = true;
    // The pictures being decoded ahead, by page and item, in the order the
    // decoder gives them; those before nTaken are in their pages.
    struct DecodingAhead {
        std::unique_ptr<CPictureDecoder> decoder;
        std::vector<std::pair<PageId, ItemId>> targets;
        std::size_t nTaken = 0;
    };
    DecodingAhead m_ahead;
    // The run of arrow-key moves going on: where it started, on which
    // selection, and its step in the history.
    struct Nudge {
        bool bActive = false;
        PageState start;
        std::vector<ItemId> selection;
        std::uint64_t serial = 0; // the history's serial just after the run's step
    };
    Nudge m_nudge;
    Page& CurPage() { return m_pages[m_nPage]; }
    const Page& CurPage() const { return m_pages[m_nPage]; }
    std::vector<ItemId> m_selection;
    CAlbumView* m_pView = nullptr;
    AlbumExtras m_openedExtras;
    ItemId m_nNextId = 1;
    CPageHistory m_history;
    int m_nEditDepth = 0;
    std::string m_editName;
    PageState m_editStart;
};

// Reads a whole album or template file; false after telling the user why
// (tooLarge is the message for a file beyond MAX_ALBUM_FILE_BYTES).
bool ReadDocumentFile(const char* path, const char* tooLarge, std::string& contents,
                      CUserPrompts& prompts);

// Whether a page's recorded inches differ from fWidth x fHeight (false when
// either is not known).
bool PageInchesDiffer(const Page& recorded, float fWidth, float fHeight);
