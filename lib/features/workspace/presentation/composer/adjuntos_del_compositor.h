#pragma once
// What the composer's attach button offers and where a chosen file goes:
// the menu's options with their labels, icons and keys, the size text of a
// file message, and the route of a file (video dialog, image dialog or a
// plain file message).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zavilo {

// The attach menu's entries, in menu order.
enum class OpcionDeAdjuntar {
  documento,
  fotosYVideos,
  camara,
  audio,
  ubicacion,
  contacto,
  encuesta,
  evento,
  nuevoSticker,
  capturaDePantalla,
};

// How an option shows: its label, its icon name and its row's key.
struct VistaDeOpcion {
  std::string etiqueta;
  std::string icono;
  std::string clave;  // "adjuntar-" + the member's name
};
VistaDeOpcion vistaDe(OpcionDeAdjuntar opcion);

// The options the composer offers, in menu order: `ubicacion` only where a
// location source can give a fix, every other one always.
std::vector<OpcionDeAdjuntar> opcionesDeAdjuntar(bool conUbicacion);

// A file from the file chooser, read without its data.
struct ArchivoAdjunto {
  std::string nombre;
  std::int64_t tamano = 0;
  std::optional<std::string> path;
};

// Where a chosen file within the upload limit goes.
enum class DestinoDeArchivo { video, imagen, archivo };
DestinoDeArchivo destinoDe(const ArchivoAdjunto& archivo);

// The part after the last ".", in lower case; the whole name without one.
std::string extensionDeAdjunto(const std::string& nombre);

// The extensions the "Audio" entry lets the user pick.
const std::vector<std::string>& extensionesDeAudio();

}  // namespace zavilo
