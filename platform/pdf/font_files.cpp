#include "platform/pdf/font_files.h"

#include <cstdlib>

namespace pdf {

std::string fontFolder() {
    if (const char* folder = std::getenv("PDF_TEST_FONT_FOLDER")) return folder;
    return "/usr/share/fonts/truetype/dejavu";
}

std::string fontFileFor(const std::string& pdfName) {
    if (pdfName == "Courier") return "DejaVuSansMono.ttf";
    if (pdfName == "Helvetica" || pdfName == "Arial") return "DejaVuSans.ttf";
    return {};
}

}  // namespace pdf
