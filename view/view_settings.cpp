/*
 * Loads and saves the view's grid and snapping preferences through the application profile.
 * Switches are stored as integers, and the two spacings as C-locale decimal text, which
 * ReadSpacing clamps to the float range before narrowing.
 */
#include "view/view_settings.h"

#include "platform/qt/win_app.h"
#include "base/c_locale.h"

#include <cfloat>
#include <limits>
#include <string>

namespace {

// The leading decimal number of the stored text, as a float; one beyond the
// float range is infinite, as the processor would store it.
float ReadSpacing(CWinApp& app, const char* entry) {
    // A missing entry yields the text "1.0", so an absent spacing loads as 1.
    std::string text = app.GetProfileString("Gridlines", entry, "1.0");
    const double v = LeadingDecimalC(text.c_str());
    // Narrowing a double beyond the float range is undefined, so such values become signed
    // infinity here; for example, 1e39 reads as +inf.
    if (v > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (v < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

} // namespace

GridSettings LoadGridSettings(CWinApp& app) {
    GridSettings s;
    s.bSnapToGrid = static_cast<int>(app.GetProfileInt("Gridlines", "Enable", 0));
    s.bShowGrid = static_cast<int>(app.GetProfileInt("Gridlines", "Show", 0));
    s.fVertSpacing = ReadSpacing(app, "Vert Spacing");
    s.fHorizSpacing = ReadSpacing(app, "Horiz Spacing");
    s.bSnapToTemplate = static_cast<int>(app.GetProfileInt("Template", "Lock", 0));
    // Smart guides default to on (1); the other three switches default to off.
    s.bSmartGuides = static_cast<int>(app.GetProfileInt("Settings", "SmartGuides", 1));
    return s;
}

void StoreGridSettings(CWinApp& app, const GridSettings& s) {
    app.WriteProfileInt("Template", "Lock", s.bSnapToTemplate);
    app.WriteProfileInt("Settings", "SmartGuides", s.bSmartGuides);
    app.WriteProfileInt("Gridlines", "Enable", s.bSnapToGrid);
    app.WriteProfileInt("Gridlines", "Show", s.bShowGrid);
    // Four decimals are kept, so a spacing of 0.125 is stored as "0.1250".
    app.WriteProfileString("Gridlines", "Vert Spacing", FormatC("%2.4f", s.fVertSpacing).c_str());
    app.WriteProfileString("Gridlines", "Horiz Spacing", FormatC("%2.4f", s.fHorizSpacing).c_str());
}
