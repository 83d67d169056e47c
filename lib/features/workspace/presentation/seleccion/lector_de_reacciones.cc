/*
 * Reads one message's reactions out of the chat maps in the form the reactions panel needs. The
 * lookup goes from chat to message to its list of reactions and ends with none at the first step
 * that fails. What survives is handed to ReaccionesDeMensaje::desde together with a member
 * directory taken from the same chat. The filter check then works on the groups of such a summary.
 */
#include "features/workspace/presentation/seleccion/lector_de_reacciones.h"

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// Only a value that is a text: an id or a picture given as a number is none.
std::optional<std::string> textoDe(const Json& mapa, std::string_view clave) {
  const Json* v = json::find(mapa, clave);
  return v ? json::asString(*v) : std::nullopt;
}

}  // namespace

DirectorioDeMiembros directorioDeMiembros(const Json& chat) {
  DirectorioDeMiembros miembros;
  for (const Json& m : json::list(chat, "members")) {
    const Json* id = json::find(m, "id");
    // The id is the directory's key, so a member without a text id is skipped; one without a name
    // still gets an entry, with an empty name.
    if (!id || !id->is_string()) continue;
    const Json* nombre = json::find(m, "name");
    const std::string escrito = nombre ? json::asText(*nombre).value_or("") : "";
    miembros[id->get<std::string>()] = MiembroDelDirectorio{std::string(trim(escrito)), textoDe(m, "avatarUrl")};
  }
  return miembros;
}

std::optional<ReaccionesDeMensaje> reaccionesParaElPanel(const std::vector<const Json*>& chats,
                                                         const std::string& chatId, const std::string& messageId,
                                                         std::optional<std::string> miId) {
  const Json* chat = nullptr;
  for (const Json* c : chats)
    if (c && json::text(*c, "id") == chatId) {
      chat = c;
      break;
    }
  if (!chat) return std::nullopt;
  const Json* mensaje = nullptr;
  // An optional without a value never equals a string, so a message with no text id is passed over
  // even when messageId is empty.
  for (const Json& m : json::list(*chat, "messages"))
    if (textoDe(m, "id") == messageId) {
      mensaje = &m;
      break;
    }
  if (!mensaje || json::flag(*mensaje, "deleted")) return std::nullopt;
  const Json& lista = json::list(*mensaje, "reactions");
  if (lista.empty()) return std::nullopt;
  // Only maps go on: anything else in the list is dropped, never fatal.
  Json reacciones = Json::array();
  for (const Json& r : lista)
    if (r.is_object()) reacciones.push_back(r);
  const auto mia = textoDe(*mensaje, "myReaction");
  // The two views borrow from mia and miId, so both strings must stay alive until desde has
  // returned.
  std::optional<std::string_view> miaVista;
  if (mia) miaVista = *mia;
  std::optional<std::string_view> idVista;
  if (miId) idVista = *miId;
  auto resumen = ReaccionesDeMensaje::desde(reacciones, miaVista, idVista, directorioDeMiembros(*chat));
  // The stored list was not empty, but its entries may all have been unusable, so the finished
  // summary is checked again.
  if (!resumen.isNotEmpty()) return std::nullopt;
  return resumen;
}

std::optional<std::string> filtroEfectivo(const ReaccionesDeMensaje& reacciones,
                                          const std::optional<std::string>& guardado) {
  // A filter whose emoji no longer has a group counts as none, so the panel is not narrowed to a
  // group that is gone. The stored value itself is not changed here.
  if (!guardado) return std::nullopt;
  for (const GrupoDeReaccion& g : reacciones.grupos())
    if (g.emoji == *guardado) return guardado;
  return std::nullopt;
}

}  // namespace zavilo
