// The TrueType files embedded for the PDF fonts the reports name.
#pragma once

#include <string>

namespace pdf {

// The folder of the fonts: /usr/share/fonts/truetype/dejavu (fonts-dejavu-core).
// Test seam: the environment variable PDF_TEST_FONT_FOLDER names another
// folder; the product never sets it.
std::string fontFolder();

// The file name, inside the font folder, of the font embedded for a PDF font
// name ("Courier": DejaVu Sans Mono, whose 0.6 em advance the reports'
// column formula assumes; "Helvetica", "Arial": DejaVu Sans); empty for a name
// without one.
std::string fontFileFor(const std::string& pdfName);

}  // namespace pdf
