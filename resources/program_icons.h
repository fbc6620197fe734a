// The programs' icons, drawn for this system and built into each program:
// "1MAIN_ICO" (the search program, its viewer and its starter), the builder's
// icon, and the box icons "ALERT_ICO" and "STOP_ICO".
#pragma once

namespace resources {

enum class ProgramIcon {
    Search,   // arv3, docview, starter: "1MAIN_ICO"
    Builder,  // create
};

// Makes the icons the program's resources of the window kit (so that a
// window or box naming "1MAIN_ICO", "ALERT_ICO" or "STOP_ICO" shows it) and
// gives every window and box without an icon of its own the program's icon.
// Call once the kit::Application exists.
void installProgramIcons(ProgramIcon own);

}  // namespace resources
