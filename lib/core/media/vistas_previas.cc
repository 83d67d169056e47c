/*
 * Fetches link previews once per URL and shares each answer among the callers waiting for it. A
 * call to de() finds or creates the request record and starts pedir() for a new one. It then
 * returns a finished value or queues a Completion that pedir() resolves. Successful answers, empty
 * ones included, go through guardar() into an age-ordered list with an index, and lista() reads
 * only from there. A fetcher must be set before de() can ask for anything.
 */
#include "core/media/vistas_previas.h"

#include <stdexcept>

#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/uri_encoding.h"
#include "core/runtime/main_loop.h"
#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// Any value as valid UTF-8 text (the card hands it to Pango).
std::string comoTexto(const Json& valor) {
  // Null gives empty text, not the word "null"; the number 12 gives "12" through its JSON form.
  if (valor.is_null()) return {};
  return utf16::sanearUtf16(valor.is_string() ? valor.get<std::string>() : json::dump(valor));
}

std::optional<std::string> textoRecortado(const Json& mapa, const char* clave) {
  auto found = mapa.find(clave);
  // A missing key, a null and a text of blanks alone all end as none, so callers have one case to
  // test.
  if (found == mapa.end() || found->is_null()) return std::nullopt;
  std::string texto(trim(comoTexto(*found)));
  if (texto.empty()) return std::nullopt;
  return texto;
}

}  // namespace

VistaPrevia VistaPrevia::desdeMapa(const Json& mapa) {
  if (!mapa.is_object()) throw std::invalid_argument("la vista previa no es un mapa");
  VistaPrevia vista;
  if (auto url = mapa.find("url"); url != mapa.end()) vista.url = comoTexto(*url);
  if (auto dominio = mapa.find("dominio"); dominio != mapa.end()) vista.dominio = comoTexto(*dominio);
  vista.titulo = textoRecortado(mapa, "titulo");
  vista.descripcion = textoRecortado(mapa, "descripcion");
  vista.imagen = textoRecortado(mapa, "imagen");
  if (auto proporcion = mapa.find("proporcion"); proporcion != mapa.end() && !proporcion->is_null()) {
    // A text such as "1.5" throws here too. In pedir() that counts as a failure, so nothing is
    // kept for the URL.
    if (!proporcion->is_number()) throw std::invalid_argument("la proporción no es un número");
    vista.proporcion = proporcion->get<double>();
  }
  return vista;
}

std::optional<std::string> VistaPrevia::urlDeImagen() const {
  if (!imagen) return std::nullopt;
  // Encoding keeps any "?" or "&" of the picture's own address inside the url parameter.
  return ApiConfig::mediaUrl("/uploads/_vista-previa?url=" + encodeComponent(*imagen));
}

Task<std::optional<VistaPrevia>> VistasPrevias::de(std::string url) {
  // Leaves no record behind, so the same URL can still be asked once a fetcher is set.
  if (!buscador_) co_return std::nullopt;
  std::shared_ptr<Pedida> pedida = pedidas_[url];
  if (!pedida) {
    pedida = pedidas_[url] = std::make_shared<Pedida>();
    spawn(pedir(url, pedida), "[vista previa] ");
  }
  // Checked after spawn() as well, since a caller that queued itself on a finished request would
  // never be resolved.
  if (pedida->hecha) co_return pedida->valor;
  Completion<std::optional<VistaPrevia>> mia;
  pedida->esperando.push_back(mia);
  co_return co_await mia.task();
}

Task<> VistasPrevias::pedir(std::string url, std::shared_ptr<Pedida> pedida) {
  std::optional<VistaPrevia> valor;
  bool fallo = false;
  try {
    if (auto mapa = co_await buscador_(url)) valor = VistaPrevia::desdeMapa(*mapa);
  } catch (...) {
    fallo = true;
  }
  if (fallo) {
    // Forgotten on the next turn, so the next card asks the server again.
    postToMainLoop([this, vivo = alive_.token(), url, pedida] {
      if (!vivo) return;
      auto found = pedidas_.find(url);
      // Compares the record as well as the key, so a newer request for the same URL is not dropped
      // by an old failure.
      if (found != pedidas_.end() && found->second == pedida) pedidas_.erase(found);
    });
  } else {
    guardar(url, valor);
  }
  // The result is in place before the waiters wake, so one that calls de() again gets it at once.
  pedida->hecha = true;
  pedida->valor = valor;
  for (const auto& uno : std::exchange(pedida->esperando, {})) uno.resolve(valor);
}

void VistasPrevias::guardar(const std::string& url, const std::optional<VistaPrevia>& valor) {
  if (listas_.size() >= kMaximo && !indice_.contains(url)) {
    // Copied because pop_front() destroys the key that both erasures need. Dropping it from
    // pedidas_ too makes the next de() ask again.
    const std::string viejo = listas_.front().first;
    listas_.pop_front();
    indice_.erase(viejo);
    pedidas_.erase(viejo);
  }
  if (auto found = indice_.find(url); found != indice_.end()) {
    // An update keeps the entry's place, so it does not count as newer for eviction.
    found->second->second = valor;
    return;
  }
  listas_.emplace_back(url, valor);
  indice_[url] = std::prev(listas_.end());
}

std::optional<VistaPrevia> VistasPrevias::lista(const std::string& url) const {
  auto found = indice_.find(url);
  return found == indice_.end() ? std::nullopt : found->second->second;
}

VistasPrevias& VistasPrevias::compartidas() {
  static VistasPrevias vistas;
  return vistas;
}

void conectarVistasPrevias(ApiClient& api) {
  // The client is held by reference and must outlive the requests made through it.
  VistasPrevias::compartidas().ponerBuscador([&api](std::string url) -> Task<std::optional<Json>> {
    Json respuesta = co_await api.get("/api/link-preview", {{"url", url}});
    if (!respuesta.is_object()) co_return std::nullopt;
    co_return respuesta;
  });
}

}  // namespace zavilo
