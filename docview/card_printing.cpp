#include "docview/card_printing.h"

#include <QEventLoop>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "docview/card_view.h"

namespace docview {
namespace {

int g_printing = 0;

// The view prints asynchronously; the printer must live until it is done.
bool printAndWait(CardView& view, QPrinter* printer) {
    ++g_printing;
    QEventLoop loop;
    bool done = false;
    bool ok = false;
    const auto connection =
        QObject::connect(&view, &QWebEngineView::printFinished, &loop, [&](bool success) {
            done = true;
            ok = success;
            loop.quit();
        });
    view.print(printer);
    if (!done) loop.exec();
    QObject::disconnect(connection);
    --g_printing;
    return ok;
}

}  // namespace

bool printing() {
    return g_printing > 0;
}

bool printCard(CardView& view, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    const QString testPdf = qEnvironmentVariable("DOCVIEW_TEST_PRINT_PDF");
    if (!testPdf.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(testPdf);
    } else {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    return printAndWait(view, &printer);
}

void previewCard(CardView& view, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    QPointer<CardView> shown(&view);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [shown](QPrinter* p) {
        if (shown) printAndWait(*shown, p);
    });
    dialog.exec();
}

}  // namespace docview
