/*
 * Checks album pages before printing against the print boxes and resolution limits. RunPreflight
 * computes the boxes once, then for each page in range visits the page itself (item -1) and then
 * its items in drawing order, and runs every rule of PreflightRules on each. A rule returns an
 * empty string or a message, which becomes a finding prefixed by the page's or item's name.
 * HasErrors and FindingLine read the collected findings.
 */
#include "preflight/preflight.h"

#include "document/album_paths.h"
#include "document/print_resolution.h"
#include "records/page.h"

#include <algorithm>
#include <string_view>

namespace {

// Example: a place ending at x = 0.3 against a box starting at 0 still counts as wholly outside
// it.
constexpr double kSlack = 0.5; // page pixels: places are whole pixels, boxes are not

// An item's place with its edges in order.
BoxD PlaceOf(const PageItem& item) {
    // Edges are put in order, so a place stored with swapped corners is measured the same way.
    const RECT& r = item.rcPlace;
    return {static_cast<double>(std::min(r.left, r.right)),
            static_cast<double>(std::min(r.top, r.bottom)),
            static_cast<double>(std::max(r.left, r.right)),
            static_cast<double>(std::max(r.top, r.bottom))};
}

bool WhollyOutside(const BoxD& place, const BoxD& box) {
    return place.right <= box.left + kSlack || place.left >= box.right - kSlack ||
           place.bottom <= box.top + kSlack || place.top >= box.bottom - kSlack;
}

bool Within(const BoxD& place, const BoxD& box) {
    return place.left >= box.left - kSlack && place.top >= box.top - kSlack &&
           place.right <= box.right + kSlack && place.bottom <= box.bottom + kSlack;
}

// Where one edge of a place lies, from the inside out.
enum class Edge { InsideSafe, AcrossSafe, InBleed, AtBleedEdge };

// An edge at e whose outside lies toward smaller numbers (sign 1) or larger
// ones (sign -1): the safe line at safe, the trim at trim, the bleed edge at
// bleed. Without bleed the trim is the bleed edge.
Edge EdgeAt(double e, double safe, double trim, double bleed, int sign) {
    // The sign turns far-side edges into near-side ones, so the comparisons serve all four edges.
    // Example for a left edge with safe 37.5, trim 0, bleed -37.5: -37.5 is AtBleedEdge, -10
    // InBleed, 20 AcrossSafe, 40 InsideSafe. Without bleed, bleed equals trim and an edge at the
    // trim is AtBleedEdge, checked first.
    const double d = sign * e;
    if (d <= sign * bleed + kSlack)
        return Edge::AtBleedEdge;
    if (d <= sign * trim + kSlack)
        return Edge::InBleed;
    if (d < sign * safe - kSlack)
        return Edge::AcrossSafe;
    return Edge::InsideSafe;
}

// The four edges of place, left, top, right, bottom.
std::vector<Edge> EdgesOf(const BoxD& place, const PageBoxes& b) {
    return {EdgeAt(place.left, b.safe.left, b.trim.left, b.bleed.left, 1),
            EdgeAt(place.top, b.safe.top, b.trim.top, b.bleed.top, 1),
            EdgeAt(place.right, b.safe.right, b.trim.right, b.bleed.right, -1),
            EdgeAt(place.bottom, b.safe.bottom, b.trim.bottom, b.bleed.bottom, -1)};
}

bool AnyEdge(const std::vector<Edge>& edges, Edge which) {
    return std::find(edges.begin(), edges.end(), which) != edges.end();
}

bool IsPicture(const Page& page, int nItem) {
    // Item -1 stands for the page itself and is never a picture or text.
    return nItem >= 0 && page.At(nItem).nKind == ITEM_PICTURE;
}

bool IsText(const Page& page, int nItem) {
    return nItem >= 0 && page.At(nItem).nKind == ITEM_TEXT;
}

// A picture whose pixels cannot be had: a placeholder, or one not yet read
// whose file can no longer be read.
bool Unreadable(const PageItem& item) {
    return IsPlaceholder(item) || (item.bUnloaded && !IsReadableRegularFile(item.szPath));
}

// The ppi figure of a picture that can be read and takes a place; 0 otherwise.
int PictureFigure(const PreflightContext& c, const Page& page, int nItem) {
    // Non-pictures and unreadable pictures give 0, so the resolution rules skip them and only
    // Missing reports them.
    if (!IsPicture(page, nItem) || Unreadable(page.At(nItem)))
        return 0;
    return PrintPixelsPerInch(page.At(nItem), c.options.nPixelsPerInch);
}

std::string LowPpi(const PreflightContext& c, const Page& page, int nItem) {
    const int ppi = PictureFigure(c, page, nItem);
    // Example with minimum 200 and good 300: 150 ppi is an error here, 250 a warning from SoftPpi,
    // 300 neither.
    if (ppi <= 0 || ppi >= c.options.minimumPpi)
        return {};
    return std::to_string(ppi) + " ppi on paper (at least " + std::to_string(c.options.minimumPpi) +
           "); make it smaller on the page or use a larger picture";
}

std::string SoftPpi(const PreflightContext& c, const Page& page, int nItem) {
    const int ppi = PictureFigure(c, page, nItem);
    if (ppi < c.options.minimumPpi || ppi >= c.options.goodPpi)
        return {};
    return std::to_string(ppi) + " ppi on paper (" + std::to_string(c.options.goodPpi) +
           " looks sharp); make it smaller on the page or use a larger picture";
}

std::string Missing(const PreflightContext&, const Page& page, int nItem) {
    if (!IsPicture(page, nItem) || !Unreadable(page.At(nItem)))
        return {};
    return "the picture is missing, damaged or unreadable; find its file or replace it";
}

std::string OutsideBleed(const PreflightContext& c, const Page& page, int nItem) {
    if (nItem < 0 || !WhollyOutside(PlaceOf(page.At(nItem)), c.boxes.bleed))
        return {};
    return "lies wholly outside the page and its bleed; move it onto the page or delete it";
}

// Items the page's geometry rules look at: on the page or its bleed.
bool Placed(const PreflightContext& c, const Page& page, int nItem) {
    return nItem >= 0 && !WhollyOutside(PlaceOf(page.At(nItem)), c.boxes.bleed);
}

std::string AcrossSafe(const PreflightContext& c, const Page& page, int nItem) {
    if (!Placed(c, page, nItem))
        return {};
    const BoxD place = PlaceOf(page.At(nItem));
    // A text reaching beyond the trim has its own rule.
    const bool crosses = IsText(page, nItem)
                             ? Within(place, c.boxes.trim) && !Within(place, c.boxes.safe)
                             : AnyEdge(EdgesOf(place, c.boxes), Edge::AcrossSafe);
    if (!crosses)
        return {};
    return std::string("crosses the safe line (") + Millimetres(c.options.book.safe) +
           " inside the trim) and may be cut; move it inside" +
           (IsPicture(page, nItem) ? " or let it reach the bleed edge" : "");
}

std::string Sliver(const PreflightContext& c, const Page& page, int nItem) {
    // Only pictures get this finding, for any edge that stops in the bleed short of its edge.
    if (!Placed(c, page, nItem) || !IsPicture(page, nItem) ||
        !AnyEdge(EdgesOf(PlaceOf(page.At(nItem)), c.boxes), Edge::InBleed))
        return {};
    return "ends between the trim and the bleed edge (" + Millimetres(c.options.book.bleed) +
           " outside the trim) and leaves a white sliver after cutting; let it reach the bleed "
           "edge or stop inside the safe line";
}

std::string TextInBleed(const PreflightContext& c, const Page& page, int nItem) {
    if (!Placed(c, page, nItem) || !IsText(page, nItem) ||
        Within(PlaceOf(page.At(nItem)), c.boxes.trim))
        return {};
    return "reaches beyond the trim into the bleed and will be cut; move it inside the safe line";
}

std::string EmptyPage(const PreflightContext&, const Page& page, int nItem) {
    // A page-level rule: it reports only for item -1 and a page with no items.
    if (nItem >= 0 || page.Count() > 0)
        return {};
    return "the page is empty; add pictures or text, or delete the page";
}

// How a finding names what it is about: the page, then the item.
std::string Subject(const Page& page, int pageIndex, int nItem) {
    // Example: "page 3, picture \"beach.jpg\"", the file name after the last slash or backslash,
    // from szRelPath when szPath is empty.
    std::string subject = "page " + std::to_string(pageIndex + 1);
    if (nItem < 0)
        return subject;
    const PageItem& item = page.At(nItem);
    if (item.nKind == ITEM_PICTURE) {
        const std::string& path = item.szPath.empty() ? item.szRelPath : item.szPath;
        const std::size_t slash = path.find_last_of("/\\");
        return subject + ", picture \"" +
               (slash == std::string::npos ? path : path.substr(slash + 1)) + "\"";
    }
    // The first line's start.
    constexpr std::size_t kShown = 24;
    const std::string_view text(item.szText);
    // Up to the first line break, or the whole text without one. Example: "Summer holiday by the
    // sea" is 25 characters, so 24 are shown and "..." is added.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    subject += ", text \"";
    subject.append(text.substr(0, std::min(end, kShown)));
    if (end > kShown)
        subject += "...";
    return subject + "\"";
}

} // namespace

const std::vector<PreflightRule>& PreflightRules() {
    // The order here is the order of findings for one item, errors first.
    static const std::vector<PreflightRule> rules = {
        {"missing-picture", Severity::Error, Missing},
        {"outside-bleed", Severity::Error, OutsideBleed},
        {"low-resolution", Severity::Error, LowPpi},
        {"soft-picture", Severity::Warning, SoftPpi},
        {"across-safe-line", Severity::Warning, AcrossSafe},
        {"white-sliver", Severity::Warning, Sliver},
        {"text-in-bleed", Severity::Warning, TextInBleed},
        {"empty-page", Severity::Warning, EmptyPage},
    };
    return rules;
}

std::vector<Finding> RunPreflight(const std::vector<Page>& pages, const PreflightOptions& options,
                                  int nFirst, int nLast) {
    std::vector<Finding> findings;
    const PageBoxes boxes = BoxesInPixels(options.book, options.pageWidthInches,
                                          options.pageHeightInches, options.nPixelsPerInch);
    const int count = static_cast<int>(pages.size());
    const int first = nFirst < 0 ? 0 : nFirst;
    // Negative bounds mean from the first and through the last page; nLast is clipped to the page
    // count, and an empty album gives last -1, so no page is visited.
    const int last = nLast < 0 ? count - 1 : std::min(nLast, count - 1);
    for (int p = first; p <= last; ++p) {
        const Page& page = pages[static_cast<std::size_t>(p)];
        const PreflightContext context{options, boxes, p};
        std::vector<int> order = page.DrawingOrder();
        // Item -1 goes first, so page-level findings come before that page's item findings.
        order.insert(order.begin(), -1);
        for (int nItem : order)
            for (const PreflightRule& rule : PreflightRules())
                if (std::string what = rule.check(context, page, nItem); !what.empty())
                    findings.push_back(
                        {rule.id, rule.severity, p, nItem, Subject(page, p, nItem) + ": " + what});
    }
    return findings;
}

bool HasErrors(const std::vector<Finding>& findings) {
    // Any single error makes the whole run fail; warnings alone do not.
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

std::string FindingLine(const Finding& finding) {
    return (finding.severity == Severity::Error ? "error: " : "warning: ") + finding.message;
}
