// Printing and print preview of the card page through Qt PrintSupport.
#pragma once

class QWidget;

namespace docview {

class CardView;

// Prints the page after the printer dialog (nothing when it is cancelled).
// Test seam: when DOCVIEW_TEST_PRINT_PDF names a file, the page is printed to
// that PDF file without a dialog; the product never sets it. Returns when the
// printing has ended; false when it failed or was cancelled.
bool printCard(CardView& view, QWidget* parent);

// Shows the print preview dialog of the page; returns when it is closed.
void previewCard(CardView& view, QWidget* parent);

// True while a page is being printed or rendered for the preview: the web
// engine stops the process when a view goes in the middle of it.
bool printing();

}  // namespace docview
