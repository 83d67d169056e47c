/*
 * Keeps one observable download state per resolved URL and fetches media files whole into memory.
 * A relative path and its absolute URL lead to the same state, since both go through the same key.
 * The download function does not touch those states: it reports progress to its callback and turns
 * each client error, bad status or short body into a FalloDeDescarga with text for the user.
 */
#include "features/multimedia/services/descargas.h"

#include <algorithm>

#include "core/config/api_config.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

std::map<std::string, std::unique_ptr<ValueNotifier<EstadoDeDescarga>>>& Descargas::estados() {
  static std::map<std::string, std::unique_ptr<ValueNotifier<EstadoDeDescarga>>> mapa;
  return mapa;
}

std::string Descargas::claveDe(const std::string& url) { return ApiConfig::mediaUrl(url).value_or(url); }

ValueNotifier<EstadoDeDescarga>& Descargas::de(const std::string& url) {
  // Entries are not erased here and each notifier sits behind its own pointer, so the reference
  // returned stays valid while others are added.
  auto& estado = estados()[claveDe(url)];
  if (!estado) estado = std::make_unique<ValueNotifier<EstadoDeDescarga>>();
  return *estado;
}

std::optional<std::string> Descargas::rutaDe(const std::string& url) {
  // Looks up without inserting, so asking for a path does not create a state.
  auto found = estados().find(claveDe(url));
  if (found == estados().end()) return std::nullopt;
  return found->second->value().ruta;
}

ClienteDeMedia*& clienteDeDescargas() {
  static ClienteDeMedia* cliente = &ClienteDeMedia::compartido();
  return cliente;
}

namespace {

std::string motivoDeStatus(int status) {
  if (status == 401 || status == 403) return "No tenés acceso a este archivo";
  if (status == 404 || status == 410) return "El archivo ya no está en el servidor";
  return "El servidor respondió con un error (" + std::to_string(status) + ")";
}

}  // namespace

Task<std::vector<std::uint8_t>> bajarBytesDeMedia(std::string url, AlAvanzarDescarga alAvanzar) {
  const std::string absoluta = ApiConfig::mediaUrl(url).value_or(url);
  MedioEnMemoria medio;
  // Starts below 0 so that the first report, even 0 %, differs from it and gets through.
  int ultimo = -1;
  try {
    medio = co_await clienteDeDescargas()->bajarEnMemoria(
        absoluta, [&](std::int64_t recibidos, std::int64_t largo) {
          if (largo < 1 || !alAvanzar) return;
          // Whole percents, rounded down: 1500 of 4000 bytes gives 37, reported as 0.37. The clamp
          // holds it at 100 if more arrives than was announced.
          const int porcentaje = static_cast<int>(std::clamp<std::int64_t>(recibidos * 100 / largo, 0, 100));
          if (porcentaje == ultimo) return;
          ultimo = porcentaje;
          alAvanzar(porcentaje / 100.0);
        });
  } catch (const ErrorDeMedia& error) {
    if (error.tipo() == ErrorDeMedia::Tipo::direccion) throw FalloDeDescarga("La dirección del archivo no es válida");
    debugLog("[guardar] ", absoluta + ": " + error.what());
    throw FalloDeDescarga("No hay conexión con el servidor");
  }
  // Only 200 counts as success; even a 206 ends here, with its number in the message.
  if (medio.cabecera.status != 200) {
    debugLog("[guardar] ", absoluta + " → HTTP " + std::to_string(medio.cabecera.status));
    throw FalloDeDescarga(motivoDeStatus(medio.cabecera.status));
  }
  // A body shorter than announced is a cut connection, never a finished file.
  if (medio.cabecera.largo >= 0 && static_cast<std::int64_t>(medio.bytes.size()) != medio.cabecera.largo) {
    debugLog("[guardar] ", absoluta + ": descarga incompleta");
    throw FalloDeDescarga("No hay conexión con el servidor");
  }
  co_return std::move(medio.bytes);
}

}  // namespace zavilo
