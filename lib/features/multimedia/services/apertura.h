#pragma once
// Opening a media file in the desktop's default application: the copy the
// user saved in this run, else a private copy made earlier, else a fresh
// download into the private folder. Programs received from others are never
// launched. Each opening's download progress is a notifier per URL so a card
// can show it; a URL is opened once at a time while it downloads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/avisador.h"
#include "features/multimedia/services/descargas.h"

namespace zavilo {

enum class ResultadoDeApertura { abierto, sinApp, fallo };

using BytesDeArchivo = std::vector<std::uint8_t>;

// The replaceable steps of opening; by default the ones below.
struct AbrirArchivo {
  std::function<Task<BytesDeArchivo>(std::string url, AlAvanzarDescarga alAvanzar)> bajar;
  // Writes the private copy of `clave` under `nombre` and opens it.
  std::function<ResultadoDeApertura(const BytesDeArchivo&, const std::string& nombre, const std::string& clave)>
      abrirBytes;
  // Opens the private copy when a non-empty one exists; none otherwise.
  std::function<std::optional<ResultadoDeApertura>(const std::string& clave, const std::string& nombre)>
      abrirSiYaEsta;
  std::function<ResultadoDeApertura(const std::filesystem::path&)> abrirRuta;

  static AbrirArchivo& actual();
};

// The download progress of each opening: -1 from its start to its first
// report, then 0..1, and none at all other times. Kept for the run.
class Aperturas {
 public:
  static ValueNotifier<std::optional<double>>& de(const std::string& url);
};

// "<user cache>/zavilo/abiertos/<SHA-256 of the key>": the private folder
// (0700) of a key's copies.
std::filesystem::path carpetaDeCopia(const std::string& clave);

// Opens the file of `url` under `nombre` (made safe); none when an opening of
// that URL is already downloading. Failures show a toast with "Reintentar".
Task<std::optional<ResultadoDeApertura>> abrirConAppDelSistema(Avisador& avisos, std::string nombre,
                                                               std::string url);
// Opens bytes already in memory as the copy of `clave`.
ResultadoDeApertura abrirBytesConAppDelSistema(Avisador& avisos, const BytesDeArchivo& bytes,
                                               const std::string& clave, std::string nombre);
// The file's bytes for an in-app viewer; throws FalloDeDescarga.
Task<BytesDeArchivo> bajarParaVer(std::string url, AlAvanzarDescarga alAvanzar);

}  // namespace zavilo
