/*
 * Maps our notification ids to the daemon's and mirrors the map to a file. cargar fills it for one
 * daemon; guardar and the olvidar methods then change memory first and rewrite the whole file
 * through escribir.
 */
#include "core/desktop/ids_de_avisos.h"

#include <exception>

#include "core/desktop/private_files.h"
#include "core/runtime/debug_log.h"
#include "core/utils/json.h"

namespace zavilo {
namespace {

constexpr const char* kCarpeta = "zavilo";
constexpr const char* kArchivo = "avisos.json";

}  // namespace

void IdsDeAvisos::cargar(const std::string& demonio) {
  demonio_ = demonio;
  ids_.clear();
  std::optional<std::string> texto;
  try {
    texto = private_files::read(carpeta_ / kCarpeta / kArchivo);
  } catch (const std::exception& error) {
    debugLog("", std::string("No se pudieron leer los avisos anteriores: ") + error.what());
  }
  const std::optional<Json> guardado = texto ? json::parse(*texto) : std::nullopt;
  // An empty daemon name matches nothing, so ids are never adopted without knowing whose they are.
  // demonio_ is already set, so later saves go under the new name.
  if (!guardado || demonio.empty() || json::text(*guardado, "demonio") != demonio) return;
  for (const auto& [clave, valor] : json::map(*guardado, "ids").items()) {
    const std::optional<std::int64_t> delDemonio = json::asInteger(valor);
    // The range check comes before the cast, which would otherwise wrap: 4294967297 would become
    // 1, another notification's id.
    if (!delDemonio || *delDemonio <= 0 || *delDemonio > UINT32_MAX) continue;
    try {
      ids_[std::stoi(clave)] = static_cast<std::uint32_t>(*delDemonio);
    } catch (const std::exception&) {
      // Not a number of ours: skipped.
    }
  }
}

std::optional<std::uint32_t> IdsDeAvisos::de(int id) const {
  const auto encontrado = ids_.find(id);
  if (encontrado == ids_.end()) return std::nullopt;
  return encontrado->second;
}

void IdsDeAvisos::guardar(const std::string& demonio, int id, std::uint32_t delDemonio) {
  if (demonio.empty()) return;
  if (demonio != demonio_) {
    // The daemon changed under us: what was kept names nothing to this one.
    ids_.clear();
    demonio_ = demonio;
  }
  ids_[id] = delDemonio;
  escribir();
}

void IdsDeAvisos::olvidar(int id) {
  // Writes only if something was erased, sparing the disk on cancels of unknown ids.
  if (ids_.erase(id) != 0) escribir();
}

void IdsDeAvisos::olvidarTodos() {
  if (ids_.empty()) return;
  ids_.clear();
  escribir();
}

void IdsDeAvisos::escribir() {
  Json ids = Json::object();
  // JSON keys are text, so ids are written as strings and cargar turns them back with stoi.
  for (const auto& [id, delDemonio] : ids_) ids[std::to_string(id)] = delDemonio;
  try {
    private_files::createFolders(carpeta_, kCarpeta);
    private_files::replace(carpeta_ / kCarpeta / kArchivo, json::dump(Json{{"demonio", demonio_}, {"ids", ids}}));
  } catch (const std::exception& error) {
    // After a failed write the map in memory stays valid for this run.
    debugLog("", std::string("No se pudieron guardar los avisos: ") + error.what());
  }
}

}  // namespace zavilo
