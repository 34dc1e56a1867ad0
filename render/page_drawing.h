// Drawing the page's items into any device context at a scale: the one routine
// behind the screen, the background, export, printing and preview.
#pragma once

#include "geometry/page_math.h"

#include "records/page_item.h"
#include "imaging/picture_decoder.h"
#include "render/scaled_pictures.h"
#include "render/text_images.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
struct Page;
struct Rect64;

class CPageDrawing {
public:
    // Pictures are drawn smoothly unless the settings say otherwise.
    CPageDrawing();
    // The album's file: a picture read again at full size is found by its
    // relative path from the album's folder first.
    void SetAlbumPath(std::string path) { m_albumPath = std::move(path); }

    // Smooth pictures: each target pixel the average of the source pixels it
    // covers, interpolated when enlarged. Off: one source pixel picked for
    // each, the page's original look.
    void SetSmoothPictures(bool bSmooth) { m_bSmooth = bSmooth; }
    bool SmoothPictures() const { return m_bSmooth; }
    // Smooth pictures drawn into a window are kept scaled, up to budget
    // pixels in all (0, the default, keeps none); see CScaledPictures.
    void SetScreenCopyBudget(long long pixels) { m_copies.SetBudget(pixels); }
    // Missing pictures show as named grey boxes (the window) or are left
    // blank (exports; a printer always leaves them blank).
    void SetPlaceholdersShown(bool bShown) { m_bShowPlaceholders = bShown; }
    // An export: a picture whose place is larger than its half-size crop is
    // decoded again at full size for its drawing, as printing does.
    void SetFullSizeWhenEnlarged(bool bOn) { m_bFullSizeWhenEnlarged = bOn; }
    // A printer gets at most cap pixels of a picture for each of its own dots
    // across (0, the default: all of them). A PDF export holds its pictures at
    // the export's resolution this way while its texts and places keep the
    // device's finer dots.
    void SetPrinterPixelCap(double cap) { m_printerPixelCap = cap; }
    // True while the user sizes or crops a picture.
    void SetInteractive(bool bInteractive) { m_copies.SetInteractive(bInteractive); }
    const CScaledPictures& ScreenCopies() const { return m_copies; }
    // Texts drawn into a window or image are kept as images of their boxes
    // and copied from there when drawn again (see CTextImages).
    void SetTextImages(bool bOn) { m_bTextImages = bOn; }

    // Draws one item with its place scaled, then moved by origin. On a printer
    // DC a picture is decoded again at full size from szRelPath (against the
    // album's folder), else szPath; one that cannot be prints from its
    // half-size pixels and is noted.
    void DrawPageItem(PageItem item, CDC* pDC, float fScale, POINT origin = {0, 0});
    // A window's picture drawn at a scale above 1 and larger than its
    // half-size crop is drawn from
    // its full-size pixels, decoded when first needed and kept while all kept
    // ones hold at most bytes (0, the default: never).
    void SetFullSizeBudget(long long bytes) { m_fullBudget = bytes; }
    long long HeldFullSizeBytes() const;
    // Every picture, then every text item, in the page's order; stops early
    // when the DC's job has been cancelled.
    void DrawPage(const Page& page, CDC* pDC, float fScale);

    // Starts decoding the full-size pictures that printing the page's items
    // in drawing order will take, on worker threads, at most two held at
    // once; DrawPageItem on a printer takes them in that order. EndPrinting
    // stops it (also after a job that ended early). The calls pair up: a
    // drawing begun while another is under way (a repaint or a second page
    // request while a picture is awaited) neither replaces nor ends the
    // first's decoding, and decodes its own pictures as it goes.
    void BeginPrinting(const Page& page);
    void EndPrinting();

    // Names of the pictures printed from their half-size pixels since the last
    // call of TakeReducedPictures, each once.
    std::vector<std::string> TakeReducedPictures();
    // What could not be drawn since the last call ("Failed to create
    // offscreen dc", ...), for the caller to tell; the list is emptied.
    std::vector<std::string> TakeFailures();

private:
    void Note(const std::string& failure);
    // A smooth picture drawn into a window from its kept copy; false when it
    // is not to be drawn that way.
    bool DrawFromCopy(const PageItem& item, CDC* pDC, const Rect64& place);
    // A picture on a printer from its full-size pixels; false (and the
    // picture noted as reduced) when they cannot be had.
    bool DrawForPrinter(const PageItem& item, CDC* pDC, const Rect64& dest);
    // A picture whose page holds no pixels for it (or too few), decoded from
    // its file at the smallest scale that still gives every pixel drawn;
    // false when its file cannot be read.
    bool DrawUnloaded(PageItem item, CDC* pDC, const Rect64& dest);
    // A picture on screen from its kept full-size pixels; false when it is
    // not drawn larger than its crop or they cannot be had.
    bool DrawEnlarged(const PageItem& item, CDC* pDC, const Rect64& dest);
    // A text item in its box, from its kept image where there is one to be had.
    void DrawTextItem(const PageItem& item, CDC* pDC, const Rect64& dest);

    std::string m_albumPath;
    bool m_bSmooth;
    bool m_bFullSizeWhenEnlarged = false;
    bool m_bShowPlaceholders = true;
    double m_printerPixelCap = 0.0;
    CScaledPictures m_copies;
    bool m_bTextImages = false;
    CTextImages m_texts;
    std::vector<std::string> m_reduced;
    std::vector<std::string> m_failures;
    std::unique_ptr<CPictureDecoder> m_printDecoder;
    std::vector<std::string> m_printPaths; // the files it decodes, in order
    // An export's waiting pictures, decoded ahead in drawing order at the
    // scales they are drawn at.
    std::unique_ptr<CPictureDecoder> m_waitingDecoder;
    std::vector<ItemId> m_waitingIds;
    std::size_t m_nextWaiting = 0;
    int UnloadedScaleDenom(const PageItem& item, const Rect64& dest) const;
    std::size_t m_nextPrint = 0;
    int m_nPrinting = 0; // BeginPrinting calls not yet ended
    struct FullSize {
        std::string path;
        int orientation = 1;
        PixelsRef pixels;
        int width = 0, height = 0;
        unsigned long long used = 0;
    };
    std::vector<FullSize> m_full;
    long long m_fullBudget = 0;
    unsigned long long m_fullClock = 0;
};

// The "SmoothPictures" setting (section "Settings"): on unless set to 0.
bool SmoothPicturesSetting();

// The printing scale: printer dots per inch over view pixels per inch.
float PrintingScale(int nPrinterDpi, int nPixelsPerInch);
// The printable area of a printer's DC.
PrintableArea PrintableAreaOf(const CDC& printer);

// The width a box of boxHeight pixels needs for the widest line of a text
// item, drawn as the page draws it.
int TextItemWidth(const PageItem& item, int boxHeight);
