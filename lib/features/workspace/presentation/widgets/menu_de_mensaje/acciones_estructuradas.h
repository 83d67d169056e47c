#pragma once
// What the buttons of event, poll, contact and location bubbles do for the
// screen: answer, edit or cancel an event, add it to the calendar, vote and
// follow the votes, write to a shared contact, open a place in a map.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/presentation/contenidos/estructurados.h"
#include "features/workspace/presentation/widgets/dialogos/asistencia_sheet.h"

namespace zavilo {

class WorkspaceController;

// Reads a message again by the chat it was opened in and its id.
using LectorDeMensaje = std::function<std::optional<Json>()>;

class AccionesEstructuradas {
 public:
  // `contexto` is a widget of the screen: its life is the "still shown".
  AccionesEstructuradas(WorkspaceController& controller, Gtk::Widget& contexto);

  // The attendance sheet, the event editor and the votes sheet belong to
  // other screens: the screen hands them in.
  using Asistencia = DatosDeAsistencia;
  std::function<Task<>(Asistencia)> mostrarAsistencia;
  std::function<Task<std::optional<Evento>>(Evento inicial)> editarEvento;
  std::function<Task<>(std::vector<Notifier*> cambios, std::function<std::optional<Encuesta>()> encuesta)> mostrarVotos;
  // The direct chat that writing to a contact opened.
  std::function<void()> alAbrirChatDirecto;

  Task<> accionDeEvento(Json message, contenidos::AccionDeEvento accion);
  void agregarEventoAlCalendario(const Json& message);
  Task<> votarEncuesta(std::string messageId, std::string optionId);
  Task<> verVotos(Json message);
  Task<> escribirleAContacto(Json message);
  void abrirUbicacion(const Json& message);

  // The first chat with `chatId`, then its first message with `messageId`.
  std::optional<Json> mensajeVivo(const std::string& chatId, const std::string& messageId) const;

 private:
  bool sigueMostrada() const;
  void error(const std::string& texto, std::optional<std::string> descripcion = std::nullopt);
  Task<bool> confirmarCancelacion();

  WorkspaceController& controller_;
  Gtk::Widget& contexto_;
  Alive vida_;
};

}  // namespace zavilo
