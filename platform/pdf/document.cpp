#include "platform/pdf/document.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "platform/os/files.h"
#include "platform/pdf/font_files.h"

namespace pdf {
namespace {

constexpr const char* kEncoding = "CP1251";

// Every code page 1251 character, in an order that measures the base letters
// before the letters composed of them (Е before Ё, к before ќ). libharu embeds
// only the glyphs a document measured, and a glyph first reached as a part of
// a composite one never gets the parts of its own: without this, "ЁЕ" shows
// as two dots and a blank.
std::string primingOrder() {
    std::string order;
    for (int c = 0x20; c <= 0x7E; ++c) order += static_cast<char>(c);
    for (int c = 0xC0; c <= 0xFF; ++c) order += static_cast<char>(c);
    for (int c = 0x80; c <= 0xBF; ++c) order += static_cast<char>(c);
    return order;
}

std::string hex(unsigned long v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    do {
        out.insert(out.begin(), digits[v % 16]);
        v /= 16;
    } while (v);
    return out;
}

}  // namespace

DateTime localNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(local.tm_gmtoff / 60)};
}

struct Document::Impl {
    HPDF_Doc doc = nullptr;
    HPDF_Page page = nullptr;
    int pages = 0;
    HPDF_Font pageFont = nullptr;  // selected on the current page, with its size
    double pageFontSize = 0;
    std::string fontFolder;
    std::map<std::string, HPDF_Font> fonts;  // by file
    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = HPDF_OK;

    ~Impl() {
        if (doc) HPDF_Free(doc);
    }

    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void* self) {
        auto* impl = static_cast<Impl*>(self);
        if (impl->error == HPDF_OK) {
            impl->error = error;
            impl->detail = detail;
        }
    }

    // The outcome of a libharu call; a failure is taken back so that the
    // document stays usable.
    os::Status check(HPDF_STATUS status, const std::string& what) {
        if (status == HPDF_OK && error == HPDF_OK) return os::Status::success();
        const HPDF_STATUS code = error != HPDF_OK ? error : status;
        const std::string message = "PDF: " + what + " failed (libharu error 0x" + hex(code) +
                                    ", detail " + std::to_string(detail) + ")";
        error = HPDF_OK;
        detail = HPDF_OK;
        if (doc) HPDF_ResetError(doc);
        return os::Status::failure(message);
    }

    os::Status needPage(const char* what) const {
        if (page == nullptr)
            return os::Status::failure(std::string("PDF: ") + what + " without a page");
        return os::Status::success();
    }

    os::Result<HPDF_Font> font(const std::string& name) {
        const std::string file = fontFileFor(name);
        if (file.empty())
            return {os::Status::failure("PDF: no font file for the font '" + name + "'")};
        const std::string path = fontFolder + "/" + file;
        if (auto it = fonts.find(path); it != fonts.end())
            return {os::Status::success(), it->second};
        if (!os::fileExists(path)) {
            return {os::Status::failure("PDF: the font file '" + path + "' of the font '" + name +
                                        "' is missing")};
        }
        const char* loaded = HPDF_LoadTTFontFromFile(doc, path.c_str(), HPDF_TRUE);
        if (loaded == nullptr)
            return {check(HPDF_INVALID_OBJECT, "loading the font '" + path + "'")};
        HPDF_Font f = HPDF_GetFont(doc, loaded, kEncoding);
        if (f == nullptr) return {check(HPDF_INVALID_OBJECT, "loading the font '" + path + "'")};
        static const std::string order = primingOrder();
        HPDF_Font_TextWidth(f, reinterpret_cast<const HPDF_BYTE*>(order.data()),
                            static_cast<HPDF_UINT>(order.size()));
        if (auto st = check(HPDF_OK, "measuring the font '" + path + "'"); !st) return {st};
        fonts.emplace(path, f);
        return {os::Status::success(), f};
    }
};

Document::Document(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Document::~Document() = default;

os::Result<std::unique_ptr<Document>> Document::create(const std::string& fontFolder) {
    auto impl = std::make_unique<Impl>();
    impl->fontFolder = fontFolder;
    impl->doc = HPDF_New(&Impl::onError, impl.get());
    if (impl->doc == nullptr) return {os::Status::failure("PDF: cannot create a document")};
    if (auto st = impl->check(HPDF_SetCompressionMode(impl->doc, HPDF_COMP_ALL), "compression");
        !st)
        return {st};
    if (auto st = impl->check(HPDF_SetCurrentEncoder(impl->doc, kEncoding), "the encoder"); !st)
        return {st};
    return {os::Status::success(), std::unique_ptr<Document>(new Document(std::move(impl)))};
}

os::Status Document::setInfo(const Info& info) {
    const std::pair<HPDF_InfoType, const std::string*> texts[] = {
        {HPDF_INFO_AUTHOR, &info.author},
        {HPDF_INFO_CREATOR, &info.creator},
        {HPDF_INFO_TITLE, &info.title},
        {HPDF_INFO_SUBJECT, &info.subject}};
    for (const auto& [type, value] : texts) {
        if (value->empty()) continue;
        if (auto st = impl_->check(HPDF_SetInfoAttr(impl_->doc, type, value->c_str()),
                                   "the document information");
            !st)
            return st;
    }
    const DateTime& d = info.created;
    const int offset = std::abs(d.utcOffsetMinutes);
    HPDF_Date date{d.year,
                   d.month,
                   d.day,
                   d.hour,
                   d.minute,
                   d.second,
                   d.utcOffsetMinutes > 0   ? '+'
                   : d.utcOffsetMinutes < 0 ? '-'
                                            : 'Z',
                   offset / 60,
                   offset % 60};
    return impl_->check(HPDF_SetInfoDateAttr(impl_->doc, HPDF_INFO_CREATION_DATE, date),
                        "the creation date");
}

os::Status Document::addPage(Paper paper, Orientation orientation) {
    HPDF_Page page = HPDF_AddPage(impl_->doc);
    if (page == nullptr) return impl_->check(HPDF_INVALID_PAGE, "adding a page");
    const HPDF_PageSizes size = paper == Paper::A4 ? HPDF_PAGE_SIZE_A4 : HPDF_PAGE_SIZE_LETTER;
    const HPDF_PageDirection direction =
        orientation == Orientation::Portrait ? HPDF_PAGE_PORTRAIT : HPDF_PAGE_LANDSCAPE;
    impl_->page = page;
    impl_->pageFont = nullptr;
    ++impl_->pages;
    return impl_->check(HPDF_Page_SetSize(page, size, direction), "the page size");
}

int Document::pageCount() const {
    return impl_->pages;
}

double Document::pageWidth() const {
    return impl_->page ? HPDF_Page_GetWidth(impl_->page) : 0;
}

double Document::pageHeight() const {
    return impl_->page ? HPDF_Page_GetHeight(impl_->page) : 0;
}

os::Status Document::selectFont(const std::string& name, double size) {
    if (auto st = impl_->needPage("a font"); !st) return st;
    auto f = impl_->font(name);
    if (!f) return f.status;
    if (impl_->pageFont == f.value && impl_->pageFontSize == size) return os::Status::success();
    os::Status st =
        impl_->check(HPDF_Page_SetFontAndSize(impl_->page, f.value, static_cast<HPDF_REAL>(size)),
                     "the font size");
    if (st) {
        impl_->pageFont = f.value;
        impl_->pageFontSize = size;
    }
    return st;
}

os::Status Document::setColor(const Color& c) {
    if (auto st = impl_->needPage("a colour"); !st) return st;
    const auto r = static_cast<HPDF_REAL>(c.r);
    const auto g = static_cast<HPDF_REAL>(c.g);
    const auto b = static_cast<HPDF_REAL>(c.b);
    if (auto st = impl_->check(HPDF_Page_SetRGBFill(impl_->page, r, g, b), "the colour"); !st)
        return st;
    return impl_->check(HPDF_Page_SetRGBStroke(impl_->page, r, g, b), "the colour");
}

os::Status Document::drawText(double x, double y, const std::string& text, double angle) {
    if (auto st = impl_->needPage("a text"); !st) return st;
    if (impl_->pageFont == nullptr) return os::Status::failure("PDF: a text without a font");
    HPDF_Page p = impl_->page;
    const auto c = static_cast<HPDF_REAL>(std::cos(angle));
    const auto s = static_cast<HPDF_REAL>(std::sin(angle));
    HPDF_Page_BeginText(p);
    HPDF_Page_SetTextMatrix(p, c, s, -s, c, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y));
    // The text goes to libharu as a C string: a NUL is shown as a blank
    // rather than cutting off the rest.
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    HPDF_Page_ShowText(p, shown.c_str());
    return impl_->check(HPDF_Page_EndText(p), "a text");
}

os::Status Document::drawLine(double x1, double y1, double x2, double y2, double width) {
    if (auto st = impl_->needPage("a line"); !st) return st;
    HPDF_Page p = impl_->page;
    HPDF_Page_SetLineWidth(p, static_cast<HPDF_REAL>(width));
    HPDF_Page_MoveTo(p, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(y1));
    HPDF_Page_LineTo(p, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(y2));
    return impl_->check(HPDF_Page_Stroke(p), "a line");
}

os::Status Document::drawRectangle(double x, double y, double width, double height, double penWidth,
                                   Fill fill) {
    if (auto st = impl_->needPage("a rectangle"); !st) return st;
    HPDF_Page p = impl_->page;
    HPDF_Page_SetLineWidth(p, static_cast<HPDF_REAL>(penWidth));
    HPDF_Page_Rectangle(p, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y),
                        static_cast<HPDF_REAL>(width), static_cast<HPDF_REAL>(height));
    const HPDF_STATUS st = fill == Fill::Outline  ? HPDF_Page_Stroke(p)
                           : fill == Fill::Filled ? HPDF_Page_Fill(p)
                                                  : HPDF_Page_FillStroke(p);
    return impl_->check(st, "a rectangle");
}

os::Status Document::drawJpeg(const std::string& file, double x, double y, double width,
                              double height) {
    if (auto st = impl_->needPage("an image"); !st) return st;
    if (!os::fileExists(file)) return os::Status::failure("PDF: no image file '" + file + "'");
    HPDF_Image image = HPDF_LoadJpegImageFromFile(impl_->doc, file.c_str());
    if (image == nullptr) return impl_->check(HPDF_INVALID_OBJECT, "the image '" + file + "'");
    return impl_->check(
        HPDF_Page_DrawImage(impl_->page, image, static_cast<HPDF_REAL>(x),
                            static_cast<HPDF_REAL>(y), static_cast<HPDF_REAL>(width),
                            static_cast<HPDF_REAL>(height)),
        "the image '" + file + "'");
}

os::Status Document::save(const std::string& file) {
    HPDF_Doc doc = impl_->doc;
    if (auto st = impl_->check(HPDF_SaveToStream(doc), "writing the document"); !st) return st;
    std::string bytes(HPDF_GetStreamSize(doc), '\0');
    HPDF_UINT32 size = static_cast<HPDF_UINT32>(bytes.size());
    const HPDF_STATUS read =
        HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // The whole stream in one read ends at its end, which libharu reports.
    if (impl_->error == HPDF_STREAM_EOF) impl_->check(HPDF_OK, "");
    if (auto st = impl_->check(read == HPDF_STREAM_EOF ? HPDF_OK : read, "writing the document");
        !st)
        return st;
    bytes.resize(size);
    HPDF_ResetStream(doc);
    return os::writeFile(file, bytes);
}

}  // namespace pdf
