/*
 * Builds the three rows that show a voice note while it is recorded, locked or previewed, and
 * repaints them from the recorder's state. The constructor ties each button to one of the
 * callbacks it was given, so the recorder itself is only read here. `actualizar` takes a snapshot
 * of the recorder, compares it with the last one shown and pushes the times, levels and fade into
 * the labels and waveforms. The recording row and the locked bar show the same time and levels,
 * while the preview has a time of its own.
 */
#include "features/workspace/presentation/widgets/composer/barras_de_grabacion.h"

#include <atkmm/object.h>
#include <gtkmm/image.h>

#include <algorithm>

#include "core/utils/textos_de_medida.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/pintura.h"
#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"
#include "features/workspace/presentation/composer/reglas_del_compositor.h"
#include "features/workspace/presentation/controllers/grabadora_de_notas.h"
#include "features/workspace/presentation/widgets/barras_del_chat/punto_pulsante.h"

namespace zavilo {
namespace {

void tiempoEn(Gtk::Label& etiqueta, const char* nombre) {
  etiqueta.set_name(nombre);
  etiqueta.get_style_context()->add_class("zavilo-negrita");
}

// Shared by the locked and preview bars. The recording row sets just its side margins, since it
// sits inside the field box and takes its look from there.
void marcoDeBarra(Gtk::Box& barra, const char* nombre) {
  barra.set_name(nombre);
  barra.set_spacing(8);
  barra.set_margin_start(12);
  barra.set_margin_end(12);
  barra.set_margin_top(8);
  barra.set_margin_bottom(8);
  barra.get_style_context()->add_class("zavilo-superficie");
}

Gtk::Button& botonRedondoDeAcento(const std::string& nombre, const std::string& icono, const std::string& etiqueta) {
  Gtk::Button& boton = botonDeIcono(nombre, icono, etiqueta, 20);
  boton.set_size_request(44, 44);
  boton.get_style_context()->add_class("zavilo-circulo-acento");
  return boton;
}

}  // namespace

LiveWaveform::LiveWaveform() {
  set_name("onda-en-vivo");
  set_size_request(-1, 22);
  set_hexpand(true);
}

void LiveWaveform::ponerNiveles(std::vector<double> niveles) {
  // Equal levels return before `queue_draw`, so a refresh without new levels costs no repaint.
  if (niveles == niveles_) return;
  niveles_ = std::move(niveles);
  queue_draw();
}

// The colour comes from the style context, so a class put on the widget, such as the accent one
// the constructor adds, decides it. The bars are gathered into one path and painted by the single
// fill after the loop.
bool LiveWaveform::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double alto = get_allocated_height();
  const double ancho = get_allocated_width();
  auto estilo = get_style_context();
  const Gdk::RGBA color = estilo->get_color(estilo->get_state());
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  for (const barras::BarraEnVivo& b : barras::barrasEnVivo(niveles_, ancho, alto))
    trazarRectanguloRedondeado(cr, b.x, b.y, b.ancho, b.alto, barras::kRadioDeBarraEnVivo);
  cr->fill();
  return true;
}

// The five callbacks must be set: presses call them without a check, and an empty `std::function`
// throws. The handlers capture `this`, so the object must stay where it was built for as long as
// its buttons can be pressed.
BarrasDeGrabacion::BarrasDeGrabacion(PulsacionesDeGrabacion pulsaciones)
    : pulsaciones_(std::move(pulsaciones)),
      grabando_(Gtk::ORIENTATION_HORIZONTAL, 8),
      bloqueada_(Gtk::ORIENTATION_HORIZONTAL),
      previa_(Gtk::ORIENTATION_HORIZONTAL) {
  // The recording row inside the field box.
  grabando_.set_name("fila-grabando");
  grabando_.set_margin_start(12);
  grabando_.set_margin_end(12);
  tiempoEn(tiempo_, "tiempo-grabando");
  onda_.get_style_context()->add_class("zavilo-acento");
  auto& cancelar = *Gtk::make_managed<Gtk::Button>();
  cancelar.set_name("cancelar-grabacion");
  cancelar.set_relief(Gtk::RELIEF_NONE);
  cancelar.set_image_from_icon_name("window-close-symbolic");
  cancelar.set_label("Cancelar");
  cancelar.set_always_show_image(true);
  cancelar.get_style_context()->add_class("zavilo-apagado");
  cancelar.signal_clicked().connect([this] { pulsaciones_.cancelar(); });
  grabando_.pack_start(*Gtk::make_managed<PulsingRedDot>(), Gtk::PACK_SHRINK);
  grabando_.pack_start(tiempo_, Gtk::PACK_SHRINK);
  grabando_.pack_start(onda_, Gtk::PACK_EXPAND_WIDGET);
  grabando_.pack_start(cancelar, Gtk::PACK_SHRINK);
  // Hold mode: a hint instead of the button, the finger is on the microphone.
  pistaCancelar_.set_name("pista-cancelar");
  pistaCancelar_.set_text("‹ Cancelar");
  pistaCancelar_.get_style_context()->add_class("zavilo-apagado");
  grabando_.pack_start(pistaCancelar_, Gtk::PACK_SHRINK);
  // The row owns the managed button; this pointer lets `ponerModoEscritorio` reach it later.
  cancelar_ = &cancelar;

  // The locked bar.
  marcoDeBarra(bloqueada_, "barra-bloqueada");
  Gtk::Button& eliminar = botonDeIcono("eliminar-grabacion", "user-trash-symbolic", "Eliminar", 24);
  eliminar.get_style_context()->add_class("zavilo-error");
  // The same callback as "Cancelar" in the recording row, so its receiver has to tell a locked
  // take from an unlocked one.
  eliminar.signal_clicked().connect([this] { pulsaciones_.cancelar(); });
  tiempoEn(tiempoBloqueada_, "tiempo-bloqueada");
  ondaBloqueada_.get_style_context()->add_class("zavilo-acento");
  Gtk::Button& detener =
      botonRedondoDeAcento("detener-grabacion", "media-playback-stop-symbolic", "Detener la grabación");
  detener.signal_clicked().connect([this] { pulsaciones_.detener(); });
  bloqueada_.pack_start(eliminar, Gtk::PACK_SHRINK);
  bloqueada_.pack_start(*Gtk::make_managed<PulsingRedDot>(), Gtk::PACK_SHRINK);
  bloqueada_.pack_start(tiempoBloqueada_, Gtk::PACK_SHRINK);
  bloqueada_.pack_start(ondaBloqueada_, Gtk::PACK_EXPAND_WIDGET);
  bloqueada_.pack_start(detener, Gtk::PACK_SHRINK);

  // The preview bar.
  marcoDeBarra(previa_, "barra-de-previa");
  Gtk::Button& descartar = botonDeIcono("eliminar-previa", "user-trash-symbolic", "Eliminar", 24);
  descartar.get_style_context()->add_class("zavilo-error");
  descartar.signal_clicked().connect([this] { pulsaciones_.descartarPrevia(); });
  Gtk::Button& reproducir = botonDeIcono("reproducir-previa", "media-playback-start-symbolic", "Reproducir", 26);
  reproducir.signal_clicked().connect([this] { pulsaciones_.reproducir(); });
  tiempoEn(tiempoDePrevia_, "tiempo-de-previa");
  auto& lista = *Gtk::make_managed<Gtk::Label>("Nota de voz lista");
  lista.get_style_context()->add_class("zavilo-apagado");
  Gtk::Button& enviar = botonRedondoDeAcento("enviar-previa", "document-send-symbolic", "Enviar nota de voz");
  enviar.signal_clicked().connect([this] { pulsaciones_.enviarPrevia(); });
  previa_.pack_start(descartar, Gtk::PACK_SHRINK);
  previa_.pack_start(reproducir, Gtk::PACK_SHRINK);
  previa_.pack_start(tiempoDePrevia_, Gtk::PACK_SHRINK);
  // `pack_end` fills from the right edge inward: send ends up outermost and the "Nota de voz
  // lista" label to its left.
  previa_.pack_end(enviar, Gtk::PACK_SHRINK);
  previa_.pack_end(lista, Gtk::PACK_SHRINK);
}

void BarrasDeGrabacion::ponerModoEscritorio(bool escritorio) {
  // Both cancel controls sit in the row and one is shown at a time. Without `no_show_all`, a later
  // `show_all` on a parent would bring the hidden one back.
  cancelar_->set_no_show_all(true);
  pistaCancelar_.set_no_show_all(true);
  cancelar_->set_visible(escritorio);
  pistaCancelar_.set_visible(!escritorio);
}

void BarrasDeGrabacion::actualizar(const GrabadoraDeNotas& grabadora) {
  Aspecto aspecto{grabadora.inlineRecordingSeconds(), grabadora.previewSeconds(), grabadora.liveAmplitudes(),
                  permanenciaAlDeslizar(grabadora.inlineRecordingDragX())};
  // Before the first call `mostrado_` is empty and equals no snapshot, so the first refresh goes
  // through.
  if (aspecto == mostrado_) return;
  // `aspecto` is moved from here on, so the rest reads `mostrado_`.
  mostrado_ = std::move(aspecto);
  const std::string tiempo = minutosYSegundos(mostrado_->segundos);
  tiempo_.set_text(tiempo);
  tiempoBloqueada_.set_text(tiempo);
  tiempoDePrevia_.set_text(minutosYSegundos(mostrado_->segundosDePrevia));
  onda_.ponerNiveles(mostrado_->niveles);
  ondaBloqueada_.ponerNiveles(mostrado_->niveles);
  // The waveform and the hint fade as the held microphone slides toward
  // cancelling.
  onda_.set_opacity(std::clamp(mostrado_->queda, 0.35, 1.0));
  // The hint follows the value all the way down while the waveform stops at 0.35: at 0.2 the hint
  // is drawn at 0.2 and the waveform at 0.35.
  pistaCancelar_.set_opacity(mostrado_->queda);
}

}  // namespace zavilo
