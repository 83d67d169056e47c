/*
 * Turns the controller's message selection into a bar of actions, and runs the flows that copy,
 * star or react to messages. Leaving and deleting are always on the bar; the other actions depend
 * on what botonesDeSeleccion permits and on whether one message or several are selected. The bar's
 * callbacks start coroutines with spawn and do not wait for them, so a flow that uses this object
 * after a wait first takes a token of `vida_` and checks it on return.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/seleccion_y_reacciones.h"

#include <gtkmm/window.h>

#include "core/desktop/portapapeles.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/seleccion/lector_de_reacciones.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_de_pantalla.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/menu_de_mensaje.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/panel_de_reacciones.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[seleccion] ";
constexpr int kAltoDelSelector = 340;

}  // namespace

SeleccionYReacciones::SeleccionYReacciones(WorkspaceController& controller, Gtk::Widget& contexto,
                                           AccionesDeMensaje& menu, AccionesDePantalla& pantalla)
    : controller_(controller), contexto_(contexto), menu_(menu), pantalla_(pantalla) {}

// Being mapped is the test, so a screen that still exists but is hidden counts as not shown.
bool SeleccionYReacciones::sigueMostrada() const { return contexto_.get_mapped(); }

// The callbacks carry copies of the messages selected at this moment, so a bar serves only the
// selection it was built from.
BarraDeSeleccion& SeleccionYReacciones::construirBarra(bool escritorio) {
  const SeleccionParaLaBarra seleccion = seleccionParaLaBarra(controller_);
  const BotonesDeSeleccion botones = botonesDeSeleccion(seleccion);
  AccionesDeLaBarra a;
  a.salir = [this] { controller_.clearMessageSelection(); };
  a.eliminar = [this] { spawn(menu_.confirmarEliminarSeleccion(), kTag); };
  if (botones.reenviar) a.reenviar = [this] { spawn(pantalla_.reenviar(std::nullopt), kTag); };
  // Both counts must be one: a count of 1 with no message behind it takes the other branch, and
  // front() is not called on an empty list.
  const bool unico = seleccion.cantidad == 1 && seleccion.mensajes.size() == 1;
  if (unico) {
    const Json m = seleccion.mensajes.front();
    if (botones.responder)
      a.responder = [this, m] {
        // The reply uses the closure's own copy of the message, so the selection can be cleared
        // first.
        controller_.clearMessageSelection();
        controller_.envio().startReply(m);
        if (menu_.enfocarCompositor) menu_.enfocarCompositor();
      };
    if (botones.editar)
      a.editar = [this, m] {
        controller_.clearMessageSelection();
        spawn(menu_.iniciarEdicion(m), kTag);
      };
    if (botones.mas)
      a.mas = [this, m](Gdk::Rectangle caja) {
        // Places the menu at the box's lower edge, 40 px in from its right: x 300, y 10, width 48
        // and height 40 give (308, 50).
        spawn(menu_.abrirMenu(m, caja.get_x() + caja.get_width() - 40, caja.get_y() + caja.get_height(), true), kTag);
      };
  } else {
    const std::vector<Json> mensajes = seleccion.mensajes;
    if (botones.copiar) a.copiar = [this, mensajes] { copiarSeleccionados(mensajes); };
    if (botones.destacar) {
      // The same flag goes to the bar and into the tap, so the tap acts on the state the bar was
      // given.
      a.todosDestacados = botones.todosDestacados;
      a.destacar = [this, todos = botones.todosDestacados] { spawn(destacarSeleccionados(todos), kTag); };
    }
  }
  return *Gtk::make_managed<BarraDeSeleccion>(unico ? 1 : seleccion.cantidad, std::move(a), !escritorio);
}

void SeleccionYReacciones::empezarSeleccion(const Json& message) {
  // System notices are never selected, whoever asks.
  if (!mensajeSeleccionable(message)) return;
  const Json* id = json::find(message, "id");
  // The toggle would unselect a message already selected, so that case leaves here, as does a
  // message whose id is not a string.
  if (!id || !id->is_string() || controller_.isMessageSelected(id->get<std::string>())) return;
  // The topmost ancestor is not a window while the widget is outside one, hence the checked cast.
  if (auto* ventana = dynamic_cast<Gtk::Window*>(contexto_.get_toplevel())) ventana->unset_focus();
  if (vibrar) vibrar();
  controller_.toggleMessageSelection(id->get<std::string>());
}

std::optional<std::string> SeleccionYReacciones::ultimoMensajeSeleccionable() const {
  // The qualifier reaches the free function; without it the name would find this method, which
  // takes no arguments.
  return zavilo::ultimoMensajeSeleccionable(controller_.activeChat());
}

void SeleccionYReacciones::copiarSeleccionados(const std::vector<Json>& mensajes) {
  portapapeles().setText(textoParaCopiar(mensajes));
  controller_.clearMessageSelection();
  mostrarAviso(contexto_, mensajes.size() == 1 ? "Mensaje copiado" : "Mensajes copiados", false, "edit-copy-symbolic");
}

Task<> SeleccionYReacciones::destacarSeleccionados(bool todosDestacados) {
  auto vida = vida_.token();
  const std::string chat = json::text(controller_.activeChat(), "id");
  std::vector<Json> objetivos;
  // Only messages in that state are toggled: with three selected, one of them starred, and false
  // given, two are toggled and the starred one keeps its star.
  for (const Json& m : controller_.seleccionadosEnOrden())
    if (WorkspaceController::esDestacado(m) == todosDestacados) objetivos.push_back(m);
  // The targets have to be copied out before this, since they are read from the selection.
  controller_.clearMessageSelection();
  // All at once, joined before the one toast.
  std::vector<Task<std::optional<std::string>>> pedidos;
  for (const Json& m : objetivos) pedidos.push_back(controller_.alternarDestacado(chat, m));
  std::vector<std::string> errores;
  // Waiting in the order of the messages keeps the errors in that order too; a request without an
  // error yields nothing.
  for (auto& pedido : pedidos)
    if (auto error = co_await std::move(pedido)) errores.push_back(*error);
  // The token comes first, because the second check reads a member of this object. All requests
  // have been waited for by now, so only the toast is skipped.
  if (!vida || !sigueMostrada()) co_return;
  const AvisoDeSeleccion texto = avisoDeDestacados(todosDestacados, static_cast<int>(objetivos.size()), errores);
  mostrarAviso(contexto_, texto.texto, texto.error, texto.error ? "dialog-error-symbolic" : "emblem-ok-symbolic");
}

// The chat and message ids are fixed at opening, so the panel keeps to this message even if
// another chat becomes the active one.
Task<> SeleccionYReacciones::verReacciones(const Gtk::Widget& burbuja, Json message) {
  const std::string chatId = json::text(controller_.activeChat(), "id");
  const Json* id = json::find(message, "id");
  if (!id || !id->is_string()) co_return;
  const std::string messageId = id->get<std::string>();
  std::function<void()> sumar;
  std::function<void(const std::string&)> quitar;
  // Permission is asked once, at opening. Without it both functions stay empty and the panel
  // offers neither the add chip nor a removal.
  if (controller_.puedoReaccionarEn(controller_.activeChat())) {
    sumar = [this, messageId] { spawn(elegirReaccion(messageId), kTag); };
    quitar = [this, messageId](const std::string& emoji) { controller_.reactToMessage(messageId, emoji); };
  }
  // Looks the message up by its ids at each reading, as `message` is a copy from the moment of
  // opening.
  auto lector = [this, chatId, messageId] {
    return reaccionesParaElPanel(controller_.chatsEnOrden(), chatId, messageId, controller_.myUserId());
  };
  co_await mostrarPanelDeReacciones(contexto_, std::move(sumar), std::move(quitar), burbuja,
                                    {&controller_, &controller_.avisoMensajes}, std::move(lector));
}

// The id is taken by value because a spawned coroutine can outlast the caller's string.
Task<> SeleccionYReacciones::elegirReaccion(std::string messageId) {
  auto vida = vida_.token();
  Navegador* navegador = Navegador::de(contexto_);
  if (!navegador) co_return;
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  contenido.set_name("hoja-de-reaccion");
  contenido.set_size_request(-1, kAltoDelSelector);
  contenido.get_style_context()->add_class("zavilo-superficie");
  // The picker is packed inside `contenido`, so the captured reference holds whenever it calls
  // back; the chosen emoji travels as the sheet's result to the wait below.
  contenido.pack_start(WorkspaceDialogs::selectorDeEmojis({}, [&contenido](const std::string& emoji) {
    cerrarSiSigueAbierta(contenido, emoji);
  }),
                       Gtk::PACK_EXPAND_WIDGET);
  contenido.show_all();
  const auto emoji = co_await navegador->abrir<std::string>(Capa::hoja, hojaInferior(contenido));
  // A dismissed sheet gives no emoji, and this object may have gone while the sheet was open.
  if (emoji && vida) controller_.reactToMessage(messageId, *emoji);
}

Task<> SeleccionYReacciones::mostrarSoloReacciones(double x, double y, Json message) {
  auto vida = vida_.token();
  const auto id = json::find(message, "id");
  const std::optional<std::string> messageId =
      id && id->is_string() ? std::optional(id->get<std::string>()) : std::nullopt;
  // A message without a string id sets nothing here, so no row is tinted, yet the menu still
  // opens.
  menu_.menuAbierto.setValue(messageId);
  ItemDeMenu fila;
  fila.tipo = ItemDeMenu::Tipo::reacciones;
  const auto eleccion = co_await mostrarMenuDeMensaje(contexto_, x, y, {fila}, false);
  if (!vida) co_return;
  // Cleared before the full choice opens, so the tint lasts only as long as this menu.
  menu_.menuAbierto.setValue(std::nullopt);
  if (!eleccion || !messageId) co_return;
  // A choice without an emoji is "Más emojis" and goes on to the full picker.
  if (eleccion->reaccion) controller_.reactToMessage(*messageId, *eleccion->reaccion);
  else co_await elegirReaccion(*messageId);
}

}  // namespace zavilo
