// The feedback letter: the window Win_let1 in which the user writes to the
// developers, and its upload through FTPCONNECT. PRELETTER1 is bound through
// actions.h.
#pragma once

#include "platform/kit/types.h"

namespace arv3 {

inline constexpr const char* kLetterWindow = "Win_let1";

// Action of "Отправить письмо разработчикам": opens the feedback window, or
// raises the window of any program that has its title. Runs while the
// collection chooser is open too.
void PRELETTER1();

// True when no top-level window, of any of the programs, has this exact
// title; else false after restoring or raising that window.
bool ALTONLYONEINSTANCEL(const kit::Text& title);

// Defines Win_let1 with the developers' address (devmail of arv3.ini) and
// shows it modeless, centred; Esc closes it.
void LETTER1();

// Action of Button_S01: a message of more than 4 characters without its
// blanks at both ends is sent (FTPCONNECT with the letter); a shorter one does
// nothing at all.
void PREFTPCONNECT11();

}  // namespace arv3
