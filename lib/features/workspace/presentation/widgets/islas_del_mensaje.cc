/*
 * Builds a row of up to two islands for one message, a task button and a bar of quick reactions,
 * and adjusts them later. The constructor builds an island only when its callback is set; the
 * pointer of the other stays null, and the later calls test that. An offered width changes only
 * the task island, compared with a label width measured once while building. The animation value
 * fades and shifts both islands, by amounts the feed's own rules work out for each.
 */
#include "features/workspace/presentation/widgets/islas_del_mensaje.h"

#include <cmath>

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include "features/workspace/presentation/feed/islas_del_mensaje.h"
#include "core/widgets/pintura.h"

namespace zavilo {
namespace {

// The islands' look, by the theme's colour names; also the other marks the
// feed puts around bubbles: the selected and searched rows' bands, the
// way-back button's badge and the buttons shown with the mouse over a bubble.
constexpr const char* kEstilo = R"css(
.zavilo-isla-tarea { background-image: none; background-color: @primary; color: @onPrimary; border: none;
                     border-radius: 24px; min-height: 48px; padding: 0 16px; font-size: 14px; font-weight: 700;
                     box-shadow: 0 2px 6px rgba(0, 0, 0, 0.3); }
.zavilo-isla-tarea.zavilo-redonda { min-width: 48px; padding: 0; }
.zavilo-isla-tarea image, .zavilo-isla-tarea label { color: @onPrimary; }
.zavilo-reacciones-rapidas { background-color: @surfaceRaised; border: 0.8px solid @outline; border-radius: 26px;
                             padding: 2px 4px; box-shadow: 0 1px 4px rgba(0, 0, 0, 0.2); }
.zavilo-reaccion-rapida { background-image: none; background-color: transparent; border: none; box-shadow: none;
                          min-width: 36px; min-height: 36px; margin: 4px; padding: 0; border-radius: 18px;
                          font-size: 22px; }
.zavilo-reaccion-rapida.zavilo-mia { background-color: alpha(@primary, 0.18); border: 1.2px solid @primary; }
.zavilo-reaccion-rapida.zavilo-mas-emojis { background-color: @surface; color: @ink; }
.zavilo-seleccionada { background-color: alpha(@primary, 0.18); }
.zavilo-foco-de-busqueda { background-color: alpha(@primary, 0.12); }
.zavilo-boton-con-mouse { background-image: none; background-color: transparent; border: none; box-shadow: none;
                          min-width: 28px; min-height: 28px; padding: 0; color: @inkMuted; }
.zavilo-opciones-propia { background-color: @bubbleMine; border-radius: 12px; }
.zavilo-opciones-ajena { background-color: @bubble; border-radius: 12px; }
.zavilo-insignia-al-fondo { background-color: @primary; color: @onPrimary; border-radius: 10px; padding: 1px 5px;
                            font-size: 11px; font-weight: 700; }
)css";

Gtk::Image& icono(const char* nombre, int tamano) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(tamano);
  return *imagen;
}

}  // namespace

void instalarEstiloDeIslas() { instalarCss(kEstilo); }

IslasDelMensaje::IslasDelMensaje(EntradasDeIslas entradas)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), e_(std::move(entradas)) {
  // Comes first because islaDeTarea measures its label, whose font these rules set.
  instalarEstiloDeIslas();
  set_name("islas-del-mensaje");
  get_style_context()->add_class("zavilo-islas");
  set_halign(e_.isMe ? Gtk::ALIGN_END : Gtk::ALIGN_START);
  if (e_.onTarea) pack_start(islaDeTarea(), false, false);
  if (e_.onReaccion) pack_start(filaDeReacciones(), false, false);
  show_all();
}

// Sets tarea_, rotulo_ and anchoConRotulo_ together, so testing tarea_ is enough before using the
// other two.
Gtk::Widget& IslasDelMensaje::islaDeTarea() {
  const char* rotulo = e_.yaEsTarea ? "Abrir tarea" : "Crear tarea";
  tarea_ = Gtk::make_managed<Gtk::Button>();
  tarea_->set_name("isla-tarea");
  tarea_->get_style_context()->add_class("zavilo-isla-tarea");
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Filled once the message has its task, outlined before.
  fila.pack_start(icono(e_.yaEsTarea ? "emoji-flags-symbolic" : "bookmark-new-symbolic", 20), false, false);
  rotulo_ = Gtk::make_managed<Gtk::Label>(rotulo);
  rotulo_->set_name("rotulo-de-tarea");
  // Keeps a later show_all, such as the constructor's, from bringing the label back against
  // ofrecerAncho; it therefore has to be shown by hand here.
  rotulo_->set_no_show_all(true);
  rotulo_->show();
  fila.pack_start(*rotulo_, false, false);
  tarea_->add(fila);
  // Set apart from the visible label, so the name stays when the label is hidden and only the icon
  // is left.
  tarea_->get_accessible()->set_name(e_.yaEsTarea ? "Abrir la tarea de este mensaje"
                                                  : "Crear una tarea con este mensaje");
  tarea_->signal_clicked().connect(e_.onTarea);
  // The label's width on one line, as the task island measures it.
  int minimo = 0, natural = 0;
  rotulo_->get_preferred_width(minimo, natural);
  // The 58 equals what stands beside the label: the 20 pixel icon, the 6 of spacing and the 16 of
  // padding on both sides. A label 80 wide makes an island of 138.
  anchoConRotulo_ = natural + 58;
  return *tarea_;
}

// Makes one button per emoji that feed::reaccionesRapidas gives for the own reaction, then the
// button for more. Setting reacciones_ at the end is what tells the other methods that the row
// exists.
Gtk::Widget& IslasDelMensaje::filaDeReacciones() {
  auto& barra = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  barra.set_name("reacciones-rapidas");
  barra.get_style_context()->add_class("zavilo-reacciones-rapidas");
  for (const std::string& emoji : feed::reaccionesRapidas(e_.myReaction)) {
    // Without an own reaction no cell is marked. The mark changes only the look and the spoken
    // name: a click passes the same emoji to onReaccion either way, and the callback has to tell
    // adding from removing.
    const bool mia = e_.myReaction && *e_.myReaction == emoji;
    auto& celda = *Gtk::make_managed<Gtk::Button>(emoji);
    celda.set_name("reaccion-rapida-" + emoji);
    // The own reaction's cell carries a second key, on its text.
    if (mia) celda.get_child()->set_name("reaccion-rapida-mia");
    celda.get_style_context()->add_class("zavilo-reaccion-rapida");
    if (mia) celda.get_style_context()->add_class("zavilo-mia");
    celda.get_accessible()->set_name(mia ? "Quitar tu reacción " + emoji : "Reaccionar con " + emoji);
    // The emoji is copied into the handler because the loop's reference is gone by the time of a
    // click.
    celda.signal_clicked().connect([this, emoji] { e_.onReaccion(emoji); });
    barra.pack_start(celda, false, false);
  }
  auto& mas = *Gtk::make_managed<Gtk::Button>();
  mas.set_name("reaccion-rapida-mas");
  mas.add(icono("list-add-symbolic", 20));
  mas.get_style_context()->add_class("zavilo-reaccion-rapida");
  mas.get_style_context()->add_class("zavilo-mas-emojis");
  mas.set_tooltip_text("Más emojis");
  mas.get_accessible()->set_name("Más emojis");
  // The button is there even when onMas is not set; a click then does nothing.
  mas.signal_clicked().connect([this] {
    if (e_.onMas) e_.onMas();
  });
  barra.pack_start(mas, false, false);
  reacciones_ = &barra;
  return barra;
}

void IslasDelMensaje::ofrecerAncho(double ancho) {
  if (!tarea_) return;
  // The reactions row counts too, since both islands share the offered width.
  const bool conRotulo = feed::islaConRotulo(ancho, reacciones_ != nullptr, anchoConRotulo_);
  rotulo_->set_visible(conRotulo);
  // The hidden label keeps its text, which serves as the tooltip; an empty text takes the tooltip
  // off again.
  tarea_->set_tooltip_text(conRotulo ? "" : rotulo_->get_text());
  auto estilo = tarea_->get_style_context();
  // One class goes as the other comes, so exactly one of the two is set after each call, however
  // often the width changes.
  estilo->remove_class(conRotulo ? "zavilo-redonda" : "zavilo-con-rotulo");
  estilo->add_class(conRotulo ? "zavilo-con-rotulo" : "zavilo-redonda");
}

// Both islands get the same animation value; the feed's rules turn it into an opacity and a shift
// for each one, depending also on whether they stand above the message. An island that was not
// built is skipped.
void IslasDelMensaje::ponerAvance(double animacion) {
  auto aplicar = [&](Gtk::Widget* isla, feed::Isla cual) {
    if (!isla) return;
    const auto aparicion = feed::aparicionDe(cual, animacion, e_.arriba);
    isla->set_opacity(aparicion.opacidad);
    // GTK 3 cannot scale a widget: the island rises or drops by its margins.
    const int corrimiento = static_cast<int>(std::lround(aparicion.desplazamiento));
    // Margins are kept from going negative, so the sign picks the side: a shift of 6.4 rounds to a
    // top margin of 6 and a bottom one of 0, and -6.4 gives 0 and 6.
    isla->set_margin_top(std::max(0, corrimiento));
    isla->set_margin_bottom(std::max(0, -corrimiento));
  };
  aplicar(tarea_, feed::Isla::tarea);
  aplicar(reacciones_, feed::Isla::reacciones);
}

}  // namespace zavilo
