/*
 * Supplies the attachment choices with their wording, icons and keys, and sorts an attached file
 * into video, image or plain file. The sorting goes by the file's name, not its contents, with
 * extensionDeAdjunto bringing the ending into the form the comparison expects.
 */
#include "features/workspace/presentation/composer/adjuntos_del_compositor.h"

#include "core/media/nombres_de_archivo.h"

namespace zavilo {

// The switch has no default, so a compiler can warn when a new option lacks a case. The empty view
// at the end covers values outside the enum.
VistaDeOpcion vistaDe(OpcionDeAdjuntar opcion) {
  switch (opcion) {
    case OpcionDeAdjuntar::documento: return {"Documento", "x-office-document-symbolic", "adjuntar-documento"};
    case OpcionDeAdjuntar::fotosYVideos: return {"Fotos y videos", "image-x-generic-symbolic", "adjuntar-fotosYVideos"};
    case OpcionDeAdjuntar::camara: return {"Cámara", "camera-photo-symbolic", "adjuntar-camara"};
    case OpcionDeAdjuntar::audio: return {"Audio", "audio-headphones-symbolic", "adjuntar-audio"};
    case OpcionDeAdjuntar::ubicacion: return {"Ubicación", "mark-location-symbolic", "adjuntar-ubicacion"};
    case OpcionDeAdjuntar::contacto: return {"Contacto", "avatar-default-symbolic", "adjuntar-contacto"};
    case OpcionDeAdjuntar::encuesta: return {"Encuesta", "view-list-symbolic", "adjuntar-encuesta"};
    case OpcionDeAdjuntar::evento: return {"Evento", "x-office-calendar-symbolic", "adjuntar-evento"};
    case OpcionDeAdjuntar::nuevoSticker: return {"Nuevo sticker", "face-smile-symbolic", "adjuntar-nuevoSticker"};
    case OpcionDeAdjuntar::capturaDePantalla:
      return {"Captura de pantalla", "video-display-symbolic", "adjuntar-capturaDePantalla"};
  }
  return {};
}

std::vector<OpcionDeAdjuntar> opcionesDeAdjuntar(bool conUbicacion) {
  std::vector<OpcionDeAdjuntar> opciones;
  // Walks the enum's numeric values, so the menu follows their declared order. The values must run
  // without gaps from 0, and an option declared after capturaDePantalla would not be listed.
  for (int i = 0; i <= static_cast<int>(OpcionDeAdjuntar::capturaDePantalla); ++i) {
    const auto opcion = static_cast<OpcionDeAdjuntar>(i);
    if (opcion != OpcionDeAdjuntar::ubicacion || conUbicacion) opciones.push_back(opcion);
  }
  return opciones;
}

std::string extensionDeAdjunto(const std::string& nombre) {
  const auto punto = nombre.rfind('.');
  // "Foto.JPG" gives "jpg" and a name ending in a dot gives "". A name without a dot is returned
  // whole, so a bare "png" counts as an extension.
  std::string ext = punto == std::string::npos ? nombre : nombre.substr(punto + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

DestinoDeArchivo destinoDe(const ArchivoAdjunto& archivo) {
  // A video needs a path as well as a fitting name. Without a path the file goes on to the image
  // test and otherwise becomes a plain file.
  if (archivo.path && esVideoPorNombre(archivo.nombre)) return DestinoDeArchivo::video;
  const std::string ext = extensionDeAdjunto(archivo.nombre);
  for (const char* imagen : {"png", "jpg", "jpeg", "webp", "gif"})
    if (ext == imagen) return DestinoDeArchivo::imagen;
  return DestinoDeArchivo::archivo;
}

const std::vector<std::string>& extensionesDeAudio() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The entries are lower case and without a dot, the form extensionDeAdjunto produces.
  static const std::vector<std::string> extensiones{"mp3", "m4a", "aac", "wav", "ogg", "opus"};
  return extensiones;
}

}  // namespace zavilo
