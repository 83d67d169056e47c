/*
 * Provides the upload ring, the retry button and the failure dialog, with the actions passed in by
 * the caller. The ring takes its value from a notifier or a fixed number, and
 * `feed::circuloDeSubida` turns that value into a fraction or an indeterminate state both when it
 * changes and when it is drawn. A frame callback runs only while the ring is indeterminate. The
 * dialog has no owner: it deletes itself after its response.
 */
#include "features/workspace/presentation/widgets/controles_de_envio.h"

#include <cmath>

#include <gdkmm/frameclock.h>
#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/stylecontext.h>

#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "features/workspace/presentation/feed/estado_de_envio.h"

namespace zavilo {
namespace {

// Small controls take touches over at least 44 x 44.
void areaTactil(Gtk::Widget& widget, int lado) {
  // Half of what is missing to 44, rounded up, goes on both sides: 34 gives a margin of 5 and 44
  // in all, 35 gives 5 and 45. From 44 up the margin is 0 and the size stays as it is.
  const int margen = std::max(0, (44 - lado + 1) / 2);
  widget.set_size_request(lado + 2 * margen, lado + 2 * margen);
}

// A control read as the button `nombre`, which a tap or its click runs.
void tocableComoBoton(Gtk::EventBox& zona, const std::string& nombre, std::function<void()> accion) {
  zona.set_tooltip_text(nombre);
  // The action is copied here and moved on the next line; swapping the two would hand over an
  // emptied function.
  comoBoton(zona, nombre, accion);
  alTocar(zona, std::move(accion));
}

}  // namespace

// The name given to `ObjectBase` makes gtkmm register a GType of its own for this class. It is a
// virtual base, so this constructor has to initialise it.
CirculoDeSubida::CirculoDeSubida(std::shared_ptr<ValueNotifier<double>> progreso, double valor,
                                 std::function<void()> cancelar, bool sobreImagen, int lado)
    : Glib::ObjectBase("ZaviloCirculoDeSubida"), progreso_(std::move(progreso)), sobreImagen_(sobreImagen), lado_(lado) {
  set_name("cancelar-envio");
  set_visible_window(false);
  tocableComoBoton(*this, "Cancelar envío", std::move(cancelar));
  areaTactil(*this, lado);
  dibujo_.set_size_request(lado, lado);
  dibujo_.set_halign(Gtk::ALIGN_CENTER);
  dibujo_.set_valign(Gtk::ALIGN_CENTER);
  if (sobreImagen) dibujo_.set_name("detener-subida");
  dibujo_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return dibujar(cr); });
  add(dibujo_);
  dibujo_.show();
  if (progreso_) escucha_ = progreso_->addListener([this] { seguir(progreso_->value()); });
  // With a notifier its current value is used and `valor` is ignored. This first call also starts
  // the turning if the ring begins indeterminate.
  seguir(progreso_ ? progreso_->value() : valor);
}

void CirculoDeSubida::seguir(double valor) {
  valor_ = valor;
  const auto visto = feed::circuloDeSubida(valor);
  get_accessible()->set_description(visto.valorAccesible.value_or(""));
  dibujo_.queue_draw();
  // `girando_` keeps a second frame callback from being added when several indeterminate values
  // arrive in a row.
  if (!visto.indeterminado || girando_) return;
  // The indeterminate ring turns with the frames, and only while it is one.
  girando_ = true;
  add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& reloj) {
    // The assignment also yields false, which removes the callback; with the flag cleared, a later
    // indeterminate value can start it again.
    if (!feed::circuloDeSubida(valor_).indeterminado) return girando_ = false;
    // Frame time is in microseconds, so this makes one turn per second: at 2.25 s the angle is a
    // quarter turn, π/2.
    giro_ = std::fmod(reloj->get_frame_time() / 1e6 * 2 * M_PI, 2 * M_PI);
    dibujo_.queue_draw();
    return true;
  });
}

bool CirculoDeSubida::dibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto visto = feed::circuloDeSubida(valor_);
  // `lado` is a double so that odd sides keep their half pixel. For a side of 44 the centre is 22
  // and the radius 17.5; the 3 wide stroke then covers 16 to 19, leaving 3 free at the edge.
  const double lado = lado_, centro = lado / 2, radio = centro - 3 - 1.5;
  const Gdk::RGBA tinta = rgbaDelTema(*this, sobreImagen_ ? "ink" : "primary", 0xFFC0571B);
  if (sobreImagen_) {
    const Gdk::RGBA fondo = rgbaDelTema(*this, "background", 0xFFFFFFFF);
    cr->set_source_rgba(fondo.get_red(), fondo.get_green(), fondo.get_blue(), 0.72);
    cr->arc(centro, centro, centro, 0, 2 * M_PI);
    cr->fill();
  }
  cr->set_line_width(3);
  cr->set_source_rgba(tinta.get_red(), tinta.get_green(), tinta.get_blue(), 0.22);
  cr->arc(centro, centro, radio, 0, 2 * M_PI);
  cr->stroke();
  cr->set_source_rgba(tinta.get_red(), tinta.get_green(), tinta.get_blue(), 1);
  // Cairo's angle 0 points right and grows clockwise on screen, so -π/2 starts at the top; a
  // fraction of 0.25 ends at the right. The indeterminate arc is always a quarter turn.
  const double inicio = visto.indeterminado ? giro_ : -M_PI / 2;
  const double barrido = visto.indeterminado ? M_PI / 2 : visto.fraccion * 2 * M_PI;
  cr->arc(centro, centro, radio, inicio, inicio + barrido);
  cr->stroke();
  if (sobreImagen_) {
    const double cuadro = 0.42 * lado;
    cr->rectangle(centro - cuadro / 2, centro - cuadro / 2, cuadro, cuadro);
    cr->fill();
  } else {
    // The cross fits a box of this side: for 40 it is 9, reaching 4.5 from the centre each way.
    const double brazo = 0.45 * lado / 2;
    cr->set_line_width(2);
    cr->move_to(centro - brazo / 2, centro - brazo / 2);
    cr->line_to(centro + brazo / 2, centro + brazo / 2);
    cr->move_to(centro + brazo / 2, centro - brazo / 2);
    cr->line_to(centro - brazo / 2, centro + brazo / 2);
    cr->stroke();
  }
  return true;
}

BotonReintentarEnvio::BotonReintentarEnvio(std::function<void()> reintentar, bool sobreImagen, int lado)
    : Glib::ObjectBase("ZaviloBotonReintentarEnvio") {
  set_name("reintentar-envio-circulo");
  set_visible_window(false);
  tocableComoBoton(*this, "Reintentar envío", std::move(reintentar));
  get_style_context()->add_class(sobreImagen ? "zavilo-reintentar-sobre-imagen" : "zavilo-reintentar-circulo");
  areaTactil(*this, lado);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("document-send-symbolic", Gtk::ICON_SIZE_BUTTON);
  // The icon scales with the side and is rounded: 36 gives 19.8, so 20.
  icono->set_pixel_size(static_cast<int>(std::lround(0.55 * lado)));
  add(*icono);
  icono->show();
}

void verDetalleDeFallo(Gtk::Window* padre, const std::optional<FalloDeEnvio>& fallo, std::function<void()> reintentar,
                       std::function<void()> quitar) {
  const auto detalle = feed::detalleDeFallo(fallo);
  // Modal, and with markup off, so characters such as < and & in the title show as they are.
  auto* dialogo = new Gtk::MessageDialog(detalle.titulo, false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_NONE, true);
  if (padre) dialogo->set_transient_for(*padre);
  dialogo->set_name("detalle-del-fallo");
  dialogo->set_secondary_text(detalle.detalle ? detalle.cuerpo + "\n\n" + *detalle.detalle : detalle.cuerpo);
  // GTK's own responses are negative, so these positive ids cannot clash with them. Closing with
  // Escape arrives as one of those, matches neither action and just closes.
  enum Respuesta { kQuitar = 1, kReintentar, kCerrar };
  dialogo->add_button("Quitar", kQuitar)->set_name("detalle-quitar");
  if (detalle.conReintento) dialogo->add_button("Reintentar", kReintentar)->set_name("detalle-reintentar");
  dialogo->add_button("Cerrar", kCerrar)->set_name("detalle-cerrar");
  dialogo->signal_response().connect([dialogo, reintentar = std::move(reintentar), quitar = std::move(quitar)](int r) {
    // The dialog closes first; the action runs after.
    dialogo->hide();
    if (r == kQuitar && quitar) quitar();
    if (r == kReintentar && reintentar) reintentar();
    // Deleting here directly would destroy the dialog while its own signal is still being emitted,
    // so it waits for the idle loop.
    Glib::signal_idle().connect_once([dialogo] { delete dialogo; });
  });
  dialogo->show();
}

}  // namespace zavilo
