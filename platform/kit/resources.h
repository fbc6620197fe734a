// The program's icon and image resources, named as in the program ("1MAIN_ICO",
// "VEXA").
#pragma once

#include <string>

namespace kit {

// Makes `file` (a path, or a Qt resource path such as ":/icons/main.png") the
// program's resource `name`; an empty file removes it. Each part of a program
// adds its own names; a later call for a name replaces the earlier one.
void setResource(const std::string& name, const std::string& file);

// The file for a window icon, image or box icon: the program's resource of
// that name first, else a file of that name in the current folder (name matched
// without regard to case), else "".
std::string resolveResource(const std::string& name);

}  // namespace kit
