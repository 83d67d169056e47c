#pragma once
// What a file name says about its file: its extension and whether it is a
// photo the image viewer shows.

#include <string>
#include <string_view>

namespace zavilo {

// The part of the trimmed name after its last ".", in lower case; empty when
// there is no ".", when the only "." starts the name, or when it ends it.
std::string extensionDeArchivo(std::string_view fileName);

// True for the extensions png, jpg, jpeg, gif, webp and bmp.
bool esFotoVisible(std::string_view fileName);

}  // namespace zavilo
