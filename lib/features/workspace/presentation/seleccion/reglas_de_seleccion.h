#pragma once
// What the selection bar offers for the selected messages and the texts its
// actions leave behind (clipboard text, toasts, the delete-several
// question), decided without GTK so that each rule reads as a table.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// The selection as the bar needs it, asked once of the controller.
struct SeleccionParaLaBarra {
  int cantidad = 0;              // ids selected, found in the chat or not
  std::vector<Json> mensajes;    // the maps found, oldest first
  bool puedoEditarElUnico = false;
  bool unicoBorradoConTarea = false;  // the chat carries tickets and the message is a task
};

SeleccionParaLaBarra seleccionParaLaBarra(const WorkspaceController& controller);

// The buttons the bar shows besides exit and "Eliminar".
struct BotonesDeSeleccion {
  bool responder = false;
  bool editar = false;
  bool destacar = false;
  bool todosDestacados = false;
  bool copiar = false;
  bool reenviar = false;
  bool mas = false;
  bool operator==(const BotonesDeSeleccion&) const = default;
};

BotonesDeSeleccion botonesDeSeleccion(const SeleccionParaLaBarra& seleccion);

// "1 mensaje seleccionado", "<n> mensajes seleccionados".
std::string etiquetaDeSeleccion(int cantidad);

// A text that is not a media caption.
bool tieneTextoParaCopiar(const Json& message);

// One message: its text as stored. Several: "[time] sender: text" lines.
std::string textoParaCopiar(const std::vector<Json>& mensajes);

// The forward toast: the chat's name for one chat, else "<n> chats".
std::string destinoDeReenvio(const std::vector<Json>& chats);
std::string avisoDeReenvio(int mensajes, const std::string& destino);

// The toast after starring or unstarring `total` messages of which
// `errores` failed (`unError` is the single failure's own text).
struct AvisoDeSeleccion {
  std::string texto;
  bool error = false;
  bool operator==(const AvisoDeSeleccion&) const = default;
};
AvisoDeSeleccion avisoDeDestacados(bool quitando, int total, const std::vector<std::string>& errores);

// The delete-several question's body; none when nothing is unsent.
std::optional<std::string> cuerpoDeEliminarVarios(int noEnviados);

// The newest message of the chat map that can be selected, by id.
std::optional<std::string> ultimoMensajeSeleccionable(const Json& chat);

}  // namespace zavilo
