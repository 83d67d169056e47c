#pragma once
// Names of files that leave the application: the name proposed when a
// message's media is saved, the rules that make any text a safe file name,
// a free name in a folder, and the names the media caches give their files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// Any text as a file name every desktop accepts: no control characters, no
// < > : " / \ | ? *, single spaces, no dots or spaces at the end, never a
// reserved device name, at most 120 code points (the extension kept).
// "archivo" when nothing is left.
std::string nombreSeguro(std::string_view nombre);

// `carpeta`/`nombre`, or "<base> (n)<extension>" with the first n from 1
// that names no existing file.
std::filesystem::path rutaLibre(const std::filesystem::path& carpeta, const std::string& nombre);

// The name proposed for saving a message's media of kind `tipo`: its caption
// or file name when that is one, else "Zavilo <kind> <date><extension>" at
// local time `ahoraMs`.
std::string nombreParaGuardar(std::string_view url, std::string_view tipo, std::optional<std::string_view> texto,
                              std::int64_t ahoraMs);

// Whether a message map has a file that can be saved: a non-empty
// "mediaUrl" and a "type" of image, foto, captura, video, audio or file.
bool sePuedeDescargar(const Json& mensaje);

// Whether a file is a video by its MIME type or, failing that, its name.
bool esVideoPorNombre(std::string_view nombre, std::string_view tipo = "");

// The lower-case hex SHA-256 of a text: cache and copy names come from it,
// never from a name the server chose.
std::string huellaDe(std::string_view texto);

// The extension of a URL's last path segment, with its dot, when it is 1 to
// 5 ASCII letters or digits (".m4a"); empty otherwise.
std::string extensionLimpiaDeUrl(std::string_view url);

}  // namespace zavilo
