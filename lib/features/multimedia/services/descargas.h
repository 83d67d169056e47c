#pragma once
// Downloading a media file into memory for saving or opening it, with the
// reason of a failure in words the user reads, and the per-URL download
// state that download icons follow.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/media/cliente_de_media.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"

namespace zavilo {

enum class FaseDeDescarga { sinBajar, bajando, lista };

// The download state of one URL.
struct EstadoDeDescarga {
  FaseDeDescarga fase = FaseDeDescarga::sinBajar;
  std::optional<double> progreso;  // 0..1, none while unknown
  std::optional<std::string> ruta;  // where it was saved
  bool operator==(const EstadoDeDescarga&) const = default;
};

// A download that failed, with `motivo` in the user's words. Its text is
// "FalloDeDescarga: <motivo>".
class FalloDeDescarga : public std::runtime_error {
 public:
  explicit FalloDeDescarga(std::string motivo)
      : std::runtime_error("FalloDeDescarga: " + motivo), motivo_(std::move(motivo)) {}
  const std::string& motivo() const { return motivo_; }

 private:
  std::string motivo_;
};

// The process-wide download states, one notifier per URL key (the absolute
// media URL), created on first use and kept for the run. Main loop only.
class Descargas {
 public:
  static ValueNotifier<EstadoDeDescarga>& de(const std::string& url);
  // The path where the file of `url` was last saved in this run, or none.
  static std::optional<std::string> rutaDe(const std::string& url);
  // The key of a URL: `ApiConfig::mediaUrl` of it, or the URL as given.
  static std::string claveDe(const std::string& url);

 private:
  static std::map<std::string, std::unique_ptr<ValueNotifier<EstadoDeDescarga>>>& estados();
};

// A fraction from 0 to 1.
using AlAvanzarDescarga = std::function<void(double)>;

// The media client downloads for saving and opening go through; tests put
// one on a manual clock in its place. Its limits make a download fail after
// 30 s without a byte.
ClienteDeMedia*& clienteDeDescargas();

// The bytes of a media file (a server-relative path is resolved first).
// `alAvanzar` sees each whole percent once while the length is known.
// Throws FalloDeDescarga: "La dirección del archivo no es válida", "No tenés
// acceso a este archivo" (401, 403), "El archivo ya no está en el servidor"
// (404, 410), "El servidor respondió con un error (<status>)", "No hay
// conexión con el servidor" (connection, stall, or a body shorter than it
// said).
Task<std::vector<std::uint8_t>> bajarBytesDeMedia(std::string url, AlAvanzarDescarga alAvanzar = {});

}  // namespace zavilo
