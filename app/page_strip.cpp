/*
 * A list of page thumbnails beside the page, kept in step with the album by a timer. Each Refresh
 * rebuilds the rows when the page ids change, follows the current page, and redraws thumbnails
 * whose signature changed, within a time budget. Selecting a row turns the page, and dragging one
 * moves the page. Unloaded pictures are drawn from small copies: DrawThumbnail queues jobs under
 * m_mutex, a worker thread decodes them and posts results back to the GUI thread, and a later
 * refresh draws them. m_bSyncing keeps the strip's own row changes from being taken as the user's.
 */
#include "app/page_strip.h"

#include "app/loading_progress.h"
#include "document/placeholders.h"
#include "document/zelbrin_doc.h"
#include "platform/qt/frame_wnd.h"
#include "imaging/picture_reader.h"
#include "render/page_export.h"
#include "res/resource.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// How often the strip looks at the album, and how long it may draw
// thumbnails at a time.
constexpr int kRefreshMs = 200;
// Once a refresh has spent longer than this, the remaining thumbnails wait for the next one.
constexpr qint64 kDrawBudgetMs = 40;

// Folds v into the running hash h; the added constant and the shifts of h spread small differences
// across the bits, so nearby or swapped values give different results.
void Mix(std::size_t& h, std::size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void MixRect(std::size_t& h, const RECT& rc) {
    for (LONG v : {rc.left, rc.top, rc.right, rc.bottom})
        Mix(h, static_cast<std::size_t>(v));
}

} // namespace

// Starts from the item count, then mixes in each item's id, kind, place, crop, path, turns and
// placeholder state, and for text its words, font, colour and style. Equal signatures let
// DrawThumbnails skip a page, so anything that changes a thumbnail must be mixed in here.
std::size_t ThumbnailSignature(const Page& page) {
    std::size_t h = page.items.size();
    for (const PageItem& item : page.items) {
        Mix(h, item.nId);
        Mix(h, static_cast<std::size_t>(item.nKind));
        MixRect(h, item.rcPlace);
        MixRect(h, item.rcSource);
        Mix(h, std::hash<std::string>{}(item.szPath));
        Mix(h, static_cast<std::size_t>(item.nQuarterTurns));
        Mix(h, IsPlaceholder(item) ? 1 : 0);
        if (item.nKind == ITEM_TEXT) {
            Mix(h, std::hash<std::string>{}(std::string(item.szText) + item.szFontName));
            Mix(h, item.crColor);
            // Bold, italic and underline are packed as 4, 2 and 1: bold with underline gives 5.
            Mix(h, static_cast<std::size_t>(item.bBold * 4 + item.bItalic * 2 + item.bUnderline));
        }
    }
    return h;
}

CPageStrip::CPageStrip(CZelbrinDoc* pDoc, CFrameWnd* pFrame, QWidget* parent)
    : QListWidget(parent), m_pDoc(pDoc), m_pFrame(pFrame) {
    setObjectName("pageStrip");
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The keyboard stays with the page: Delete deletes items, not pages.
    setFocusPolicy(Qt::NoFocus);
    // Icons are a 2:3 portrait box, one and a half times as tall as kThumbWidth is wide. The strip
    // is 56 pixels wider than a thumbnail, which leaves room for the number and the margins.
    setIconSize(QSize(kThumbWidth, kThumbWidth * 3 / 2));
    setSpacing(4);
    setFixedWidth(kThumbWidth + 56);
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        // Only a row the user chooses turns the page. Changes made while syncing, the row already
        // current, no row (-1) and choices made while pictures load are all ignored.
        if (!m_bSyncing && row >= 0 && row != m_pDoc->GetPageIndex() && !PicturesLoading())
            m_pDoc->GoToPage(row);
    });
    connect(model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (!m_bSyncing)
                    OnRowsMoved(start, row);
            });
    connect(&m_timer, &QTimer::timeout, this, [this] { Refresh(); });
    m_timer.start(kRefreshMs);
    // The decoding thread runs for as long as the strip does; the destructor stops it and joins
    // it.
    m_worker = std::thread([this] { DecodeSmallPictures(); });
    Refresh();
}

CPageStrip::~CPageStrip() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is set under the mutex, so the worker cannot miss it between its check and its
        // wait.
        m_bStop = true;
    }
    m_jobsChanged.notify_all();
    // Joined before the members the worker uses are destroyed.
    m_worker.join();
}

// The key for a small copy joins the orientation and the path, such as "1 a.jpg", so the same
// picture turned differently is decoded separately.
std::string CPageStrip::SmallKey(const PageItem& item) {
    return std::to_string(PictureOrientation(item)) + " " + item.szPath;
}

void CPageStrip::DecodeSmallPictures() {
    // The lock is held only while the job queue is touched. It is released during decoding, so
    // DrawThumbnail can queue more jobs meanwhile.
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_jobsChanged.wait(lock, [this] { return m_bStop || !m_jobs.empty(); });
        if (m_bStop)
            return;
        // The key and item are copied out, so the job can be decoded after the lock is dropped.
        const auto [key, item] = m_jobs.front();
        m_jobs.pop_front();
        lock.unlock();
        std::string log;
        DecodedPicture picture = ReadPicture(item.szPath, 8, PictureOrientation(item), log);
        // When the result has no pixels, DrawThumbnail draws the place blank.
        Small small{AdoptPixels(picture.pixels), picture.width, picture.height};
        QMetaObject::invokeMethod(
            this,
            [this, key, small] {
                m_small[key] = small;
                std::erase(m_asked, key);
            },
            Qt::QueuedConnection);
        // The lock is taken again before the next wait.
        lock.lock();
    }
}

void CPageStrip::OnRowsMoved(int from, int destination) {
    // The destination counts the rows before the move.
    const int to = destination > from ? destination - 1 : destination;
    // The rows are made again from the album's order once the move is done.
    QTimer::singleShot(0, this, [this, from, to] {
        // While pictures load, the album is not changed, and Rebuild puts the rows back in the
        // album's order.
        if (!PicturesLoading())
            m_pDoc->MovePage(from, to);
        Rebuild();
    });
}

void CPageStrip::Rebuild() {
    // m_bSyncing keeps the currentRowChanged handler from turning the page while rows are cleared
    // and added again.
    m_bSyncing = true;
    clear();
    m_rows.clear();
    int n = 0;
    for (const Page& page : m_pDoc->Pages()) {
        m_rows.push_back(page.nPageId);
        // Rows are labelled with page numbers from 1, and known thumbnails are reused until they
        // are redrawn.
        auto* row = new QListWidgetItem(QString::number(++n), this);
        if (const auto it = m_thumbs.find(page.nPageId); it != m_thumbs.end())
            row->setIcon(it->second.icon);
        // Rows are not drop targets: a dragged row lands between rows, never onto one.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    setCurrentRow(m_pDoc->GetPageIndex());
    m_bSyncing = false;
}

void CPageStrip::Refresh() {
    std::vector<PageId> ids;
    for (const Page& page : m_pDoc->Pages())
        ids.push_back(page.nPageId);
    // Comparing page ids catches added, removed and reordered pages. An edit within a page keeps
    // the ids and is caught by the signatures instead.
    if (ids != m_rows) {
        Rebuild();
        // Thumbnails of pages no longer in the album go.
        for (auto it = m_thumbs.begin(); it != m_thumbs.end();)
            it = std::find(ids.begin(), ids.end(), it->first) == ids.end() ? m_thumbs.erase(it)
                                                                           : std::next(it);
    }
    // Follows page changes made elsewhere without sending them back as a page turn.
    if (currentRow() != m_pDoc->GetPageIndex()) {
        m_bSyncing = true;
        setCurrentRow(m_pDoc->GetPageIndex());
        m_bSyncing = false;
    }
    if (!PicturesLoading()) {
        // Pictures decoded ahead of a page turn go into their pages.
        m_pDoc->TakeDecodedAhead(false);
        DrawThumbnails();
    }
}

bool CPageStrip::DrawThumbnails() {
    QElapsedTimer clock;
    clock.start();
    const std::vector<Page>& pages = m_pDoc->Pages();
    // The current page first, then the others in order.
    std::vector<std::size_t> order{static_cast<std::size_t>(m_pDoc->GetPageIndex())};
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (p != order.front())
            order.push_back(p);
    bool drew = false;
    for (std::size_t p : order) {
        // An index past the end, such as the current page of an empty album, stops the loop. The
        // budget is checked before each page, so one long drawing may overrun it.
        if (p >= pages.size() || clock.elapsed() > kDrawBudgetMs)
            break;
        const std::size_t signature = ThumbnailSignature(pages[p]);
        Thumb& thumb = m_thumbs[pages[p].nPageId];
        // Skipped when nothing shown has changed and an icon already exists.
        if (thumb.signature == signature && !thumb.icon.isNull())
            continue;
        // A null icon leaves the old signature in place, so the page is tried again on the next
        // refresh.
        const QIcon icon = DrawThumbnail(pages[p]);
        if (icon.isNull())
            continue; // its pictures are still being decoded
        thumb.signature = signature;
        thumb.icon = icon;
        // Row p exists only while the rows match the album; otherwise item() gives null.
        if (QListWidgetItem* row = item(static_cast<int>(p)))
            row->setIcon(thumb.icon);
        drew = true;
    }
    return drew;
}

QIcon CPageStrip::DrawThumbnail(const Page& shown) {
    // Pictures out of view are drawn from small copies, decoded first.
    Page page = shown;
    bool waiting = false;
    for (PageItem& item : page.items) {
        if (!item.bUnloaded)
            continue;
        const std::string key = SmallKey(item);
        const auto it = m_small.find(key);
        if (it == m_small.end()) {
            waiting = true;
            // Each key is queued once; m_asked holds the jobs still pending.
            if (std::find(m_asked.begin(), m_asked.end(), key) == m_asked.end()) {
                m_asked.push_back(key);
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_jobs.emplace_back(key, item);
                }
                m_jobsChanged.notify_one();
            }
            continue;
        }
        const Small& small = it->second;
        // With no small copy, or with an unknown source size, the place is drawn blank rather than
        // scaled by zero.
        if (!small.pixels || item.nSrcWidth <= 0 || item.nSrcHeight <= 0) {
            item.bUnloaded = false; // drawn as a blank place
            continue;
        }
        // The crop is scaled from the full picture to the small copy. With a 4000-wide source and
        // a 500-wide copy, fx is 0.125, so left 800 and right 2400 become 100 and 300. Each side
        // stays at least one pixel wide.
        const double fx = static_cast<double>(small.width) / item.nSrcWidth;
        const double fy = static_cast<double>(small.height) / item.nSrcHeight;
        RECT& c = item.rcSource;
        c = RECT{static_cast<LONG>(c.left * fx), static_cast<LONG>(c.top * fy),
                 std::max(static_cast<LONG>(c.left * fx) + 1, static_cast<LONG>(c.right * fx)),
                 std::max(static_cast<LONG>(c.top * fy) + 1, static_cast<LONG>(c.bottom * fy))};
        item.pPixels = small.pixels;
        item.nSrcWidth = small.width;
        item.nSrcHeight = small.height;
        item.bUnloaded = false;
    }
    // If any picture is still decoding, nothing is drawn; a later refresh tries again once the
    // results arrive.
    if (waiting)
        return {};
    // Drawn, the page's small copies go: the thumbnail keeps what they show.
    for (const PageItem& item : shown.items)
        if (item.bUnloaded)
            m_small.erase(SmallKey(item));
    int ch = 0, cw = 0;
    if (CAlbumView* view = m_pDoc->GetAlbumView())
        view->GetClientExtent(ch, cw);
    if (cw <= 0 || ch <= 0)
        return {};
    const int tw = kThumbWidth;
    // The thumbnail keeps the client's proportions: an 800 by 1200 client with a tw of 100 gives
    // th 150. The 64-bit product keeps ch * tw from overflowing.
    const int th = std::max(1, static_cast<int>(static_cast<long long>(ch) * tw / cw));
    CPageExport out;
    std::vector<unsigned char> rgb;
    if (!out.Begin(nullptr, tw, th))
        return {};
    // Items are drawn at scale tw / cw, from page coordinates to thumbnail pixels.
    out.DrawItems(page, m_pDoc->GetAlbumPath(), static_cast<float>(tw) / static_cast<float>(cw));
    if (!out.ReadPixels(rgb))
        return {};
    // The image wraps rgb without copying, at 3 bytes per pixel. convertToFormat makes a new
    // image, so the icon does not depend on rgb once rgb goes.
    QImage image(rgb.data(), tw, th, tw * 3, QImage::Format_RGB888);
    QImage framed = image.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&framed);
    painter.setPen(QColor(150, 150, 150));
    // A grey one-pixel border, with its right and bottom edges at tw - 1 and th - 1 so it stays
    // inside the image.
    painter.drawRect(0, 0, tw - 1, th - 1);
    return QIcon(QPixmap::fromImage(framed));
}

void CPageStrip::contextMenuEvent(QContextMenuEvent* e) {
    // No menu appears while pictures load, as other input is dropped then too.
    if (PicturesLoading())
        return;
    if (QListWidgetItem* row = itemAt(e->pos()))
        m_pDoc->GoToPage(this->row(row));
    QMenu menu(this);
    const std::pair<UINT, const char*> commands[] = {{ID_NEW_PAGE, "New Page"},
                                                     {ID_DUPLICATE_PAGE, "Duplicate Page"},
                                                     {ID_DELETE_PAGE, "Delete Page"},
                                                     {ID_MOVE_PAGE_EARLIER, "Move Page Earlier"},
                                                     {ID_MOVE_PAGE_LATER, "Move Page Later"}};
    for (const auto& [id, label] : commands) {
        QAction* action = menu.addAction(label);
        // Each entry is enabled as the frame's own command is; an entry with no such command stays
        // enabled.
        if (QAction* command = m_pFrame->GetCommandAction(id))
            action->setEnabled(command->isEnabled());
        // The frame carries out the command as it does for its own menu.
        connect(action, &QAction::triggered, this, [this, id] { m_pFrame->OnCommand(id); });
    }
    menu.exec(e->globalPos());
    // The strip is brought up to date at once rather than waiting for the timer.
    Refresh();
}
