#pragma once
// What a file name says about its file: its extension, whether it is a
// photo the image viewer shows, a playable audio file or a PDF, its short
// type label for document cards and its class for icons and colours.

#include <string>
#include <string_view>

namespace zavilo {

// The part of the trimmed name after its last ".", in lower case; empty when
// there is no ".", when the only "." starts the name, or when it ends it.
std::string extensionDeArchivo(std::string_view fileName);

// True for the extensions png, jpg, jpeg, gif, webp and bmp.
bool esFotoVisible(std::string_view fileName);

// True for mp3, m4a, aac, wav, ogg, oga and opus (flac is audio, but not
// playable here).
bool esAudioReproducible(std::string_view fileName);

bool esPdf(std::string_view fileName);

// "Word", "Excel", "PowerPoint", "JPG" for jpeg, empty without an extension
// or with one longer than 5 characters, else the extension in capitals.
std::string rotuloDeTipo(std::string_view fileName);

// The label and the trimmed extra text (a size, say) joined by " · ", or
// whichever of them is not empty.
std::string detalleDeArchivo(std::string_view fileName, std::string_view extra = "");

enum class ClaseDeArchivo { pdf, imagen, video, audio, documento, hoja, presentacion, texto, comprimido, codigo, otro };

// The class of the extension; otro when unknown.
ClaseDeArchivo claseDeArchivo(std::string_view fileName);

}  // namespace zavilo
