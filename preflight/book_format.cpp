/*
 * Turns a book format given in inches into bleed, trim and safe boxes in page pixels, and reads
 * user-typed lengths with a unit into inches. Numbers are read with from_chars and written with
 * to_chars, so the decimal point does not follow the user's locale.
 */
#include "preflight/book_format.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

struct Unit {
    const char* name;
    double inches; // one unit in inches
};
// How many inches one of each unit is; a cm is 10 / 25.4 in.
constexpr Unit kUnits[] = {
    {"mm", 1.0 / kMillimetresPerInch}, {"cm", 10.0 / kMillimetresPerInch}, {"in", 1.0}};

// value with the given decimals, a point whatever the locale.
std::string Fixed(double value, int decimals) {
    char buf[40];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, result.ptr);
}

} // namespace

PageBoxes BoxesInPixels(const BookFormat& format, double pageWidthInches, double pageHeightInches,
                        int nPixelsPerInch) {
    // Either trim side at 0 or below takes the album's page size. Example: an 8 x 10 in page at
    // 300 ppi gives trim 0, 0, 2400, 3000; a 0.125 in bleed is 37.5 px, so the bleed box runs from
    // -37.5 to 2437.5 across.
    const bool own = format.trimW <= 0.0 || format.trimH <= 0.0;
    const double ppi = nPixelsPerInch;
    const double w = (own ? pageWidthInches : format.trimW) * ppi;
    const double h = (own ? pageHeightInches : format.trimH) * ppi;
    const double b = format.bleed * ppi;
    const double s = format.safe * ppi;
    PageBoxes boxes;
    boxes.trim = {0.0, 0.0, w, h};
    boxes.bleed = {-b, -b, w + b, h + b};
    boxes.safe = {s, s, w - s, h - s};
    return boxes;
}

bool ParseLength(const std::string& option, const std::string& text, double maxInches,
                 double& inches, std::string& error) {
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0.0;
    // from_chars reads the C locale's decimal point whatever the user's locale.
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    std::string unit(end, last);
    // At most one space between number and unit: "0.5 cm" is read, "0.5  cm" is not.
    if (!unit.empty() && unit.front() == ' ')
        unit.erase(0, 1);
    const Unit* found = nullptr;
    for (const Unit& u : kUnits)
        if (unit == u.name)
            found = &u;
    // A leading sign is refused, so no negative length gets through and the lower bound is 0; an
    // unknown unit or an empty text also fails.
    if (ec != std::errc() || first == last || *first == '-' || *first == '+' || !found ||
        !std::isfinite(value)) {
        error = option + " needs a length such as 3mm, 0.5cm or 0.125in, not \"" + text + "\"";
        return false;
    }
    // Example: "3mm" is 3 / 25.4, about 0.118 in.
    const double result = value * found->inches;
    // Checked after conversion, so the limit is the same whatever unit was typed.
    if (result > maxInches) {
        error = option + " must lie between 0 and " + Millimetres(maxInches) + " (" +
                Fixed(maxInches, 2) + " in)";
        return false;
    }
    inches = result;
    return true;
}

std::string Millimetres(double inches) {
    return Fixed(inches * kMillimetresPerInch, 1) + " mm";
}
