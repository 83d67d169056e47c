/*
 * Judges a file by its name and its first bytes in three steps: a list of extensions, signatures
 * at the very start of the content, and the type GIO guesses from both. One match is enough to
 * answer true, so a plain name does not outweigh a program's signature, nor the reverse. The disk
 * variant reads the head of the file and hands it to the same test.
 */
#include "core/media/ejecutables.h"

#include <gio/gio.h>

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/media/extension_de_archivo.h"

namespace zavilo {
namespace {

// The size test must come first: std::equal reads as many bytes as the signature has, and a
// shorter input is simply no match.
bool empiezaCon(std::span<const std::uint8_t> bytes, std::string_view firma) {
  return bytes.size() >= firma.size() && std::equal(firma.begin(), firma.end(), bytes.begin(),
                                                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

bool pareceEjecutable(std::string_view nombre, std::span<const std::uint8_t> inicio) {
  static constexpr std::array<std::string_view, 13> kExtensiones{
      "desktop", "appimage", "sh", "bash", "run", "bin", "exe", "msi", "jar", "bat", "cmd", "com", "elf"};
  const std::string extension = extensionDeArchivo(nombre);
  for (std::string_view una : kExtensiones)
    if (extension == una) return true;
  // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
  // and the E of ELF is one.
  if (empiezaCon(inicio, "\x7f" "ELF") || empiezaCon(inicio, "#!") || empiezaCon(inicio, "MZ") ||
      empiezaCon(inicio, "[Desktop Entry]"))
    return true;
  static constexpr std::array<std::string_view, 7> kTipos{
      "application/x-executable", "application/x-sharedlib", "application/x-shellscript", "application/x-desktop",
      "application/vnd.appimage", "application/x-ms-dos-executable", "application/x-pie-executable"};
  const std::string nombreTexto(nombre);
  std::unique_ptr<gchar, decltype(&g_free)> tipo(
      g_content_type_guess(nombreTexto.c_str(), inicio.data(), inicio.size(), nullptr), g_free);
  std::unique_ptr<gchar, decltype(&g_free)> mime(tipo ? g_content_type_get_mime_type(tipo.get()) : nullptr, g_free);
  for (std::string_view uno : kTipos)
    if (mime && uno == mime.get()) return true;
  return false;
}

bool archivoEjecutable(const std::filesystem::path& ruta) {
  std::ifstream entrada(ruta, std::ios::binary);
  if (!entrada) return true;
  std::vector<std::uint8_t> inicio(4096);
  entrada.read(reinterpret_cast<char*>(inicio.data()), static_cast<std::streamsize>(inicio.size()));
  // A file shorter than the buffer leaves zeros behind the bytes read; cutting to gcount keeps
  // them out of the type guess.
  inicio.resize(static_cast<std::size_t>(entrada.gcount()));
  return pareceEjecutable(ruta.filename().string(), inicio);
}

}  // namespace zavilo
