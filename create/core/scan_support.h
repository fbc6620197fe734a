// What the builder's catalogue and index scans share.
#pragma once

#include <string_view>

#include "platform/text/blanks.h"

namespace create {

// The cadence at which these scans let pending window messages be processed:
// after the 100th record and then after every further 99.
class MessageCadence {
  public:
    // Call once after each record; true when messages are to be processed now.
    bool afterRecord() {
        const bool now = k_ == 100;
        if (now) k_ = 1;
        ++k_;
        return now;
    }

  private:
    int k_ = 1;
};

using text::trimBlanks;
using text::trimRight;

}  // namespace create
