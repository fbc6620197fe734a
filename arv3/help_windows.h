// The help window Win_help1, the About window Win_help2 and the welcome window
// DEMO of a read-only medium: child windows of Win_1 that block nothing.
#pragma once

#include "platform/kit/types.h"

namespace arv3 {

inline constexpr const char* kHelpWindow = "Win_help1";
inline constexpr const char* kAboutWindow = "Win_help2";
inline constexpr const char* kWelcomeWindow = "DEMO";

// The menu item "Помощь (F1)" and F1 of Win_1 and of DEMO: the help window,
// opened once (raised when open). False when LBLOCK stops it.
bool PRE_HELP1();
// Defines and shows Win_help1, modeless.
void HELP1();

// The menu item "О программе": the About window, opened once. False when
// LBLOCK stops it.
bool PRE_HELP2();
// Defines and shows Win_help2, modeless.
void HELP2();

// At the first showing of Win_1: the welcome window, on a read-only medium only.
void CDDEMO();

// Opens the product site CSITEURL in the default browser when the address
// passes isSiteAddress (site_address.h); otherwise nothing, and nothing is
// reported either way.
void LINKTOSITE();

// True when no top-level window of any program has exactly this title;
// otherwise that window is restored (when minimised) or brought to the front
// and the result is false. One for the help window, one for About.
bool ALTONLYONEINSTANCE3(const kit::Text& title);
bool ALTONLYONEINSTANCE4(const kit::Text& title);

}  // namespace arv3
