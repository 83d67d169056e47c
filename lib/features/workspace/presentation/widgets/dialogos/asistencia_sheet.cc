/*
 * Shows one event with its attendance and keeps the view in step with the live event.
 * mostrarAsistencia builds the live value first, then the sheet that refers to it, and waits on
 * the sheet. The sheet draws itself once in its constructor, and each notification from the live
 * value runs the same full rebuild, so no widget is patched in place. Clicks change nothing here:
 * they go out through the callbacks in datos_, and the view moves on when the event does.
 */
#include "features/workspace/presentation/widgets/dialogos/asistencia_sheet.h"

#include <gtkmm/image.h>

#include <memory>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/contenidos/cuerpos_estructurados.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

using namespace contenidos;

constexpr const char* kTag = "[asistencia] ";

// The key names the whole row, not the label. The icon is aligned to the top so that it stays
// beside the first line when the text, such as a long description, takes several.
Gtk::Widget& dato(const std::string& icono, const std::string& texto, const std::string& clave) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila.set_name(clave);
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(18);
  imagen.set_valign(Gtk::ALIGN_START);
  imagen.get_style_context()->add_class("dim-label");
  fila.pack_start(imagen, Gtk::PACK_SHRINK);
  fila.pack_start(etiqueta(texto, {"zavilo-tinta"}), Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

Gtk::Button& botonConIcono(const std::string& texto, const std::string& icono, const std::string& clave,
                           const char* clase) {
  Gtk::Button& b = boton(texto, clave, {"zavilo-texto", clase});
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(18);
  b.set_image(imagen);
  // A GTK 3 button that has a label may hide its image, depending on the desktop settings; this
  // shows the icon regardless.
  b.set_always_show_image(true);
  b.set_size_request(-1, 44);
  return b;
}

Gtk::Widget& seccion(const SeccionDeAsistencia& s) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.set_name(s.clave);
  caja.get_style_context()->add_class("zc-tarjeta");
  caja.set_border_width(12);
  // The figure comes from cuenta, not from the length of personas: a titulo of "Voy" with a cuenta
  // of 3 reads "Voy · 3".
  Gtk::Label& titulo = etiqueta(s.titulo + " · " + std::to_string(s.cuenta), {"zavilo-tinta"});
  titulo.get_accessible()->set_role(Atk::ROLE_HEADING);
  caja.pack_start(titulo, Gtk::PACK_SHRINK);
  for (const auto& p : s.personas) {
    // The time is shown only in sections that ask for it and for people whose atMs is set;
    // otherwise the row gets an empty text.
    const std::string momento = s.conHora && p.atMs ? momentoLabel(p.atMs) : "";
    caja.pack_start(filaDePersona("asistencia-persona-" + p.userId, p.name, p.avatarUrl, momento), Gtk::PACK_SHRINK);
  }
  return caja;
}

}  // namespace

// The sheet keeps only a reference to vivo, so the caller must keep that object alive for as long
// as the sheet exists.
AsistenciaSheet::AsistenciaSheet(EventoEnVivo& vivo, DatosDeAsistencia datos)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), vivo_(vivo), datos_(std::move(datos)) {
  set_name("asistencia");
  instalarEstiloDeContenidos();
  cuerpoDeHojaEnVivo(*this, contenido_);
  // The listener captures a bare this, so its connection is held in a member and must not outlast
  // the sheet.
  escucha_ = vivo_.addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

void AsistenciaSheet::elegir(AccionDeEvento accion) {
  // The work is spawned, so the click handler returns at once. Without a callback the choice is
  // dropped.
  if (datos_.alElegir) spawn(datos_.alElegir(accion), kTag);
}

// Empties contenido_ and fills it again from the current value, from top to bottom. There are two
// early exits, for an event that is gone and for one without attendance data; what has been packed
// up to that point is the whole sheet.
void AsistenciaSheet::reconstruir() {
  vaciar(contenido_);
  const auto& evento = vivo_.valor();
  if (!evento) {
    contenido_.pack_start(yaNoDisponible("Este evento ya no está disponible.", "detalle-no-disponible"),
                          Gtk::PACK_SHRINK);
    // Widgets made after the constructor's show_all start hidden in GTK 3, so each way out of this
    // method has to show the content again.
    contenido_.show_all();
    return;
  }
  const Clock& reloj = datos_.reloj ? *datos_.reloj : Clock::system();
  const bool cancelado = evento->cancelled;
  auto& cabecera = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  cabecera.get_accessible()->set_role(Atk::ROLE_HEADING);
  Gtk::Label& titulo = etiqueta(evento->title, {"zavilo-titulo"});
  titulo.set_name("detalle-titulo");
  if (cancelado) titulo.get_style_context()->add_class("zc-cancelado");
  cabecera.pack_start(titulo, Gtk::PACK_SHRINK);
  Gtk::Label& fecha = etiqueta(fechaConEstado(*evento, reloj), {cancelado ? "zavilo-destructivo" : "zavilo-apagado"});
  fecha.set_name("detalle-fecha");
  cabecera.pack_start(fecha, Gtk::PACK_SHRINK);
  contenido_.pack_start(cabecera, Gtk::PACK_SHRINK);
  contenido_.pack_start(dato("alarm-symbolic", diaYHoraDeEvento(*evento), "detalle-dia"), Gtk::PACK_SHRINK);
  if (evento->place) contenido_.pack_start(dato("mark-location-symbolic", *evento->place, "detalle-lugar"), Gtk::PACK_SHRINK);
  if (evento->description)
    contenido_.pack_start(dato("accessories-text-editor-symbolic", *evento->description, "detalle-descripcion"),
                          Gtk::PACK_SHRINK);
  // A cancelled event loses its actions (calendar, answer, edit and cancel) but keeps its details,
  // summary and lists of people.
  if (!cancelado) {
    Gtk::Button& calendario = botonConIcono("Agregar a mi calendario", "x-office-calendar-symbolic",
                                            "evento-agregar-calendario", "zavilo-borde");
    calendario.signal_clicked().connect([this] {
      if (datos_.alCalendario) datos_.alCalendario();
    });
    contenido_.pack_start(calendario, Gtk::PACK_SHRINK);
  }
  const auto& asistencia = evento->attendance;
  // With no attendance data the note ends the sheet, so the answer row, the author's buttons and
  // the lists are not built.
  if (!asistencia) {
    Gtk::Label& nota =
        etiqueta("Las respuestas (Voy / No voy) no están disponibles con este servidor.", {"zavilo-apagado"});
    nota.set_name("detalle-sin-asistencia");
    contenido_.pack_start(nota, Gtk::PACK_SHRINK);
    contenido_.show_all();
    return;
  }
  if (!cancelado && !evento->terminado(reloj)) {
    Gtk::Label& tuya = etiqueta("Tu respuesta", {"zavilo-tinta"});
    tuya.set_margin_top(8);
    contenido_.pack_start(tuya, Gtk::PACK_SHRINK);
    std::function<void(RespuestaDeAsistencia)> responder;
    // responder stays an empty function when answering is not allowed, so the row has no way to
    // reach elegir. An answer leaves the sheet open, which is why it can go through elegir and
    // read datos_ there.
    if (datos_.puedeResponder) responder = [this](RespuestaDeAsistencia r) { elegir(accionDeRespuesta(r)); };
    Gtk::Widget& fila = filaDeRespuestas(asistencia->mine, claveDeRespuestaEnDetalle, std::move(responder));
    fila.get_style_context()->add_class("zc-caja-de-respuestas");
    contenido_.pack_start(fila, Gtk::PACK_SHRINK);
  }
  // Unlike the answer row, these buttons do not depend on the event's end: the author still gets
  // them after it has finished, as long as it is not cancelled.
  if (!cancelado && datos_.mia) {
    auto& botones = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    botones.set_homogeneous(true);
    Gtk::Button& editar = botonConIcono("Editar evento", "document-edit-symbolic", "detalle-editar", "zavilo-acento");
    Gtk::Button& cancelar =
        botonConIcono("Cancelar evento", "action-unavailable-symbolic", "detalle-cancelar", "zavilo-destructivo");
    for (auto [b, accion] : {std::pair{&editar, AccionDeEvento::editar}, std::pair{&cancelar, AccionDeEvento::cancelar}}) {
      b->set_sensitive(datos_.puedeResponder);
      // The sheet closes first; the action then runs on its own.
      b->signal_clicked().connect([this, accion] {
        // Copied first: closing may free this handler and the sheet.
        const AccionDeEvento elegida = accion;
        auto alElegir = datos_.alElegir;
        cerrarSiSigueAbierta(*this);
        if (alElegir) spawn(alElegir(elegida), kTag);
      });
      botones.pack_start(*b, Gtk::PACK_EXPAND_WIDGET);
    }
    contenido_.pack_start(botones, Gtk::PACK_SHRINK);
  }
  Gtk::Label& encabezado = etiqueta("Asistencia", {"zavilo-titulo"});
  encabezado.set_margin_top(8);
  encabezado.get_accessible()->set_role(Atk::ROLE_HEADING);
  contenido_.pack_start(encabezado, Gtk::PACK_SHRINK);
  Gtk::Label& resumen =
      etiqueta((cancelado ? "Evento cancelado · " : "") + asistencia->resumen(), {"zavilo-apagado"});
  resumen.set_name("asistencia-resumen");
  contenido_.pack_start(resumen, Gtk::PACK_SHRINK);
  for (const auto& s : seccionesDeAsistencia(*asistencia)) contenido_.pack_start(seccion(s), Gtk::PACK_SHRINK);
  contenido_.show_all();
}

Task<> mostrarAsistencia(const Gtk::Widget& contexto, DatosDeAsistencia datos) {
  // Must come before the next line, which moves datos away. The sheet holds a plain reference to
  // this object, so ownership is shared between this coroutine and the closing callback that
  // disposes of it.
  auto vivo = std::make_shared<EventoEnVivo>(datos.cambios, datos.evento);
  auto& hoja = *Gtk::make_managed<AsistenciaSheet>(*vivo, std::move(datos));
  co_await mostrarHojaDeDetalle(contexto, hoja, [vivo] { vivo->dispose(); });
}

}  // namespace zavilo
