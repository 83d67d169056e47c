/*
 * Pairs messages the server reports with local copies still waiting for them. A fetched batch is
 * walked message by message, and each waiting copy that agrees in content and time is overwritten
 * in place, so it keeps its position in the chat. The registry pairs a list in insertion order
 * with an index of iterators into that list, and every change has to touch both.
 */
#include "features/workspace/presentation/controllers/confirmacion_de_envios.h"

#include "features/workspace/presentation/controllers/envio/ids_temporales.h"

#include <unordered_set>

namespace zavilo {
namespace {

std::optional<std::string> idDe(const Json& message) {
  const Json* id = json::find(message, "id");
  return id ? json::asText(*id) : std::nullopt;
}

// A message without a type counts as "user", so a plain text matches whether or not its type was
// written.
std::string tipoDe(const Json& message) { return json::optionalText(message, "type").value_or("user"); }

std::string textoDe(const Json& message) {
  const Json* text = json::find(message, "text");
  return text ? json::asText(*text).value_or("") : "";
}

bool terminaCon(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool sinConfirmar(const Json& message) {
  const std::string status = json::text(message, "status");
  return status == "pending" || status == "failed";
}

}  // namespace

void RegistroDeConfirmados::anotar(const std::string& tempId, std::string serverId) {
  // A repeated id is dropped and appended again as the newest. The list node goes first, because
  // the index entry holds the only iterator to it.
  if (auto held = indice_.find(tempId); held != indice_.end()) {
    orden_.erase(held->second);
    indice_.erase(held);
  }
  orden_.emplace_back(tempId, std::move(serverId));
  indice_.emplace(tempId, std::prev(orden_.end()));
  // The index entry goes before the list node, since its key is read from that node. With 500
  // held, a new id makes 501 and the oldest leaves.
  if (orden_.size() > kMaximo) {
    indice_.erase(orden_.front().first);
    orden_.pop_front();
  }
}

std::optional<std::string> RegistroDeConfirmados::servidorDe(const std::string& tempId) const {
  auto held = indice_.find(tempId);
  if (held == indice_.end()) return std::nullopt;
  return held->second->second;
}

bool esLaCopiaDelServer(const Json& local, const Json& servidor) {
  if (!json::flag(servidor, "isMe")) return false;
  if (tipoDe(local) != tipoDe(servidor)) return false;
  const std::string medio = json::text(local, "mediaUrl");
  // With media, the paths alone decide and differing captions don't matter. Either path may be the
  // longer one: "x/media/a.jpg" matches "/media/a.jpg".
  if (!medio.empty()) {
    const std::string suyo = json::text(servidor, "mediaUrl");
    if (suyo.empty()) return false;
    return medio == suyo || terminaCon(medio, suyo) || terminaCon(suyo, medio);
  }
  // Two empty texts never match, otherwise any copy without content would pair with any other of
  // its type.
  const std::string texto = textoDe(local);
  return !texto.empty() && texto == textoDe(servidor);
}

bool reconciliarPendientes(Json& chat, const std::vector<Json>& tanda,
                           const std::function<void(const std::string& tempId, const Json& servidor)>& alConfirmar) {
  if (!chat.is_object() || !chat.contains("messages")) return false;
  Json* lista = &chat["messages"];
  if (!lista->is_array() || lista->empty()) return false;

  // Ids already in the chat, so a server message that is shown already can't use up another
  // waiting copy.
  std::unordered_set<std::string> ids;
  for (const Json& held : *lista) {
    if (auto id = idDe(held)) ids.insert(std::move(*id));
  }

  bool reemplazo = false;
  for (const Json& servidor : tanda) {
    if (!servidor.is_object() || !json::flag(servidor, "isMe")) continue;
    const auto id = idDe(servidor);
    if (id && ids.contains(*id)) continue;
    const auto creado = json::optionalInteger(servidor, "createdAtMs");

    for (auto copiaIt = lista->begin(); copiaIt != lista->end(); ++copiaIt) {
      Json& copia = *copiaIt;
      if (!copia.is_object() || !sinConfirmar(copia) || !esLaCopiaDelServer(copia, servidor)) continue;
      const std::string tempId = idDe(copia).value_or("");
      // The newest confirmed message before the copy. One confirmed after the
      // copy was sent can sit above it (its echo came first) and does not count.
      const auto enviado = momentoDelIdTemporal(tempId);
      // For copy "5000-1" after confirmed messages at 3000 and 6000, 6000 is skipped as later than
      // the send and 3000 stays. A server message at 2500 is then refused and one at 5200
      // accepted.
      std::optional<std::int64_t> ultimoConfirmado;
      for (auto antes = lista->begin(); antes != copiaIt; ++antes) {
        if (!antes->is_object() || sinConfirmar(*antes)) continue;
        const auto t = json::optionalInteger(*antes, "createdAtMs");
        if (!t || (enviado && *t > *enviado)) continue;
        if (!ultimoConfirmado || *t > *ultimoConfirmado) ultimoConfirmado = t;
      }
      // An older server message with the same content is an earlier send,
      // not the echo of this copy.
      if (ultimoConfirmado && !(creado && *creado > *ultimoConfirmado)) continue;
      // The callback runs while iterators into the list are held, so it must not add or remove
      // messages of this chat.
      if (alConfirmar) alConfirmar(tempId, servidor);
      copia = servidor;
      // Recording the id and leaving the inner loop ties one server message to one copy; two
      // identical sends need two server messages, and the earlier copy is taken first.
      if (id) ids.insert(*id);
      reemplazo = true;
      break;
    }
  }
  return reemplazo;
}

}  // namespace zavilo
