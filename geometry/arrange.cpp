/*
 * Computes new item places for the align, distribute and centre commands, keeps a dragged group on
 * the page and finds smart-guide snaps. All sums and differences run in long long and return to
 * LONG through Clamp, so places at the int limits neither overflow nor wrap. ArrangePlaces copies
 * the input and rewrites places through MovedTo, which keeps each width and height unless a clamp
 * cuts it.
 */
#include "geometry/arrange.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

long long Width(const RECT& rc) {
    return static_cast<long long>(rc.right) - rc.left;
}

long long Height(const RECT& rc) {
    return static_cast<long long>(rc.bottom) - rc.top;
}

// Coordinates beyond the 32-bit range are held at its ends rather than wrapped.
LONG Clamp(long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// The place moved to start at left (x) or top (y), keeping its size.
RECT MovedTo(RECT rc, long long left, long long top) {
    return RECT{Clamp(left), Clamp(top), Clamp(left + Width(rc)), Clamp(top + Height(rc))};
}

// Equal gaps along one axis: the places in the order of their starts, the
// first and last kept.
void Distribute(std::vector<RECT>& out, bool horizontal) {
    // Called only with three or more places. With one place, gaps would be zero and the division
    // would fail.
    const std::size_t n = out.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto start = [&](std::size_t i) { return horizontal ? out[i].left : out[i].top; };
    const auto extent = [&](std::size_t i) { return horizontal ? Width(out[i]) : Height(out[i]); };
    // The stable sort keeps places with equal starts in their input order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return start(a) < start(b); });
    const long long first = start(order.front());
    // last is the end of the place that starts last, not necessarily the place that reaches
    // furthest.
    const long long last = start(order.back()) + extent(order.back());
    long long sizes = 0;
    for (std::size_t i : order)
        sizes += extent(i);
    const long long room = last - first - sizes;
    const long long gaps = static_cast<long long>(n) - 1;
    // Floor division, so that a negative room (overlapping places) spreads too.
    const long long gap = room >= 0 ? room / gaps : -((-room + gaps - 1) / gaps);
    long long rest = room - gap * gaps;
    long long at = first;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        if (k > 0 && k + 1 < n)
            out[i] =
                horizontal ? MovedTo(out[i], at, out[i].top) : MovedTo(out[i], out[i].left, at);
        // The next start is taken from the place just moved, so each inner place follows its
        // neighbour; the first place sets the start of the second.
        at = start(i) + extent(i) + gap + (rest > 0 ? 1 : 0);
        if (rest > 0)
            --rest;
    }
}

} // namespace

RECT BoundsOf(const std::vector<RECT>& places) {
    if (places.empty())
        return RECT{0, 0, 0, 0};
    RECT b = places.front();
    for (const RECT& rc : places) {
        b.left = std::min(b.left, rc.left);
        b.top = std::min(b.top, rc.top);
        b.right = std::max(b.right, rc.right);
        b.bottom = std::max(b.bottom, rc.bottom);
    }
    return b;
}

std::vector<RECT> ArrangePlaces(Arrange how, const std::vector<RECT>& places, int pageWidth,
                                int pageHeight) {
    std::vector<RECT> out = places;
    if (places.empty())
        return out;
    // A single place aligns to the page rather than to itself.
    const RECT b = places.size() == 1 ? RECT{0, 0, pageWidth, pageHeight} : BoundsOf(places);
    // Keeping the centre doubled avoids rounding twice. With bounds 0 to 5 and a width of 2, the
    // new left is (5 - 2) / 2 = 1.
    const long long centreX2 = static_cast<long long>(b.left) + b.right;
    const long long centreY2 = static_cast<long long>(b.top) + b.bottom;
    switch (how) {
    case Arrange::DistributeHorizontally:
    case Arrange::DistributeVertically:
        if (places.size() >= 3)
            Distribute(out, how == Arrange::DistributeHorizontally);
        return out;
    case Arrange::CentreOnPage: {
        // Centring uses the selection's own bounds even for one place, where b would be the page.
        const RECT all = BoundsOf(places);
        const long long dx = (static_cast<long long>(pageWidth) - Width(all)) / 2 - all.left;
        const long long dy = (static_cast<long long>(pageHeight) - Height(all)) / 2 - all.top;
        for (RECT& rc : out)
            rc = MovedTo(rc, rc.left + dx, rc.top + dy);
        return out;
    }
    default:
        break;
    }
    for (RECT& rc : out) {
        switch (how) {
        case Arrange::AlignLeft:
            rc = MovedTo(rc, b.left, rc.top);
            break;
        case Arrange::AlignCentre:
            rc = MovedTo(rc, (centreX2 - Width(rc)) / 2, rc.top);
            break;
        case Arrange::AlignRight:
            rc = MovedTo(rc, b.right - Width(rc), rc.top);
            break;
        case Arrange::AlignTop:
            rc = MovedTo(rc, rc.left, b.top);
            break;
        case Arrange::AlignMiddle:
            rc = MovedTo(rc, rc.left, (centreY2 - Height(rc)) / 2);
            break;
        case Arrange::AlignBottom:
            rc = MovedTo(rc, rc.left, b.bottom - Height(rc));
            break;
        default:
            break;
        }
    }
    return out;
}

// For bounds 10 to 110 on a page 50 wide with dx -20, d first becomes -10. Since 110 - 10 still
// exceeds 50, d becomes 50 - 110 = -60, so the right edges meet.
POINT KeepGroupOnPage(const RECT& bounds, int dx, int dy, int width, int height) {
    // As one item is kept on the page: its start first, then its end, so
    // that a group larger than the page keeps to the right and bottom edges.
    const auto keep = [](long long lo, long long hi, long long d, long long size) {
        d = std::max(d, -lo);
        if (hi + d > size)
            d = size - hi;
        return d;
    };
    return POINT{Clamp(keep(bounds.left, bounds.right, dx, width)),
                 Clamp(keep(bounds.top, bounds.bottom, dy, height))};
}

GuideSnap SnapToGuides(const RECT& moving, const std::vector<RECT>& others, int pageWidth,
                       int pageHeight, int reach) {
    GuideSnap snap;
    // Each box offers three lines: its start, its centre (halved in long long) and its end.
    const auto lines = [](LONG lo, LONG hi) {
        return std::vector<long long>{lo, (static_cast<long long>(lo) + hi) / 2, hi};
    };
    // One axis: the nearest target line to any of the box's three lines.
    const auto axis = [&](bool x, int& d, int& guide) {
        std::vector<long long> targets{0, (x ? pageWidth : pageHeight) / 2,
                                       x ? pageWidth : pageHeight};
        for (const RECT& rc : others)
            for (long long v : x ? lines(rc.left, rc.right) : lines(rc.top, rc.bottom))
                targets.push_back(v);
        // best starts one past reach, so only a difference within reach snaps. The strict
        // comparison keeps the first of equally near targets, and an axis with no snap keeps dx 0
        // and guide -1.
        long long best = static_cast<long long>(reach) + 1;
        for (long long own :
             x ? lines(moving.left, moving.right) : lines(moving.top, moving.bottom))
            for (long long t : targets)
                if (const long long diff = t - own; diff * diff < best * best) {
                    best = diff < 0 ? -diff : diff;
                    d = static_cast<int>(diff);
                    guide = static_cast<int>(t);
                }
    };
    axis(true, snap.dx, snap.guideX);
    axis(false, snap.dy, snap.guideY);
    return snap;
}
