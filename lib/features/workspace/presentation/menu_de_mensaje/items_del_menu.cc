/*
 * Builds a message's menu in two steps: contextoDelMenu asks the controller for the rights and
 * states that matter, and itemsDelMenu turns that snapshot and the message's own fields into rows.
 * The builders fill the common fields of a row; bold, destructive and fixed-key marks are set on
 * it afterwards. soloElResto then filters a finished list by valor, so a valor changed in
 * itemsDelMenu must change there as well.
 */
#include "features/workspace/presentation/menu_de_mensaje/items_del_menu.h"

#include "core/media/nombres_de_archivo.h"
#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

bool idDeTexto(const Json& message) {
  const Json* id = json::find(message, "id");
  return id && id->is_string() && !id->get<std::string>().empty();
}

bool esUnoDe(const std::string& tipo, std::initializer_list<const char*> tipos) {
  for (const char* t : tipos)
    if (tipo == t) return true;
  return false;
}

ItemDeMenu accion(std::string valor, std::string etiqueta, std::string icono, MomentoDeAccion momento) {
  ItemDeMenu item;
  item.valor = std::move(valor);
  item.etiqueta = std::move(etiqueta);
  item.icono = std::move(icono);
  item.momento = momento;
  return item;
}

ItemDeMenu divisor() {
  ItemDeMenu item;
  item.tipo = ItemDeMenu::Tipo::divisor;
  return item;
}

// Needs one of the user's own messages with a non-empty text id and a status that is neither
// pending nor failed; system and deleted messages are excluded.
bool puedeVerInfo(const Json& m) {
  const std::string status = json::text(m, "status");
  return json::flag(m, "isMe") && json::text(m, "type") != "system" && !json::flag(m, "deleted") && idDeTexto(m) &&
         status != "pending" && status != "failed";
}

// A message with a task island beside it does not need the task item.
bool llevaIslaDeTarea(const ContextoDelMenu& c) {
  const Json& m = c.message;
  const std::string status = json::text(m, "status");
  // The status counts only on the user's own messages, so somebody else's message marked failed
  // does not lose its island for that.
  const bool noEnviado = json::flag(m, "isMe") && (status == "pending" || status == "failed");
  return c.llevaTickets && json::text(m, "type") != "system" && !json::flag(m, "deleted") && !noEnviado;
}

}  // namespace

ContextoDelMenu contextoDelMenu(const WorkspaceController& controller, Json message, bool equiposActivos) {
  const Json& chat = controller.activeChat();
  ContextoDelMenu c;
  const auto id = json::optionalText(message, "id");
  const auto mediaUrl = json::optionalText(message, "mediaUrl");
  c.puedeReaccionar = controller.puedoReaccionarEn(chat);
  c.llevaTickets = TareasDelWorkspace::llevaTickets(chat);
  c.esGrupo = json::flag(chat, "isGroup");
  c.equiposActivos = equiposActivos;
  c.yaEsTarea = controller.tareas().mensajeYaEsHito(message);
  // This task lookup goes by the message id, apart from yaEsTarea above, which is asked with the
  // whole message; the two flags drive different rows.
  const auto tarea = controller.tareas().milestoneDeMensaje(id);
  c.tareaEnElChat = tarea.has_value();
  if (tarea) {
    const std::string yo(trim(controller.profileName));
    // Assignees are matched by trimmed name against the profile name, so one equal entry is enough
    // to withhold the "Yo me encargo" row.
    for (const std::string& nombre : json::textList(*tarea, "assignees"))
      if (trim(nombre) == yo) c.yaSoyResponsable = true;
  }
  c.stickerFavorito = controller.stickers().esStickerFavorito(mediaUrl);
  c.tengoSticker = controller.stickers().tengoSticker(mediaUrl);
  c.puedoFijar = controller.puedoFijarMensajes(chat);
  const auto fijado = controller.mensajeFijadoDe(json::text(chat, "id"));
  // A message without an id does not count as pinned, even when its chat has a pin.
  c.fijadoEnVigor = fijado && id && fijado->messageId == *id;
  c.puedoEditar = controller.puedoEditar(message);
  c.conectado = controller.trabajaConServidor();
  // Moved in last, because the calls above still read message.
  c.message = std::move(message);
  return c;
}

std::vector<ItemDeMenu> itemsDelMenu(const ContextoDelMenu& c) {
  using M = MomentoDeAccion;
  const Json& m = c.message;
  const std::string tipo = json::text(m, "type");
  const std::string texto = json::text(m, "text");
  const std::string mediaUrl = json::text(m, "mediaUrl");
  std::vector<ItemDeMenu> items;

  if (c.puedeReaccionar) {
    ItemDeMenu fila;
    fila.tipo = ItemDeMenu::Tipo::reacciones;
    items.push_back(fila);
    items.push_back(divisor());
  }
  if (c.llevaTickets) {
    // An existing task wins over the group wording: in a group with teams active, a message that
    // is already a task still reads "Abrir tarea".
    const std::string etiqueta = c.yaEsTarea                        ? "Abrir tarea"
                                 : (c.esGrupo && c.equiposActivos) ? "Tarea en este grupo"
                                                                   : "Convertir en tarea";
    auto item = accion("milestone", etiqueta, c.yaEsTarea ? "flag-filled" : "flag-outline", M::tras100ms);
    item.negrita = true;
    items.push_back(item);
  }
  // Does not depend on llevaTickets, so this row can follow the milestone row or come before
  // share_milestone.
  if (c.esGrupo && c.equiposActivos && tipo != "system") {
    auto item = accion("tarea_para_equipo", "Pedir a otro equipo", "add-box-outline", M::tras100ms);
    item.negrita = true;
    item.clave = "menu-crear-tarea-para-equipo";
    items.push_back(item);
  }
  if (c.llevaTickets && c.tareaEnElChat && !c.yaSoyResponsable) {
    auto item = accion("me_encargo", "Yo me encargo", "raised-hand-outline", M::tras100ms);
    item.negrita = true;
    items.push_back(item);
  }
  // The exact opposite of the milestone condition: a message gets one of the two rows, so the
  // divider below has a task row before it even without reactions.
  if (!c.llevaTickets) {
    auto item = accion("share_milestone", "Compartir como tarea", "share", M::tras100ms);
    item.negrita = true;
    items.push_back(item);
  }
  items.push_back(divisor());

  // Text that comes with an image, audio, video, file or sticker gets no copy row, though the
  // share row further down takes any non-empty text.
  if (!texto.empty() && !esUnoDe(tipo, {"image", "audio", "video", "file", "sticker"}))
    items.push_back(accion("copy", "Copiar", "copy", M::enseguida));
  if (tipo == "sticker" && !mediaUrl.empty()) {
    items.push_back(accion("sticker-favorito", c.stickerFavorito ? "Quitar de favoritos" : "Agregar a favoritos",
                           c.stickerFavorito ? "star-filled" : "star-outline", M::enseguida));
  }
  const Json* bytes = json::find(m, "bytes");
  // Either binary bytes held in the message or a media URL is enough as the source of the sticker.
  if (tipo == "image" && ((bytes && bytes->is_binary()) || !mediaUrl.empty()))
    items.push_back(accion("crear-sticker", "Crear sticker", "sparkles", M::trasElCuadro));
  if (tipo == "sticker" && !c.tengoSticker)
    items.push_back(accion("adopt-sticker", "Agregar a mis stickers", "add-reaction-outline", M::enseguida));
  items.push_back(accion("reply", "Responder", "reply", M::enseguida));
  const bool fijable = WorkspaceController::sePuedeFijar(m);
  if (c.puedoFijar && fijable) {
    auto item = c.fijadoEnVigor ? accion("desfijar", "Desfijar", "pin-filled", M::trasElCuadro)
                                : accion("fijar", "Fijar", "pin-outline", M::trasElCuadro);
    item.clave = "menu-mensaje-fijar";
    items.push_back(item);
  }
  const bool destacado = WorkspaceController::esDestacado(m);
  // A highlighted message keeps this row even when it is not pinnable, so the highlight can still
  // be removed; adding one requires fijable.
  if (fijable || destacado) {
    auto item = destacado ? accion("quitar_destacado", "Quitar destacado", "flor-filled", M::trasElCuadro)
                          : accion("destacar", "Destacar", "flor-outline", M::trasElCuadro);
    item.clave = "menu-mensaje-destacar";
    items.push_back(item);
  }
  if (mensajeSeleccionable(m)) items.push_back(accion("select", "Seleccionar", "checklist", M::enseguida));
  items.push_back(accion("forward", "Reenviar", "forward", M::trasElCuadro));
  if (sePuedeDescargar(m)) items.push_back(accion("descargar", "Descargar", "download", M::trasElCuadro));
  if (!texto.empty()) items.push_back(accion("share", "Compartir", "share", M::trasElCuadro));
  if (puedeVerInfo(m)) items.push_back(accion("info", "Info del mensaje", "info-outline", M::tras100ms));
  if (c.puedoEditar) {
    auto item = accion("editar", "Editar", "pencil-outline", M::tras100ms);
    item.negrita = true;
    items.push_back(item);
  }
  // Needs somebody else's message that is not deleted and carries a senderId, and a controller
  // working with a server.
  if (!json::flag(m, "isMe") && !json::flag(m, "deleted") && json::find(m, "senderId") && c.conectado) {
    auto item = accion("denunciar", "Denunciar", "flag-outline", M::tras100ms);
    item.destructivo = item.negrita = true;
    item.clave = "menu-mensaje-denunciar";
    items.push_back(item);
  }
  // Added without a condition, so the full list ends with this row and is not empty.
  auto eliminar = accion("eliminar", "Eliminar", "trash-outline", M::tras100ms);
  eliminar.destructivo = eliminar.negrita = true;
  items.push_back(eliminar);
  return items;
}

std::vector<ItemDeMenu> soloElResto(const std::vector<ItemDeMenu>& items, const ContextoDelMenu& c) {
  const bool isla = llevaIslaDeTarea(c);
  const bool borrado = json::flag(c.message, "deleted");
  std::vector<ItemDeMenu> resto;
  for (const ItemDeMenu& item : items) {
    if (item.tipo == ItemDeMenu::Tipo::reacciones) continue;
    if (item.tipo == ItemDeMenu::Tipo::divisor) {
      // A divider is kept only after a row that stayed. When the reaction row goes, its divider
      // finds resto empty and goes too; if the island then removes the only task row, the second
      // divider is dropped the same way.
      if (!resto.empty() && resto.back().tipo != ItemDeMenu::Tipo::divisor) resto.push_back(item);
      continue;
    }
    if (esUnoDe(item.valor, {"reply", "editar", "eliminar", "forward", "select"})) continue;
    if (isla && item.valor == "milestone") continue;
    // A deleted message has no island by llevaIslaDeTarea, so the line above does not take its
    // milestone row. In a chat without tickets neither task row exists, and the result for a
    // deleted message is empty.
    if (borrado && item.valor != "milestone" && item.valor != "me_encargo") continue;
    resto.push_back(item);
  }
  while (!resto.empty() && resto.back().tipo == ItemDeMenu::Tipo::divisor) resto.pop_back();
  return resto;
}

std::vector<std::string> etiquetasDe(const std::vector<ItemDeMenu>& items) {
  std::vector<std::string> out;
  for (const ItemDeMenu& item : items) {
    switch (item.tipo) {
      case ItemDeMenu::Tipo::reacciones: out.emplace_back("(reacciones)"); break;
      case ItemDeMenu::Tipo::divisor: out.emplace_back("-"); break;
      case ItemDeMenu::Tipo::accion: out.push_back(item.etiqueta); break;
    }
  }
  return out;
}

// Built on the first call and kept, so the returned reference stays valid between calls.
const std::vector<std::string>& reaccionesRapidas() {
  static const std::vector<std::string> emojis{"👍", "❤️", "😂", "😮", "😢", "🙏"};
  return emojis;
}

}  // namespace zavilo
