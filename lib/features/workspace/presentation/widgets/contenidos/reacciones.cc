/*
 * Builds the reaction widgets: the pill that sums up a message's reactions, the filter buttons
 * with their counts, and the row for one person. What to show is worked out by pastillaDe and
 * filaDePersona, and the code here turns their results into widgets. Callbacks are optional, and
 * without one the widget is still shown but does nothing when used. Each widget reflects the data
 * it was built from, so a change calls for building a new one.
 */
#include "features/workspace/presentation/widgets/contenidos/reacciones.h"

#include "core/config/api_config.h"
#include "core/widgets/foco_y_toque.h"
#include "features/workspace/presentation/contenidos/reacciones.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {

using namespace contenidos;

PastillaDeReacciones::PastillaDeReacciones(const ReaccionesDeMensaje& r, std::function<void(Gtk::Widget&)> alVer)
    : Glib::ObjectBase("ZaviloPastillaDeReacciones") {
  instalarEstiloDeContenidos();
  set_visible_window(false);
  if (!r.isNotEmpty()) {
    // With no reactions the pill stays empty, and a show_all from a parent passes it by, so
    // callers can pack it without checking first.
    set_no_show_all(true);
    return;
  }
  set_name("pastilla-de-reacciones");
  // The widget is a 44 by 44 touch target, while the visible pill is centred in it and may be as
  // low as 28 pixels.
  set_size_request(44, 44);
  const auto pastilla = pastillaDe(r);
  auto& cuerpo = fila(4);
  cuerpo.get_style_context()->add_class("zc-pastilla");
  if (pastilla.mia) cuerpo.get_style_context()->add_class("zc-mia");
  cuerpo.set_halign(Gtk::ALIGN_CENTER);
  cuerpo.set_valign(Gtk::ALIGN_CENTER);
  for (const auto& emoji : pastilla.emojis) {
    auto& e = rotulo(emoji, {"zc-emoji"});
    e.set_name("reaccion-" + emoji);
    cuerpo.pack_start(e, false, false);
  }
  // The count is optional; when pastillaDe gives none, the emojis stand alone.
  if (pastilla.total) {
    auto& total = rotulo(std::to_string(*pastilla.total), {"zc-total"});
    total.set_name("reacciones-total");
    cuerpo.pack_start(total, false, false, 2);
  }
  add(cuerpo);
  auto accesible = get_accessible();
  accesible->set_name(r.descripcion());
  accesible->set_description("Ver quién reaccionó");
  if (!alVer) return;
  // Passes the pill itself, so the receiver knows which widget was used. The lambda is copied into
  // both the keyboard and the tap handling.
  auto verReacciones = [this, alVer = std::move(alVer)] { alVer(*this); };
  activableConTeclado(*this, r.descripcion(), verReacciones);
  alTocar(*this, verReacciones);
}

// The chosen filter is marked by a bold count; the other counts use the muted style.
Gtk::Widget& textoDeFiltro(const std::string& texto, std::int64_t cuenta, bool elegido, bool esEmoji) {
  instalarEstiloDeContenidos();
  auto& caja = fila(6);
  caja.pack_start(rotulo(texto, {esEmoji ? "zc-emoji-grande" : "zc-negrita"}), false, false);
  caja.pack_start(rotulo(std::to_string(cuenta), {elegido ? "zc-negrita" : "zc-total"}), false, false);
  caja.set_halign(Gtk::ALIGN_CENTER);
  return caja;
}

FiltroDeReaccion::FiltroDeReaccion(bool elegido, const std::string& etiqueta, Gtk::Widget& contenido,
                                   std::function<void()> accion, const std::optional<std::string>& tooltip) {
  instalarEstiloDeContenidos();
  get_style_context()->add_class("zc-filtro");
  if (elegido) {
    get_style_context()->add_class("zc-elegida");
    // The class paints the choice, and the flag records it in the widget's state. The false adds
    // the flag to those already set instead of replacing them.
    set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
  }
  add(contenido);
  get_accessible()->set_name(etiqueta);
  if (tooltip) set_tooltip_text(*tooltip);
  if (accion) signal_clicked().connect(std::move(accion));
}

// An empty quitar makes a row that only informs; with one, the row shows the hint and a tap
// anywhere on it calls quitar.
Gtk::Widget& filaDePersonaQueReacciono(const PersonaQueReacciono& p, const AccionesDeContenido& acciones,
                                       std::function<void()> quitar) {
  instalarEstiloDeContenidos();
  const auto textos = filaDePersona(p);
  auto& caja = fila(12);
  caja.get_style_context()->add_class("zc-persona");
  // Used for the avatar only, preferring the person's own name; the label below shows
  // textos.nombre in either case.
  const std::string nombre = p.name.empty() ? textos.nombre : p.name;
  caja.pack_start(avatarDe(acciones, nombre, ApiConfig::mediaUrl(p.avatarUrl), 18, "reaccion-persona-foto"), false,
                  false);
  auto& col = columna(0);
  col.set_valign(Gtk::ALIGN_CENTER);
  col.pack_start(rotulo(textos.nombre, {textos.apagado ? "zc-detalle" : "zc-texto"}), false, false);
  if (quitar) col.pack_start(rotulo("Tocá para quitar", {"zc-detalle"}), false, false);
  caja.pack_start(col, true, true);
  caja.pack_start(rotulo(p.emoji, {"zc-emoji-grande"}), false, false);
  auto& zona = zonaTocable(caja, textos.clave, textos.etiqueta, std::move(quitar));
  // quitar was moved away in the call above and can't be tested any more, so the zone's role tells
  // whether it became a button.
  if (zona.get_accessible()->get_role() == Atk::ROLE_PUSH_BUTTON) {
    zona.get_accessible()->set_description("quitar mi reacción");
  }
  return zona;
}

}  // namespace zavilo
