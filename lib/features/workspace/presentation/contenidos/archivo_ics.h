#pragma once
// The name of the calendar file an event is exported to: the title without
// the characters file systems refuse, its blanks folded, at most 60 UTF-16
// units (never half a character), "evento" when nothing is left, then ".ics".

#include <string>
#include <string_view>

namespace zavilo::contenidos {

std::string nombreDeArchivoIcs(std::string_view titulo);

}  // namespace zavilo::contenidos
