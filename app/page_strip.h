// The strip of page thumbnails beside the page: a click shows a page, a drag
// moves one to another place, a right-click offers the page commands.
#pragma once

#include "records/page.h"

#include <QIcon>
#include <QListWidget>
#include <QTimer>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFrameWnd;
class CZelbrinDoc;

class CPageStrip : public QListWidget {
    Q_OBJECT
public:
    // The strip of doc's pages; its commands go through frame.
    CPageStrip(CZelbrinDoc* pDoc, CFrameWnd* pFrame, QWidget* parent = nullptr);
    ~CPageStrip() override;

    // Brings the rows, the current row and a few thumbnails up to date with
    // the album; the strip calls it now and then by itself.
    void Refresh();
    // The thumbnail's width in pixels.
    static constexpr int kThumbWidth = 112;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct Thumb {
        std::size_t signature = 0;
        QIcon icon;
    };
    void Rebuild();
    // Draws the thumbnails that are out of date, for at most a few
    // milliseconds; false when none is.
    bool DrawThumbnails();
    // The page's thumbnail; null while its pictures are being decoded.
    QIcon DrawThumbnail(const Page& page);
    void OnRowsMoved(int from, int destination);
    // A picture of a page out of view at a thumbnail's scale, decoded on the
    // strip's worker thread (a key is a file and its orientation).
    struct Small {
        PixelsRef pixels;
        int width = 0;
        int height = 0;
    };
    static std::string SmallKey(const PageItem& item);
    void DecodeSmallPictures();

    CZelbrinDoc* m_pDoc;
    CFrameWnd* m_pFrame;
    std::vector<PageId> m_rows;
    std::map<PageId, Thumb> m_thumbs;
    QTimer m_timer;
    bool m_bSyncing = false;
    std::map<std::string, Small> m_small;
    std::mutex m_mutex;
    std::condition_variable m_jobsChanged;
    std::deque<std::pair<std::string, PageItem>> m_jobs; // guarded by m_mutex
    std::vector<std::string> m_asked;                    // keys queued or decoding
    bool m_bStop = false;                                // guarded by m_mutex
    std::thread m_worker;
};

// What a page's thumbnail shows, as a number that changes with it.
std::size_t ThumbnailSignature(const Page& page);
