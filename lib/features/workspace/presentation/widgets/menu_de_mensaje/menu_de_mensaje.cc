/*
 * Shows the menu of one message and carries out the row that was picked, including the dialogs for
 * editing and deleting. abrirMenu builds the rows, waits for mostrarMenuDeMensaje and either sends
 * a reaction or passes the row's value to ejecutar, which picks the branch for it. Each dialog
 * closes with a string, and closing without one means no answer. The coroutines suspend while
 * menus, dialogs and controller calls are pending, so they take a token of vida_ beforehand and
 * test it before touching members again. Deleting a selection joins the single-message path when
 * just one message is selected.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/menu_de_mensaje.h"

#include <algorithm>

#include <atkmm/object.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/textview.h>

#include "core/desktop/portapapeles.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"
#include "features/workspace/presentation/widgets/selectores/texto_largo.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[menu] ";

// Theme icon names for the roles the rows name.
std::string iconoDe(const std::string& rol) {
  // Built on the first call and kept. The outline and filled roles of flag, pin and flor share one
  // icon; only the star pair changes its drawing.
  static const std::map<std::string, std::string> iconos{
      {"copy", "edit-copy-symbolic"},           {"reply", "mail-reply-sender-symbolic"},
      {"forward", "mail-forward-symbolic"},     {"download", "document-save-symbolic"},
      {"share", "emblem-shared-symbolic"},      {"info-outline", "dialog-information-symbolic"},
      {"pencil-outline", "document-edit-symbolic"}, {"trash-outline", "user-trash-symbolic"},
      {"checklist", "object-select-symbolic"},  {"flag-outline", "mail-mark-important-symbolic"},
      {"flag-filled", "mail-mark-important-symbolic"},         {"pin-outline", "view-pin-symbolic"},
      {"pin-filled", "view-pin-symbolic"},      {"flor-outline", "starred-symbolic"},
      {"flor-filled", "starred-symbolic"},      {"star-outline", "non-starred-symbolic"},
      {"star-filled", "starred-symbolic"},      {"sparkles", "face-smile-big-symbolic"},
      {"add-reaction-outline", "list-add-symbolic"}, {"add-box-outline", "list-add-symbolic"},
      {"raised-hand-outline", "contact-new-symbolic"}};
  const auto it = iconos.find(rol);
  // A role missing from the table still gets an icon, the generic menu one.
  return it == iconos.end() ? "open-menu-symbolic" : it->second;
}

// Answers with an empty valor, which is how abrirMenu tells this row from the action rows. An
// emoji button fills in reaccion; "Más emojis" leaves it unset to ask for the full picker.
Gtk::Widget& filaDeReacciones(Gtk::Box& menu) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  fila.set_name("menu-reacciones");
  fila.set_homogeneous(true);
  fila.set_margin_start(8);
  fila.set_margin_end(8);
  for (const std::string& emoji : reaccionesRapidas()) {
    auto& boton = *Gtk::make_managed<Gtk::Button>(emoji);
    boton.set_name("reaccion-" + emoji);
    boton.set_relief(Gtk::RELIEF_NONE);
    boton.get_style_context()->add_class("zavilo-reaccion-rapida");
    boton.get_accessible()->set_name(emoji);
    // Both handlers close through the menu box, which outlives its own buttons; emoji is copied
    // because the loop variable is gone by the time of a click.
    boton.signal_clicked().connect(
        [&menu, emoji] { cerrarSiSigueAbierta(menu, EleccionDelMenu{"", emoji}); });
    fila.pack_start(boton, Gtk::PACK_EXPAND_WIDGET);
  }
  auto& mas = botonDeIcono("mas-emojis", "list-add-symbolic", "Más emojis");
  mas.get_style_context()->add_class("zavilo-reaccion-rapida");
  mas.signal_clicked().connect([&menu] { cerrarSiSigueAbierta(menu, EleccionDelMenu{"", std::nullopt}); });
  fila.pack_start(mas, Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

Gtk::Widget& filaDeAccion(Gtk::Box& menu, const ItemDeMenu& item) {
  auto& fila = *Gtk::make_managed<Gtk::Button>();
  // A row without its own clave is named after its value: "copy" becomes "menu-copy".
  fila.set_name(item.clave.empty() ? "menu-" + item.valor : item.clave);
  fila.set_relief(Gtk::RELIEF_NONE);
  fila.set_size_request(-1, 48);
  // The button holds a box rather than a text label, so its name for screen readers is set by
  // hand.
  fila.get_accessible()->set_name(item.etiqueta);
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name(iconoDe(item.icono), Gtk::ICON_SIZE_BUTTON);
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(item.etiqueta);
  etiqueta.set_xalign(0);
  // The menu's width is capped, so a long label is cut with an ellipsis instead of widening the
  // row.
  etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
  etiqueta.get_style_context()->add_class("zavilo-tinta");
  if (item.negrita) etiqueta.get_style_context()->add_class("zavilo-negrita");
  if (item.destructivo) {
    fila.get_style_context()->add_class("zavilo-destructivo");
    etiqueta.get_style_context()->add_class("zavilo-error");
    icono.get_style_context()->add_class("zavilo-error");
  } else {
    icono.get_style_context()->add_class("zavilo-acento");
  }
  contenido.pack_start(icono, Gtk::PACK_SHRINK);
  contenido.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
  fila.add(contenido);
  fila.signal_clicked().connect(
      [&menu, valor = item.valor] { cerrarSiSigueAbierta(menu, EleccionDelMenu{valor, std::nullopt}); });
  return fila;
}

// A dialog with a row of buttons, each closing it with its answer.
struct BotonDeDialogo {
  // An empty respuesta marks the button that closes the dialog without an answer.
  std::string etiqueta, nombre, clase, respuesta;
};

// Suspends until the dialog closes and returns the pressed button's respuesta. A button with an
// empty respuesta yields no value, so callers handle cancelling and dismissing in one test.
// Buttons appear in the order given.
Task<std::optional<std::string>> preguntar(Navegador& navegador, const std::string& nombre, const std::string& titulo,
                                           const std::string& texto, std::vector<BotonDeDialogo> botones) {
  TarjetaDeDialogo dialogo = armarDialogo(nombre, titulo, texto);
  for (const BotonDeDialogo& b : botones) {
    auto& boton = *Gtk::make_managed<Gtk::Button>(b.etiqueta);
    boton.set_name(b.nombre);
    boton.get_style_context()->add_class(b.clase);
    boton.signal_clicked().connect([&boton, r = b.respuesta] {
      if (r.empty()) cerrarSiSigueAbierta(boton);
      else cerrarSiSigueAbierta(boton, r);
    });
    dialogo.botones->pack_start(boton, Gtk::PACK_SHRINK);
  }
  dialogo.botones->show_all();
  co_return co_await navegador.abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

}  // namespace

// Builds the rows first, because their natural width decides the width of the card, and only then
// opens the menu. An empty result means that nothing was chosen or that there was no Navegador to
// show it in.
Task<std::optional<EleccionDelMenu>> mostrarMenuDeMensaje(const Gtk::Widget& contexto, double x, double y,
                                                          std::vector<ItemDeMenu> items, bool reducido) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  auto& menu = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  menu.set_name("menu-de-mensaje");
  for (const ItemDeMenu& item : items) {
    switch (item.tipo) {
      case ItemDeMenu::Tipo::reacciones: menu.pack_start(filaDeReacciones(menu), Gtk::PACK_SHRINK); break;
      case ItemDeMenu::Tipo::divisor:
        menu.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
        break;
      case ItemDeMenu::Tipo::accion: menu.pack_start(filaDeAccion(menu, item), Gtk::PACK_SHRINK); break;
    }
  }
  menu.show_all();
  // As wide as its rows ask, between 300 (220 reduced) and 340.
  int minimo = 0, natural = 0;
  // Asked after show_all, since hidden children don't count towards the preferred width.
  menu.get_preferred_width(minimo, natural);
  // For example, a natural width of 250 gives 300 in the full menu and 250 in the reduced one,
  // while 500 gives 340 in both.
  const int ancho = std::clamp(natural, reducido ? 220 : 300, 340);
  // Anchored to a 40 x 40 box at the window's point; the toolkit keeps the
  // card whole inside the window, and a window too short for every row
  // scrolls them.
  int nx = static_cast<int>(x), ny = static_cast<int>(y);
  // The point comes in the window's coordinates, while the menu's zone is measured from the
  // Navegador, so it is converted from one to the other.
  if (Gtk::Widget* ventana = const_cast<Gtk::Widget&>(contexto).get_toplevel()) {
    ventana->translate_coordinates(*navegador, nx, ny, nx, ny);
  }
  // Wraps the box that was already built and measured. It can be captured by reference because
  // this coroutine stays suspended, with its frame alive, until the menu closes.
  ConstructorDeMenu construir = [&menu]() -> Gtk::Widget& {
    auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
    // Never scrolls sideways; together with the propagated natural height, a vertical bar shows up
    // only when the rows don't fit.
    desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    desplazable.set_propagate_natural_height(true);
    desplazable.add(menu);
    desplazable.show_all();
    return desplazable;
  };
  OpcionesDeMenu opciones;
  opciones.anclarSiempre = true;
  opciones.zona = Rectangulo{static_cast<double>(nx), static_cast<double>(ny), 40, 40};
  co_return co_await mostrarMenuAdaptativo<EleccionDelMenu>(contexto, construir, ancho, opciones);
}

AccionesDeMensaje::AccionesDeMensaje(WorkspaceController& controller, Gtk::Widget& contexto, Clock& clock)
    : controller_(controller), contexto_(contexto), clock_(clock) {}

void AccionesDeMensaje::aviso(const std::string& texto, bool error, const std::string& icono) {
  mostrarAviso(contexto_, texto, error, icono);
}

// Waits as the moment asks and then tells whether the screen can still be used. The token is taken
// before the wait so that a destruction during it is noticed, and it is tested first so that
// contexto_ is not read afterwards. Mapped is also required: a widget that is alive but hidden
// answers false.
Task<bool> AccionesDeMensaje::sigueMostrada(MomentoDeAccion momento) {
  auto vida = vida_.token();
  // tras100ms pauses for 100 ms and trasElCuadro for a sleep of zero; the remaining moment checks
  // without sleeping.
  if (momento == MomentoDeAccion::tras100ms) co_await sleepFor(clock_, Millis(100));
  else if (momento == MomentoDeAccion::trasElCuadro) co_await sleepFor(clock_, Millis(0));
  co_return static_cast<bool>(vida) && contexto_.get_mapped();
}

// menuAbierto holds the message's id while its menu is open and is cleared on any outcome, as long
// as this object is still alive. soloElResto trims the rows, asks for the narrower menu and ties
// the menu to the current selection.
Task<> AccionesDeMensaje::abrirMenu(Json message, double x, double y, bool soloElResto) {
  auto vida = vida_.token();
  const ContextoDelMenu contexto = contextoDelMenu(controller_, message, equiposActivos);
  std::vector<ItemDeMenu> items = itemsDelMenu(contexto);
  if (soloElResto) items = zavilo::soloElResto(items, contexto);
  menuAbierto.setValue(json::optionalText(message, "id"));
  const auto eleccion = co_await mostrarMenuDeMensaje(contexto_, x, y, items, soloElResto);
  // Comes before menuAbierto is touched, since the object may have been destroyed while the menu
  // was open.
  if (!vida) co_return;
  menuAbierto.setValue(std::nullopt);
  if (!eleccion) co_return;
  // Cleared only once something was picked; dismissing the menu leaves the selection as it was.
  if (soloElResto) controller_.clearMessageSelection();
  const Json* id = json::find(message, "id");
  // An empty valor comes from the reactions row. With an emoji it reacts at once, without one it
  // asks for the picker, and a message without a string id can do neither.
  if (eleccion->valor.empty()) {
    if (!id || !id->is_string()) co_return;
    if (eleccion->reaccion) controller_.reactToMessage(id->get<std::string>(), *eleccion->reaccion);
    else if (onMasEmojis) onMasEmojis(id->get<std::string>());
    co_return;
  }
  co_await ejecutar(eleccion->valor, std::move(message));
}

// Runs one row by its value. Branches that show something after a wait ask sigueMostrada first,
// and a value with no branch here goes to onOtraAccion if the owner set it.
Task<> AccionesDeMensaje::ejecutar(std::string valor, Json message) {
  const std::string id = json::text(message, "id");
  // The ids are copied before any wait, so opening another chat during one doesn't redirect the
  // action to that chat.
  const std::string chatId = json::text(controller_.activeChat(), "id");
  const std::optional<std::string> mediaUrl = json::optionalText(message, "mediaUrl");
  if (valor == "copy") {
    portapapeles().setText(json::text(message, "text"));
    aviso("Mensaje copiado", false, "edit-copy-symbolic");
  } else if (valor == "reply") {
    controller_.envio().startReply(message);
    // The wait comes first and the test of enfocarCompositor second, so the member is not read if
    // the screen has gone in the meantime.
    if (co_await sigueMostrada(MomentoDeAccion::tras100ms) && enfocarCompositor) enfocarCompositor();
  } else if (valor == "select") {
    if (json::find(message, "id") && json::find(message, "id")->is_string()) controller_.toggleMessageSelection(id);
  } else if (valor == "sticker-favorito") {
    if (!mediaUrl) co_return;
    // Asks for the opposite of the current state: a sticker that is already a favourite is sent
    // false. Success shows no notice.
    const bool ok = co_await controller_.stickers().marcarStickerFavorito(*mediaUrl, !controller_.stickers().esStickerFavorito(mediaUrl));
    if (!ok && (co_await sigueMostrada(MomentoDeAccion::enseguida))) aviso("No se pudo cambiar el favorito", true);
  } else if (valor == "adopt-sticker") {
    if (!mediaUrl) co_return;
    const bool ok = co_await controller_.stickers().adoptSticker(*mediaUrl);
    if (!(co_await sigueMostrada(MomentoDeAccion::enseguida))) co_return;
    if (ok) aviso("Sticker agregado", false);
    else aviso("No se pudo agregar ese sticker", true);
  } else if (valor == "desfijar" || valor == "destacar" || valor == "quitar_destacado") {
    if (!(co_await sigueMostrada(MomentoDeAccion::trasElCuadro))) co_return;
    // Unpinning needs just the chat. "destacar" and "quitar_destacado" share one call that
    // toggles, so the two values differ only in the row they came from.
    const auto error = valor == "desfijar" ? co_await controller_.desfijarMensaje(chatId)
                                           : co_await controller_.alternarDestacado(chatId, message);
    if (error && (co_await sigueMostrada(MomentoDeAccion::enseguida))) aviso(*error, true);
  } else if (valor == "me_encargo") {
    if (!(co_await sigueMostrada(MomentoDeAccion::tras100ms))) co_return;
    // The screen is checked before the call and again after it, because both the pause and the
    // call can outlast it.
    const bool ok = co_await controller_.tareas().yoMeEncargo(id);
    if (!(co_await sigueMostrada(MomentoDeAccion::enseguida))) co_return;
    if (ok) aviso("Sos responsable de esta tarea", false);
    else aviso("No se pudo: no se encontró la tarea", true);
  } else if (valor == "editar") {
    if (co_await sigueMostrada(MomentoDeAccion::tras100ms)) co_await iniciarEdicion(std::move(message));
  } else if (valor == "eliminar") {
    if (co_await sigueMostrada(MomentoDeAccion::tras100ms)) co_await confirmarEliminar(std::move(message));
  } else if (onOtraAccion) {
    onOtraAccion(valor, message);
  }
}

// Returns true only for "si". Cancelling, dismissing or having no Navegador all count as no, so
// nothing is discarded by default.
Task<bool> AccionesDeMensaje::confirmarDescartarNoEnviados(int cantidad) {
  Navegador* navegador = Navegador::de(contexto_);
  if (!navegador) co_return false;
  const bool uno = cantidad == 1;
  // A count of 1 gets the singular wording without a number; 3 gives "¿Eliminar 3 mensajes?".
  const auto respuesta = co_await preguntar(
      *navegador, "dialogo-descartar", uno ? "¿Eliminar el mensaje?" : "¿Eliminar " + std::to_string(cantidad) + " mensajes?",
      uno ? "No se envió: se borra solo de este dispositivo." : "No se enviaron: se borran solo de este dispositivo.",
      {{"Cancelar", "cancelar", "zavilo-apagado", ""}, {"Eliminar", "eliminar", "zavilo-destructivo", "si"}});
  co_return respuesta == std::optional<std::string>("si");
}

// Goes through up to two questions before deleting: for whom, and then whether the attached task
// goes too. The task is closed only after the message was deleted without an error.
Task<> AccionesDeMensaje::confirmarEliminar(Json message) {
  auto vida = vida_.token();
  Navegador* navegador = Navegador::de(contexto_);
  if (!navegador) co_return;
  const std::string id = json::text(message, "id");
  // An unsent message has its own question and is taken out of the sending side, so it doesn't
  // reach deleteMessage.
  if (EnvioDeMensajes::esNoEnviado(message)) {
    // The operand order matters: vida is tested after the answer arrives, when the object may
    // already be gone.
    if (co_await confirmarDescartarNoEnviados(1) && vida) controller_.envio().quitarMensajeNoEnviado(id);
    co_return;
  }
  const bool paraTodos = controller_.puedoBorrarParaTodos(message);
  std::vector<BotonDeDialogo> botones{{"Cancelar", "cancelar", "zavilo-apagado", ""},
                                      {"Eliminar para mí", "eliminar-para-mi", "zavilo-tinta", "me"}};
  // Offered only when the controller allows it, so the answer "all" implies that permission was
  // there when the dialog opened.
  if (paraTodos) botones.push_back({"Eliminar para todos", "eliminar-para-todos", "zavilo-destructivo", "all"});
  const auto eleccion = co_await preguntar(
      *navegador, "dialogo-eliminar", "¿Eliminar el mensaje?",
      paraTodos ? "Podés eliminarlo solo para vos, o para todos los del chat."
                : "Se elimina solo para vos. Los demás lo van a seguir viendo.",
      std::move(botones));
  if (!vida || !eleccion) co_return;
  bool conTarea = false;
  if (*eleccion == "all") {
    // Asked only when deleting for everyone, as deleting for oneself leaves the task alone.
    if (const auto tarea = controller_.tareas().milestoneDeMensaje(id)) {
      const std::string titulo = json::text(*tarea, "title");
      const auto respuesta = co_await preguntar(
          *navegador, "dialogo-eliminar-tarea", "¿Eliminar también la tarea?",
          "Este mensaje tiene la tarea \"" + (titulo.empty() ? std::string("esta tarea") : titulo) + "\" asociada.",
          {{"Solo el mensaje", "solo-el-mensaje", "zavilo-texto", "mensaje"},
           {"Mensaje y tarea", "mensaje-y-tarea", "zavilo-destructivo", "ambos"}});
      if (!vida) co_return;
      // Only "ambos" includes the task. "Solo el mensaje" and a dismissed question both go on to
      // delete the message by itself.
      conTarea = respuesta == std::optional<std::string>("ambos");
    }
  }
  const auto error = co_await controller_.deleteMessage(id, *eleccion == "all");
  if (!vida) co_return;
  // A failed deletion stops here, so the task doesn't disappear while its message remains.
  if (error) {
    aviso(*error, true);
    co_return;
  }
  if (!conTarea) co_return;
  // The task is looked up again because time has passed since the question; if it is no longer
  // found, or has no id, there is nothing to close.
  const auto tarea = controller_.tareas().milestoneDeMensaje(id);
  const auto tareaId = tarea ? json::optionalText(*tarea, "id") : std::nullopt;
  if (!tareaId) co_return;
  const auto fallo = co_await controller_.tareas().closeMilestone(*tareaId, std::string("deleted"));
  // The message is already deleted at this point, so the notice tells of the half that failed and
  // adds the controller's text as its detail.
  if (fallo && vida) mostrarAviso(contexto_, "El mensaje se eliminó, pero la tarea no", true, "", *fallo);
}

// Opens a dialog with the current text and sends the change after it closes. "Guardar" doesn't
// close it directly: the length check runs first and may itself ask something, during which the
// dialog can vanish.
Task<> AccionesDeMensaje::iniciarEdicion(Json message) {
  auto vida = vida_.token();
  Navegador* navegador = Navegador::de(contexto_);
  if (!navegador) co_return;
  const std::string actual = json::text(message, "text");
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-editar", "Editar mensaje", "");
  auto& campo = *Gtk::make_managed<Gtk::TextView>();
  campo.set_name("editar-texto");
  campo.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  campo.get_buffer()->set_text(actual);
  campo.get_accessible()->set_name("Editar mensaje");
  auto& scroll = *Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroll.set_propagate_natural_height(true);
  // The field grows with its text up to 240 pixels and scrolls beyond that.
  scroll.set_max_content_height(240);
  scroll.add(campo);
  dialogo.tarjeta->pack_start(scroll, Gtk::PACK_EXPAND_WIDGET);
  // pack_start appended the field at the end of the card; index 1 puts it right after the first
  // child.
  dialogo.tarjeta->reorder_child(scroll, 1);
  auto& cancelar = *Gtk::make_managed<Gtk::Button>("Cancelar");
  cancelar.set_name("cancelar");
  cancelar.get_style_context()->add_class("zavilo-texto");
  auto& guardar = *Gtk::make_managed<Gtk::Button>("Guardar");
  guardar.set_name("guardar");
  guardar.get_style_context()->add_class("zavilo-lleno");
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  guardar.signal_clicked().connect([&guardar, &campo] {
    // Read and trimmed at the click, so the check and the answer work on one fixed text even if
    // the field changes later.
    const std::string texto(trim(campo.get_buffer()->get_text().raw()));
    spawn(
        [](Gtk::Button* boton, Gtk::TextView* campoDeTexto, std::string t) -> Task<> {
          // The edit dialog may be gone by the time the question answers.
          GObject* vivo = G_OBJECT(boton->gobj());
          // GTK sets vivo to null when the button is destroyed. vivo lives in this frame, so the
          // registration has to be removed before the frame ends.
          g_object_add_weak_pointer(vivo, reinterpret_cast<gpointer*>(&vivo));
          const auto confirmado = co_await confirmarLargoDelTexto(*boton, t, [&vivo, campoDeTexto] {
            // The field belongs to the same dialog as the button, so the button being alive stands
            // for both.
            if (vivo) campoDeTexto->get_buffer()->set_text("");
          });
          // No removal is needed on this path, as the destroyed button has already dropped its
          // weak pointers.
          if (!vivo) co_return;
          g_object_remove_weak_pointer(vivo, reinterpret_cast<gpointer*>(&vivo));
          // Without a confirmed text the edit dialog stays open for the user to go on.
          if (confirmado) cerrarSiSigueAbierta(*boton, *confirmado);
        }(&guardar, &campo, texto),
        kTag);
  });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(guardar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  campo.grab_focus();
  const auto nuevo = co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
  // A cancelled dialog, an emptied text and an unchanged one all end here, without a call to the
  // controller.
  if (!vida || !nuevo || nuevo->empty() || *nuevo == actual) co_return;
  const auto error = co_await controller_.editMessage(json::text(message, "id"), *nuevo);
  if (error && vida) aviso(*error, true);
}

// Chooses the question by what is selected, then deletes everything in one call. mensajes serves
// only to count and to choose; eliminarVarios receives just paraTodos.
Task<> AccionesDeMensaje::confirmarEliminarSeleccion() {
  auto vida = vida_.token();
  Navegador* navegador = Navegador::de(contexto_);
  const std::vector<Json> mensajes = controller_.seleccionadosEnOrden();
  if (mensajes.empty() || !navegador) co_return;
  // A single message takes the path of the message menu, which also offers to delete its task.
  if (mensajes.size() == 1) {
    co_await confirmarEliminar(mensajes.front());
    co_return;
  }
  const int total = static_cast<int>(mensajes.size());
  int noEnviados = 0;
  for (const Json& m : mensajes) noEnviados += EnvioDeMensajes::esNoEnviado(m) ? 1 : 0;
  bool paraTodos = false;
  // With 3 selected and all 3 unsent, only the discard question appears and paraTodos stays false.
  // With 1 of the 3 unsent, the dialog for several opens and is told about that 1.
  if (noEnviados == total) {
    if (!(co_await confirmarDescartarNoEnviados(total))) co_return;
  } else {
    const auto eleccion =
        co_await mostrarEliminarVarios(contexto_, total, noEnviados, controller_.puedoBorrarSeleccionParaTodos());
    if (!eleccion) co_return;
    paraTodos = *eleccion == "all";
  }
  // Covers both branches above, since each has waited for an answer.
  if (!vida) co_return;
  const ResultadoDeBorrado resultado = co_await controller_.eliminarVarios(paraTodos);
  if (!vida) co_return;
  // A text from the result is shown as an error. Without one, the success notice counts
  // resultado.total, what the deletion reports, rather than the count taken before asking.
  if (const auto texto = resultado.aviso()) aviso(*texto, true);
  else
    aviso(resultado.total == 1 ? "Mensaje eliminado" : std::to_string(resultado.total) + " mensajes eliminados", false,
          "user-trash-symbolic");
}

}  // namespace zavilo
