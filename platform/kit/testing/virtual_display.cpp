#include "platform/kit/testing/virtual_display.h"

#include <QProcess>
#include <QStringList>

namespace kit::testing {

VirtualDisplay::VirtualDisplay() : server_(std::make_unique<QProcess>()) {
    // -displayfd 1: the server picks a free number and writes it to its output.
    server_->start(QStringLiteral("Xvfb"),
                   {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    if (!server_->waitForStarted(10000)) return;
    QByteArray number;
    while (!number.contains('\n') && server_->waitForReadyRead(10000))
        number += server_->readAllStandardOutput();
    number = number.trimmed();
    if (!number.isEmpty()) display_ = ":" + number.toStdString();
}

VirtualDisplay::~VirtualDisplay() {
    if (server_->state() == QProcess::NotRunning) return;
    server_->terminate();
    if (!server_->waitForFinished(5000)) {
        server_->kill();
        server_->waitForFinished(5000);
    }
}

}  // namespace kit::testing
