#include "core/media/leer_archivo.h"

#include <fstream>
#include <iterator>

#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {

std::optional<std::vector<std::uint8_t>> leerArchivo(const std::filesystem::path& ruta) {
  // A folder opens as a stream that reads nothing: it is no file.
  std::error_code error;
  if (!std::filesystem::is_regular_file(ruta, error)) return std::nullopt;
  std::ifstream entrada(ruta, std::ios::binary);
  if (!entrada) return std::nullopt;
  return std::vector<std::uint8_t>{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

Task<std::optional<std::vector<std::uint8_t>>> leerArchivoEnSegundoPlano(std::filesystem::path ruta) {
  return trabajadorDeImagenes().run([ruta = std::move(ruta)] { return leerArchivo(ruta); });
}

}  // namespace zavilo
