// The sections of the task detail that edit one field each: subtasks,
// attachments (with audio playback), the deadline, the assignees and the
// editable photo strip.

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/levelbar.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>

#include "core/config/api_config.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/utils/utf16.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/menu_de_opciones.h"
#include "features/tareas/domain/textos_del_ticket.h"
#include "features/tareas/presentation/widgets/detalle/milestone_details_widget.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/tareas/presentation/widgets/detalle/responsables.h"
#include "features/tareas/presentation/widgets/detalle/tarea_fotos.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"
#include "features/workspace/presentation/widgets/selectores/hora_dialog.h"

namespace zavilo {
namespace {

// Heights of the 18 bars drawn for an audio. They are fixed and do not come from the sound; the
// tallest, 24, fits the 26 that filaDeAudio reserves.
constexpr int kOndas[] = {8, 14, 18, 10, 16, 24, 14, 8, 12, 20, 16, 10, 14, 18, 12, 22, 16, 8};
constexpr std::int64_t kDuracionPorDefecto = 10;

Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases = {}) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(contenido);
  etiqueta.set_xalign(0);
  for (const char* clase : clases) etiqueta.get_style_context()->add_class(clase);
  return etiqueta;
}

// Length in seconds. A missing, non-integer, zero or negative duration gives 10, so callers can
// divide by the result without a check.
std::int64_t duracionDe(const Json& adjunto) {
  const Json* duracion = json::find(adjunto, "duration");
  const std::optional<std::int64_t> segundos = duracion ? json::asInteger(*duracion) : std::nullopt;
  return segundos && *segundos > 0 ? *segundos : kDuracionPorDefecto;
}

// Where an audio attachment can be played from: its file, else its media URL.
std::optional<std::string> fuenteDeAudio(const Json& adjunto) {
  // The media URL is tried first, and the path counts only when that gives nothing. An empty path
  // means there is no source, which turns the play button off and makes reproducir return early.
  if (auto url = ApiConfig::mediaUrl(json::optionalText(adjunto, "mediaUrl"))) return url;
  const std::string ruta = json::text(adjunto, "path");
  if (!ruta.empty()) return ruta;
  return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------------------
// Subtasks

Gtk::Widget& MilestoneDetailsWidget::tarjetaDeSubtareas() {
  // Builds the whole card from the draft's checklist. The handlers change the draft and not the
  // widgets, and they refer to a subtask by its position, so that position must still be the right
  // one when they run.
  const Json& lista = borrador_->checklist();
  auto& cuerpo = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabeza.pack_start(rotuloDeTicket("Subtareas"), Gtk::PACK_SHRINK);
  std::size_t hechas = 0;
  for (const Json& item : lista)
    if (json::flag(item, "isDone")) ++hechas;
  // An empty list gets no counter or bar, which also avoids dividing by zero below. With 3 of 4
  // done, the bar stands at 0.75.
  if (!lista.empty()) {
    Gtk::Label& contador = texto(std::to_string(hechas) + " de " + std::to_string(lista.size()), {"subtareas-contador"});
    contador.set_name("subtareas-contador");
    cabeza.pack_start(contador, Gtk::PACK_SHRINK);
    auto& barra = *Gtk::make_managed<Gtk::LevelBar>();
    barra.set_min_value(0);
    barra.set_max_value(1);
    barra.set_value(static_cast<double>(hechas) / static_cast<double>(lista.size()));
    barra.set_size_request(108, 6);
    barra.set_valign(Gtk::ALIGN_CENTER);
    cabeza.pack_start(barra, Gtk::PACK_SHRINK);
  }
  cuerpo.pack_start(cabeza, Gtk::PACK_SHRINK);
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  filas.set_margin_top(8);
  for (std::size_t i = 0; i < lista.size(); ++i) {
    const Json& item = lista[i];
    const bool hecha = json::flag(item, "isDone");
    const std::string titulo = json::text(item, "title");
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    fila.set_name("subtarea-" + std::to_string(i));
    auto& marca = *Gtk::make_managed<Gtk::CheckButton>();
    marca.set_name("subtarea-marca-" + std::to_string(i));
    // Set before the toggled handler is connected, so that building the row does not write to the
    // draft.
    marca.set_active(hecha);
    marca.get_accessible()->set_name(titulo);
    marca.signal_toggled().connect([this, i, &marca] { borrador_->marcarSubtarea(i, marca.get_active()); });
    fila.pack_start(marca, Gtk::PACK_SHRINK);
    // A label has no window of its own to receive clicks, so the event box catches them and makes
    // the title a second, larger target for the same mark.
    auto& toque = *Gtk::make_managed<Gtk::EventBox>();
    Gtk::Label& nombre = texto(titulo, {hecha ? "subtarea-hecha" : "zavilo-tinta"});
    nombre.set_line_wrap(true);
    toque.add(nombre);
    toque.signal_button_release_event().connect([this, i, hecha](GdkEventButton* evento) {
      if (evento->button != 1) return false;
      // Flips the state the row was built with, whereas the check button passes on its own new
      // state.
      borrador_->marcarSubtarea(i, !hecha);
      return true;
    });
    // The GDK window that carries the cursor exists only once the widget is realized.
    toque.signal_realize().connect([&toque] {
      toque.get_window()->set_cursor(Gdk::Cursor::create(toque.get_display(), "pointer"));
    });
    fila.pack_start(toque, Gtk::PACK_EXPAND_WIDGET);
    const Json* asignado = json::find(item, "assignee");
    // An assignee that is missing or is not a string is treated as nobody, and the button shows
    // the generic icon instead of initials.
    const std::optional<std::string> responsable = asignado ? json::asString(*asignado) : std::nullopt;
    auto& quien = *Gtk::make_managed<Gtk::Button>();
    quien.set_name("subtarea-responsable-" + std::to_string(i));
    quien.get_style_context()->add_class("subtarea-responsable");
    quien.get_style_context()->add_class(responsable ? "con-responsable" : "sin-responsable");
    if (responsable) {
      quien.set_label(inicialesDe(*responsable));
      quien.set_tooltip_text("Responsable: " + *responsable);
    } else {
      quien.set_image_from_icon_name("avatar-default-symbolic", Gtk::ICON_SIZE_MENU);
      quien.set_tooltip_text("Asignar responsable");
    }
    // A button with only initials or an icon says little to a screen reader, so it takes the
    // tooltip as its accessible name; the tooltip must be set before this.
    quien.get_accessible()->set_name(quien.get_tooltip_text());
    quien.set_valign(Gtk::ALIGN_CENTER);
    quien.signal_clicked().connect([this, i, &quien] {
      spawn(
          [](MilestoneDetailsWidget* yo, std::size_t indice, Gtk::Widget* ancla, AliveToken vivo) -> Task<> {
            std::vector<OpcionDeMenu> opciones{{"Nadie", "subtarea-nadie", "", "Nadie"}};
            for (const std::string& miembro : yo->p_.teamMembers)
              opciones.push_back({miembro, "subtarea-miembro-" + miembro, "", miembro});
            const auto elegido = co_await elegirEnMenu(*ancla, std::move(opciones), std::nullopt);
            // Closing the menu without a choice leaves the subtask as it was. The token is checked
            // because the detail may have been destroyed while the menu was open.
            if (elegido && vivo) yo->borrador_->asignarSubtarea(indice, *elegido);
          }(this, i, &quien, vida_.token()),
          "[tarea] ");
    });
    fila.pack_start(quien, Gtk::PACK_SHRINK);
    filas.pack_start(fila, Gtk::PACK_SHRINK);
  }
  cuerpo.pack_start(filas, Gtk::PACK_SHRINK);
  auto& entrada = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  entrada.set_margin_start(12);
  // This entry belongs to the class and not to the card, so the same one goes into each new card.
  // GTK allows a widget a single parent, so it must be out of the old card before it is packed
  // here.
  entrada.pack_start(campoSubtarea_, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& agregar = botonDeIcono("subtarea-agregar", "list-add-symbolic", "Agregar subtarea", 20);
  // Activating the entry sends the button down the same path as pressing Enter, so there is one
  // place that adds a subtask.
  agregar.signal_clicked().connect([this] { campoSubtarea_.activate(); });
  entrada.pack_start(agregar, Gtk::PACK_SHRINK);
  cuerpo.pack_start(entrada, Gtk::PACK_SHRINK);
  Gtk::Box& tarjeta = tarjetaDeTicket(cuerpo);
  tarjeta.set_name("ticket-subtareas");
  return tarjeta;
}

// ---------------------------------------------------------------------------
// Attachments

Gtk::Widget& MilestoneDetailsWidget::seccionDeAdjuntos() {
  auto& seccion = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  seccion.set_name("tarea-adjuntos");
  seccion.pack_start(etiquetaDeSeccion("ARCHIVOS Y AUDIOS"), Gtk::PACK_SHRINK);
  const Json& adjuntos = borrador_->adjuntos();
  for (std::size_t i = 0; i < adjuntos.size(); ++i) {
    // Photos have their own section, but they still use up an index. With a photo at 0 and an
    // audio at 1, the audio's row is "adjunto-1", the position that quitarAdjunto and
    // reproduciendo_ work with.
    if (esFotoDeTarea(adjuntos[i])) continue;
    seccion.pack_start(json::text(adjuntos[i], "type") == "audio" ? filaDeAudio(adjuntos[i], i)
                                                                   : filaDeArchivo(adjuntos[i], i),
                       Gtk::PACK_SHRINK);
  }
  return seccion;
}

Gtk::Widget& MilestoneDetailsWidget::filaDeAudio(const Json& adjunto, std::size_t indice) {
  // reproduciendo_ is empty when nothing plays, and an empty optional equals no index, so no row
  // is then drawn as playing.
  const bool suena = reproduciendo_ == indice;
  const std::int64_t duracion = duracionDe(adjunto);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name("adjunto-" + std::to_string(indice));
  fila.get_style_context()->add_class("adjunto-audio");
  if (suena) fila.get_style_context()->add_class("reproduciendo");
  Gtk::Button& tocar = botonDeIcono("adjunto-reproducir-" + std::to_string(indice),
                                    suena ? "media-playback-pause-symbolic" : "media-playback-start-symbolic",
                                    suena ? "Pausar" : "Reproducir", 28);
  // Nothing to play from: the button says so by being off.
  tocar.set_sensitive(fuenteDeAudio(adjunto).has_value());
  // The attachment is captured by value, because the click comes long after the reference passed
  // to this method was in use. suena is also fixed here, so the row has to be rebuilt when
  // playback starts or stops.
  tocar.signal_clicked().connect([this, indice, adjunto, suena] {
    if (suena) pausar();
    else reproducir(indice, adjunto);
  });
  fila.pack_start(tocar, Gtk::PACK_SHRINK);
  auto& medio = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto& onda = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  onda.set_size_request(-1, 26);
  // Clamped because the player may run past the stated length, which can also be the default of 10
  // seconds.
  const double progreso = suena ? std::clamp(static_cast<double>(segundos_) / static_cast<double>(duracion), 0.0, 1.0)
                                : 0.0;
  for (std::size_t b = 0; b < std::size(kOndas); ++b) {
    auto& barra = *Gtk::make_managed<Gtk::Box>();
    barra.set_size_request(-1, kOndas[b]);
    barra.set_valign(Gtk::ALIGN_CENTER);
    // Bar b lights up once progress reaches b/18. At 5 of 10 seconds progress is 0.5, which lights
    // bars 0 to 9; at zero only the first bar is lit. mostrarAudio repeats this rule, so the two
    // must change together.
    barra.get_style_context()->add_class(progreso >= static_cast<double>(b) / std::size(kOndas) ? "zavilo-circulo-acento"
                                                                                              : "zavilo-borde");
    onda.pack_start(barra, Gtk::PACK_EXPAND_WIDGET);
    // Only the playing row hands over its bars and its time label, so that mostrarAudio can update
    // them in place. This line only appends, so the list has to be empty before the rows are built
    // again.
    if (suena) barrasDelAudio_.push_back(&barra);
  }
  medio.pack_start(onda, Gtk::PACK_SHRINK);
  auto& linea = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label& nombre = texto(json::text(adjunto, "name"), {"adjunto-detalle"});
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  linea.pack_start(nombre, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Label& tiempo = texto((suena ? formatDuration(segundos_) : "00:00") + " / " + formatDuration(duracion),
                             {"adjunto-tiempo"});
  tiempo.set_name("adjunto-tiempo-" + std::to_string(indice));
  if (suena) tiempoDelAudio_ = &tiempo;
  linea.pack_end(tiempo, Gtk::PACK_SHRINK);
  medio.pack_start(linea, Gtk::PACK_SHRINK);
  fila.pack_start(medio, Gtk::PACK_EXPAND_WIDGET);
  auto& microfono = *Gtk::make_managed<Gtk::Image>();
  microfono.set_from_icon_name("audio-input-microphone-symbolic", Gtk::ICON_SIZE_BUTTON);
  microfono.set_size_request(36, 36);
  microfono.get_style_context()->add_class("zavilo-circulo-de-icono");
  fila.pack_start(microfono, Gtk::PACK_SHRINK);
  if (editando_) {
    Gtk::Button& borrar = botonDeIcono("adjunto-borrar-" + std::to_string(indice), "user-trash-symbolic",
                                       "Eliminar adjunto", 18);
    borrar.get_style_context()->add_class("adjunto-borrar");
    borrar.signal_clicked().connect([this, indice] {
      if (reproduciendo_ == indice) detenerAudio();
      borrador_->quitarAdjunto(indice);
    });
    fila.pack_start(borrar, Gtk::PACK_SHRINK);
  }
  return fila;
}

Gtk::Widget& MilestoneDetailsWidget::filaDeArchivo(const Json& adjunto, std::size_t indice) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name("adjunto-" + std::to_string(indice));
  fila.get_style_context()->add_class("adjunto-archivo");
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name("text-x-generic-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono.set_pixel_size(24);
  icono.set_opacity(0.55);
  icono.get_style_context()->add_class("zavilo-acento");
  fila.pack_start(icono, Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  Gtk::Label& nombre = texto(json::text(adjunto, "name"), {"adjunto-nombre"});
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  textos.pack_start(nombre, Gtk::PACK_SHRINK);
  const std::string tipo = json::text(adjunto, "type", "archivo");
  const std::string fecha = json::text(adjunto, "date");
  // Without a date the separator is left out too; a missing type reads "archivo".
  textos.pack_start(texto(fecha.empty() ? tipo : tipo + " • " + fecha, {"adjunto-detalle"}), Gtk::PACK_SHRINK);
  fila.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  if (editando_) {
    Gtk::Button& borrar = botonDeIcono("adjunto-borrar-" + std::to_string(indice), "user-trash-symbolic",
                                       "Eliminar adjunto", 18);
    borrar.get_style_context()->add_class("adjunto-borrar");
    borrar.signal_clicked().connect([this, indice] { borrador_->quitarAdjunto(indice); });
    fila.pack_start(borrar, Gtk::PACK_SHRINK);
  }
  return fila;
}

// Marks the attachment as the one playing, redraws the rows and then starts the player without
// waiting for it. The source is copied out first because adjunto belongs to the click handler of a
// row that the rebuild may replace; do not read adjunto after reconstruir.
void MilestoneDetailsWidget::reproducir(std::size_t indice, const Json& adjunto) {
  const std::optional<std::string> fuente = fuenteDeAudio(adjunto);
  if (!fuente) return;
  // The player is made on the first play and then kept, so the two subscriptions below are made
  // once. p_.crearAudio, when set, supplies the player instead of the default.
  if (!audio_) {
    audio_ = p_.crearAudio ? p_.crearAudio() : crearAudioService();
    // The count follows what the player really plays.
    posicion_ = audio_->smoothPositionStream([this](Millis posicion) {
      // Whole seconds, rounded down: 7900 ms shows as 7.
      segundos_ = posicion.count() / 1000;
      mostrarAudio();
    });
    estado_ = audio_->playerStateStream([this](const PlayerState& estado) {
      // detenerAudio clears reproduciendo_, so a completed state that arrives again, or after a
      // pause, is ignored.
      if (estado.processing == ProcessingState::completed && reproduciendo_) detenerAudio();
    });
  }
  // Must be set before reconstruir, since filaDeAudio reads both values to decide which row is
  // playing and how far it has got.
  reproduciendo_ = indice;
  segundos_ = 0;
  reconstruir();
  // A source that starts with a slash is taken as a local path: "/audios/nota.m4a" goes to playUrl
  // as the path with an empty URL, and anything else goes as the URL with no path.
  const bool esRuta = fuente->front() == '/';
  spawn(
      [](AudioService* audio, std::string url, std::optional<std::string> ruta) -> Task<> {
        try {
          co_await audio->playUrl(std::move(url), std::move(ruta));
        } catch (...) {
          // Caught here because nobody awaits this coroutine for a result; a failure to play is
          // logged and goes no further.
          debugLog("[tarea] ", "no se pudo reproducir el audio: " + describeError(std::current_exception()));
        }
      }(audio_.get(), esRuta ? std::string() : *fuente, esRuta ? fuente : std::nullopt),
      "[tarea] ");
}

// No row counts as playing after a pause, so the button offers to play again and the time reads
// 00:00. The next tap goes through reproducir, which starts the count from zero.
void MilestoneDetailsWidget::pausar() {
  if (audio_) spawn(audio_->pause(), "[tarea] ");
  reproduciendo_.reset();
  reconstruir();
}

// Used both when the audio ends and when its row is deleted. Unlike pausar it stops the player and
// also resets the count.
void MilestoneDetailsWidget::detenerAudio() {
  if (audio_) spawn(audio_->stopPlayback(), "[tarea] ");
  reproduciendo_.reset();
  segundos_ = 0;
  reconstruir();
}

// Runs on each position the player reports, so it changes the existing label and bars instead of
// rebuilding the section, which would replace the widgets many times during one audio.
void MilestoneDetailsWidget::mostrarAudio() {
  // Positions can still arrive after a pause, or when no playing row has been built.
  if (!reproduciendo_ || !tiempoDelAudio_) return;
  const Json& adjuntos = borrador_->adjuntos();
  // The index is checked against the current list, which may have become shorter since playback
  // began.
  if (*reproduciendo_ >= adjuntos.size()) return;
  const std::int64_t duracion = duracionDe(adjuntos[*reproduciendo_]);
  tiempoDelAudio_->set_text(formatDuration(segundos_) + " / " + formatDuration(duracion));
  const double progreso = std::clamp(static_cast<double>(segundos_) / static_cast<double>(duracion), 0.0, 1.0);
  for (std::size_t b = 0; b < barrasDelAudio_.size(); ++b) {
    auto estilo = barrasDelAudio_[b]->get_style_context();
    // At 7 of 20 seconds progress is 0.35, so with 18 bars the first seven, 0 to 6, are lit.
    const bool encendida = progreso >= static_cast<double>(b) / barrasDelAudio_.size();
    // The opposite class is removed first, so that a bar carries only one of the two.
    estilo->remove_class(encendida ? "zavilo-borde" : "zavilo-circulo-acento");
    estilo->add_class(encendida ? "zavilo-circulo-acento" : "zavilo-borde");
  }
}

// ---------------------------------------------------------------------------
// The deadline

Gtk::Widget* MilestoneDetailsWidget::avisoDeVencida() {
  const FechaLimiteVista vista = fechaLimiteDeTarea(borrador_->tarea(), reloj_.nowMs());
  const std::string propia = json::text(borrador_->tarea(), "dueDate");
  // The lateness is worked out from the task's own date, so the notice holds only while the draft
  // still has that date. Once another date is picked, or the limit is removed, it would speak of a
  // deadline the user has already changed.
  if (!vista.vencida || borrador_->fecha().sinFecha || borrador_->fecha().texto != propia) return nullptr;
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila.get_style_context()->add_class("ticket-vencida");
  fila.set_margin_top(6);
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name("appointment-missed-symbolic", Gtk::ICON_SIZE_MENU);
  icono.set_pixel_size(16);
  fila.pack_start(icono, Gtk::PACK_SHRINK);
  Gtk::Label& etiqueta = texto(vista.texto, {"zavilo-negrita"});
  etiqueta.set_name("detalle-vencida");
  fila.pack_start(etiqueta, Gtk::PACK_SHRINK);
  return &fila;
}

Gtk::Widget& MilestoneDetailsWidget::seccionDeFecha() {
  // A reference into the draft, good for reading during this build. The handlers below do not
  // capture it and ask borrador_ again when they run.
  const FechaLimiteDelBorrador& fecha = borrador_->fecha();
  auto& seccion = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  seccion.pack_start(etiquetaDeSeccion("FECHA Y HORA LÍMITE"), Gtk::PACK_SHRINK);
  if (Gtk::Widget* aviso = avisoDeVencida()) seccion.pack_start(*aviso, Gtk::PACK_SHRINK);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_margin_top(12);
  // Two by two: the side column is 320 wide.
  auto& chips = *Gtk::make_managed<Gtk::Grid>();
  chips.set_name("hito-fechas");
  chips.set_row_spacing(8);
  chips.set_column_spacing(8);
  chips.set_column_homogeneous(true);
  int enLaGrilla = 0;
  // Adds a button to the next free cell, filling each row from left to right: the fourth has index
  // 3, so it lands in column 1, row 1. The lambda holds references to locals and must not be kept
  // beyond this method; the tap handler is moved into the button.
  auto chip = [&](const std::string& etiqueta, const std::string& clave, const char* icono, bool elegido,
                  std::function<void()> alTocar) {
    auto& boton = *Gtk::make_managed<Gtk::Button>(etiqueta);
    boton.set_name(clave);
    boton.get_style_context()->add_class("hito-chip");
    if (elegido) boton.get_style_context()->add_class("zavilo-seleccionado");
    if (icono) {
      boton.set_image_from_icon_name(icono, Gtk::ICON_SIZE_MENU);
      boton.set_always_show_image(true);
    }
    boton.signal_clicked().connect(std::move(alTocar));
    chips.attach(boton, enLaGrilla % 2, enLaGrilla / 2);
    ++enLaGrilla;
  };
  const bool hoy = borrador_->esHoy();
  const bool manana = borrador_->esManana();
  // The draft keeps a day even without a limit, so each day chip also checks sinFecha; otherwise
  // "Hoy" could look selected together with "Sin límite".
  chip("Hoy", "hito-hoy", nullptr, !fecha.sinFecha && hoy, [this] { borrador_->elegirHoy(); });
  chip("Mañana", "hito-manana", nullptr, !fecha.sinFecha && manana, [this] { borrador_->elegirManana(); });
  // When the day is neither today nor tomorrow, this chip shows the day itself, so the current
  // choice can be read without opening the calendar.
  chip(hoy || manana ? "Otro día…" : diaYMesCorto(fecha.dia), "hito-otro-dia", "x-office-calendar-symbolic",
       !fecha.sinFecha && !hoy && !manana, [this] { spawn(elegirDia(), "[tarea] "); });
  chip("Sin límite", "hito-sin-fecha", "appointment-missed-symbolic", fecha.sinFecha,
       [this] { borrador_->quitarFecha(); });
  fila.pack_start(chips, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& reloj = botonDeIcono("hito-hora-alternar", "alarm-symbolic",
                                    fecha.conHora ? "Quitar hora límite" : "Agregar hora límite", 20);
  reloj.get_style_context()->add_class(fecha.conHora ? "zavilo-acento" : "zavilo-apagado");
  reloj.signal_clicked().connect([this] { borrador_->alternarHora(); });
  reloj.set_valign(Gtk::ALIGN_START);
  fila.pack_start(reloj, Gtk::PACK_SHRINK);
  seccion.pack_start(fila, Gtk::PACK_SHRINK);
  // The button that changes the time exists only while the draft has one; the clock button above
  // adds or removes it.
  if (fecha.conHora) {
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    caja.get_style_context()->add_class("hito-hora-caja");
    caja.set_margin_top(10);
    auto& alarma = *Gtk::make_managed<Gtk::Image>();
    alarma.set_from_icon_name("alarm-symbolic", Gtk::ICON_SIZE_MENU);
    alarma.get_style_context()->add_class("zavilo-acento");
    caja.pack_start(alarma, Gtk::PACK_SHRINK);
    caja.pack_start(texto("Hora límite"), Gtk::PACK_EXPAND_WIDGET);
    auto& hora = *Gtk::make_managed<Gtk::Button>(horaConCeros(fecha.hora, fecha.minuto));
    hora.set_name("hito-hora");
    hora.get_style_context()->add_class("hito-hora");
    hora.set_tooltip_text("Cambiar la hora límite");
    hora.signal_clicked().connect([this] { spawn(elegirHora(), "[tarea] "); });
    caja.pack_start(hora, Gtk::PACK_SHRINK);
    seccion.pack_start(caja, Gtk::PACK_SHRINK);
  }
  return seccion;
}

// Opens the calendar on the draft's current day. Cancelling gives no value and leaves the draft
// alone, and the token covers the detail being destroyed while the dialog is open.
Task<> MilestoneDetailsWidget::elegirDia() {
  const AliveToken vivo = vida_.token();
  const DiaDelCalendario dia = borrador_->fecha().dia;
  const std::optional<FechaLocal> elegida = co_await mostrarCalendario(*this, FechaLocal{dia.anio, dia.mes, dia.dia}, reloj_);
  if (elegida && vivo) borrador_->elegirDia({elegida->anio, elegida->mes, elegida->dia});
}

Task<> MilestoneDetailsWidget::elegirHora() {
  const AliveToken vivo = vida_.token();
  const std::optional<HoraDelDia> elegida =
      co_await mostrarSelectorDeHora(*this, borrador_->fecha().hora, borrador_->fecha().minuto);
  if (elegida && vivo) borrador_->elegirHora(elegida->hora, elegida->minuto);
}

// ---------------------------------------------------------------------------
// Assignees and photos

Gtk::Widget& MilestoneDetailsWidget::seccionDeResponsables() {
  auto& seccion = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  seccion.pack_start(etiquetaDeSeccion("RESPONSABLES"), Gtk::PACK_SHRINK);
  Gtk::FlowBox& chips = filaQueEnvuelve(8, 8);
  for (const std::string& nombre : borrador_->asignados())
    agregarEnFila(chips, hoverAssigneeChip(nombre, [this, nombre] { borrador_->alternarResponsable(nombre); },
                                ApiConfig::mediaUrl(fotoDe(nombre))));
  agregarEnFila(chips, botonAgregarResponsable([this] {
    spawn(showAssigneePicker(*this, p_.teamMembers, borrador_->asignados(),
                             [this, vivo = vida_.token()](const std::string& nombre) {
                               if (vivo) borrador_->alternarResponsable(nombre);
                             },
                             [this](const std::string& nombre) { return fotoDe(nombre); }),
          "[tarea] ");
  }));
  seccion.pack_start(chips, Gtk::PACK_SHRINK);
  if (borrador_->asignados().empty()) {
    Gtk::Label& nadie = texto("Sin responsables todavía", {"tarea-ayuda"});
    nadie.set_margin_top(8);
    seccion.pack_start(nadie, Gtk::PACK_SHRINK);
  }
  return seccion;
}

Gtk::Widget& MilestoneDetailsWidget::fotosEditables() {
  auto& seccion = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  seccion.pack_start(etiquetaDeSeccion("FOTOS"), Gtk::PACK_SHRINK);
  // The photo callbacks hold the draft weakly, so the photo widget does not keep it alive. If the
  // draft is gone by the time one runs, the change is dropped.
  std::weak_ptr<BorradorDeTarea> borrador = borrador_;
  auto agregar = [borrador](std::vector<std::uint8_t> bytes, std::string nombre, std::string tipo) -> Task<bool> {
    if (auto b = borrador.lock()) b->agregarFoto(std::move(bytes), std::move(nombre), std::move(tipo));
    // Adding or removing a photo here only changes the draft and waits for nothing, so both
    // callbacks report success, even when the draft no longer exists.
    co_return true;
  };
  auto quitar = [borrador](Json foto) -> Task<bool> {
    if (auto b = borrador.lock()) b->quitarFoto(foto);
    co_return true;
  };
  // Kept in a member so that the rest of the class can reach the strip after it is built; GTK owns
  // it through its container, so the pointer is good only while the strip stays in place.
  fotosEditables_ = Gtk::make_managed<TareaFotos>(borrador_->fotosVisibles(), agregar, quitar, false);
  seccion.pack_start(*fotosEditables_, Gtk::PACK_SHRINK);
  return seccion;
}

}  // namespace zavilo
