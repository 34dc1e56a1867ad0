/*
 * Holds the help window's page as one HTML document in a raw string literal and hands it out by
 * pointer. The page describes the menus, their keys, the limits of zoom, undo and print
 * resolution, and the settings file, so it has to be edited by hand whenever the menu labels, the
 * accelerator table or those behaviours change.
 */
#include "res/help_page.h"

namespace {

// The html delimiter lets the text hold quotes and parentheses unescaped; the string begins at
// "<!DOCTYPE" and ends with the newline before the closing delimiter. Menu paths use "&gt;" for
// the arrow between menu and item. The keys it names follow the accelerator table, for instance
// Ctrl+O for inserting pictures and Ctrl+Shift+O for opening an album, and its figures (25 % to
// 800 % zoom, a hundred undo steps, 150 and 300 pixels per inch, four recent albums) are stated in
// prose with nothing tying them to the code.
constexpr const char* kHelpPage = R"html(<!DOCTYPE html>
<html>
<head><meta charset="utf-8"><title>Zelbrin Help</title></head>
<body>
<h1>Zelbrin</h1>
<p>Zelbrin makes photo albums and photo books of many pages. You place pictures (JPEG, HEIC,
HEIF, AVIF, PNG, WebP, TIFF) and text items on each page, arrange them, and then save the
album as one file (<tt>.alb</tt>), print it, export it as one PDF file, or export a page as
a JPEG picture.</p>

<h2>The page</h2>
<p>The white area of the window is the current page. Its size is the printable area of your
printer; choose <b>File &gt; Print Setup...</b> to change the printer, its paper or to turn
the page between portrait and landscape. Every page of the album has the same size.</p>

<h2>Pages</h2>
<ul>
<li>The strip of page thumbnails on the left shows every page of the album. Click a
thumbnail to go to its page, drag it to another place to move the page, and right-click it
for the page commands.</li>
<li>The <b>Page</b> menu has <b>New Page</b> (after the current one, with the same template
rectangles), <b>Duplicate Page</b>, <b>Delete Page</b>, <b>Move Page Earlier</b> and
<b>Move Page Later</b>, <b>Previous Page</b> (Page Up), <b>Next Page</b> (Page Down) and
<b>Go to Page...</b>. The status bar shows which page you are on ("Page 3 of 12").</li>
<li>Inserting pictures, dropped files, the text commands and the template commands act on
the current page. <b>Edit &gt; Undo</b> takes back page commands too, and shows the page
it changed.</li>
</ul>

<h2>Pictures</h2>
<ul>
<li><b>File &gt; Open Image...</b> (Ctrl+O) inserts one or more pictures. Each picture is
fitted into the next free rectangle of the layout template; when all rectangles are taken
it is placed near the top-left corner.</li>
<li>You can also drag picture files from your file manager onto the window.</li>
<li>Click a picture to select it. Drag it to move it, drag a corner to resize it in
proportion, or drag an edge to crop it.</li>
<li>Shift+click or Ctrl+click adds an item to the selection or takes it out; a drag that
starts on the empty page selects the items wholly inside its rectangle; <b>Edit &gt; Select
All</b> (Ctrl+A) selects every item, and a click on the empty page or Esc selects nothing.
Dragging any selected item moves them all. The arrow keys move the selection by a pixel, with
Shift by a grid step.</li>
</ul>

<h2>Text</h2>
<ul>
<li><b>Text &gt; New Text Item...</b> asks for the text, the font and its style, and places
the text in the middle of the page, in a box wide enough for its longest line. Double-click
a text item to edit it; a text that grows wider than its box widens the box.</li>
<li><b>Bold</b> (Ctrl+B), <b>Italic</b> (Ctrl+I), <b>Underline</b> (Ctrl+U) and
<b>Text Color...</b> change the selected text item.</li>
</ul>

<h2>Arranging</h2>
<ul>
<li><b>Edit &gt; Undo</b> (Ctrl+Z) takes back the last change to the page, and
<b>Redo</b> (Ctrl+Y) makes it again; the menu names the change (a move, a crop, a
deleted picture...). The last hundred changes can be taken back. A title with a
<tt>*</tt> means the page has unsaved changes.</li>
<li><b>Edit &gt; Cut</b> (Ctrl+X, Shift+Delete), <b>Copy</b> (Ctrl+C, Ctrl+Insert) and
<b>Paste</b> (Ctrl+V, Shift+Insert) move items between pages, albums and running
editors; pictures copied in a file manager paste as pictures.
<b>Duplicate Object</b> (Ctrl+D) copies the selected items;
<b>Delete Object</b> (Delete or Backspace) removes them;
<b>Send To Back</b> puts them below the others. <b>Rotate Left</b> (Ctrl+L) and
<b>Rotate Right</b> (Ctrl+R) turn the selected picture a quarter turn. Photographs
from phones and cameras are shown upright as they were taken.
<b>Find Missing Pictures...</b> looks for the files of pictures that could not be found
when the album was opened (they are kept in their places as grey boxes).</li>
<li><b>View &gt; Zoom In</b> (Ctrl++), <b>Zoom Out</b> (Ctrl+-), <b>Actual Size</b> (Ctrl+1)
and <b>Fit Page</b> (Ctrl+0) change how large the page is shown, from 25 % to 800 %;
Ctrl and the mouse wheel zoom about the pointer, the wheel scrolls. Zoom changes nothing on
the page itself, in print or in exports.</li>
<li>The <b>Arrange</b> menu lines the selected items up on their edges, centres or middles
(one item: on the page), gives three or more equal gaps, or centres them on the page.</li>
<li>While items are moved, their edges and centres snap to those of the other items and of
the page, and a guide line shows it; hold Alt to move freely, or turn <b>Grid &gt; Smart
Guides</b> off.</li>
<li><b>Grid &gt; Show Gridlines</b> shows a grid; <b>Set Gridline Spacing...</b> sets its
spacing in inches, and <b>Snap to Grid</b> makes moved pictures align to it.</li>
<li><b>Template &gt; Snap to Template</b> drops a moved picture into the template rectangle
it is released over. <b>Save Template...</b> keeps the current placement of the pictures as
a template (<tt>.zbt</tt>) and <b>Load Template...</b> brings one back. The album keeps
each page's template, so a page opened again snaps to the rectangles it was laid out
with.</li>
</ul>

<h2>Files</h2>
<ul>
<li><b>File &gt; New Document</b> (Ctrl+N) starts an empty album.
<b>Open Document...</b> (Ctrl+Shift+O) opens an album; you can also drop an <tt>.alb</tt>
file onto the window. The last four albums are listed in the File menu.</li>
<li><b>Save</b> (Ctrl+S) and <b>Save As...</b> write the album with all its pages. An album
refers to its pictures, so keep the pictures with the album when you move it. It also
records the page's size, so it shows the same on a screen of any size.</li>
<li><b>Export Page...</b> writes the current page as a JPEG picture. Give its width, its
height or its resolution in pixels per inch on paper (300 is print quality); the other two
follow the page's proportions. The picture records its dots per inch, so it prints at the
page's size.</li>
<li><b>Export PDF...</b> writes every page of the album into one PDF file, each PDF page the
size of the album's page, texts as text and pictures read again from their files. It checks
the book first, as Check Book does, and lists what it finds; choose Export Anyway or
Cancel.</li>
<li><b>Check Book...</b> lists what would spoil the printed book, each line with its page, its
item and what to do: pictures below 150 pixels per inch on paper (errors) or below 300,
missing pictures, items across the safe line 5 mm inside the page's edge, empty pages.
Double-click a line to go to its page with its item selected.</li>
<li><b>Print...</b> (Ctrl+P) prints every page of the album, a sheet each (the Print
dialog's page range chooses some); <b>Print Preview</b> shows the sheets first, one or two
at a time (Esc or Close returns). Pictures that would print at fewer than 150 pixels per
inch are named before the job, and you choose whether to go on. With a picture selected,
the status bar shows how many pixels per inch it has on paper.</li>
</ul>
<p>When you close Zelbrin or open another album while it has unsaved changes,
Zelbrin asks whether to save them first. Press Esc or Close to close this help.</p>

<h2>Settings</h2>
<p>The grid, its spacing and the two snap switches are remembered between runs. In the
settings file (<tt>~/.config/zelbrin/zelbrin.conf</tt>), section <tt>[Settings]</tt>,
<tt>SmoothPictures=0</tt> draws pictures by picking one pixel for each instead of
averaging them, and <tt>MinimumPrintPpi</tt> sets the resolution below which printing
names the pictures (0: never).</p>
</body>
</html>
)html";

} // namespace

// The pointer refers to a string literal with static storage: it is the same on every call, stays
// valid for the whole run and must not be freed or written through.
const char* GetHelpPageHtml() {
    return kHelpPage;
}
