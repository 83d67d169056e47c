/*
 * Wraps an editor in a box that registers itself as exit guard with the navigator above it. A
 * refused exit starts a coroutine that awaits the caller's question and, on a yes, closes the
 * editor's layer. `preguntarSiDescartar` builds a ready-made question as a dialog and returns the
 * decision of the button pressed.
 */
#include "core/widgets/proteger_cambios.h"

#include <gtkmm/button.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"

namespace zavilo {

ProtegerCambiosSinGuardar::ProtegerCambiosSinGuardar(std::function<bool()> hayCambios, Preguntar preguntar,
                                                     Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), hayCambios_(std::move(hayCambios)), preguntar_(std::move(preguntar)) {
  set_name("proteger-cambios");
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  // The guard joins its page or layer once it sits inside one.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    Navegador* navegador = Navegador::de(*this);
    if (!navegador || navegador == navegador_ || !navegador->contiene(*this)) return;
    navegador_ = navegador;
    vidaNavegador_ = navegador->vida();
    navegador->ponerGuardia(*this, this);
  });
}

ProtegerCambiosSinGuardar::~ProtegerCambiosSinGuardar() {
  // The navigator may be destroyed first, so its token is tested before the raw pointer is used.
  if (navegador_ && vidaNavegador_) navegador_->quitarGuardia(this);
}

void ProtegerCambiosSinGuardar::salidaRechazada() {
  // One question at a time: an exit refused while one is open asks nothing more.
  if (preguntando_) return;
  spawn(intentoDeCerrar(), "[ui] ");
}

Task<> ProtegerCambiosSinGuardar::intentoDeCerrar() {
  preguntando_ = true;
  // The widget can be destroyed while the question waits, so after the await no member is touched
  // until this token has been tested.
  const AliveToken vivo = vida_.token();
  bool salir = false;
  try {
    salir = co_await preguntar_();
  } catch (...) {
    // Reset on failure too, or every later exit would be refused without a question.
    if (vivo) preguntando_ = false;
    throw;
  }
  if (!vivo) co_return;
  preguntando_ = false;
  // Only while this editor is still the one on top.
  if (salir) cerrarSiSigueAbierta(*this);
}

Task<DecisionAlSalir> preguntarSiDescartar(const Gtk::Widget& contexto, bool editando, bool conGuardar) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return DecisionAlSalir::seguir;
  const std::string titulo = editando ? "¿Descartar los cambios?" : "¿Descartar la tarea?";
  const std::string mensaje = !editando ? "Lo que escribiste se va a perder."
                              : conGuardar
                                  ? "Hiciste cambios que todavía no guardaste. Si los descartás, la tarea queda como estaba."
                                  : "Si los descartás, la tarea queda como estaba.";
  TarjetaDeDialogo dialogo = armarDialogo("tarea-sin-guardar", titulo, mensaje);
  auto agregar = [&](const char* texto, const char* nombre, DecisionAlSalir decision, const char* clase) -> Gtk::Button& {
    auto& b = *Gtk::make_managed<Gtk::Button>(texto);
    b.set_name(nombre);
    b.get_style_context()->add_class(clase);
    // The decision travels as the layer's result, which the await at the end receives.
    b.signal_clicked().connect([&b, decision] { cerrarSiSigueAbierta(b, decision); });
    dialogo.botones->pack_start(b, Gtk::PACK_SHRINK);
    return b;
  };
  agregar("Descartar", "salir-descartar", DecisionAlSalir::descartar, "zavilo-texto")
      .get_style_context()
      ->add_class("zavilo-destructivo");
  if (conGuardar) agregar("Guardar", "salir-guardar", DecisionAlSalir::guardar, "zavilo-texto");
  Gtk::Button& seguir =
      agregar(editando ? "Seguir editando" : "Seguir creando", "salir-seguir", DecisionAlSalir::seguir, "zavilo-lleno");
  dialogo.botones->show_all();
  // Kept and awaited later: awaiting here would hold the focus call back until the dialog was
  // answered.
  Task<std::optional<DecisionAlSalir>> respuesta = navegador->abrir<DecisionAlSalir>(Capa::dialogo, *dialogo.tarjeta);
  seguir.grab_focus();
  co_return (co_await respuesta).value_or(DecisionAlSalir::seguir);
}

}  // namespace zavilo
