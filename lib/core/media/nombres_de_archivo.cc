/*
 * Builds and checks file names from message text, URLs and times. nombreParaGuardar picks either
 * the message's text or a dated name with the URL's extension, and passes it through nombreSeguro,
 * which works on code points so that cutting never splits one. Extensions come from the URL's
 * path, so a query string has no part in them. rutaLibre is the one function here that looks at
 * the disk.
 */
#include "core/media/nombres_de_archivo.h"

#include <glib.h>

#include <array>
#include <memory>
#include <system_error>

#include "core/config/api_config.h"
#include "core/utils/utf16.h"

namespace zavilo {
namespace {

using CodePoints = std::u32string;

CodePoints codePointsOf(std::string_view text) {
  const std::string valid = utf16::sanearUtf16(text);
  CodePoints out;
  // The GLib calls need valid UTF-8, hence the cleaning first; the walk ends at the first zero
  // byte.
  for (const char* p = valid.c_str(); *p; p = g_utf8_next_char(p)) out.push_back(g_utf8_get_char(p));
  return out;
}

std::string utf8Of(const CodePoints& text) {
  std::string out;
  char buffer[6];
  for (char32_t c : text) out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(c, buffer)));
  return out;
}

bool isSpace(char32_t c) { return g_unichar_isspace(c); }

void trimEnd(CodePoints& text) {
  while (!text.empty() && isSpace(text.back())) text.pop_back();
}

bool esReservado(const CodePoints& name) {
  static constexpr std::array<std::string_view, 4> kSolos{"con", "prn", "aux", "nul"};
  // Only the part before the first dot counts, so "con.tar.gz" is reserved through "con" and
  // "LPT1.txt" through "lpt1"; "com0" and "com10" are not.
  std::string stem = utf8Of(name.substr(0, name.find(U'.')));
  for (char& c : stem) c = g_ascii_tolower(c);
  for (std::string_view solo : kSolos)
    if (stem == solo) return true;
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
}

// The last path segment of a URL (a server-relative path is resolved first).
std::string ultimoSegmento(std::string_view url) {
  std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  // Text without a scheme does not parse as an absolute URI, so it gets a second try through
  // mediaUrl.
  if (!uri) {
    if (auto absolute = ApiConfig::mediaUrl(text)) uri = g_uri_parse(absolute->c_str(), G_URI_FLAGS_NONE, nullptr);
  }
  if (!uri) return {};
  std::string path = g_uri_get_path(uri);
  g_uri_unref(uri);
  // With no slash, rfind gives npos and adding 1 wraps to 0, which keeps the whole path.
  std::string segment = path.substr(path.rfind('/') + 1);
  std::unique_ptr<char, decltype(&g_free)> decoded(g_uri_unescape_string(segment.c_str(), nullptr), &g_free);
  return decoded ? std::string(decoded.get()) : segment;
}

std::string extensionDeSegmento(const std::string& segment) {
  const std::size_t dot = segment.rfind('.');
  // A dot in first place does not count: ".env" gives nothing, "a.tar.gz" gives ".gz".
  return dot == std::string::npos || dot == 0 ? std::string() : segment.substr(dot);
}

bool esAlnumAscii(std::string_view text) {
  for (char c : text)
    if (!g_ascii_isalnum(c)) return false;
  return true;
}

bool pareceNombreDeArchivo(std::string_view texto, const std::string& extensionDeUrl) {
  if (texto.find('\n') != std::string_view::npos || texto.find('\r') != std::string_view::npos) return false;
  const std::size_t dot = texto.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view ending = texto.substr(dot);
  // The size counts the dot, so 2 to 5 letters or digits pass: "v1.pdf" does, "Hola. Nos vemos"
  // does not.
  if (ending.size() < 3 || ending.size() > 6 || !esAlnumAscii(ending.substr(1))) return false;
  return extensionDeUrl.empty() || g_ascii_strcasecmp(std::string(ending).c_str(), extensionDeUrl.c_str()) == 0;
}

std::string claseParaNombre(std::string_view tipo) {
  if (tipo == "image" || tipo == "foto" || tipo == "captura") return "foto";
  if (tipo == "video" || tipo == "audio") return std::string(tipo);
  return "archivo";
}

}  // namespace

std::string nombreSeguro(std::string_view nombre) {
  CodePoints limpio;
  bool enBlanco = false;
  for (char32_t c : codePointsOf(nombre)) {
    // Control characters become spaces before the space test, so a tab or line break joins the run
    // around it.
    if (c < 32 || c == 127) c = U' ';
    if (std::u32string_view(U"<>:\"/\\|?*").find(c) != std::u32string_view::npos) c = U'_';
    if (isSpace(c)) {
      enBlanco = true;
      continue;
    }
    // A run of blanks is written only once a visible character follows, which drops leading and
    // trailing ones: " a/b  c " becomes "a_b c".
    if (enBlanco && !limpio.empty()) limpio.push_back(U' ');
    enBlanco = false;
    limpio.push_back(c);
  }
  while (!limpio.empty() && (limpio.back() == U'.' || limpio.back() == U' ')) limpio.pop_back();
  if (limpio.empty()) return "archivo";
  // Added before the length check, so the underscore counts towards the limit.
  if (esReservado(limpio)) limpio.insert(limpio.begin(), U'_');
  constexpr std::size_t kMaximo = 120;
  if (limpio.size() <= kMaximo) return utf8Of(limpio);
  const std::size_t dot = limpio.rfind(U'.');
  // The dot counts as part of the extension. For 200 code points ending in ".jpeg" it is 5, so up
  // to 115 of the base stay and the result fits in 120. An extension of 120 or more is cut like
  // plain text.
  const std::size_t largoDeExtension = dot == CodePoints::npos ? kMaximo : limpio.size() - dot;
  if (dot == CodePoints::npos || largoDeExtension >= kMaximo) return utf8Of(limpio.substr(0, kMaximo));
  CodePoints corto = limpio.substr(0, kMaximo - largoDeExtension);
  trimEnd(corto);
  return utf8Of(corto + limpio.substr(dot));
}

std::filesystem::path rutaLibre(const std::filesystem::path& carpeta, const std::string& nombre) {
  const std::filesystem::path comoRuta(nombre);
  const std::string base = comoRuta.stem().string();
  const std::string extension = comoRuta.extension().string();
  std::filesystem::path candidata = carpeta / nombre;
  std::error_code error;
  // A taken "foto.jpg" leads to "foto (1).jpg". When exists reports an error it returns false, so
  // the loop ends with that candidate.
  for (int n = 1; std::filesystem::exists(candidata, error); ++n)
    candidata = carpeta / (base + " (" + std::to_string(n) + ")" + extension);
  return candidata;
}

std::string nombreParaGuardar(std::string_view url, std::string_view tipo, std::optional<std::string_view> texto,
                              std::int64_t ahoraMs) {
  const std::string extension = extensionDeSegmento(ultimoSegmento(url));
  const std::string_view recortado = trim(texto.value_or(""));
  // The text of a "file" is taken as its name; for other kinds it must end like a file name and
  // agree with the URL's extension, if there is one.
  if (!recortado.empty() && (tipo == "file" || pareceNombreDeArchivo(recortado, extension)))
    return nombreSeguro(recortado);
  // Null for a time GLib cannot represent, which leaves the date out. The format uses dots because
  // nombreSeguro would turn colons into underscores.
  GDateTime* ahora = g_date_time_new_from_unix_local(ahoraMs / 1000);
  gchar* fecha = ahora ? g_date_time_format(ahora, "%Y-%m-%d %H.%M.%S") : nullptr;
  std::string nombre = "Zavilo " + claseParaNombre(tipo) + " " + (fecha ? fecha : "") + extension;
  g_free(fecha);
  if (ahora) g_date_time_unref(ahora);
  return nombreSeguro(nombre);
}

bool sePuedeDescargar(const Json& mensaje) {
  if (!mensaje.is_object()) return false;
  auto url = mensaje.find("mediaUrl");
  auto type = mensaje.find("type");
  if (url == mensaje.end() || !url->is_string() || url->get_ref<const std::string&>().empty()) return false;
  if (type == mensaje.end() || !type->is_string()) return false;
  static constexpr std::array<std::string_view, 6> kTipos{"image", "foto", "captura", "video", "audio", "file"};
  const std::string& tipo = type->get_ref<const std::string&>();
  for (std::string_view uno : kTipos)
    if (tipo == uno) return true;
  return false;
}

bool esVideoPorNombre(std::string_view nombre, std::string_view tipo) {
  if (tipo.starts_with("video/")) return true;
  const std::size_t dot = nombre.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(nombre.substr(dot + 1));
  for (char& c : extension) c = g_ascii_tolower(c);
  static constexpr std::array<std::string_view, 6> kVideos{"mp4", "mov", "webm", "mkv", "avi", "m4v"};
  for (std::string_view video : kVideos)
    if (extension == video) return true;
  return false;
}

std::string huellaDe(std::string_view texto) {
  // The length is passed, so zero bytes inside the text are hashed too.
  std::unique_ptr<gchar, decltype(&g_free)> hex(
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(texto.data()), texto.size()),
      &g_free);
  return hex.get();
}

std::string extensionLimpiaDeUrl(std::string_view url) {
  const std::string extension = extensionDeSegmento(ultimoSegmento(url));
  // The limits include the dot; a lone "." or ".tar_1" gives nothing.
  if (extension.size() < 2 || extension.size() > 6 || !esAlnumAscii(std::string_view(extension).substr(1))) return {};
  std::string lower = extension;
  for (char& c : lower) c = g_ascii_tolower(c);
  return lower;
}

}  // namespace zavilo
