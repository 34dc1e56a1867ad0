/*
 * Reads and writes layout templates. ParseTemplateText takes the file's lines through LineReader
 * and checks each one with ParseCount or ParseNumber. It fills the caller's slots only after every
 * slot has read. FormatTemplateText turns pixel placements into fractions of the page. The album's
 * one-line form is read by turning its blanks into line breaks and passing the result to the same
 * file parser.
 */
#include "formats/template_file.h"

#include "formats/line_reader.h"
#include "base/c_locale.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A line holding one decimal integer and nothing else.
bool ParseCount(const std::string& line, long long& value) {
    const char* p = line.c_str();
    while (IsBlank(*p))
        ++p;
    // The first character must begin a number, so strtoll's own skipping of other whitespace, such
    // as a form feed, cannot let an odd line through.
    if (*p != '-' && *p != '+' && (*p < '0' || *p > '9'))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(p, &end, 10);
    // A value beyond int range, such as 3000000000, is refused even though it fits in long long.
    if (end == p || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    while (IsBlank(*end))
        ++end;
    // CR counts as blank, so a line that keeps a trailing CR still reads as a count.
    return *end == '\0';
}

// A line holding one decimal number and nothing else, read in the C locale.
bool ParseNumber(const std::string& line, double& value) {
    const char* p = line.c_str();
    while (IsBlank(*p))
        ++p;
    if (*p == '\0')
        return false;
    const char* end = nullptr;
    value = StrToDoubleC(p, &end);
    if (end == p)
        return false;
    while (IsBlank(*end))
        ++end;
    return *end == '\0';
}

} // namespace

bool ParseTemplateText(const std::string& text, std::vector<TemplateSlot>& slots,
                       std::string& reason) {
    slots.clear();
    LineReader lines(text);
    std::string line;
    long long count = 0;
    if (!lines.Next(line) || !ParseCount(line, count)) {
        reason = "its first line is not a number of slots";
        return false;
    }
    // A count of 0 or below passes this test, and the loop below then reads no slot.
    if (count > MAX_SLOTS) {
        reason = FormatC("it announces %lld slots, more than the %d a template can hold", count,
                         MAX_SLOTS);
        return false;
    }
    // The slots are gathered apart from the caller's vector, so a refusal part way through leaves
    // it empty, as cleared above.
    std::vector<TemplateSlot> read;
    for (long long i = 0; i < count; ++i) {
        float values[4];
        for (float& v : values) {
            double d = 0;
            if (!lines.Next(line)) {
                reason = FormatC("it ends before the %lld slots it announces", count);
                return false;
            }
            if (!ParseNumber(line, d)) {
                reason = FormatC("a value of slot %lld is not a number", i + 1);
                return false;
            }
            v = static_cast<float>(d);
            // The value is tested as a double and again after narrowing to float, and anything
            // beyond MAX_SLOT_FRACTION is refused whatever its type.
            if (!std::isfinite(d) || !std::isfinite(v) || std::fabs(d) > MAX_SLOT_FRACTION) {
                reason = FormatC("a value of slot %lld is not a fraction of the page", i + 1);
                return false;
            }
        }
        read.push_back(TemplateSlot{values[0], values[1], values[2], values[3], 0});
    }
    slots = std::move(read);
    return true;
}

std::string FormatTemplateText(const std::vector<RECT>& placements, int pageWidth, int pageHeight) {
    const double W = pageWidth, H = pageHeight;
    // The count line and each slot's fourth value are followed by an empty line, which the reader
    // skips.
    std::string out = FormatC("%d\r\n\r\n", static_cast<int>(placements.size()));
    for (const RECT& rc : placements) {
        // In 64 bits: no rectangle read from a file can overflow here.
        const double w = static_cast<double>(rc.right) - rc.left;
        const double h = static_cast<double>(rc.bottom) - rc.top;
        // This equals left plus half the width truncated toward zero: left 10 and right 15 give w
        // 5 and cx 12.
        const double cx = rc.left - std::trunc(-0.5 * w);
        const double cy = rc.top - std::trunc(-0.5 * h);
        out += FormatC("%f\r\n%f\r\n%f\r\n%f\r\n\r\n", cx / W, static_cast<float>(cy / H),
                       static_cast<float>(w / W), static_cast<float>(h / H));
    }
    return out;
}

std::string FormatSlotsValues(const TemplateSlot* slots, int count) {
    std::string out = FormatC("%d", count);
    for (int i = 0; i < count; ++i)
        out += FormatC(" %f %f %f %f", static_cast<double>(slots[i].fCenterX),
                       static_cast<double>(slots[i].fCenterY), static_cast<double>(slots[i].fWidth),
                       static_cast<double>(slots[i].fHeight));
    return out;
}

bool ParseSlotsValues(const std::string& values, std::vector<TemplateSlot>& slots,
                      std::string& reason) {
    // One value a line: the template file's own layout.
    std::string text = values;
    // Blanks become line breaks, so "1 0.5 0.5 1 1" reads as a count line followed by four number
    // lines. Runs of blanks only make empty lines, which are skipped.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }, '\n');
    return ParseTemplateText(text, slots, reason);
}
