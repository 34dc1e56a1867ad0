// The check before a book goes to print: a set of rules, each a small unit
// with an id and a severity, run over the pages; what they find is returned,
// never kept on the document.
#pragma once

#include "preflight/book_format.h"

#include <string>
#include <vector>

struct Page;

enum class Severity { Warning, Error };

struct Finding {
    std::string rule;
    Severity severity;
    int page;            // index from 0
    int item;            // index into the page's items, -1 for the page itself
    std::string message; // one line: the page, the item, what is wrong and what to do
};

struct PreflightOptions {
    BookFormat book;
    // The album's page in inches: the trim while the book has none of its own.
    double pageWidthInches = 0.0, pageHeightInches = 0.0;
    int nPixelsPerInch = 0; // page pixels per inch
    int minimumPpi = 150;   // below it a picture is an error
    int goodPpi = 300;      // below it a warning
};

// The page's boxes and the options, as every rule sees them.
struct PreflightContext {
    const PreflightOptions& options;
    PageBoxes boxes;
    int pageIndex;
};

struct PreflightRule {
    const char* id;
    Severity severity;
    // What is wrong with item nItem of page (-1: the page itself) and what to
    // do, as the end of a finding's line; empty when nothing is.
    std::string (*check)(const PreflightContext& context, const Page& page, int nItem);
};

// The rules, in the order their findings are listed for an item.
const std::vector<PreflightRule>& PreflightRules();

// The findings for pages nFirst to nLast (indices; -1 for every page), in
// page order, the page's own first, then its items in drawing order.
std::vector<Finding> RunPreflight(const std::vector<Page>& pages, const PreflightOptions& options,
                                  int nFirst = -1, int nLast = -1);

bool HasErrors(const std::vector<Finding>& findings);

// "error: " or "warning: " and the finding's message.
std::string FindingLine(const Finding& finding);
