/*
 * Shows one task for reading or editing, with the draft borrador_ as the source of what is on
 * screen. When the draft changes, refrescarCabeza updates the lasting head widgets and reconstruir
 * replaces the save bar and the body, in one column or two by width. Typing goes the other way:
 * the fields write to the draft, and refrescarSucio replaces the bar when the dirty state flips.
 * Leaving goes through salirY, which settles unsaved changes first. Work that waits takes a token
 * of vida_ beforehand and checks it before touching the panel again.
 */
#include "features/tareas/presentation/widgets/detalle/milestone_details_widget.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include "core/desktop/portapapeles.h"
#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/proteger_cambios.h"
#include "core/widgets/texto_con_links.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tareas/domain/textos_del_ticket.h"
#include "features/tareas/presentation/widgets/detalle/menu_de_acciones_de_tarea.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/tareas/presentation/widgets/detalle/responsables.h"
#include "features/tareas/presentation/widgets/detalle/tarea_fotos.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {
namespace {

// The limit itself belongs to the wide layout: a panel 760 wide gets two columns, one of 759 gets
// one.
constexpr int kAnchoDeDosColumnas = 760;
constexpr int kAnchoLateral = 320;
constexpr int kAnchoMaximo = 1120;

Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases = {}) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(contenido);
  etiqueta.set_xalign(0);
  etiqueta.set_line_wrap(true);
  for (const char* clase : clases) etiqueta.get_style_context()->add_class(clase);
  return etiqueta;
}

Gtk::Box& columna(int espacio) { return *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, espacio); }

}  // namespace

MilestoneDetailsWidget::MilestoneDetailsWidget(ParametrosDelDetalle parametros)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      p_(std::move(parametros)),
      reloj_(p_.reloj ? *p_.reloj : Clock::system()),
      cabeza_(Gtk::ORIENTATION_VERTICAL, 0),
      campoTitulo_("Nombre de la tarea", 1, 3),
      limite_(kAnchoMaximo),
      campoDescripcion_("Detallá la tarea: qué hay que hacer, dónde está el error, cómo se reproduce…", 3, 12),
      resto_(Gtk::ORIENTATION_VERTICAL, 0),
      barra_(Gtk::ORIENTATION_VERTICAL, 0) {
  // The draft and its callbacks are made before construirCabeza, whose field handlers use
  // borrador_. The head is then built once, and refrescarCabeza and reconstruir fill it and the
  // rest from the draft.
  instalarEstiloDelTicket();
  set_name("detalle-tarea");
  get_style_context()->add_class("zavilo-fondo");
  set_can_focus(true);
  get_accessible()->set_name("Detalle de la tarea");

  BorradorDeTarea::Llamadas llamadas;
  // Without onChanged a save counts as done, while adding a photo or removing an attachment
  // without its callback counts as failed. The three lambdas hold copies of the callbacks and not
  // this, because guardarYSalir can keep the draft alive longer than the panel.
  llamadas.guardar = [f = p_.onChanged](Json tarea) -> Task<bool> {
    if (!f) co_return true;
    co_return co_await f(std::move(tarea));
  };
  llamadas.agregarFoto = [f = p_.onAddPhoto](std::vector<std::uint8_t> b, std::string n, std::string t) -> Task<bool> {
    if (!f) co_return false;
    co_return co_await f(std::move(b), std::move(n), std::move(t));
  };
  llamadas.quitarAdjunto = [f = p_.onRemoveAttachment](Json adjunto) -> Task<bool> {
    if (!f) co_return false;
    co_return co_await f(std::move(adjunto));
  };
  borrador_ = BorradorDeTarea::crear(p_.milestone, p_.currentUserName, std::move(llamadas), reloj_);
  // sucio_ is stored first, so that a refrescarSucio set off by the field updates below finds
  // nothing new and returns early.
  borrador_->alCambiar = [this] {
    sucio_ = borrador_->hayCambios();
    refrescarCabeza();
    reconstruir();
  };
  // The toaster is looked up at the moment of the failure; where there is none, the failure passes
  // without a notice.
  borrador_->alFallarSubtarea = [this] {
    if (auto toaster = Toaster::maybeOf(*this))
      toaster->mostrar("No se pudo guardar la subtarea",
                       {.descripcion = "Revisá la conexión y probá de nuevo.", .duracion = Millis(5000), .error = true});
  };

  pack_start(cabecera_, Gtk::PACK_SHRINK);
  desplazable_.set_name("ticket-scroll");
  // The body's width follows the panel's, never the other way round: the
  // two-column body would keep the window from narrowing into one column.
  desplazable_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  desplazable_.get_accessible()->set_name("Detalle de la tarea");
  contenido_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  contenido_.set_halign(Gtk::ALIGN_FILL);
  contenido_.set_margin_top(20);
  contenido_.set_margin_bottom(32);
  contenido_.pack_start(cabeza_, Gtk::PACK_SHRINK);
  contenido_.pack_start(resto_, Gtk::PACK_SHRINK);
  limite_.add(contenido_);
  desplazable_.add(limite_);
  pack_start(desplazable_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(barra_, Gtk::PACK_SHRINK);

  campoSubtarea_.set_name("subtarea-campo");
  campoSubtarea_.set_placeholder_text("Agregar subtarea");
  campoSubtarea_.get_accessible()->set_name("Agregar subtarea");
  campoSubtarea_.set_has_frame(false);
  // The text is copied before the field is emptied. Blank input leaves the field as it is, and the
  // draft receives the text untrimmed.
  campoSubtarea_.signal_activate().connect([this] {
    const std::string texto = campoSubtarea_.get_text();
    if (trim(texto).empty()) return;
    campoSubtarea_.set_text("");
    borrador_->agregarSubtarea(texto);
  });

  construirCabeza();
  construirCabecera();
  // Reading and editing show either the title and description or their
  // fields: the page's show_all must leave that to the mode.
  for (Gtk::Widget* w : std::initializer_list<Gtk::Widget*>{&titulo_, &campoTitulo_, &etiquetaDescripcion_,
                                                             &campoDescripcion_})
    w->set_no_show_all(true);
  // The body may have to wait here: reconstruir stops after the save bar until on_size_allocate
  // has set anchoMedido_.
  refrescarCabeza();
  reconstruir();
  registrarDetalle(*this);
  show_all();
}

MilestoneDetailsWidget::~MilestoneDetailsWidget() {
  olvidarDetalle(*this);
  // The handler sits on the window, which can outlive the panel it captures.
  teclaDeVentana_.disconnect();
  // The draft is shared and a running save may still hold it. Both callbacks capture this, so they
  // are emptied here; otherwise the end of that save could call into a destroyed panel.
  borrador_->desmontar();
  borrador_->alCambiar = nullptr;
  borrador_->alFallarSubtarea = nullptr;
  posicion_ = {};
  estado_ = {};
  if (audio_) {
    spawn(audio_->stopPlayback(), "[tarea] ");
    audio_->dispose();
  }
  // The persistent fields leave whatever box the last build put them in.
  if (auto* padre = campoSubtarea_.get_parent()) padre->remove(campoSubtarea_);
  if (auto* padre = ranuraSeguimiento_.get_parent()) padre->remove(ranuraSeguimiento_);
}

void MilestoneDetailsWidget::ponerTarea(Json tarea) {
  // The host hands the task at every change of anything: only a new version
  // of it rebuilds.
  if (tarea == p_.milestone) return;
  // The host's version is kept for the next comparison and the draft gets its own. Comparing with
  // the draft instead would make unsaved edits look like a new task at each call.
  p_.milestone = tarea;
  borrador_->ponerTarea(std::move(tarea));
  // A load or a merge may have rewritten the fields; a field the user is
  // typing in keeps its text, since it is a change the merge never takes.
  refrescarCabeza();
  reconstruir();
}

void MilestoneDetailsWidget::on_map() {
  Gtk::Box::on_map();
  // Key events start at the focused widget and climb through its parents, so the panel needs the
  // focus on itself or on a child for Escape to reach on_key_press_event. A field that already has
  // it keeps it.
  if (!campoTitulo_.vista().has_focus() && !campoDescripcion_.vista().has_focus()) grab_focus();
  // Ctrl+S works wherever the focus is (or when a closed sheet took it
  // away), while nothing covers the panel.
  teclaDeVentana_.disconnect();
  if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // The final false places this handler before the window's own, which would first offer the key
    // to the focused widget.
    teclaDeVentana_ = ventana->signal_key_press_event().connect(
        [this](GdkEventKey* evento) {
          // The default mask drops lock keys such as Num Lock, which would otherwise spoil the
          // comparisons. They ask for exactly one modifier, so Ctrl+Shift+S is left alone; with
          // Caps Lock on, the key arrives as a capital S, hence the two key values.
          const guint mods = evento->state & gtk_accelerator_get_default_mod_mask();
          const bool ctrlOMeta = mods == GDK_CONTROL_MASK || mods == GDK_META_MASK || mods == GDK_SUPER_MASK;
          if (!ctrlOMeta || (evento->keyval != GDK_KEY_s && evento->keyval != GDK_KEY_S)) return false;
          Navegador* navegador = Navegador::de(*this);
          // Without a navigator the panel counts as the top one. Returning false lets the key go
          // on to whatever covers it.
          if (!get_mapped() || (navegador && !navegador->esTope(*this))) return false;
          spawn(guardarYSalir(), "[tarea] ");
          // The key is consumed in reading mode too, where guardarYSalir returns without saving.
          return true;
        },
        false);
  }
}

void MilestoneDetailsWidget::on_unmap() {
  // A hidden panel must not answer the window's Ctrl+S; on_map connects it again.
  teclaDeVentana_.disconnect();
  Gtk::Box::on_unmap();
}

void MilestoneDetailsWidget::on_size_allocate(Gtk::Allocation& espacio) {
  const bool dos = espacio.get_width() >= kAnchoDeDosColumnas;
  Gtk::Box::on_size_allocate(espacio);
  // Only crossing the limit matters: going from 900 to 1000 keeps the body, going from 760 to 759
  // replaces it. The first allocation passes in either case, since the body has been waiting for
  // it.
  if (anchoMedido_ && dos == dosColumnas_) return;
  anchoMedido_ = true;
  dosColumnas_ = dos;
  // Not inside an allocation: the next turn builds the other body.
  Glib::signal_idle().connect_once([this, vivo = vida_.token()] {
    // The panel may be gone by the next turn, hence the token. If the width crosses the limit
    // twice before then, both calls read the latest dosColumnas_ and build the same body.
    if (vivo) reconstruir();
  });
}

bool MilestoneDetailsWidget::on_key_press_event(GdkEventKey* evento) {
  const guint modificadores = evento->state & gtk_accelerator_get_default_mod_mask();
  // Only a plain Escape closes; with Shift or Ctrl held it goes on to the base class. Locks such
  // as Num Lock are masked out and do not count.
  if (modificadores == 0 && evento->keyval == GDK_KEY_Escape) {
    spawn(salirY(p_.onClose), "[tarea] ");
    return true;
  }
  return Gtk::Box::on_key_press_event(evento);
}

// ---------------------------------------------------------------------------
// Header and head

void MilestoneDetailsWidget::construirCabecera() {
  // The header receives editando_ as a plain value, so the methods that change the mode call this
  // again to replace it.
  vaciar(cabecera_);
  if (!p_.showHeader) return;
  CabeceraDeTicket::Opciones o;
  o.editando = editando_;
  o.nombreDelTablero = p_.chatName;
  // The back button prefers onCloseDetails and falls back to onClose, while the close button uses
  // onClose directly.
  o.alVolver = [this] { spawn(salirY(p_.onCloseDetails ? p_.onCloseDetails : p_.onClose), "[tarea] "); };
  o.alAlternarEdicion = [this] { spawn(alternarEdicion(), "[tarea] "); };
  o.alCerrar = [this] { spawn(salirY(p_.onClose), "[tarea] "); };
  o.menu = &menu();
  auto& cabecera = *Gtk::make_managed<CabeceraDeTicket>(o);
  cabecera_.pack_start(cabecera, Gtk::PACK_EXPAND_WIDGET);
  cabecera_.show_all();
}

// Runs once, from the constructor. It packs the lasting labels and fields, and between them empty
// slots that refrescarCabeza refills; a second run would connect the handlers twice and pack
// widgets that already have a parent.
void MilestoneDetailsWidget::construirCabeza() {
  cabeza_.set_name("ticket-cabeza");
  ranuraEstado_.set_name("ticket-estado");
  ranuraEstado_.set_halign(Gtk::ALIGN_START);
  cabeza_.pack_start(ranuraEstado_, Gtk::PACK_SHRINK);

  titulo_.set_name("tarea-titulo");
  titulo_.get_style_context()->add_class("tarea-titulo");
  titulo_.set_xalign(0);
  titulo_.set_line_wrap(true);
  titulo_.set_selectable(true);
  titulo_.get_accessible()->set_role(Atk::ROLE_HEADING);
  cabeza_.pack_start(titulo_, Gtk::PACK_SHRINK);
  campoTitulo_.set_name("tarea-titulo-campo");
  campoTitulo_.get_style_context()->add_class("tarea-campo");
  campoTitulo_.vista().get_accessible()->set_name("Nombre de la tarea");
  // The draft takes the text first, because refrescarSucio asks it whether there are changes.
  campoTitulo_.vista().get_buffer()->signal_changed().connect([this] {
    borrador_->ponerTitulo(campoTitulo_.texto());
    refrescarSucio();
  });
  // "Done" takes the focus out of the title, back to the panel.
  campoTitulo_.vista().signal_key_press_event().connect(
      [this](GdkEventKey* evento) {
        // Modifiers are not looked at, so Shift+Enter also leaves the title instead of adding a
        // line. Enter on the numeric pad has a key value of its own.
        if (evento->keyval != GDK_KEY_Return && evento->keyval != GDK_KEY_KP_Enter) return false;
        grab_focus();
        return true;
      },
      false);
  cabeza_.pack_start(campoTitulo_, Gtk::PACK_SHRINK);

  ranuraCreador_.set_margin_top(8);
  cabeza_.pack_start(ranuraCreador_, Gtk::PACK_SHRINK);

  auto& descripcion = columna(6);
  descripcion.set_margin_top(12);
  etiquetaDescripcion_.set_text("DESCRIPCIÓN");
  etiquetaDescripcion_.get_style_context()->add_class("ticket-etiqueta");
  etiquetaDescripcion_.set_xalign(0);
  descripcion.pack_start(etiquetaDescripcion_, Gtk::PACK_SHRINK);
  descripcion.pack_start(ranuraDescripcion_, Gtk::PACK_SHRINK);
  campoDescripcion_.set_name("tarea-descripcion");
  campoDescripcion_.get_style_context()->add_class("tarea-campo");
  campoDescripcion_.vista().get_accessible()->set_name("Descripción");
  campoDescripcion_.vista().get_buffer()->signal_changed().connect([this] {
    borrador_->ponerNotas(campoDescripcion_.texto());
    refrescarSucio();
  });
  campoDescripcion_.vista().signal_key_press_event().connect(
      [this](GdkEventKey* evento) {
        // Unlike the Ctrl+S test, this one accepts further modifiers: Ctrl+Shift+V looks for an
        // image as well. The handler is connected before the text view's own, and the image is
        // read in a separate task while the key goes on.
        const guint mods = evento->state & gtk_accelerator_get_default_mod_mask();
        if ((evento->keyval == GDK_KEY_v || evento->keyval == GDK_KEY_V) &&
            (mods & (GDK_CONTROL_MASK | GDK_META_MASK)) != 0)
          spawn(pegarImagenEnDescripcion(), "[tarea] ");
        // The text paste goes on as usual.
        return false;
      },
      false);
  descripcion.pack_start(campoDescripcion_, Gtk::PACK_SHRINK);
  cabeza_.pack_start(descripcion, Gtk::PACK_SHRINK);
  ranuraPregunta_.set_margin_top(16);
  cabeza_.pack_start(ranuraPregunta_, Gtk::PACK_SHRINK);
}

void MilestoneDetailsWidget::refrescarCabeza() {
  const Json& tarea = borrador_->tarea();
  // The chips, the creator line and the description as read are thrown away and made again, while
  // the title label and the two fields are lasting widgets updated in place.
  vaciar(ranuraEstado_);
  if (Gtk::Widget* chips = p_.stateChips ? p_.stateChips(tarea) : nullptr) {
    ranuraEstado_.pack_start(*chips, Gtk::PACK_SHRINK);
    ranuraEstado_.set_margin_bottom(12);
  }
  const std::string titulo(trim(borrador_->titulo()));
  titulo_.set_text(titulo.empty() ? "Sin título" : titulo);
  // The text is written only when it differs. Putting the same text back would move the cursor and
  // send the change signal while the user types.
  if (campoTitulo_.texto() != borrador_->titulo()) campoTitulo_.ponerTexto(borrador_->titulo());
  if (campoDescripcion_.texto() != borrador_->notas()) campoDescripcion_.ponerTexto(borrador_->notas());
  titulo_.set_visible(!editando_);
  campoTitulo_.set_visible(editando_);

  vaciar(ranuraCreador_);
  const std::optional<CreadorDeTarea> creador = creadorDeTarea(tarea);
  // The creator's name goes in so that a message sent by the same person reads "desde un mensaje
  // suyo" and does not repeat the name.
  const std::string origen = origenDeTarea(tarea, creador ? std::optional(creador->nombre) : std::nullopt);
  // With neither a creator nor an origin there is no line at all, even if the creation date is
  // known.
  if (creador || !origen.empty()) {
    auto& linea = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    linea.set_name("tarea-creador");
    if (creador) {
      linea.pack_start(avatarDeMiembro(creador->nombre, creador->avatarUrl, 12), Gtk::PACK_SHRINK);
    } else {
      auto& foro = *Gtk::make_managed<Gtk::Image>();
      foro.set_from_icon_name("user-available-symbolic", Gtk::ICON_SIZE_BUTTON);
      foro.set_pixel_size(16);
      foro.get_style_context()->add_class("zavilo-apagado");
      linea.pack_start(foro, Gtk::PACK_SHRINK);
    }
    const std::string meta = metaDeCreacion(origen, fechaDeCreacion(tarea, reloj_.nowMs()));
    auto& etiqueta = texto("", {"tarea-creador"});
    // With a creator the line reads like "Creada por Ana · desde un mensaje suyo · hoy, 09:05";
    // without one it starts at the origin, with a capital. The first form is markup, so the name
    // and the rest are escaped: a bare "&" or "<" in them would make it invalid.
    if (creador)
      etiqueta.set_markup("Creada por <span foreground=\"" + hexDelTema(*this, "ink", 0xFF1C1B1F) + "\" font_weight=\"600\">" +
                          Glib::Markup::escape_text(creador->nombre) + "</span>" +
                          (meta.empty() ? "" : Glib::Markup::escape_text(" · " + meta)));
    else etiqueta.set_text(conMayuscula(meta));
    etiqueta.set_lines(2);
    etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
    linea.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
    ranuraCreador_.pack_start(linea, Gtk::PACK_EXPAND_WIDGET);
  }

  vaciar(ranuraDescripcion_);
  etiquetaDescripcion_.set_visible(editando_);
  campoDescripcion_.set_visible(editando_);
  if (!editando_) {
    // The trimmed copy only decides whether there is a description; the reading label gets the
    // notes with their spacing as written.
    const std::string notas(trim(borrador_->notas()));
    Gtk::Label* lectura = nullptr;
    if (notas.empty()) lectura = &texto("Sin descripción.", {"ticket-vacio"});
    else lectura = Gtk::make_managed<TextoConLinks>(borrador_->notas(), true);
    lectura->set_name("tarea-descripcion-lectura");
    lectura->set_xalign(0);
    ranuraDescripcion_.pack_start(*lectura, Gtk::PACK_EXPAND_WIDGET);
  }
  // The section is asked for at every refresh. A host that returns the same widget keeps it in
  // place, and one that returns null empties the slot.
  Gtk::Widget* pregunta = p_.questionSection ? p_.questionSection(tarea) : nullptr;
  const std::vector<Gtk::Widget*> actual = ranuraPregunta_.get_children();
  // The same section keeps what is typed in it.
  if (actual.size() != 1 || actual.front() != pregunta) {
    vaciar(ranuraPregunta_);
    if (pregunta) ranuraPregunta_.pack_start(*pregunta, Gtk::PACK_EXPAND_WIDGET);
  }
  ranuraPregunta_.set_visible(pregunta != nullptr);
  ranuraEstado_.show_all();
  ranuraCreador_.show_all();
  ranuraDescripcion_.show_all();
  if (pregunta) ranuraPregunta_.show_all();
}

void MilestoneDetailsWidget::refrescarSucio() {
  // Typing rebuilds only when the dirty state flips.
  const bool ahora = borrador_->hayCambios();
  if (ahora == sucio_) return;
  // Only the bar is replaced, so the field being typed in keeps its focus and the body stays as it
  // is.
  sucio_ = ahora;
  vaciar(barra_);
  if (editando_) barra_.pack_start(barraGuardar(), Gtk::PACK_SHRINK);
  barra_.show_all();
}

void MilestoneDetailsWidget::reconstruir() {
  vaciar(barra_);
  if (editando_) barra_.pack_start(barraGuardar(), Gtk::PACK_SHRINK);
  barra_.show_all();
  // This field and ranuraSeguimiento_ are members used again by the next body. They leave their
  // box before vaciar empties it, and GTK would refuse to pack them again while they still had a
  // parent.
  if (auto* padre = campoSubtarea_.get_parent()) padre->remove(campoSubtarea_);
  // These refer to widgets of the body about to go. Clearing them first lets later code, such as
  // pegarImagenEnDescripcion after its wait, see that they are no longer there.
  fotosEditables_ = nullptr;
  tiempoDelAudio_ = nullptr;
  barrasDelAudio_.clear();
  if (auto* padre = ranuraSeguimiento_.get_parent()) padre->remove(ranuraSeguimiento_);
  vaciar(resto_);
  // The body waits for its width: it decides one column or two.
  if (!anchoMedido_) return;
  // The head outlives the body, so its margins are set here as well, to keep both aligned when the
  // layout changes.
  const int margen = dosColumnas_ ? 32 : 16;
  cabeza_.set_margin_start(margen);
  cabeza_.set_margin_end(margen);
  resto_.set_margin_start(margen);
  resto_.set_margin_end(margen);
  resto_.pack_start(dosColumnas_ ? cuerpoEnDosColumnas() : cuerpoEnUnaColumna(), Gtk::PACK_SHRINK);
  resto_.show_all();
}

// ---------------------------------------------------------------------------
// Bodies

Gtk::Widget& MilestoneDetailsWidget::cuerpoEnUnaColumna() {
  auto& cuerpo = columna(0);
  cuerpo.set_name("ticket-una-columna");
  cuerpo.set_margin_top(16);
  // Both modes end up as one card: datosCompactos wraps its own rows, while the editing controls
  // are wrapped here because lateral uses them without a card of their own.
  Gtk::Widget& datos = editando_ ? static_cast<Gtk::Widget&>(tarjetaDeTicket(controlesDeEdicion()))
                                 : datosCompactos();
  datos.set_name("ticket-datos");
  cuerpo.pack_start(datos, Gtk::PACK_SHRINK);
  Gtk::Widget& principal = columnaPrincipal();
  principal.set_margin_top(16);
  cuerpo.pack_start(principal, Gtk::PACK_SHRINK);
  Gtk::Widget& completar = botonCompletar();
  completar.set_margin_top(8);
  cuerpo.pack_start(completar, Gtk::PACK_SHRINK);
  return cuerpo;
}

Gtk::Widget& MilestoneDetailsWidget::cuerpoEnDosColumnas() {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  fila.set_name("ticket-dos-columnas");
  fila.set_margin_top(24);
  fila.pack_start(columnaPrincipal(), Gtk::PACK_EXPAND_WIDGET);
  auto& lado = *Gtk::make_managed<ColumnaDeAnchoFijo>();
  lado.ponerAncho(kAnchoLateral);
  // Aligned to the start, the side card keeps its natural height and does not stretch to that of
  // the main column.
  lado.set_valign(Gtk::ALIGN_START);
  lado.pack_start(lateral(), Gtk::PACK_SHRINK);
  fila.pack_start(lado, Gtk::PACK_SHRINK);
  return fila;
}

Gtk::Widget& MilestoneDetailsWidget::columnaPrincipal() {
  auto& principal = columna(0);
  principal.pack_start(tarjetaDeSubtareas(), Gtk::PACK_SHRINK);
  // The flag is raised even when the builder is absent or returns null, so it gets one chance,
  // with the task as it is at the first body. Later bodies only pack the same slot again.
  if (!seguimientoArmado_) {
    seguimientoArmado_ = true;
    ranuraSeguimiento_.set_name("ticket-seguimiento");
    // Built once: the work log keeps state of its own across rebuilds.
    if (Gtk::Widget* seguimiento = p_.seguimientoBuilder ? p_.seguimientoBuilder(borrador_->tarea()) : nullptr) {
      ranuraSeguimiento_.set_margin_top(16);
      ranuraSeguimiento_.pack_start(*seguimiento, Gtk::PACK_EXPAND_WIDGET);
    }
  }
  principal.pack_start(ranuraSeguimiento_, Gtk::PACK_SHRINK);
  bool hayArchivos = false;
  // Photos are shown elsewhere in the body, so the files card appears only if some attachment is
  // not one.
  for (const Json& adjunto : borrador_->adjuntos()) hayArchivos = hayArchivos || !esFotoDeTarea(adjunto);
  if (hayArchivos) {
    Gtk::Box& tarjeta = tarjetaDeTicket(seccionDeAdjuntos());
    tarjeta.set_margin_top(16);
    principal.pack_start(tarjeta, Gtk::PACK_SHRINK);
  }
  return principal;
}

std::optional<std::string> MilestoneDetailsWidget::fotoDe(const std::string& nombre) const {
  // A name without an entry and an entry with an empty address both give nullopt.
  auto it = p_.memberAvatars.find(nombre);
  if (it == p_.memberAvatars.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

bool MilestoneDetailsWidget::vencida() const {
  // The overdue test reads the task's own limit, while the draft's date may already have been
  // removed in editing; without a date nothing is shown as overdue.
  return fechaLimiteDeTarea(borrador_->tarea(), reloj_.nowMs()).vencida && !borrador_->fecha().sinFecha;
}

Gtk::Widget& MilestoneDetailsWidget::equipoRico() {
  const std::string equipo = textoDeEquipo(p_.chatName, p_.columnName).value_or("");
  const std::string columnaDeTablero(trim(p_.columnName.value_or("")));
  std::string marcado = Glib::Markup::escape_text(equipo);
  // Board "Obra" and column "Pendientes" give "Obra · columna Pendientes" with the column in bold;
  // the column alone gives "Columna Pendientes". Both names are escaped because the label reads
  // markup.
  if (!equipo.empty() && !columnaDeTablero.empty()) marcado += " · ";
  if (!columnaDeTablero.empty())
    marcado += std::string(equipo.empty() ? "Columna " : "columna ") + "<b>" +
               Glib::Markup::escape_text(columnaDeTablero) + "</b>";
  auto& etiqueta = texto("");
  etiqueta.set_markup(marcado);
  etiqueta.set_name("ticket-equipo");
  return etiqueta;
}

Gtk::Widget& MilestoneDetailsWidget::datosCompactos() {
  auto& filas = columna(0);
  Gtk::FlowBox& personas = filaQueEnvuelve(8, 4);
  for (const std::string& nombre : borrador_->asignados()) {
    auto& persona = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    persona.pack_start(avatarDeMiembro(nombre, fotoDe(nombre), 10), Gtk::PACK_SHRINK);
    auto& etiqueta = *Gtk::make_managed<Gtk::Label>(nombre);
    etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
    persona.pack_start(etiqueta, Gtk::PACK_SHRINK);
    agregarEnFila(personas, persona);
  }
  Gtk::Widget& responsables = borrador_->asignados().empty() ? static_cast<Gtk::Widget&>(textoVacioDeTicket("Nadie"))
                                                             : static_cast<Gtk::Widget&>(personas);
  Gtk::Box& filaResponsables = filaDeDatoDeTicket("avatar-default-symbolic", "Responsables", responsables);
  filaResponsables.set_name("ticket-datos-responsables");
  filas.pack_start(filaResponsables, Gtk::PACK_SHRINK);

  // One answer drives the icon, the extra notice and the row's own flag, so the three cannot
  // disagree if the limit passes while the card is being built.
  const bool tarde = vencida();
  auto& fecha = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label& dia = texto(borrador_->fecha().sinFecha ? "Sin límite" : borrador_->fecha().texto);
  dia.set_name("ticket-fecha");
  fecha.pack_start(dia, Gtk::PACK_SHRINK);
  if (tarde) {
    Gtk::Label& aviso = texto(fechaLimiteDeTarea(borrador_->tarea(), reloj_.nowMs()).texto);
    aviso.set_name("detalle-vencida");
    fecha.pack_start(aviso, Gtk::PACK_SHRINK);
  }
  Gtk::Box& filaFecha =
      filaDeDatoDeTicket(tarde ? "appointment-missed-symbolic" : "x-office-calendar-symbolic", "Fecha límite", fecha, tarde);
  filaFecha.set_name("ticket-datos-fecha");
  filas.pack_start(filaFecha, Gtk::PACK_SHRINK);

  const std::vector<Json> fotos = borrador_->fotosVisibles();
  // The last argument of filaDeDatoDeTicket is true for the row that ends the card: the photos
  // when there is no team, otherwise the team.
  const bool hayEquipo = textoDeEquipo(p_.chatName, p_.columnName).has_value();
  Gtk::Widget& valorFotos = fotos.empty() ? static_cast<Gtk::Widget&>(textoVacioDeTicket("Sin fotos"))
                                          : *Gtk::make_managed<TareaFotos>(fotos, nullptr, nullptr, true);
  Gtk::Box& filaFotos = filaDeDatoDeTicket("image-x-generic-symbolic", "Fotos", valorFotos, false, !hayEquipo);
  filaFotos.set_name("ticket-datos-fotos");
  filas.pack_start(filaFotos, Gtk::PACK_SHRINK);
  if (hayEquipo) {
    Gtk::Box& filaEquipo = filaDeDatoDeTicket("system-users-symbolic", "Equipo", equipoRico(), false, true);
    filaEquipo.set_name("ticket-datos-equipo");
    filas.pack_start(filaEquipo, Gtk::PACK_SHRINK);
  }
  return tarjetaDeTicket(filas);
}

Gtk::Widget& MilestoneDetailsWidget::fechaEnLectura() {
  auto& caja = columna(6);
  // The draft's date is shown and not the task's, as in datosCompactos.
  Gtk::Label& dia = texto(borrador_->fecha().sinFecha ? "Sin límite" : borrador_->fecha().texto);
  dia.set_name("ticket-fecha");
  caja.pack_start(datoDeTicket("x-office-calendar-symbolic", dia), Gtk::PACK_SHRINK);
  if (Gtk::Widget* aviso = avisoDeVencida()) caja.pack_start(*aviso, Gtk::PACK_SHRINK);
  return caja;
}

Gtk::Widget& MilestoneDetailsWidget::lateral() {
  auto& secciones = columna(0);
  // The mode swaps only the first sections. Team, creation and the completing button follow in
  // both modes.
  if (editando_) {
    secciones.pack_start(controlesDeEdicion(), Gtk::PACK_SHRINK);
  } else {
    Gtk::Box& responsables =
        seccionLateralDeTicket("Responsables", std::nullopt,
                               responsablesEnLectura(borrador_->asignados(), [this](const std::string& n) { return fotoDe(n); }));
    responsables.set_name("ticket-lateral-responsables");
    secciones.pack_start(responsables, Gtk::PACK_SHRINK);
    Gtk::Box& fecha = seccionLateralDeTicket("Fecha límite", std::nullopt, fechaEnLectura());
    fecha.set_name("ticket-lateral-fecha");
    secciones.pack_start(fecha, Gtk::PACK_SHRINK);
    // The list is taken once, so the number in the title matches the photos shown below it.
    const std::vector<Json> fotos = borrador_->fotosVisibles();
    Gtk::Box& seccionFotos = seccionLateralDeTicket("Fotos de la tarea", static_cast<int>(fotos.size()),
                                                    *Gtk::make_managed<TareaFotos>(fotos, nullptr, nullptr, false));
    seccionFotos.set_name("ticket-lateral-fotos");
    secciones.pack_start(seccionFotos, Gtk::PACK_SHRINK);
  }
  if (textoDeEquipo(p_.chatName, p_.columnName)) {
    Gtk::Box& equipo = seccionLateralDeTicket("Equipo", std::nullopt, datoDeTicket("system-users-symbolic", equipoRico()));
    equipo.set_name("ticket-lateral-equipo");
    secciones.pack_start(equipo, Gtk::PACK_SHRINK);
  }
  const std::optional<CreadorDeTarea> creador = creadorDeTarea(borrador_->tarea());
  // Date and creator join as "Hoy, 09:05 por Ana"; with only one of them that one stands alone,
  // and with neither the section is left out.
  const std::string creada =
      textoDeCreada(fechaDeCreacion(borrador_->tarea(), reloj_.nowMs()), creador ? creador->nombre : "");
  if (!creada.empty()) {
    Gtk::Box& seccion = seccionLateralDeTicket("Creada", std::nullopt, texto(creada, {"tarea-creador"}));
    seccion.set_name("ticket-lateral-creada");
    secciones.pack_start(seccion, Gtk::PACK_SHRINK);
  }
  secciones.pack_start(seccionLateralDeTicket(std::nullopt, std::nullopt, botonCompletar(), true), Gtk::PACK_SHRINK);
  Gtk::Box& tarjeta = tarjetaDeTicket(secciones);
  tarjeta.set_name("ticket-lateral");
  return tarjeta;
}

// The same three sections serve both layouts: cuerpoEnUnaColumna puts them in a card at the top,
// and lateral places them at the head of the side column.
Gtk::Widget& MilestoneDetailsWidget::controlesDeEdicion() {
  auto& controles = columna(0);
  Gtk::Box& responsables = seccionLateralDeTicket(std::nullopt, std::nullopt, seccionDeResponsables());
  responsables.set_name("ticket-editar-responsables");
  controles.pack_start(responsables, Gtk::PACK_SHRINK);
  Gtk::Box& fecha = seccionLateralDeTicket(std::nullopt, std::nullopt, seccionDeFecha());
  fecha.set_name("ticket-editar-fecha");
  controles.pack_start(fecha, Gtk::PACK_SHRINK);
  Gtk::Box& fotos = seccionLateralDeTicket(std::nullopt, std::nullopt, fotosEditables(), true);
  fotos.set_name("ticket-editar-fotos");
  controles.pack_start(fotos, Gtk::PACK_SHRINK);
  return controles;
}

Gtk::Widget& MilestoneDetailsWidget::botonCompletar() {
  const Json& tarea = borrador_->tarea();
  // Either field is enough to count as closed, and then the button offers to reopen.
  const bool cerrada = json::text(tarea, "resolution") == "completed" || json::text(tarea, "status") == "completed";
  auto& caja = columna(8);
  auto& boton = *Gtk::make_managed<Gtk::Button>(cerrada ? "Reabrir tarea" : "Completar y cerrar tarea");
  boton.set_name("hito-completar");
  boton.set_image_from_icon_name(cerrada ? "view-refresh-symbolic" : "emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON);
  boton.set_always_show_image(true);
  boton.get_style_context()->add_class("zavilo-borde");
  if (cerrada) {
    // Reopening hands nullopt to the host at once and leaves the draft alone. Completing, below,
    // goes through salirY, so pending changes are saved or discarded before "completed" is passed
    // on.
    boton.signal_clicked().connect([this] {
      if (p_.onResolve) p_.onResolve(std::nullopt);
    });
    caja.pack_start(boton, Gtk::PACK_SHRINK);
    return caja;
  }
  boton.signal_clicked().connect([this] {
    spawn(salirY([this] {
            if (p_.onResolve) p_.onResolve("completed");
          }),
          "[tarea] ");
  });
  caja.pack_start(boton, Gtk::PACK_SHRINK);
  Gtk::Label& ayuda = texto(
      "La da por terminada y la saca del tablero. Si solo querés marcarla como hecha y que siga a la vista, "
      "cambiale el estado a \"Realizada\".",
      {"tarea-ayuda"});
  ayuda.set_name("hito-completar-ayuda");
  ayuda.set_justify(Gtk::JUSTIFY_CENTER);
  ayuda.set_xalign(0.5);
  caja.pack_start(ayuda, Gtk::PACK_SHRINK);
  return caja;
}

// ---------------------------------------------------------------------------
// The actions menu and the save bar

Gtk::Widget& MilestoneDetailsWidget::menu() {
  // An open menu holds copies of these callbacks and can outlast the panel, so each one checks the
  // token before it uses this.
  const AliveToken vivo = vida_.token();
  OpcionesDelMenuDeTarea o;
  o.onCopiar = [this, vivo] {
    if (vivo) copiarTarea();
  };
  // The entry exists only if the host can go to the chat; leaving for it asks about unsaved
  // changes first.
  if (p_.onIrAlChat)
    o.onIrAlChat = [this, vivo] {
      if (vivo) spawn(salirY(p_.onIrAlChat), "[tarea] ");
    };
  // For "completed" the menu has already waited for confirmarSalida, so nothing is asked here.
  // "deleted" comes after the menu's own question and leaves the draft as it is.
  o.onSelect = [this, vivo](const std::string& resolucion) {
    if (vivo && p_.onResolve) p_.onResolve(resolucion);
  };
  o.confirmarSalida = [this, vivo]() -> Task<bool> {
    // A panel that is gone answers no, which keeps the menu from passing "completed" on.
    if (!vivo) co_return false;
    co_return co_await confirmarSalida();
  };
  return milestoneActionsMenu(std::move(o));
}

Gtk::Widget& MilestoneDetailsWidget::barraGuardar() {
  // Two flags give three bars. While saving there is a spinner and neither side button; with
  // changes there are "Descartar" and an active "Guardar"; with none there is "Listo" and
  // "Guardar" is greyed out. Saving wins over dirty in the text, because the draft may still
  // report changes until the save ends.
  const bool sucio = borrador_->hayCambios();
  const bool guardando = borrador_->guardando();
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name("tarea-barra-guardar");
  fila.get_style_context()->add_class("tarea-barra-guardar");
  fila.set_border_width(8);
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name(sucio ? "accessories-text-editor-symbolic" : "document-edit-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono.set_pixel_size(18);
  icono.get_style_context()->add_class(sucio ? "tarea-sucio-icono" : "zavilo-apagado");
  fila.pack_start(icono, Gtk::PACK_SHRINK);
  Gtk::Label& estado =
      texto(guardando ? "Guardando…" : sucio ? "Cambios sin guardar" : "Modo edición", {"tarea-estado-guardado"});
  if (sucio) estado.get_style_context()->add_class("tarea-sucio");
  estado.set_name("tarea-estado-guardado");
  estado.set_line_wrap(false);
  fila.pack_start(estado, Gtk::PACK_EXPAND_WIDGET);
  if (sucio && !guardando) {
    auto& descartarBoton = *Gtk::make_managed<Gtk::Button>("Descartar");
    descartarBoton.set_name("tarea-descartar");
    descartarBoton.get_style_context()->add_class("zavilo-texto");
    // Discarding from the bar asks nothing; the question belongs to leaving with changes.
    descartarBoton.signal_clicked().connect([this] { descartar(); });
    fila.pack_start(descartarBoton, Gtk::PACK_SHRINK);
  }
  if (!sucio && !guardando) {
    auto& listo = *Gtk::make_managed<Gtk::Button>("Listo");
    listo.set_name("tarea-listo");
    listo.get_style_context()->add_class("zavilo-texto");
    listo.signal_clicked().connect([this] { spawn(alternarEdicion(), "[tarea] "); });
    fila.pack_start(listo, Gtk::PACK_SHRINK);
  }
  auto& guardar = *Gtk::make_managed<Gtk::Button>("Guardar");
  guardar.set_name("tarea-guardar");
  guardar.get_style_context()->add_class("zavilo-lleno");
  if (guardando) {
    auto& giro = *Gtk::make_managed<Gtk::Spinner>();
    giro.set_size_request(16, 16);
    giro.start();
    guardar.set_image(giro);
  } else {
    guardar.set_image_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
  }
  guardar.set_always_show_image(true);
  // Disabled during a save as well, so a second click cannot start another one.
  guardar.set_sensitive(sucio && !guardando);
  guardar.signal_clicked().connect([this] { spawn(guardarYSalir(), "[tarea] "); });
  fila.pack_start(guardar, Gtk::PACK_SHRINK);
  return fila;
}

// ---------------------------------------------------------------------------
// Saving, discarding, modes and leaving

void MilestoneDetailsWidget::mostrarResultado(BorradorDeTarea::Resultado resultado) {
  const std::optional<Toaster> toaster = Toaster::maybeOf(*this);
  // Where the panel has no toaster, the outcome is dropped without a notice.
  if (!toaster) return;
  switch (resultado) {
    case BorradorDeTarea::Resultado::guardado:
      toaster->mostrar("Cambios guardados", {.duracion = Millis(2000)});
      break;
    case BorradorDeTarea::Resultado::fallaDeFotos:
      toaster->mostrar("No se pudieron guardar las fotos",
                       {.descripcion = "El resto quedó guardado. Revisá la conexión y tocá Guardar de nuevo.",
                        .duracion = Millis(6000),
                        .error = true});
      break;
    case BorradorDeTarea::Resultado::fallaDelMapa:
      toaster->mostrar("No se pudieron guardar los cambios",
                       {.descripcion = "Siguen en pantalla sin guardar. Revisá la conexión y tocá Guardar de nuevo.",
                        .duracion = Millis(6000),
                        .error = true});
      break;
    // Both end without a notice, yet the callers tell them apart: sinCambios counts as success and
    // ocupado does not.
    case BorradorDeTarea::Resultado::sinCambios:
    case BorradorDeTarea::Resultado::ocupado:
      break;
  }
}

Task<bool> MilestoneDetailsWidget::guardarYSalir() {
  // In reading mode there is nothing to save, and that counts as success.
  if (!editando_) co_return true;
  const AliveToken vivo = vida_.token();
  // This copy keeps the draft alive until the save ends, even if the panel is destroyed meanwhile.
  const std::shared_ptr<BorradorDeTarea> borrador = borrador_;
  const BorradorDeTarea::Resultado resultado = co_await borrador->guardar();
  const bool ok = resultado == BorradorDeTarea::Resultado::guardado ||
                  resultado == BorradorDeTarea::Resultado::sinCambios;
  // From here on members are used, so a panel that is gone only passes the result back.
  if (!vivo) co_return ok;
  mostrarResultado(resultado);
  // Something typed while the save was running leaves new changes in the draft; then the panel
  // stays in editing, although the save itself went well.
  if (ok && !borrador_->hayCambios()) {
    editando_ = false;
    construirCabecera();
    refrescarCabeza();
    reconstruir();
  }
  co_return ok;
}

void MilestoneDetailsWidget::descartar() {
  // The draft goes back first, because refrescarCabeza copies its title and notes into the fields.
  // The flags follow before anything is drawn, since the header and the bar depend on the mode.
  borrador_->descartar();
  editando_ = false;
  sucio_ = false;
  construirCabecera();
  refrescarCabeza();
  reconstruir();
}

Task<> MilestoneDetailsWidget::alternarEdicion() {
  const AliveToken vivo = vida_.token();
  if (editando_) {
    // The order counts: the answer is waited for first and the token read after it, so editando_
    // is touched only on a living panel. Answering no keeps the editing mode.
    if (!co_await confirmarSalida() || !vivo) co_return;
    editando_ = false;
  } else {
    editando_ = true;
  }
  // Header, head and body each read editando_, so all three are refreshed after it changes and not
  // before.
  construirCabecera();
  refrescarCabeza();
  reconstruir();
  if (editando_) {
    // The focus waits for the next turn of the main loop, once the field has been shown. By then
    // the panel may be gone or back in reading mode, so both are checked again.
    Glib::signal_idle().connect_once([this, vivo] {
      if (vivo && editando_) campoTitulo_.enfocar();
    });
  }
}

Task<bool> MilestoneDetailsWidget::confirmarSalida() {
  // A draft without changes lets the user leave without a question.
  if (!borrador_->hayCambios()) co_return true;
  const AliveToken vivo = vida_.token();
  const DecisionAlSalir decision = co_await preguntarSiDescartar(*this, true, true);
  // The question can outlast the panel; then the answer is no, whatever was chosen.
  if (!vivo) co_return false;
  switch (decision) {
    case DecisionAlSalir::guardar: {
      const BorradorDeTarea::Resultado resultado = co_await borrador_->guardar();
      if (vivo) mostrarResultado(resultado);
      // A failed or busy save answers no, so the user stays with the changes on screen instead of
      // leaving without them.
      co_return resultado == BorradorDeTarea::Resultado::guardado ||
          resultado == BorradorDeTarea::Resultado::sinCambios;
    }
    case DecisionAlSalir::descartar:
      // The draft is restored before the caller's action runs, so that action finds no pending
      // changes.
      descartar();
      co_return true;
    case DecisionAlSalir::seguir:
      co_return false;
  }
  // The three decisions above return by themselves; a value outside them keeps the user on the
  // panel.
  co_return false;
}

Task<> MilestoneDetailsWidget::salirY(std::function<void()> accion) {
  // The action runs only after a yes. It was taken by value, so it stays valid in this coroutine
  // through the wait, and an empty one is skipped.
  if (co_await confirmarSalida() && accion) accion();
}

Task<> MilestoneDetailsWidget::pegarImagenEnDescripcion() {
  const AliveToken vivo = vida_.token();
  const std::optional<ImagenPegada> imagen = co_await leerImagenDelPortapapeles();
  // The order matters here too: the photo section is a member, so the token is read before it. The
  // section is looked up only after the wait, because a rebuild in between may have cleared or
  // replaced it.
  if (!imagen || !vivo || !fotosEditables_) co_return;
  co_await fotosEditables_->agregar(*imagen, "foto");
}

void MilestoneDetailsWidget::copiarTarea() {
  // The copy comes from the fields and so includes unsaved text. It works in reading mode too,
  // because refrescarCabeza keeps the hidden fields equal to the draft.
  const ResultadoCopia copia = copiarTareaAlPortapapeles(campoTitulo_.texto(), campoDescripcion_.texto());
  if (auto toaster = Toaster::maybeOf(*this))
    toaster->mostrar(copia.titulo || copia.descripcion ? "Tarea copiada" : "Nada para copiar",
                     {.descripcion = descripcionDeCopia(copia), .duracion = Millis(2500), .icono = "edit-copy-symbolic"});
}

}  // namespace zavilo
