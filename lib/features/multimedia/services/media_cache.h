#pragma once
// The folder of downloaded media files that voice notes and videos are
// played from: one file per media URL, downloaded once. Concurrent requests
// for one URL share one download; a download is written to "<name>.part"
// and renamed only once it is whole, so a stalled, cut or short download
// leaves no file behind. Files are never trimmed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/media/cliente_de_media.h"
#include "core/runtime/pedidos_compartidos.h"
#include "core/runtime/task.h"

namespace zavilo {

class CacheDeMedios {
 public:
  // A fraction from 0 to 1, reported at each whole percent once.
  using AlAvanzar = std::function<void(double)>;

  CacheDeMedios(std::filesystem::path carpeta, ClienteDeMedia& cliente);

  // The local file of an absolute media URL, downloading it when missing;
  // none when it could not be had. Never throws.
  Task<std::optional<std::filesystem::path>> cachedMediaPath(std::string url, AlAvanzar alAvanzar = {});

  // The file name of a URL: a hash of the whole URL plus its cleaned
  // extension ("med_<sha256>.m4a"), never a name the server chose.
  static std::string claveDe(const std::string& url);

  const std::filesystem::path& carpeta() const { return carpeta_; }

  // "<user data dir>/zavilo/media_cache" over the shared media client.
  static CacheDeMedios& compartida();

 private:
  Task<std::optional<std::filesystem::path>> bajar(std::string url, std::string clave);
  void avisar(const std::string& clave, double fraccion);

  std::filesystem::path carpeta_;
  ClienteDeMedia& cliente_;
  PedidosCompartidos<std::optional<std::filesystem::path>> enCurso_;
  std::map<std::string, std::vector<std::pair<std::uint64_t, AlAvanzar>>> oyentes_;
  std::uint64_t siguienteOyente_ = 0;
};

// Installs the shared cache as the fetch behind `precargarMedio`.
void instalarPrecargaDeMedios();

}  // namespace zavilo
