// PDF documents over libharu, for the programs' PDF reports: pages, texts in
// code page 1251, lines, rectangles, JPEG images, document information and
// saving. Coordinates are points from the page's lower left corner.
//
// The PDF standard fonts carry no Cyrillic glyphs, so every font is a TrueType
// font embedded in the document (font_files.h): "Courier" is a monospaced font
// of 0.6 em, "Helvetica" and "Arial" a sans-serif one. A font file that is
// missing is a failure, never a quiet fallback.
#pragma once

#include <memory>
#include <string>

#include "platform/os/status.h"

namespace pdf {

enum class Paper { A4, Letter };
enum class Orientation { Portrait, Landscape };
enum class Fill { Outline, Filled, FilledOutline };

struct Color {
    double r = 0;  // 0 to 1
    double g = 0;
    double b = 0;
};

// A local date and time with its offset from UTC.
struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int utcOffsetMinutes = 0;
};

// The machine's local time now, with the machine's UTC offset at that time.
DateTime localNow();

struct Info {
    std::string author, creator, title, subject;  // code page 1251
    DateTime created;
};

class Document {
  public:
    // An empty document with every stream (texts, images, metadata) compressed
    // and code page 1251 as its text encoding. Fonts come from `fontFolder`
    // (font_files.h: the system's folder unless a test seam names another).
    static os::Result<std::unique_ptr<Document>> create(const std::string& fontFolder);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    os::Status setInfo(const Info& info);

    // Adds a page that becomes the current one; the font has to be selected
    // again on it.
    os::Status addPage(Paper paper, Orientation orientation);
    int pageCount() const;
    // Size of the current page; 0 before the first page.
    double pageWidth() const;
    double pageHeight() const;

    // Selects a font by its PDF name ("Courier", "Helvetica", "Arial") and size
    // for the texts that follow on the current page. The font file is loaded
    // and embedded at its first use in the document.
    os::Status selectFont(const std::string& name, double size);

    // Fill and stroke colour of what follows (black at the start of a page).
    os::Status setColor(const Color& color);

    // A code page 1251 text with its baseline start at (x, y), turned by
    // `angle` radians counter-clockwise; a NUL byte shows as a blank.
    os::Status drawText(double x, double y, const std::string& text, double angle = 0);
    os::Status drawLine(double x1, double y1, double x2, double y2, double width);
    // Lower left corner (x, y).
    os::Status drawRectangle(double x, double y, double width, double height, double penWidth,
                             Fill fill);
    // A JPEG file, lower left corner (x, y), scaled to width × height.
    os::Status drawJpeg(const std::string& file, double x, double y, double width, double height);

    // Writes the document into the file (found without regard to case),
    // replacing it whole or leaving it as it was.
    os::Status save(const std::string& file);

  private:
    struct Impl;
    explicit Document(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pdf
