// The strip of page thumbnails beside the page: a click shows a page, a drag
// moves one to another place, a right-click offers the page commands.
#pragma once

#include "document/page.h"

#include <QIcon>
#include <QListWidget>
#include <QTimer>

#include <cstddef>
#include <map>
#include <vector>

class CFrameWnd;
class CZelbrinDoc;

class CPageStrip : public QListWidget {
    Q_OBJECT
public:
    // The strip of doc's pages; its commands go through frame.
    CPageStrip(CZelbrinDoc* pDoc, CFrameWnd* pFrame, QWidget* parent = nullptr);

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
    QIcon DrawThumbnail(const Page& page) const;
    void OnRowsMoved(int from, int destination);

    CZelbrinDoc* m_pDoc;
    CFrameWnd* m_pFrame;
    std::vector<PageId> m_rows;
    std::map<PageId, Thumb> m_thumbs;
    QTimer m_timer;
    bool m_bSyncing = false;
};

// What a page's thumbnail shows, as a number that changes with it.
std::size_t ThumbnailSignature(const Page& page);
