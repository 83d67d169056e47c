/*
 * Decides which buttons the selection bar offers and words the texts of its actions. The
 * controller is asked once for a snapshot, and the button rules then work on that snapshot and on
 * static checks over the message maps. A selection of one follows its own branch: replying,
 * editing and the extra menu belong to it, copying and starring to larger selections, and
 * forwarding to both. The text functions depend only on the counts, maps and errors passed to
 * them.
 */
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"

#include <algorithm>
#include <array>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// A text of nothing but white space does not count, so such a message can be forwarded only when
// it has a mediaUrl.
bool esReenviable(const Json& m) {
  return !EnvioDeMensajes::esNoEnviado(m) &&
         (!trim(json::text(m, "text")).empty() || json::optionalText(m, "mediaUrl").has_value());
}

}  // namespace

SeleccionParaLaBarra seleccionParaLaBarra(const WorkspaceController& controller) {
  SeleccionParaLaBarra s;
  s.cantidad = controller.selectedMessageCount();
  s.mensajes = controller.seleccionadosEnOrden();
  // These answers are asked only when exactly one map was found; otherwise both keep their false
  // defaults.
  if (s.mensajes.size() == 1) {
    const Json& unico = s.mensajes.front();
    s.puedoEditarElUnico = controller.puedoEditar(unico);
    // The ticket check comes first, so the task lookup runs only for chats that carry tickets.
    // Whether the message is deleted is not tested here: botonesDeSeleccion combines the two.
    s.unicoBorradoConTarea =
        TareasDelWorkspace::llevaTickets(controller.activeChat()) && controller.tareas().mensajeYaEsHito(unico);
  }
  return s;
}

BotonesDeSeleccion botonesDeSeleccion(const SeleccionParaLaBarra& s) {
  BotonesDeSeleccion b;
  const auto& ms = s.mensajes;
  // std::all_of is true for an empty range, so without the emptiness test a selection whose
  // messages were not found would offer forwarding.
  b.reenviar = !ms.empty() && std::all_of(ms.begin(), ms.end(), esReenviable);
  // Both numbers must be 1. With two ids selected and only one found, cantidad is 2 and the rules
  // for several messages apply to the one map; with one id and no map, every button ends up off.
  if (s.cantidad == 1 && ms.size() == 1) {
    const Json& m = ms.front();
    const bool borrado = json::flag(m, "deleted");
    b.responder = !EnvioDeMensajes::esNoEnviado(m) && !borrado;
    b.editar = s.puedoEditarElUnico;
    // A deleted message keeps the extra menu only through its task. The return below leaves
    // copying and starring off for a single message.
    b.mas = !borrado || s.unicoBorradoConTarea;
    return b;
  }
  b.copiar = !ms.empty() && std::all_of(ms.begin(), ms.end(), tieneTextoParaCopiar);
  b.destacar = !ms.empty() && std::all_of(ms.begin(), ms.end(), [](const Json& m) {
                 return WorkspaceController::sePuedeFijar(m) || WorkspaceController::esDestacado(m);
               });
  b.todosDestacados = b.destacar && std::all_of(ms.begin(), ms.end(), WorkspaceController::esDestacado);
  return b;
}

std::string etiquetaDeSeleccion(int cantidad) {
  return cantidad == 1 ? "1 mensaje seleccionado" : std::to_string(cantidad) + " mensajes seleccionados";
}

bool tieneTextoParaCopiar(const Json& message) {
  // The type tells a caption from a message text, so any type outside this list counts as text.
  // The text is not trimmed here, so white space alone is enough, unlike in esReenviable.
  static constexpr std::array<std::string_view, 5> kMedios{"image", "audio", "video", "file", "sticker"};
  const std::string tipo = json::text(message, "type");
  return !json::text(message, "text").empty() && std::find(kMedios.begin(), kMedios.end(), tipo) == kMedios.end();
}

std::string textoParaCopiar(const std::vector<Json>& mensajes) {
  if (mensajes.size() == 1) return json::text(mensajes.front(), "text");
  std::string salida;
  for (std::size_t i = 0; i < mensajes.size(); ++i) {
    const Json& m = mensajes[i];
    const std::string hora(trim(json::text(m, "time")));
    const std::string quien(trim(json::text(m, "sender")));
    // Time and sender may each be blank, which gives "[10:32] Ana: hola", "[10:32] hola", "Ana:
    // hola" or plain "hola", with no stray space in front.
    std::string prefijo = hora.empty() ? "" : "[" + hora + "]";
    if (!quien.empty()) prefijo += (prefijo.empty() ? "" : " ") + quien + ":";
    if (i > 0) salida += "\n";
    salida += prefijo.empty() ? json::text(m, "text") : prefijo + " " + json::text(m, "text");
  }
  return salida;
}

std::string destinoDeReenvio(const std::vector<Json>& chats) {
  if (chats.size() == 1) return json::text(chats.front(), "name");
  return std::to_string(chats.size()) + " chats";
}

std::string avisoDeReenvio(int mensajes, const std::string& destino) {
  if (mensajes == 1) return "Reenviado a " + destino;
  return std::to_string(mensajes) + " mensajes reenviados a " + destino;
}

AvisoDeSeleccion avisoDeDestacados(bool quitando, int total, const std::vector<std::string>& errores) {
  const int k = static_cast<int>(errores.size());
  // Any failure decides the toast, whichever way the stars were changing. Two errors among five
  // messages give "No se pudo con 2 de los 5 mensajes"; a single message shows its own error
  // instead.
  if (k > 0) {
    if (total == 1) return {errores.front(), true};
    return {"No se pudo con " + std::to_string(k) + " de los " + std::to_string(total) + " mensajes", true};
  }
  if (quitando)
    return {total == 1 ? "Se quitó el destacado" : "Se quitó el destacado a " + std::to_string(total) + " mensajes",
            false};
  return {total == 1 ? "Mensaje destacado" : std::to_string(total) + " mensajes destacados", false};
}

std::optional<std::string> cuerpoDeEliminarVarios(int noEnviados) {
  if (noEnviados <= 0) return std::nullopt;
  if (noEnviados == 1) return "El que no se envió se borra solo de este dispositivo.";
  return "Los " + std::to_string(noEnviados) + " que no se enviaron se borran solo de este dispositivo.";
}

std::optional<std::string> ultimoMensajeSeleccionable(const Json& chat) {
  const Json& mensajes = json::list(chat, "messages");
  // The search runs from the back because the newest messages are at the end; messages that cannot
  // be selected are stepped over.
  for (auto it = mensajes.rbegin(); it != mensajes.rend(); ++it)
    if (mensajeSeleccionable(*it)) return json::text(*it, "id");
  return std::nullopt;
}

}  // namespace zavilo
