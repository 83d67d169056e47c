/*
 * Folds batches of messages into a chat's "messages" array and works out which history requests to
 * make. The centre is fusionarMensajes: it indexes the held ids, then turns each incoming message
 * into a replacement in place or an entry of a waiting list, whose entries posicionCronologica
 * places one by one. Paging goes back through planearTandaAnterior and forward through pedirDesde,
 * whose cursor can come from ultimoTsDelServer. Messages without a time or an id are kept, but
 * they cannot steer the paging or be matched as duplicates.
 */
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"

#include <algorithm>
#include <unordered_map>

#include "features/workspace/domain/models/fallo_de_envio.h"
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/presentation/controllers/envio/marcas_de_fallo.h"

namespace zavilo {
namespace {

std::optional<std::int64_t> creadoEn(const Json& message) { return json::optionalInteger(message, "createdAtMs"); }

std::optional<std::string> idDe(const Json& message) {
  const Json* id = json::find(message, "id");
  return id ? json::asText(*id) : std::nullopt;
}

bool sinConfirmar(const Json& message) {
  const std::string status = json::text(message, "status");
  return status == "pending" || status == "failed";
}

// The comparison is strict, so of equal times the first stays. Times 0, 5 and 9 give 9 with
// greater and 5 with less, since 0 is passed over.
template <typename Better>
std::optional<std::int64_t> extremoDe(const std::vector<Json>& tanda, Better better) {
  std::optional<std::int64_t> extremo;
  for (const Json& message : tanda) {
    const auto t = creadoEn(message);
    if (t && *t > 0 && (!extremo || better(*t, *extremo))) extremo = t;
  }
  return extremo;
}

}  // namespace

// The pointer aims into `map` itself, so it is good only until that map is changed or destroyed.
const std::string* idEnSuLugar(const Json& map) {
  if (!map.is_object()) return nullptr;
  // "id" leads almost every chat and message map, so a plain walk finds it
  // first.
  for (const auto& [clave, valor] : map.get_ref<const Json::object_t&>()) {
    if (clave == "id") return valor.is_string() ? &valor.get_ref<const std::string&>() : nullptr;
  }
  return nullptr;
}

// Walks back from the end. With times 10, 20, 30 and then a pending copy, t = 20 passes the
// pending one and 30, stops at 20 and gives index 2.
std::size_t posicionCronologica(const Json& lista, std::optional<std::int64_t> t) {
  if (!lista.is_array()) return 0;
  std::size_t posicion = lista.size();
  if (!t) return posicion;
  while (posicion > 0) {
    const Json& anterior = lista[posicion - 1];
    if (!anterior.is_object()) break;
    const std::string status = json::text(anterior, "status");
    if (status == "pending") {
      --posicion;
      continue;
    }
    // A failed copy ends the walk whatever its time, so nothing is placed above it even when it is
    // newer than `t`.
    if (status == "failed") break;
    const auto suyo = creadoEn(anterior);
    // Stopping at an equal time puts the new message after it, so messages of one millisecond keep
    // the order in which they were inserted. A neighbour without a time also stops the walk, as
    // there is nothing to compare.
    if (!suyo || *suyo <= *t) break;
    --posicion;
  }
  return posicion;
}

std::optional<std::int64_t> masNuevoDe(const std::vector<Json>& tanda) { return extremoDe(tanda, std::greater<>()); }

std::optional<std::int64_t> masViejoDe(const std::vector<Json>& tanda) { return extremoDe(tanda, std::less<>()); }

std::vector<Json> sinLosQueYaEstan(const Json& mensajes, std::vector<Json> tanda) {
  std::unordered_set<std::string> presentes;
  if (mensajes.is_array()) {
    for (const Json& held : mensajes) {
      if (auto id = idDe(held)) presentes.insert(std::move(*id));
    }
  }
  // Messages without an id stay, and ids repeated inside `tanda` itself are not reduced to one
  // here.
  std::erase_if(tanda, [&](const Json& message) {
    const auto id = idDe(message);
    return id && presentes.contains(*id);
  });
  return tanda;
}

void explicarAdjuntoDelDisco(Json& message) {
  if (json::text(message, "status") != "failed" || !esAdjunto(message)) return;
  message.erase("uploadProgress");
  // Being too large holds whatever became of the file, so this code must survive the checks below,
  // which could replace it.
  if (json::text(message, "falloCodigo") == wireCode(CodigoDeFallo::muyGrande)) return;
  const bool tieneUrl = !json::text(message, "mediaUrl").empty();
  const Json* localPath = json::find(message, "localPath");
  const bool tieneArchivo = localPath && localPath->is_string();
  if (!tieneUrl && !tieneArchivo) {
    // This replaces any failure code stored before, because without a URL or a recorded path there
    // is nothing to send again.
    FalloDeEnvio{CodigoDeFallo::sinFuente, "El archivo ya no está disponible. Volvé a adjuntarlo",
                 "Este envío quedó a medias y la app ya no tiene el archivo para volver a subirlo. Quitá este "
                 "mensaje y adjuntalo de nuevo."}
        .anotarEn(message);
  } else if (!json::find(message, "falloCodigo")) {
    // Reached only when a source remains and no code was stored; a failure that already has its
    // own code keeps it.
    FalloDeEnvio{CodigoDeFallo::interrumpido, "Se cerró la app antes de terminar el envío", std::nullopt}.anotarEn(
        message);
  }
}

namespace {

// A page the server answered before a receipt came carries the older state:
// the server's copy wins in everything but that, and ticks never go back.
void sinBajarElEstado(const Json& held, Json& message) {
  // Without a text status in the held copy there is nothing to protect, and the incoming status
  // stands, as it does when both ranks are equal.
  const Json* suyo = json::find(held, "status");
  if (!suyo || !suyo->is_string()) return;
  const std::optional<std::string> nuevo = json::optionalText(message, "status");
  if (rank(messageStatusFromString(suyo->get<std::string>())) > rank(messageStatusFromString(nuevo)))
    message["status"] = *suyo;
}

void conLaEstrellaDe(const Json& held, Json& message) {
  if (json::flag(held, "starred")) {
    message["starred"] = true;
  } else {
    // The key is erased rather than set to false, so a held map without it still compares equal in
    // igualProfundo.
    message.erase("starred");
  }
}

}  // namespace

bool fusionarMensajes(Json& chat, const std::vector<Json>& tanda, bool desdeDisco, const ReglasDeFusion& reglas) {
  if (tanda.empty() || !chat.is_object()) return false;
  // This creates the list when the chat has none, so the chat may gain an empty "messages" even
  // when the answer is false.
  Json& lista = chat["messages"];
  if (!lista.is_array()) lista = Json::array();

  // The positions stay right through the whole loop because replacements happen in place and new
  // messages wait in `nuevos`. If the list holds an id twice, the first position is kept.
  std::unordered_map<std::string, std::size_t> indice;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (auto id = idDe(lista[i])) indice.emplace(std::move(*id), i);
  }

  bool reemplazo = false;
  std::vector<Json> nuevos;
  std::unordered_set<std::string> vistosEnLaTanda;
  for (const Json& original : tanda) {
    if (!original.is_object()) continue;
    if (reglas.fueraDeVista && reglas.fueraDeVista(original)) continue;
    Json message = original;
    // Done before the comparison with the held copy: otherwise a held message already stripped
    // would look different from the same message coming from the server.
    if (reglas.limpiarReacciones) reglas.limpiarReacciones(message);
    const auto id = idDe(message);
    if (id) {
      if (auto held = indice.find(*id); held != indice.end()) {
        if (!desdeDisco) {
          // Status and star are settled before comparing, so a server copy that differs only by an
          // older status counts as equal and the list is not reported as changed.
          sinBajarElEstado(lista[held->second], message);
          if (reglas.estrellaPosterior && reglas.estrellaPosterior(*id)) conLaEstrellaDe(lista[held->second], message);
          if (!igualProfundo(lista[held->second], message)) {
            lista[held->second] = std::move(message);
            reemplazo = true;
          }
        }
        continue;
      }
      if (!vistosEnLaTanda.insert(*id).second) continue;
    }
    if (desdeDisco) {
      if (id && reglas.quitadosLocalmente && reglas.quitadosLocalmente->contains(*id)) continue;
      // A copy stored while pending belongs to an earlier run: nothing will
      // confirm it any more.
      if (json::text(message, "status") == "pending") message["status"] = "failed";
      // Has to follow the change from pending to failed, because explicarAdjuntoDelDisco leaves
      // every other status alone.
      if (!(id && reglas.tieneEnvio && reglas.tieneEnvio(*id))) explicarAdjuntoDelDisco(message);
    }
    nuevos.push_back(std::move(message));
  }

  if (nuevos.empty()) return reemplazo;
  // An empty list takes the batch in the order it came, without looking at times.
  if (lista.empty()) {
    for (Json& message : nuevos) lista.push_back(std::move(message));
  } else {
    for (Json& message : nuevos) {
      // Looked up anew for each message, since every insertion shifts the ones behind it, and read
      // before the message is moved away.
      const std::size_t posicion = posicionCronologica(lista, creadoEn(message));
      lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(posicion), std::move(message));
    }
  }
  return true;
}

std::optional<TandaAnterior> planearTandaAnterior(const Json& mensajes, std::optional<std::int64_t> inicioContiguo) {
  if (!mensajes.is_array()) return std::nullopt;
  std::optional<std::int64_t> masViejo;
  for (const Json& message : mensajes) {
    const auto t = creadoEn(message);
    if (t && *t > 0 && (!masViejo || *t < *masViejo)) masViejo = t;
  }
  if (!masViejo) return std::nullopt;
  // When older messages are held beyond a gap, the request starts at the contiguous part. With the
  // oldest at 100 and contiguous history from 500 the edge is 500, so what lies between can be
  // fetched.
  const std::int64_t borde = inicioContiguo && *masViejo < *inicioContiguo ? *inicioContiguo : *masViejo;
  const auto enElBorde = std::count_if(mensajes.begin(), mensajes.end(), [&](const Json& message) {
    const auto t = creadoEn(message);
    return t && *t == borde;
  });
  // With 3 held messages at edge 1000, this asks for 53 before 1001: the 3 may come back and there
  // is still room for 50 others. Above 50 at the edge, a plain page strictly before it is asked
  // for.
  if (enElBorde <= kPaginaDeHistoria)
    return TandaAnterior{borde + 1, static_cast<int>(enElBorde) + kPaginaDeHistoria};
  return TandaAnterior{borde, kPaginaDeHistoria};
}

// Both parameters are taken by value so that they live in the coroutine across each co_await.
Task<std::vector<Json>> pedirDesde(PedirPagina pedir, std::optional<std::int64_t> cursor) {
  std::vector<Json> mensajes;
  std::unordered_set<std::string> vistos;
  bool otraVez = false;
  for (int vuelta = 0; vuelta < 50; ++vuelta) {
    std::optional<std::int64_t> despuesDe;
    // With cursor 1000 the first request is after 999, which brings back messages sharing
    // millisecond 1000; `vistos` drops those already collected in this call.
    if (cursor) despuesDe = otraVez ? *cursor : *cursor - 1;
    std::vector<Json> pagina = co_await pedir(despuesDe);
    std::optional<std::int64_t> tope;
    for (Json& message : pagina) {
      // Read before the duplicate check and the move, so repeated messages also count towards how
      // far the page reached.
      if (const auto t = creadoEn(message); t && (!tope || *t > *tope)) tope = t;
      const auto id = idDe(message);
      if (id && !vistos.insert(*id).second) continue;
      mensajes.push_back(std::move(message));
    }
    // A page with fewer than 50 messages is the last one, and a page without any time gives no way
    // to advance.
    if (!cursor || pagina.size() < static_cast<std::size_t>(kPaginaDeHistoria) || !tope) break;
    // Suppose 50 messages all at 1000 answer cursor 1000: the page did not advance, so the next
    // request is after 1000 itself. If that one does not pass 1000 either, the loop ends; a later
    // time moves the cursor and restores the overlap.
    if (*tope > *cursor) {
      cursor = tope;
      otraVez = false;
    } else if (otraVez) {
      break;
    } else {
      otraVez = true;
    }
  }
  co_return mensajes;
}

std::optional<std::int64_t> ultimoTsDelServer(const Json& chat) {
  std::optional<std::int64_t> ultimo;
  for (const Json& message : json::list(chat, "messages")) {
    // The time of an unconfirmed copy could push the cursor past server messages that this device
    // has yet to receive.
    if (!message.is_object() || sinConfirmar(message)) continue;
    const auto t = creadoEn(message);
    if (t && (!ultimo || *t > *ultimo)) ultimo = t;
  }
  return ultimo;
}

}  // namespace zavilo
