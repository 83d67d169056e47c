#pragma once
// The items of a message's context menu as plain data: which rows a message
// of a kind gets, given the open chat and the user's rights, in their fixed
// order with the dividers between groups, and the reduced list the
// selection bar opens for one selected message.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// When an item's action runs after the tap.
enum class MomentoDeAccion { enseguida, trasElCuadro, tras100ms };

// One row: the reaction row and dividers have no value.
struct ItemDeMenu {
  enum class Tipo { reacciones, divisor, accion };
  Tipo tipo = Tipo::accion;
  std::string valor;
  std::string etiqueta;
  std::string icono;
  bool destructivo = false;
  bool negrita = false;
  std::string clave;  // the fixed key of a few rows, else empty
  MomentoDeAccion momento = MomentoDeAccion::enseguida;
  bool operator==(const ItemDeMenu&) const = default;
};

// What the menu needs to know of the message, its chat and the user, asked
// once when it opens.
struct ContextoDelMenu {
  Json message;
  bool puedeReaccionar = false;
  bool llevaTickets = false;
  bool esGrupo = false;
  bool equiposActivos = false;
  bool yaEsTarea = false;
  bool tareaEnElChat = false;
  bool yaSoyResponsable = false;
  bool stickerFavorito = false;
  bool tengoSticker = false;
  bool puedoFijar = false;
  bool fijadoEnVigor = false;
  bool puedoEditar = false;
  bool conectado = false;
};

// Reads the context from the controller for the active chat.
ContextoDelMenu contextoDelMenu(const WorkspaceController& controller, Json message, bool equiposActivos);

// Every row the message gets, in order.
std::vector<ItemDeMenu> itemsDelMenu(const ContextoDelMenu& contexto);
// The selection bar's list: no reactions, no reply, edit, delete, forward or
// select; no task item beside a task island; only the task rows of a deleted
// message; no divider at either end or twice in a row.
std::vector<ItemDeMenu> soloElResto(const std::vector<ItemDeMenu>& items, const ContextoDelMenu& contexto);

// The labels of the rows, the reaction row as "(reacciones)" and dividers as
// "-", for reading a list at a glance.
std::vector<std::string> etiquetasDe(const std::vector<ItemDeMenu>& items);

// The quick reactions, in order.
const std::vector<std::string>& reaccionesRapidas();

}  // namespace zavilo
