/*
 * Derives from a file name its extension and, from that, the yes/no tests, the short label and the
 * class. The other functions reach the name only through extensionDeArchivo, which trims it and
 * lowers its case, so the lists here must be written in lower case to match.
 */
#include "core/media/extension_de_archivo.h"

#include <glib.h>

#include <array>
#include <memory>

#include "core/utils/utf16.h"

namespace zavilo {

std::string extensionDeArchivo(std::string_view fileName) {
  const std::string name = utf16::sanearUtf16(trim(fileName));
  // The last dot decides: "copia.tar.gz" gives "gz", while ".bashrc" (dot at 0) and "informe."
  // (nothing after it) give none.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
  const std::string extension = name.substr(dot + 1);
  std::unique_ptr<gchar, decltype(&g_free)> lower(
      g_utf8_strdown(extension.c_str(), static_cast<gssize>(extension.size())), &g_free);
  return lower ? std::string(lower.get()) : extension;
}

namespace {

template <std::size_t N>
bool esUna(const std::string& extension, const std::array<std::string_view, N>& lista) {
  for (std::string_view una : lista)
    if (extension == una) return true;
  return false;
}

struct Clase {
  ClaseDeArchivo clase;
  std::string_view extensiones;  // separated by spaces
};

// The first class that lists an extension wins; each extension appears once, so the order of the
// rows does not matter now. This table is wider than the tests below: heic and svg are images
// here, yet esFotoVisible rejects them.
constexpr std::array<Clase, 10> kClases{{
    {ClaseDeArchivo::pdf, "pdf"},
    {ClaseDeArchivo::imagen, "png jpg jpeg gif webp bmp heic svg"},
    {ClaseDeArchivo::video, "mp4 mov webm mkv avi m4v"},
    {ClaseDeArchivo::audio, "mp3 m4a aac wav ogg oga opus flac"},
    {ClaseDeArchivo::documento, "doc docx odt rtf pages"},
    {ClaseDeArchivo::hoja, "xls xlsx xlsm ods csv tsv numbers"},
    {ClaseDeArchivo::presentacion, "ppt pptx odp key"},
    {ClaseDeArchivo::texto, "txt md log"},
    {ClaseDeArchivo::comprimido, "zip rar 7z tar gz"},
    {ClaseDeArchivo::codigo, "json xml html htm js ts py dart sql yaml yml"},
}};

// Compares whole words, not substrings. Looking for "xlsx" in "xls xlsx xlsm", the first word
// "xls" differs, four characters are dropped, and the next word matches.
bool enLista(std::string_view lista, const std::string& extension) {
  while (!lista.empty()) {
    const std::size_t espacio = lista.find(' ');
    // On the last word espacio is npos and substr takes all that is left, so that word is compared
    // before the loop breaks.
    if (lista.substr(0, espacio) == extension) return true;
    if (espacio == std::string_view::npos) break;
    lista.remove_prefix(espacio + 1);
  }
  return false;
}

}  // namespace

bool esFotoVisible(std::string_view fileName) {
  static constexpr std::array<std::string_view, 6> kFotos{"png", "jpg", "jpeg", "gif", "webp", "bmp"};
  return esUna(extensionDeArchivo(fileName), kFotos);
}

bool esAudioReproducible(std::string_view fileName) {
  static constexpr std::array<std::string_view, 7> kAudios{"mp3", "m4a", "aac", "wav", "ogg", "oga", "opus"};
  return esUna(extensionDeArchivo(fileName), kAudios);
}

bool esPdf(std::string_view fileName) { return extensionDeArchivo(fileName) == "pdf"; }

std::string rotuloDeTipo(std::string_view fileName) {
  const std::string extension = extensionDeArchivo(fileName);
  if (extension == "doc" || extension == "docx") return "Word";
  if (extension == "xls" || extension == "xlsx" || extension == "xlsm") return "Excel";
  if (extension == "ppt" || extension == "pptx") return "PowerPoint";
  if (extension == "jpeg") return "JPG";
  // The limit counts characters, not bytes: "ñandú" has 5 characters in 7 bytes and still gets a
  // label.
  if (extension.empty() || g_utf8_strlen(extension.c_str(), -1) > 5) return {};
  std::unique_ptr<gchar, decltype(&g_free)> upper(g_utf8_strup(extension.c_str(), -1), &g_free);
  return upper ? std::string(upper.get()) : extension;
}

// For "informe.docx" and " 12 KB " the result is "Word · 12 KB"; with both parts empty it is
// empty.
std::string detalleDeArchivo(std::string_view fileName, std::string_view extra) {
  const std::string rotulo = rotuloDeTipo(fileName);
  const std::string_view detalle = trim(extra);
  if (detalle.empty()) return rotulo;
  if (rotulo.empty()) return std::string(detalle);
  return rotulo + " · " + std::string(detalle);
}

ClaseDeArchivo claseDeArchivo(std::string_view fileName) {
  const std::string extension = extensionDeArchivo(fileName);
  if (extension.empty()) return ClaseDeArchivo::otro;
  for (const Clase& clase : kClases)
    if (enLista(clase.extensiones, extension)) return clase.clase;
  return ClaseDeArchivo::otro;
}

}  // namespace zavilo
