// The check of the product site's address before it goes to the browser.
#pragma once

#include <string>

namespace arv3 {

// True when the address (code page 1251) is an absolute web address with the
// scheme https or http (in any case) and a host, and holds no double quote,
// percent sign, caret, ampersand, vertical bar, angle bracket, blank or
// control character (CR and LF among them).
bool isSiteAddress(const std::string& address);

}  // namespace arv3
