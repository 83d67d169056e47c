#pragma once
// The clipboard for tasks and pictures: a task copied as plain text, a
// picture copied as one PNG item, and a pasted picture read back in a format
// the uploads accept. What reaches the platform goes through `Portapapeles`
// and two replaceable process-wide functions, so tests stand in for them.

#include <functional>
#include <optional>
#include <string>

#include "core/runtime/task.h"
#include "core/utils/json.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace zavilo {

// What copying a task put on the clipboard.
struct ResultadoCopia {
  bool titulo = false;
  bool descripcion = false;
  bool operator==(const ResultadoCopia&) const = default;
};

// A picture from the clipboard, or made ready for it: its bytes and their
// extension ("png", "jpg", "gif" or "webp").
struct ImagenPegada {
  std::string bytes;
  std::string extension;
  std::string nombreArchivo() const { return "imagen_pegada." + extension; }
  bool operator==(const ImagenPegada&) const = default;
};

// The system clipboard. Every call may fail by throwing.
class Portapapeles {
 public:
  virtual ~Portapapeles() = default;
  virtual void setText(const std::string& text) = 0;
  // The plain text on the clipboard, none when it holds none.
  virtual Task<std::optional<std::string>> readText() = 0;
  // The encoded image on the clipboard, none when it holds none.
  virtual Task<std::optional<std::string>> readImage() = 0;
};

// The process's clipboard: the runner's clipboard plugins; tests replace it.
Portapapeles& portapapeles();
void usarPortapapeles(Portapapeles* replacement);

// Downloads an image URL (by default a GET with the media headers; status
// 200 gives the body, any other none).
using BajarImagen = std::function<Task<std::optional<std::string>>(std::string url)>;
BajarImagen& bajarImagen();
// Writes PNG bytes to the clipboard as one "image/png" item; throws on failure.
using EscribirImagen = std::function<void(const std::string& png)>;
EscribirImagen& escribirImagen();

std::string textoDeTarea(const std::string& titulo, const std::string& descripcion);
ResultadoCopia copiarTareaAlPortapapeles(const std::string& titulo, const std::string& descripcion);
std::string descripcionDeCopia(const ResultadoCopia& resultado);

// The extension of recognised image bytes, or none.
std::optional<std::string> formatoDeImagen(std::string_view bytes);
// Recognised bytes unchanged; anything else decoded and re-encoded as PNG;
// none for empty bytes or bytes that do not decode.
std::optional<ImagenPegada> normalizarImagen(const std::string& bytes);

// Copies the picture of a message or attachment map ("bytes", else "path",
// read off the main loop, else "mediaUrl") as PNG; true when written.
Task<bool> copiarImagenAlPortapapeles(Json fuente);
// Copies a picture already decoded as PNG; true when written.
bool copiarCuadroAlPortapapeles(GdkPixbuf* cuadro);
// The picture on the clipboard, none when it holds text or no picture.
Task<std::optional<ImagenPegada>> leerImagenDelPortapapeles();

}  // namespace zavilo
