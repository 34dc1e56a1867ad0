// Decoding several picture files on worker threads, handed over in order on the
// calling thread with exactly what decoding them one after another would do.
#pragma once

#include "imaging/picture_reader.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Called on the waiting thread while it waits for pictures and as each one
// arrives (done of total pictures handed over), and once with done = total
// when a decoding that waited ends. The user interface shows progress and
// repaints from here.
using PictureWaitHook = std::function<void(std::size_t done, std::size_t total)>;
void SetPictureWaitHook(PictureWaitHook hook);

class CPictureDecoder {
public:
    // Starts decoding paths at 1/nScaleDenom on up to one thread per core.
    // Decodes run together only while their working memory (see
    // PictureWorkingSet) stays within a budget: two of the largest when
    // that is at most an eighth of the machine's memory, else the largest
    // single one's and a tenth of it or 16 MiB (so that on a small machine
    // progressive photographs, each buffering its whole picture, decode one
    // at a time, beside smaller ones). An
    // empty path is not decoded and gives a failed picture. At most nHeld
    // pictures are held at once, counting the one last taken (in use by the
    // caller until it asks for the next) and those decoded or decoding ahead.
    // Each picture is turned upright by its entry of orientations (1 to 8), or
    // by its file's EXIF tag when there is none or it is ORIENTATION_FROM_FILE.
    // A picture with an entry in scaleDenoms decodes at that scale instead.
    // With LargestFirst and no limit on the pictures held, the decodes start
    // with those of the largest working memory (progressive JPEG files and
    // the formats decoded whole, the slow ones), so that the last to finish
    // is a short one; pictures are still handed over in the order of paths.
    enum class StartOrder { AsGiven, LargestFirst };
    CPictureDecoder(std::vector<std::string> paths, int nScaleDenom,
                    std::size_t nHeld = static_cast<std::size_t>(-1),
                    std::vector<int> orientations = {}, std::vector<int> scaleDenoms = {},
                    StartOrder order = StartOrder::AsGiven);
    // Stops the workers, waits for them and frees what was not taken.
    ~CPictureDecoder();
    CPictureDecoder(const CPictureDecoder&) = delete;
    CPictureDecoder& operator=(const CPictureDecoder&) = delete;

    std::size_t Count() const { return m_paths.size(); }
    // The next picture in the order of the paths, waiting for it if need be;
    // its decoding messages are written to stderr first, as the reader would
    // have written them. Past the end: a failed picture. A wait that could
    // never end (no worker left to decode it, or a second TakeNext from the
    // wait hook while one waits) is reported on stderr and gives a failed
    // picture instead.
    DecodedPicture TakeNext();
    // Whether the next picture is decoded, so that TakeNext would not wait
    // (true past the end).
    bool NextReady();
    // The lines about pictures refused or read only in part are left to the
    // caller (the picture's problem says why), not written to stderr.
    void LeaveRefusalsToCaller() { m_bTellRefusals = false; }
    // The caller is done with the picture last taken (its pixels are freed):
    // it no longer counts as held, so the next may start decoding.
    void GiveBack();

private:
    struct Slot {
        DecodedPicture picture;
        std::string log;
        bool ready = false;
    };
    void Work();

    std::vector<std::string> m_paths;
    std::vector<int> m_orientations;
    int m_nScaleDenom;
    std::vector<int> m_scaleDenoms;
    std::size_t m_nHeld;
    bool m_bTellRefusals = true;
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_order;      // the pictures in the order they start
    std::vector<std::size_t> m_workingSet; // their working memory, once known
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_nextToStart = 0; // in m_order
    std::size_t m_nextToTake = 0;
    std::size_t m_nHeldFrom = 0; // the picture the caller may still use
    bool m_stop = false;
    bool m_bWaited = false;     // the wait hook has been told of a wait
    bool m_bTaking = false;     // a TakeNext is in progress
    std::size_t m_nWorking = 0; // workers that have not returned
    // Working memory of the decodes under way, and the largest one's so far.
    std::size_t m_nDecodingBytes = 0;
    std::size_t m_nLargestBytes = 0;
    std::vector<std::thread> m_workers;
};

// Decodes every path and hands each picture to take(index, picture) in
// order; without bTellRefusals, as LeaveRefusalsToCaller.
void DecodePictures(const std::vector<std::string>& paths, int nScaleDenom,
                    const std::function<void(std::size_t, DecodedPicture&)>& take,
                    const std::vector<int>& orientations = {},
                    const std::vector<int>& scaleDenoms = {}, bool bTellRefusals = true);
// The same, the refusals left to the caller.
inline void
DecodePicturesLeavingRefusals(const std::vector<std::string>& paths, int nScaleDenom,
                              const std::function<void(std::size_t, DecodedPicture&)>& take) {
    DecodePictures(paths, nScaleDenom, take, {}, {}, false);
}
