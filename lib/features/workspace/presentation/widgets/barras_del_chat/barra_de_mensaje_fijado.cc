/*
 * Shows one chat's pinned message and offers the actions on it, plus a separate dialog that asks
 * how long a pin should last. Controller notifications and the expiry timer both end in
 * reconstruir, which reads the pin again, reschedules the timer and shows or hides the bar. The
 * menu and the unpin request are coroutines that may outlive the bar, so they check a token of
 * alive_ after each wait before they touch members.
 */
#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_mensaje_fijado.h"

#include <gtkmm/image.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

// The # rules match widget names given with set_name in the constructor, so renaming a widget
// there drops its style; the class rule is for the options of the duration dialog.
constexpr const char* kEstilo = R"(
#barra-mensaje-fijado { background-color: @surface; border-bottom: 1px solid @outline; }
#barra-mensaje-fijado-texto { color: @ink; font-size: 14px; }
#barra-mensaje-fijado-icono { color: @primary; }
.plazo-fijado-opcion { color: @ink; font-size: 14px; padding: 12px 24px; }
)";

}  // namespace

BarraDeMensajeFijado::BarraDeMensajeFijado(WorkspaceController& controller, std::string chatId,
                                           IrAlMensaje irAlMensaje, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller), chatId_(std::move(chatId)), irAlMensaje_(std::move(irAlMensaje)), reloj_(reloj) {
  instalarCss(kEstilo);
  set_name("barra-mensaje-fijado");
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_name("barra-mensaje-fijado-icono");
  icono.set_from_icon_name("view-pin-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono.set_pixel_size(18);
  texto_.set_name("barra-mensaje-fijado-texto");
  texto_.set_single_line_mode(true);
  texto_.set_lines(1);
  texto_.set_ellipsize(Pango::ELLIPSIZE_END);
  texto_.set_xalign(0);
  texto_.set_hexpand(true);
  menu_ = &botonDeIcono("barra-mensaje-fijado-menu", "pan-down-symbolic", "Opciones del mensaje fijado", 18);
  menu_->get_style_context()->add_class("zavilo-apagado");
  // The coroutine runs detached from the click, and the bar may be destroyed while its menu is
  // still open.
  menu_->signal_clicked().connect([this] { spawn(abrirMenu(), "[fijado] "); });
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  fila.set_margin_start(16);
  fila.set_margin_end(4);
  fila.pack_start(icono, Gtk::PACK_SHRINK);
  texto_.set_margin_start(12);
  fila.pack_start(texto_, Gtk::PACK_EXPAND_WIDGET);
  fila.pack_start(*menu_, Gtk::PACK_SHRINK);
  // A tap anywhere but on the menu button, which keeps its own presses.
  contenidos::sinPropagar(*menu_);
  pack_start(contenidos::zonaTocable(fila, "barra-mensaje-fijado-zona", "Ir al mensaje fijado",
                                     [this] {
                                       if (messageId_ && irAlMensaje_) irAlMensaje_(*messageId_);
                                     }),
             Gtk::PACK_SHRINK);
  // Keeps a show_all on a parent from revealing the bar without a pin; only reconstruir shows it.
  set_no_show_all(true);
  show_all_children();
  escucha_ = controller_.addListener([this] { reconstruir(); });
  reconstruir();
}

// Ends the life that the guarded timer callback and the tokens of suspended coroutines look at,
// before the members go.
BarraDeMensajeFijado::~BarraDeMensajeFijado() { alive_.dispose(); }

void BarraDeMensajeFijado::reconstruir() {
  const std::optional<MensajeFijado> fijado = controller_.mensajeFijadoDe(chatId_);
  // Scheduling comes before the early return, so that a pin that has gone also cancels its timer.
  programarVencimiento(fijado);
  if (!fijado) {
    // The id is cleared along with the pin, so choosing "ir" in a menu that was already open does
    // nothing.
    messageId_.reset();
    hide();
    return;
  }
  messageId_ = fijado->messageId;
  texto_.set_text(barras::textoEnUnaLinea(fijado->text));
  show();
}

// Keeps at most one timer, for the expiry of the current pin. It runs on every controller
// notification, and an unchanged expiry leaves the running timer alone instead of restarting it. A
// changed one cancels the old timer first, and without a pin no new one is started.
void BarraDeMensajeFijado::programarVencimiento(const std::optional<MensajeFijado>& fijado) {
  const std::optional<std::int64_t> vence = fijado ? std::optional(fijado->expiresAt) : std::nullopt;
  if (!programado_.cambia(vence)) return;
  vencimiento_.cancel();
  if (!vence) return;
  vencimiento_ = reloj_.startTimer(barras::esperaHastaVencer(*vence, reloj_.nowMs()), alive_.guard([this] {
    // The fired deadline is forgotten first; otherwise, if the controller still reported the same
    // pin, reconstruir would take its expiry as already scheduled and no timer would be left to
    // hide the bar.
    programado_.olvidar();
    reconstruir();
  }));
}

Task<> BarraDeMensajeFijado::abrirMenu() {
  // Who may unpin is read when the menu opens.
  const Json* chat = nullptr;
  for (const Json* c : controller_.chatsEnOrden())
    if (json::text(*c, "id") == chatId_) chat = c;
  // A chat that isn't in the controller's list leaves the pointer null, which counts as not being
  // allowed to unpin.
  const bool puedeDesfijar = chat && controller_.puedoFijarMensajes(*chat);
  std::vector<OpcionDeMenu> opciones;
  for (const barras::EntradaDeFijado& e : barras::menuDeFijado(puedeDesfijar))
    opciones.push_back({e.valor, e.clave, e.valor == "ir" ? "go-jump-symbolic" : "view-pin-symbolic", e.etiqueta});
  // The token is taken while the bar surely exists; after the wait it is tested before any member
  // is read.
  auto vivo = alive_.token();
  const std::optional<std::string> elegido = co_await elegirEnMenu(*menu_, opciones, {});
  if (!vivo || !elegido) co_return;
  // messageId_ is read after the choice, so if the pin changed while the menu was open, the jump
  // goes to the current one.
  if (*elegido == "ir" && messageId_ && irAlMensaje_) irAlMensaje_(*messageId_);
  else if (*elegido == "desfijar") co_await desfijar();
}

Task<> BarraDeMensajeFijado::desfijar() {
  // Both are obtained before the wait, because finding the toaster needs this widget, which may be
  // gone afterwards.
  auto toaster = Toaster::maybeOf(*this);
  auto vivo = alive_.token();
  const std::optional<std::string> error = co_await controller_.desfijarMensaje(chatId_);
  // An empty optional means the unpin worked, and nothing is shown for it here; the bar changes
  // through the controller's notification.
  if (!vivo || !error || !toaster) co_return;
  OpcionesDeToast opciones;
  opciones.error = true;
  opciones.icono = "dialog-error-symbolic";
  toaster->mostrar(*error, std::move(opciones));
}

// Each option closes the dialog with its own duration, while "Cancelar" closes it with no value.
// That gives the same empty answer as a context without a navigator, so callers should pin only
// when a value comes back.
Task<std::optional<PlazoDeFijado>> elegirPlazoDeFijado(const Gtk::Widget& contexto) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-plazo-fijado", "¿Por cuánto tiempo querés fijarlo?", "");
  auto& opciones = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (PlazoDeFijado plazo : {PlazoDeFijado::horas24, PlazoDeFijado::dias7, PlazoDeFijado::dias30}) {
    auto& opcion = *Gtk::make_managed<Gtk::Button>(std::string(label(plazo)));
    opcion.set_name("plazo-fijado-" + std::string(wireCode(plazo)));
    opcion.set_relief(Gtk::RELIEF_NONE);
    opcion.get_style_context()->add_class("plazo-fijado-opcion");
    // A button built from a text holds a label as its child; aligning that label puts the text at
    // the left of the wide row.
    if (auto* texto = dynamic_cast<Gtk::Label*>(opcion.get_child())) texto->set_xalign(0);
    opcion.signal_clicked().connect([&opcion, plazo] { cerrarSiSigueAbierta(opcion, plazo); });
    opciones.pack_start(opcion, Gtk::PACK_SHRINK);
  }
  dialogo.tarjeta->pack_start(opciones, Gtk::PACK_SHRINK);
  // Index 1 places the options right after the card's first child, ahead of the buttons.
  dialogo.tarjeta->reorder_child(opciones, 1);
  auto& cancelar = *Gtk::make_managed<Gtk::Button>("Cancelar");
  cancelar.set_name("plazo-fijado-cancelar");
  cancelar.get_style_context()->add_class("zavilo-texto");
  cancelar.get_style_context()->add_class("zavilo-apagado");
  cancelar.set_margin_end(16);
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  dialogo.botones->pack_end(cancelar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  co_return co_await navegador->abrir<PlazoDeFijado>(Capa::dialogo, *dialogo.tarjeta);
}

}  // namespace zavilo
