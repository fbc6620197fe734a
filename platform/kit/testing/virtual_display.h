// An X server of a test's own (Xvfb), for runs of a program on the xcb
// platform: there, unlike offscreen, the desktop opens web addresses and files
// through xdg-open, which a test can stand in for on PATH.
#pragma once

#include <memory>
#include <string>

class QProcess;

namespace kit::testing {

class VirtualDisplay {
  public:
    // Starts Xvfb on a free display number; display() is empty when it fails.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N" for DISPLAY.
    const std::string& display() const { return display_; }

  private:
    std::unique_ptr<QProcess> server_;
    std::string display_;
};

}  // namespace kit::testing
