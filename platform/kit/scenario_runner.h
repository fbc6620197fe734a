// Inside the kit: the scenario runner that drives a program from the file
// named by KIT_SCENARIO, as a user's input would.
#pragma once

#include <optional>
#include <string>

namespace kit::detail {

// Reads the scenario file and starts running its commands from the message
// loop. A file that cannot be read ends the program with code 3.
void startScenario(const std::string& file, const std::string& outFile);

bool scenarioActive();

// Runs the commands that are due now (called from every message loop pass);
// answersOnly runs only leading "answer" commands (at start-up, before any
// loop, so that a program's first box can be answered).
void scenarioTick(bool answersOnly = false);

// Writes one UTF-8 line of scenario output, flushed.
void scenarioPrint(const std::string& line);
void scenarioFlush();

// Prints "box ICON|TITLE|TEXT" (with "|topmost" for a box that stays on top)
// and, when given, "pressed CAPTION" (texts in code page 1251, line breaks
// written \n).
void scenarioRecordBox(const std::string& icon, const std::string& title, const std::string& text,
                       const std::optional<std::string>& pressed, bool topmost = false);

// The caption (code page 1251) queued by "answer" for the next box, taken.
std::optional<std::string> takeAnswer();

// Prints "error TEXT" and ends the program with code 3.
[[noreturn]] void scenarioFail(const std::string& text);

}  // namespace kit::detail
