/*
 * Builds the messages about missing pictures from the names of a page's placeholders.
 */
#include "document/placeholders.h"

#include "records/page.h"

namespace {

constexpr std::size_t kNamesShown = 10;

std::string NameList(const std::vector<std::string>& names) {
    // Each name goes on its own line after a newline, and past ten the rest are only counted.
    // Thirteen names give ten lines and "and 3 more"; no names give an empty string.
    std::string text;
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        text += "\n" + names[i];
    if (names.size() > kNamesShown)
        text += "\nand " + std::to_string(names.size() - kNamesShown) + " more";
    return text;
}

} // namespace

std::vector<std::string> PlaceholderNames(const Page& page) {
    std::vector<std::string> names;
    for (int i : page.DrawingOrder())
        if (IsPlaceholder(page.At(i)))
            names.push_back(page.At(i).szPath);
    return names;
}

std::string MissingPicturesMessage(const std::vector<std::string>& names, bool bOfferSearch) {
    // Only exactly one name takes the singular wording. Zero names read as "0 pictures" with the
    // plural forms.
    const bool one = names.size() == 1;
    const std::string count = one ? "1 picture" : std::to_string(names.size()) + " pictures";
    return count + " of the album could not be found or read. " + (one ? "It is" : "They are") +
           " kept in " + (one ? "its place" : "their places") + " and saved with the album" +
           (bOfferSearch ? std::string("; Edit > Find Missing Pictures... looks for ") +
                               (one ? "it" : "them")
                         : std::string()) +
           ".\n" + NameList(names);
}

std::string BlankPlacesQuestion(const std::vector<std::string>& names, const char* what) {
    // what completes "when the page is" word for word.
    return std::string("These pictures are missing; their places will be left blank when the "
                       "page is ") +
           what + ":\n" + NameList(names) + "\n\nGo on?";
}
