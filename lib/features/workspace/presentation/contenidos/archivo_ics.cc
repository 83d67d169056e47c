/*
 * Turns an event title into a file name in one pass over its repaired UTF-16-safe text, then cuts,
 * trims and adds the extension.
 */
#include "features/workspace/presentation/contenidos/archivo_ics.h"

#include "core/utils/utf16.h"

namespace zavilo::contenidos {
namespace {

constexpr std::size_t kMaximoDeUnidades = 60;
constexpr std::string_view kReemplazados = "\\/:*?\"<>|\n\r\t";

}  // namespace

std::string nombreDeArchivoIcs(std::string_view titulo) {
  const std::string valido = utf16::sanearUtf16(titulo);
  std::string limpio;
  bool enBlanco = false;
  for (std::size_t i = 0; i < valido.size();) {
    const std::size_t blanco = whiteSpaceAt(valido, i);
    if (blanco > 0 || kReemplazados.find(valido[i]) != std::string_view::npos) {
      enBlanco = true;
      i += blanco > 0 ? blanco : 1;
      continue;
    }
    // A run of blanks or refused characters becomes one space, written only before the next kept
    // character: "a / b" gives "a b".
    if (enBlanco && !limpio.empty()) limpio += ' ';
    enBlanco = false;
    limpio += valido[i++];
  }
  // The cut can land just after a space, hence the trim.
  std::string nombre(trim(utf16::cutAt(limpio, kMaximoDeUnidades)));
  return (nombre.empty() ? std::string("evento") : nombre) + ".ics";
}

}  // namespace zavilo::contenidos
