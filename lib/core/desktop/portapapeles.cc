/*
 * Copies task texts and images to the clipboard and reads pasted images back. An image to copy
 * comes from inline bytes, a file or a download, is recognised by its signature and reaches the
 * clipboard as PNG. A pasted image keeps its bytes when the format is known and is converted
 * otherwise. Standard exceptions from reading, converting or writing are caught here, so callers
 * see false or an empty result.
 */
#include "core/desktop/portapapeles.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <stdexcept>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/config/api_config.h"
#include "core/media/primer_cuadro.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/lectura_de_archivos.h"

namespace zavilo {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  // Blank text must leave here, since `substr` throws when given `npos`. For "  a b \n" the first
  // kept index is 2 and the last 4, so 3 characters remain.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool startsWithAt(std::string_view bytes, std::size_t offset, std::string_view signature) {
  // The size test comes first because `substr` throws when the offset lies past the end.
  return bytes.size() >= offset + signature.size() && bytes.substr(offset, signature.size()) == signature;
}

std::string pngDe(GdkPixbuf* cuadro) {
  gchar* buffer = nullptr;
  gsize size = 0;
  GError* error = nullptr;
  if (!gdk_pixbuf_save_to_buffer(cuadro, &buffer, &size, "png", &error, nullptr)) {
    std::string message = error ? error->message : "error desconocido";
    g_clear_error(&error);
    throw std::runtime_error(message);
  }
  // PNG data holds zero bytes, so the length is passed explicitly. The buffer belongs to this
  // function until `g_free`.
  std::string png(buffer, size);
  g_free(buffer);
  return png;
}

// The first frame as PNG bytes; none when the bytes do not decode.
std::optional<std::string> comoPng(const std::string& bytes) {
  auto frame = decodificarPrimerCuadro(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  if (!frame) return std::nullopt;
  return pngDe(frame.get());
}

bool escribirPng(const std::string& png) {
  try {
    escribirImagen()(png);
    return true;
  } catch (const std::exception& error) {
    debugLog("[copiar imagen] ", std::string("portapapeles no disponible: ") + error.what());
    return false;
  }
}

std::optional<std::string> bytesDeFuente(const Json& fuente) {
  // An empty array gives an empty string, not none: the path and the URL are then not tried, and
  // the copy ends as false.
  if (const Json* bytes = json::find(fuente, "bytes"); bytes && bytes->is_array()) {
    std::string data;
    for (const Json& byte : *bytes) {
      // One bad element, such as 256 or "a", rejects the whole source. The type is tested before
      // `get<int>`, which would throw its own error on a string.
      if (!byte.is_number_integer() || byte.get<int>() < 0 || byte.get<int>() > 255)
        throw std::runtime_error("\"bytes\" no es una lista de bytes");
      data.push_back(static_cast<char>(byte.get<int>()));
    }
    return data;
  }
  return std::nullopt;
}

// The file a "path" names, read off the main loop; none when it names no
// regular file.
Task<std::optional<std::string>> archivoDeFuente(std::string path) {
  if (path.empty() || !std::filesystem::is_regular_file(path)) co_return std::nullopt;
  auto bytes = co_await leerArchivoEnSegundoPlano(std::move(path));
  co_return std::string(bytes.begin(), bytes.end());
}

Portapapeles*& reemplazo() {
  static Portapapeles* replacement = nullptr;
  return replacement;
}

}  // namespace

Portapapeles& portapapelesDelSistema();

Portapapeles& portapapeles() { return reemplazo() ? *reemplazo() : portapapelesDelSistema(); }
// The pointer is not owned: the replacement must stay alive while it is set, and null brings the
// system clipboard back.
void usarPortapapeles(Portapapeles* replacement) { reemplazo() = replacement; }

std::string textoDeTarea(const std::string& titulo, const std::string& descripcion) {
  const std::string t = trimmed(titulo), d = trimmed(descripcion);
  if (t.empty()) return d;
  if (d.empty()) return t;
  return t + "\n\n" + d;
}

// The result tells which parts held text, not whether the clipboard took them; a refusal shows
// only in the log. With both parts blank the clipboard is left as it was.
ResultadoCopia copiarTareaAlPortapapeles(const std::string& titulo, const std::string& descripcion) {
  const ResultadoCopia resultado{!trimmed(titulo).empty(), !trimmed(descripcion).empty()};
  if (!resultado.titulo && !resultado.descripcion) return resultado;
  try {
    portapapeles().setText(textoDeTarea(titulo, descripcion));
  } catch (const std::exception& error) {
    debugLog("[copiar tarea] ", std::string("no se pudo copiar el texto: ") + error.what());
  }
  return resultado;
}

std::string descripcionDeCopia(const ResultadoCopia& resultado) {
  if (resultado.titulo && resultado.descripcion) return "Título y descripción";
  if (resultado.titulo) return "Título";
  if (resultado.descripcion) return "Descripción";
  return "La tarea no tiene título ni descripción";
}

std::optional<std::string> formatoDeImagen(std::string_view bytes) {
  if (startsWithAt(bytes, 0, "\x89PNG\r\n\x1a\n")) return "png";
  if (startsWithAt(bytes, 0, "\xFF\xD8\xFF")) return "jpg";
  if (startsWithAt(bytes, 0, "GIF8")) return "gif";
  // RIFF also wraps other formats, such as WAV, so the tag at offset 8 decides; bytes 4 to 7 hold
  // a size and are skipped.
  if (startsWithAt(bytes, 0, "RIFF") && startsWithAt(bytes, 8, "WEBP")) return "webp";
  return std::nullopt;
}

std::optional<ImagenPegada> normalizarImagen(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  // Known formats pass through untouched, so an animated GIF keeps its frames. Anything else that
  // decodes, a BMP for instance, becomes a PNG of its first frame.
  if (auto extension = formatoDeImagen(bytes)) return ImagenPegada{bytes, *extension};
  try {
    auto png = comoPng(bytes);
    if (!png) return std::nullopt;
    return ImagenPegada{std::move(*png), "png"};
  } catch (const std::exception& error) {
    debugLog("[pegar] ", std::string("no se pudo leer la imagen pegada: ") + error.what());
    return std::nullopt;
  }
}

Task<bool> copiarImagenAlPortapapeles(Json fuente) {
  std::optional<ImagenPegada> imagen;
  std::exception_ptr failure;
  try {
    auto bytes = bytesDeFuente(fuente);
    // Each source is tried only when the one before gave none. An exception ends the search
    // instead of moving on to the next source.
    if (!bytes) bytes = co_await archivoDeFuente(json::text(fuente, "path"));
    if (!bytes) {
      const Json* media = json::find(fuente, "mediaUrl");
      // A `mediaUrl` that is not a string counts as missing. The view points into `fuente`, which
      // the coroutine holds by value.
      auto url = ApiConfig::mediaUrl(media && media->is_string() ? std::optional<std::string_view>(
                                                                       media->get_ref<const std::string&>())
                                                                 : std::nullopt);
      if (url) bytes = co_await bajarImagen()(*url);
    }
    if (bytes) imagen = normalizarImagen(*bytes);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    debugLog("[copiar imagen] ", "no se pudo leer la imagen: " + describeError(failure));
    co_return false;
  }
  if (!imagen) co_return false;
  std::optional<std::string> png;
  try {
    // PNG bytes go out as they are; a jpg, gif or webp is decoded again, so an animation is copied
    // as a still image.
    png = imagen->extension == "png" ? std::optional<std::string>(imagen->bytes) : comoPng(imagen->bytes);
  } catch (...) {
    png.reset();
  }
  co_return png && escribirPng(*png);
}

// Starts from a frame already decoded, so only the PNG encoding can fail before the write, which
// handles its own errors.
bool copiarCuadroAlPortapapeles(GdkPixbuf* cuadro) {
  std::string png;
  try {
    png = pngDe(cuadro);
  } catch (const std::exception& error) {
    debugLog("[copiar imagen] ", std::string("no se pudo preparar la imagen: ") + error.what());
    return false;
  }
  return escribirPng(png);
}

Task<std::optional<ImagenPegada>> leerImagenDelPortapapeles() {
  std::exception_ptr failure;
  std::optional<ImagenPegada> imagen;
  try {
    auto text = co_await portapapeles().readText();
    // A text paste is left to the text field.
    if (!text || trimmed(*text).empty()) {
      // Text made only of whitespace does not count as a text paste, so an image beside it is
      // still read. An empty result may therefore mean text, no image or a failure, and only
      // failures are logged.
      if (auto bytes = co_await portapapeles().readImage()) imagen = normalizarImagen(*bytes);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog("[pegar] ", "no se pudo leer el portapapeles: " + describeError(failure));
  co_return imagen;
}

}  // namespace zavilo
