/*
 * Turns a menu value and its message into a running flow: a sheet, a download, a copy to the
 * clipboard or a callback of the screen. ejecutar waits for the menu to leave and goes on only if
 * this object still lives and its widget is mapped. A flow that needs members after a further wait
 * takes a life token beforehand and tests it first, because the object may be destroyed meanwhile.
 * Leaving a sheet without a choice ends its flow silently.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_de_pantalla.h"

#include "features/workspace/domain/models/message.h"

#include <gtkmm/button.h>

#include <memory>

#include "core/desktop/portapapeles.h"
#include "core/media/nombres_de_archivo.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/debug_log.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"
#include "features/multimedia/presentation/widgets/editor_de_sticker.h"
#include "features/multimedia/services/descargas.h"
#include "features/multimedia/services/guardar_medio.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"
#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_mensaje_fijado.h"
#include "features/workspace/presentation/widgets/dialogos/info_mensaje_sheet.h"
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/selectores/selector_de_chats.h"

namespace zavilo {
namespace {

constexpr Millis kTrasElMenu{100};
// One frame: the menu's layer is gone before the next dialog comes up.
constexpr Millis kTrasElCuadro{0};

}  // namespace

AccionesDePantalla::AccionesDePantalla(WorkspaceController& controller, Gtk::Widget& contexto, Clock& clock)
    : controller_(controller), contexto_(contexto), clock_(clock) {}

// Mapped rather than merely alive: a screen that is hidden but not destroyed also stops a flow.
bool AccionesDePantalla::sigueMostrada() const { return contexto_.get_mapped(); }

// Gives true when the flow may go on. The token is tested before sigueMostrada, which reads a
// member and must not run once the object is gone.
Task<bool> AccionesDePantalla::tras(Millis espera) {
  auto vida = vida_.token();
  co_await sleepFor(clock_, espera);
  co_return static_cast<bool>(vida) && sigueMostrada();
}

// Both parameters are taken by value, so they live in the coroutine through its waits, whatever
// the caller does with its own.
Task<> AccionesDePantalla::ejecutar(std::string valor, Json message) {
  if (valor == "forward") {
    if (co_await tras(kTrasElCuadro)) co_await reenviar(std::move(message));
  } else if (valor == "share") {
    if (co_await tras(kTrasElCuadro)) compartir(message);
  } else if (valor == "descargar") {
    if (co_await tras(kTrasElCuadro)) co_await descargar(std::move(message));
  } else if (valor == "crear-sticker") {
    if (co_await tras(kTrasElCuadro)) co_await crearStickerDeFoto(std::move(message));
  } else if (valor == "fijar") {
    if (co_await tras(kTrasElCuadro)) co_await fijar(std::move(message));
  } else if (valor == "info") {
    if (co_await tras(kTrasElMenu)) co_await mostrarInfoDeMensaje(contexto_, controller_, std::move(message));
  } else if (valor == "denunciar") {
    if (co_await tras(kTrasElMenu)) co_await mostrarDenunciarMensaje(contexto_, controller_, std::move(message));
  } else if (valor == "milestone") {
    if (!(co_await tras(kTrasElMenu))) co_return;
    // Asked again: the task may have come or gone while the menu was open.
    if (controller_.tareas().mensajeYaEsHito(message)) abrirTareaDeMensaje(message);
    else if (onConvertirEnTarea) onConvertirEnTarea(message);
  } else if (valor == "share_milestone") {
    // The order of the test matters: when the wait answers false, the callback is not even read,
    // since the object holding it may be gone.
    if (co_await tras(kTrasElMenu) && onCompartirComoTarea) onCompartirComoTarea(message);
  } else if (valor == "tarea_para_equipo") {
    if (co_await tras(kTrasElMenu) && onTareaParaEquipo) onTareaParaEquipo(message);
  } else {
    // An unknown value is only logged; nothing is shown.
    debugLog("[menu] ", "sin acción para " + valor);
  }
}

Task<> AccionesDePantalla::reenviar(std::optional<Json> message) {
  auto vida = vida_.token();
  const std::string abierto = json::text(controller_.activeChat(), "id");
  std::optional<std::vector<Json>> elegidos;
  co_await showChatPickerSheet(contexto_, controller_, abierto,
                               [&elegidos](std::vector<Json> chats) { elegidos = std::move(chats); });
  // The choice is unset when the sheet closed without answering and empty when it answered with no
  // chats; neither forwards anything.
  if (!vida || !elegidos || elegidos->empty()) co_return;
  std::vector<std::string> ids;
  for (const Json& chat : *elegidos) ids.push_back(json::text(chat, "id"));
  // A single message counts as one however many chats receive it: sent to three chats, cuenta is
  // still 1. Only a forwarded selection takes its count from the controller.
  int cuenta = 1;
  if (message) {
    for (const std::string& id : ids) controller_.envio().forwardMessageTo(id, *message);
  } else {
    cuenta = controller_.envio().forwardSelectedToMany(ids);
  }
  mostrarAviso(contexto_, avisoDeReenvio(cuenta, destinoDeReenvio(*elegidos)), false, "mail-forward-symbolic");
}

void AccionesDePantalla::compartir(const Json& message) {
  const std::string texto = json::text(message, "text");
  if (texto.empty()) return;
  portapapeles().setText(texto);
  mostrarAviso(contexto_, "Copiado para compartir", false, "edit-copy-symbolic");
}

Task<> AccionesDePantalla::descargar(Json message) {
  auto toaster = Toaster::maybeOf(contexto_);
  const auto url = json::optionalText(message, "mediaUrl");
  // Without a toaster to report to, nothing is downloaded.
  if (!toaster || !url || url->empty()) co_return;
  const std::string tipo = json::text(message, "type");
  const auto texto = json::optionalText(message, "text");
  std::string nombre = nombreParaGuardar(*url, tipo, texto ? std::optional<std::string_view>(*texto) : std::nullopt,
                                         clock_.nowMs());
  // The download's toasts outlive the screen: the adapter goes with the task.
  auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
  // No member is used after this wait, so no life token is taken.
  co_await guardarMedio(*avisos, std::move(nombre), *url, tipo != "file");
}

Task<> AccionesDePantalla::crearStickerDeFoto(Json message) {
  auto vida = vida_.token();
  // A photo still being sent is kept in memory with its message.
  std::vector<std::uint8_t> bytes = Message::fromMap(message).bytes.value_or(std::vector<std::uint8_t>{});
  // Bytes in memory spare the download. A failed download is logged and leaves the bytes empty,
  // just like an empty answer, so both end in the same notice below.
  if (bytes.empty()) {
    try {
      bytes = co_await bajarBytesDeMedia(json::text(message, "mediaUrl"));
    } catch (...) {
      debugLog("[stickers] ", "no pude bajar la foto: " + textoDelError(std::current_exception()));
    }
  }
  // Tested before the notice as well as before the editor, since both need contexto_.
  if (!vida || !sigueMostrada()) co_return;
  if (bytes.empty()) {
    mostrarAviso(contexto_, "No se pudo abrir la foto", true, "dialog-error-symbolic");
    co_return;
  }
  co_await crearStickerConEditor(contexto_, std::move(bytes), controller_);
}

Task<> AccionesDePantalla::fijar(Json message) {
  auto vida = vida_.token();
  // Read before the picker opens, so the pin goes to the chat the menu was used in even if another
  // becomes active meanwhile.
  const std::string chatId = json::text(controller_.activeChat(), "id");
  const auto plazo = co_await elegirPlazoDeFijado(contexto_);
  if (!plazo || !vida || !sigueMostrada()) co_return;
  const auto error = co_await controller_.fijarMensaje(chatId, std::move(message), *plazo);
  // A failure is told as long as the object lives, even when the screen has been hidden since.
  if (error && vida) mostrarAviso(contexto_, *error, true, "dialog-error-symbolic");
}

// Finds the task's place by comparing contents with the chat's list: a task equal to the second
// entry gives 1, and among equal entries the last counts. No task, or one that is not in the list,
// leaves -1 and ends in the notice.
void AccionesDePantalla::abrirTareaDeMensaje(const Json& message) {
  const auto tarea = controller_.tareas().milestoneDeMensaje(json::optionalText(message, "id"));
  const Json& tareas = json::list(controller_.activeChat(), "milestones");
  int posicion = -1;
  if (tarea)
    for (std::size_t i = 0; i < tareas.size(); ++i)
      if (json::deepEqual(tareas[i], *tarea)) posicion = static_cast<int>(i);
  if (posicion < 0) {
    mostrarAviso(contexto_, "No se encontró la tarea de este mensaje.", true, "dialog-error-symbolic");
    return;
  }
  if (onAbrirTarea) onAbrirTarea(*tarea, posicion);
}

}  // namespace zavilo
