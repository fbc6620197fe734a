// Message, alert and yes/no boxes. Every box goes through showBox, so that the
// scenario runner can record and answer it.
#pragma once

#include <string>
#include <vector>

#include "platform/kit/types.h"

namespace kit {

// Icon names: the four standard icons, or a program icon resource name such as
// "ALERT_ICO" or "STOP_ICO".
inline constexpr const char* kIconInfo = "info";
inline constexpr const char* kIconStop = "stop";
inline constexpr const char* kIconExclamation = "exclamation";
inline constexpr const char* kIconQuestion = "question";

struct Box {
    std::string icon = kIconInfo;
    Text title{};
    Text text{};                  // lines separated by CR LF
    std::vector<Text> buttons{};  // captions; empty: one "OK"
    int defaultButton = 0;        // index into buttons
    int cancelButton = -1;        // taken on Escape or close; -1: the last button
    bool sound = true;
    bool topmost = false;  // stays on top of other windows, this program's or not
};

// Shows the box and returns the index of the button taken. In scenario mode it
// does not wait: it prints "box ICON|TITLE|TEXT" and "pressed CAPTION" and
// takes the queued answer or else the default button.
int showBox(const Box& box);

// Shorthands over showBox with the kit's Russian captions.
void msgInfo(const Text& text, const Text& title = "", const std::string& icon = kIconInfo);
void msgStop(const Text& text, const Text& title = "");
void msgExclamation(const Text& text, const Text& title = "");
// "Да"/"Нет"; true for "Да". The default button is "Нет" unless defaultYes.
bool msgYesNo(const Text& text, const Text& title = "", const std::string& icon = kIconQuestion,
              bool defaultYes = false);

// The font of the box texts while set (a step's "alert font"); reset() drops it.
void setBoxFont(const Font& font);
void resetBoxFont();

}  // namespace kit
