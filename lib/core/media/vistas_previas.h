#pragma once
// Link previews: the server reads the page and answers a small object; this
// is the process-wide memory of those answers. One request per URL however
// many cards show it, at most 300 answers kept (the oldest goes first), an
// answer of "no preview" remembered, a failure forgotten so the next card
// asks again. Main loop only.

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class ApiClient;

// One page's preview as the server described it.
struct VistaPrevia {
  std::string url;
  std::string dominio;
  std::optional<std::string> titulo;       // trimmed; none when blank
  std::optional<std::string> descripcion;  // trimmed; none when blank
  std::optional<std::string> imagen;       // the page's picture, as the page gave it
  std::optional<double> proporcion;        // the picture's width / height

  // Throws std::invalid_argument for a "proporcion" that is not a number.
  static VistaPrevia desdeMapa(const Json& mapa);
  // The picture's address through the server ("/uploads/_vista-previa?url="),
  // so it is never fetched from the site itself; none without a picture.
  std::optional<std::string> urlDeImagen() const;
  bool operator==(const VistaPrevia&) const = default;
};

class VistasPrevias {
 public:
  static constexpr std::size_t kMaximo = 300;
  // Asks the server about a URL: its answer object, or none.
  using Buscador = std::function<Task<std::optional<Json>>(std::string url)>;

  void ponerBuscador(Buscador buscador) { buscador_ = std::move(buscador); }

  // The preview of `url`, or none (no fetcher yet, no preview, a failure).
  Task<std::optional<VistaPrevia>> de(std::string url);
  // The finished preview kept for `url`, or none.
  std::optional<VistaPrevia> lista(const std::string& url) const;
  // Whether an answer (none included) is kept for `url`.
  bool yaSabe(const std::string& url) const { return indice_.contains(url); }

  static VistasPrevias& compartidas();

 private:
  struct Pedida {
    bool hecha = false;
    std::optional<VistaPrevia> valor;
    std::vector<Completion<std::optional<VistaPrevia>>> esperando;
  };
  using Listas = std::list<std::pair<std::string, std::optional<VistaPrevia>>>;

  Task<> pedir(std::string url, std::shared_ptr<Pedida> pedida);
  void guardar(const std::string& url, const std::optional<VistaPrevia>& valor);

  Buscador buscador_;
  std::map<std::string, std::shared_ptr<Pedida>> pedidas_;
  Listas listas_;  // oldest first
  std::map<std::string, Listas::iterator> indice_;
  Alive alive_;
};

// Installs in the shared previews the request GET "/api/link-preview?url=".
void conectarVistasPrevias(ApiClient& api);

}  // namespace zavilo
