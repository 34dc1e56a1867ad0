#include "imaging/picture_decoder.h"

#include "imaging/orientation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

PictureWaitHook& WaitHook() {
    static PictureWaitHook hook;
    return hook;
}

// How often a waiting thread lets the user interface repaint.
constexpr std::chrono::milliseconds kWaitSlice(30);
// Working memory decodes may take beside the largest one.
constexpr std::size_t kBudgetSlack = 16u << 20;
// A working set not yet read from its file's head.
constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

// The memory decodes may use together: two of the largest at once (a core
// each) when that is at most an eighth of the machine's memory; else the
// largest and a tenth of it or 16 MiB, so that a small machine decodes its
// large pictures one at a time.
std::size_t DecodeBudget(std::size_t largest) {
    static const std::size_t share = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        return pages > 0 && size > 0
                   ? static_cast<std::size_t>(pages) / 8 * static_cast<std::size_t>(size)
                   : std::size_t{0};
    }();
    const std::size_t one = largest + std::max<std::size_t>(largest / 10, kBudgetSlack);
    const std::size_t two = 2 * largest + kBudgetSlack;
    return two <= share ? std::max(one, two) : one;
}

} // namespace

void SetPictureWaitHook(PictureWaitHook hook) {
    WaitHook() = std::move(hook);
}

CPictureDecoder::CPictureDecoder(std::vector<std::string> paths, int nScaleDenom, std::size_t nHeld,
                                 std::vector<int> orientations, std::vector<int> scaleDenoms,
                                 StartOrder order)
    : m_paths(std::move(paths)), m_orientations(std::move(orientations)),
      m_nScaleDenom(nScaleDenom), m_scaleDenoms(std::move(scaleDenoms)),
      m_nHeld(std::max<std::size_t>(nHeld, 1)), m_slots(m_paths.size()), m_order(m_paths.size()),
      m_workingSet(m_paths.size(), kUnknown) {
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads = std::min<std::size_t>({cores, m_paths.size(), m_nHeld});
    if (order == StartOrder::LargestFirst && m_nHeld >= m_paths.size() &&
        m_paths.size() > threads) {
        // Reading the files' heads here spares the workers the same reads.
        for (std::size_t i = 0; i < m_paths.size(); ++i)
            m_workingSet[i] = m_paths[i].empty() ? 0 : PictureWorkingSet(m_paths[i]);
        std::stable_sort(m_order.begin(), m_order.end(), [this](std::size_t a, std::size_t b) {
            return m_workingSet[a] > m_workingSet[b];
        });
    }
    m_nWorking = threads;
    for (std::size_t i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { Work(); });
}

CPictureDecoder::~CPictureDecoder() {
    // The wait is over, also when the caller stopped taking early.
    if (m_bWaited && WaitHook())
        WaitHook()(m_slots.size(), m_slots.size());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_workers)
        t.join();
    for (std::size_t i = m_nextToTake; i < m_slots.size(); ++i)
        std::free(m_slots[i].picture.pixels);
}

void CPictureDecoder::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    struct Leaving {
        CPictureDecoder* decoder;
        ~Leaving() {
            --decoder->m_nWorking;
            decoder->m_changed.notify_all();
        }
    } leaving{this};
    for (;;) {
        // A picture starts only while fewer than nHeld are held from the one
        // the caller still uses on.
        m_changed.wait(lock, [this] {
            return m_stop || m_nextToStart >= m_paths.size() ||
                   m_nextToStart - m_nHeldFrom < m_nHeld;
        });
        if (m_stop || m_nextToStart >= m_paths.size())
            return;
        const std::size_t i = m_order[m_nextToStart++];
        std::size_t bytes = m_workingSet[i];
        if (bytes == kUnknown) {
            lock.unlock();
            bytes = m_paths[i].empty() ? 0 : PictureWorkingSet(m_paths[i]);
            lock.lock();
        }
        m_nLargestBytes = std::max(m_nLargestBytes, bytes);
        // Alone, a decode always starts; beside others, within the budget.
        const std::size_t budget = DecodeBudget(m_nLargestBytes);
        m_changed.wait(lock, [&] {
            return m_stop || m_nDecodingBytes == 0 || m_nDecodingBytes + bytes <= budget;
        });
        if (m_stop)
            return;
        m_nDecodingBytes += bytes;
        lock.unlock();
        Slot done;
        if (!m_paths[i].empty())
            done.picture = ReadPicture(
                m_paths[i], i < m_scaleDenoms.size() ? m_scaleDenoms[i] : m_nScaleDenom,
                i < m_orientations.size() ? m_orientations[i] : ORIENTATION_FROM_FILE, done.log);
        done.ready = true;
        lock.lock();
        m_nDecodingBytes -= bytes;
        m_slots[i] = std::move(done);
        m_changed.notify_all();
    }
}

DecodedPicture CPictureDecoder::TakeNext() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_nextToTake >= m_slots.size())
        return {};
    const std::size_t i = m_nextToTake;
    if (m_bTaking) {
        // Called again from the wait hook: the outer call waits for this
        // picture, so the inner one cannot have it.
        lock.unlock();
        std::fprintf(stderr, "picture %zu of %zu was asked for while it was awaited\n", i + 1,
                     m_slots.size());
        return {};
    }
    // Asking for the next picture gives the previous one back.
    if (m_nHeldFrom != i) {
        m_nHeldFrom = i;
        m_changed.notify_all();
    }
    const PictureWaitHook& hook = WaitHook();
    m_bTaking = true;
    while (!m_slots[i].ready) {
        if (m_nWorking == 0) {
            // Nothing will ever fill the slot: a fault, not a wait.
            m_bTaking = false;
            ++m_nextToTake;
            lock.unlock();
            std::fprintf(stderr, "picture %zu of %zu was never decoded\n", i + 1, m_slots.size());
            return {};
        }
        m_bWaited = true;
        if (hook) {
            lock.unlock();
            hook(i, m_slots.size());
            lock.lock();
        }
        m_changed.wait_for(lock, kWaitSlice, [&] { return m_slots[i].ready || m_nWorking == 0; });
    }
    m_bTaking = false;
    Slot taken = std::move(m_slots[i]);
    m_slots[i] = Slot{};
    ++m_nextToTake;
    lock.unlock();
    m_changed.notify_all();
    if (m_bTellRefusals || (taken.picture.ok && !taken.picture.damaged))
        std::fputs(taken.log.c_str(), stderr);
    if (hook && m_bWaited && i + 1 < m_slots.size())
        hook(i + 1, m_slots.size());
    return taken.picture;
}

bool CPictureDecoder::NextReady() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextToTake >= m_slots.size() || m_slots[m_nextToTake].ready;
}

void CPictureDecoder::GiveBack() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_nHeldFrom >= m_nextToTake)
            return;
        m_nHeldFrom = m_nextToTake;
    }
    m_changed.notify_all();
}

void DecodePictures(const std::vector<std::string>& paths, int nScaleDenom,
                    const std::function<void(std::size_t, DecodedPicture&)>& take,
                    const std::vector<int>& orientations, const std::vector<int>& scaleDenoms,
                    bool bTellRefusals) {
    if (paths.empty())
        return;
    CPictureDecoder decoder(paths, nScaleDenom, static_cast<std::size_t>(-1), orientations,
                            scaleDenoms);
    if (!bTellRefusals)
        decoder.LeaveRefusalsToCaller();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        DecodedPicture picture = decoder.TakeNext();
        take(i, picture);
    }
}
