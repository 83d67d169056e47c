/*
 * Assembles the task form in one box that comes in four shapes: compact or wide, for an ordinary
 * task or for a team. The constructor builds the fixed frame once, then `refrescar` fills the
 * parts that depend on the state; later choices change `estado_` and call it again. Typing takes
 * the lighter `refrescarTextos`, which leaves the chip sections alone. Creating, by button or by
 * Ctrl+Enter, asks the state for the finished data and closes the layer with it. The coroutines
 * for calendar, assignees and clipboard check a life token before they touch the sheet after a
 * wait.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_sheet.h"

#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>

#include "core/desktop/portapapeles.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_fotos.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_para_equipo.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_responsables.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_secciones.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_subtareas_vista.h"
#include "features/workspace/presentation/widgets/selectores/calendario_dialog.h"

namespace zavilo {
namespace {

using namespace hoja_de_hito;

constexpr const char* kTag = "[tareas] ";
// Both lengths count UTF-16 units, as `limitar` does, so a character that needs a surrogate pair
// takes two: 100 such characters fill a title.
constexpr std::size_t kLargoDelTitulo = 200;
constexpr std::size_t kLargoDeLaDescripcion = 4000;
// Measured on the scrolled area, not on the window: at 720 the columns sit side by side, at 719
// they stack.
constexpr int kAnchoDeDosColumnas = 720;
constexpr const char* kIconoDeTarea = "emoji-flags-symbolic";
constexpr const char* kSoloVos = "Queda asignada a vos y solo vos la ves.";

Gtk::Widget& regla() {
  auto& linea = *Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  linea.show();
  return linea;
}

Gtk::Label& texto(const std::string& t, const char* clase) {
  auto& label = *Gtk::make_managed<Gtk::Label>(t);
  label.set_xalign(0);
  label.set_line_wrap(true);
  label.get_style_context()->add_class(clase);
  return label;
}

// The focus lands on the inner text view while the style belongs to the outer field, so the class
// is carried over by hand. Returning false lets the view go on with its own focus handling.
void subrayado(CampoDeVariasLineas& campo) {
  campo.get_style_context()->add_class("hito-campo");
  campo.vista().signal_focus_in_event().connect([&campo](GdkEventFocus*) {
    campo.get_style_context()->add_class("hito-enfocado");
    return false;
  });
  campo.vista().signal_focus_out_event().connect([&campo](GdkEventFocus*) {
    campo.get_style_context()->remove_class("hito-enfocado");
    return false;
  });
}

}  // namespace

// `compacta()` is already called while `descripcion_` is being initialised, so whatever it reads
// must be a member declared before that one.
MensajeAHitoSheet::MensajeAHitoSheet(OpcionesDeMensajeAHito opciones, const Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      estado_(std::move(opciones)),
      reloj_(reloj),
      titulo_("", 1, 3),
      descripcion_("Contá qué hay que hacer.", 1, compacta() ? 10 : 20) {
  set_name(compacta() ? "hoja-mensaje-a-hito" : "dialogo-mensaje-a-hito");
  usarEstilos();
  get_style_context()->add_class(compacta() ? "hito-hoja" : "hito-dialogo");
  if (compacta()) {
    auto& asa = *Gtk::make_managed<Gtk::Box>();
    asa.get_style_context()->add_class("hito-asa");
    asa.set_halign(Gtk::ALIGN_CENTER);
    asa.set_margin_top(8);
    pack_start(asa, Gtk::PACK_SHRINK);
  }
  pack_start(encabezado(), Gtk::PACK_SHRINK);
  if (!compacta()) pack_start(regla(), Gtk::PACK_SHRINK);
  auto& desplazable = desplazable_;
  desplazable.set_name(paraEquipo() ? "hoja-tarea-para-equipo" : "hoja-scroll");
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The area grows with its content up to the cap set next, and scrolls only beyond it.
  desplazable.set_propagate_natural_height(true);
  desplazable.set_max_content_height(compacta() ? 560 : 680);
  desplazable.set_can_focus(false);
  Gtk::Widget& cuerpo = paraEquipo() ? cuerpoParaEquipo() : cuerpoDeTarea();
  desplazable.add(cuerpo);
  // The control that takes the focus scrolls into view.
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&cuerpo))
    contenedor->set_focus_vadjustment(desplazable.get_vadjustment());
  // Only the wide form can switch between one and two columns, so only it follows its own width.
  if (!compacta())
    desplazable.signal_size_allocate().connect([this](Gtk::Allocation& area) { acomodarColumnas(area.get_width()); });
  pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  pack_start(regla(), Gtk::PACK_SHRINK);
  // `pie` sets `crear_`, which `refrescar` uses through `refrescarTextos`; the footer must exist
  // before the first refresh.
  pack_start(pie(), Gtk::PACK_SHRINK);
  signal_key_press_event().connect(sigc::mem_fun(*this, &MensajeAHitoSheet::alTecla), false);
  // This has to come before `refrescar`, which hides the destination section or its label when
  // they do not apply; showing everything afterwards would bring them back.
  show_all();
  refrescar();
}

MensajeAHitoSheet::~MensajeAHitoSheet() = default;

void MensajeAHitoSheet::ponerAltoMaximo(int alto) {
  // What the header and the footer take.
  constexpr int kMarco = 170;
  // Replaces the cap from the constructor. A height of 700 leaves 530 for the body; a height of
  // 200 would leave 30, so the floor of 120 applies.
  desplazable_.set_max_content_height(std::max(120, alto - kMarco));
}

void MensajeAHitoSheet::on_map() {
  Gtk::Box::on_map();
  // A widget can be mapped more than once, and only the first time may move the focus. The flag is
  // set before the next test, so a compact sheet with a suggested title does not take the focus on
  // a later map either.
  if (enfocado_) return;
  enfocado_ = true;
  if (compacta() && !estado_.opciones().tituloSugerido.empty()) return;
  // After the layer that opened has given the focus to its first control.
  Glib::signal_idle().connect_once([this, vida = vida_.token()] {
    // The idle call can come after the sheet is destroyed; the token is tested before any member
    // is read.
    if (vida) titulo_.enfocar();
  });
}

Gtk::Widget& MensajeAHitoSheet::encabezado() {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila.set_border_width(compacta() ? 12 : 16);
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name(paraEquipo() ? "list-add-symbolic" : kIconoDeTarea, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono.set_valign(Gtk::ALIGN_START);
  fila.pack_start(icono, Gtk::PACK_SHRINK);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto& titulo = texto(estado_.opciones().tituloDeLaHoja, "hito-encabezado");
  titulo.set_name("hito-encabezado");
  textos.pack_start(titulo, Gtk::PACK_SHRINK);
  ayuda_.set_name("hito-ayuda");
  ayuda_.set_xalign(0);
  ayuda_.set_line_wrap(true);
  ayuda_.get_style_context()->add_class("hito-ayuda");
  // A widget has a single parent, so the help text goes here only in the wide task form. The
  // compact one packs it in `cuerpoDeTarea`, and the team form does not show it.
  if (!compacta() && !paraEquipo()) textos.pack_start(ayuda_, Gtk::PACK_SHRINK);
  fila.pack_start(textos, Gtk::PACK_EXPAND_WIDGET);
  if (!compacta()) {
    auto& cerrar = *Gtk::make_managed<Gtk::Button>();
    cerrar.set_name("hito-cerrar");
    cerrar.set_relief(Gtk::RELIEF_NONE);
    cerrar.set_image_from_icon_name("window-close-symbolic");
    cerrar.set_tooltip_text("Cerrar");
    cerrar.get_accessible()->set_name("Cerrar");
    cerrar.set_valign(Gtk::ALIGN_START);
    // Through the guard: unsaved edits ask first.
    cerrar.signal_clicked().connect([this] {
      if (Navegador* navegador = Navegador::de(*this)) navegador->descartar(*this);
    });
    fila.pack_start(cerrar, Gtk::PACK_SHRINK);
  }
  return fila;
}

Gtk::Widget& MensajeAHitoSheet::pie() {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_border_width(compacta() ? 12 : 16);
  Gtk::Button& cancelar = botonDeTexto("Cancelar", "hito-cancelar");
  // Cancelling closes directly and without data, whereas the header's close button goes through
  // `descartar`.
  cancelar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  // The pointer is kept because `refrescarTextos` changes the button's text and sensitivity as the
  // state changes.
  crear_ = &botonPrincipal("Crear tarea", paraEquipo() ? "list-add-symbolic" : kIconoDeTarea, "hito-crear");
  crear_->signal_clicked().connect([this] { crear(); });
  if (compacta()) {
    fila.pack_start(cancelar, Gtk::PACK_SHRINK);
    fila.pack_start(*crear_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto& atajo = texto("Ctrl+Enter para crear", "hito-atajo");
    atajo.set_name("hito-atajo");
    atajo.set_line_wrap(false);
    // The hint takes all the spare width, which pushes both buttons to the end of the row.
    fila.pack_start(atajo, Gtk::PACK_EXPAND_WIDGET);
    fila.pack_start(cancelar, Gtk::PACK_SHRINK);
    fila.pack_start(*crear_, Gtk::PACK_SHRINK);
  }
  return fila;
}

// `valor` is captured by reference and written on every change, so it must be a string that lives
// as long as the field, such as a member of `estado_`.
void MensajeAHitoSheet::prepararCampo(CampoDeVariasLineas& campo, std::string& valor, std::size_t maximo) {
  campo.vista().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  subrayado(campo);
  campo.ponerTexto(valor);
  limitar(campo.vista().get_buffer(), maximo);
  // Connected after the initial text is in place, so that filling the field does not call
  // `refrescarTextos`: the body is built before the footer, and `crear_` is not set yet at that
  // point.
  campo.vista().get_buffer()->signal_changed().connect([this, &campo, &valor] {
    valor = campo.texto();
    refrescarTextos();
  });
  // Connected ahead of the view's own handler; otherwise the text view could use up Ctrl+Enter
  // before the sheet sees it.
  campo.vista().signal_key_press_event().connect(sigc::mem_fun(*this, &MensajeAHitoSheet::alTecla), false);
}

Gtk::Widget& MensajeAHitoSheet::campoTitulo() {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  etiquetaTitulo_.set_xalign(0);
  etiquetaTitulo_.set_name("hito-titulo-etiqueta");
  etiquetaTitulo_.get_style_context()->add_class("hito-etiqueta");
  caja.pack_start(etiquetaTitulo_, Gtk::PACK_SHRINK);
  titulo_.set_name("hito-titulo");
  titulo_.vista().set_name("hito-titulo-texto");
  titulo_.get_style_context()->add_class(compacta() ? "hito-titulo-chico" : "hito-titulo-grande");
  // Its Ctrl+Enter creates before Enter moves on to the next field.
  prepararCampo(titulo_, estado_.titulo, kLargoDelTitulo);
  titulo_.enviarConEnter([this] {
    // A team task with a quoted message has no description field in its body, so Enter has nowhere
    // to move on to.
    if (paraEquipo() && estado_.opciones().paraEquipo->citado) return;
    descripcion_.enfocar();
  });
  caja.pack_start(titulo_, Gtk::PACK_SHRINK);
  return caja;
}

Gtk::Widget& MensajeAHitoSheet::campoDescripcion() {
  descripcion_.set_name("hito-descripcion");
  descripcion_.vista().set_name("hito-descripcion-texto");
  descripcion_.vista().get_accessible()->set_name("Contá qué hay que hacer.");
  prepararCampo(descripcion_, estado_.descripcion, kLargoDeLaDescripcion);
  // A picture on the clipboard joins the photos; the text pastes as usual.
  descripcion_.vista().signal_key_press_event().connect(
      [this](GdkEventKey* evento) {
        // Control and Meta both count, and the key is compared in both cases because Shift or Caps
        // Lock changes its value. `fotos_` is set only by `cuerpoDeTarea`, so in the team form
        // this handler does nothing.
        const bool mod = evento->state & (GDK_CONTROL_MASK | GDK_META_MASK);
        if (mod && (evento->keyval == GDK_KEY_v || evento->keyval == GDK_KEY_V) && fotos_)
          spawn(pegarImagen(), kTag);
        return false;
      },
      false);
  return descripcion_;
}

Gtk::Widget& MensajeAHitoSheet::seccion(const std::string& titulo, Gtk::Widget& contenido, Gtk::Label** etiquetaDe) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  Gtk::Label& label = etiqueta(titulo, compacta());
  // Hands the label back to callers whose heading changes later; `refrescar` rewrites it through
  // that pointer.
  if (etiquetaDe) *etiquetaDe = &label;
  caja.pack_start(label, Gtk::PACK_SHRINK);
  caja.pack_start(contenido, Gtk::PACK_SHRINK);
  return caja;
}

Gtk::Widget& MensajeAHitoSheet::cuerpoDeTarea() {
  subtareas_ = Gtk::make_managed<SubtareasVista>(estado_.subtareas, compacta(), [this] { refrescarTextos(); });
  fotos_ = Gtk::make_managed<FotosVista>(
      compacta(),
      [this](std::string bytes, std::string nombre, std::string tipo) {
        // The state holds the photos. The view gets the whole list back from `refrescar`, so
        // adding and removing take the same path.
        estado_.agregarFoto(std::move(bytes), std::move(nombre), std::move(tipo));
        refrescar();
      },
      [this](const Json& foto) {
        estado_.quitarFoto(foto);
        refrescar();
      });
  auto& fotos = seccion("Fotos", *fotos_, &etiquetaFotos_);
  auto& tipo = seccion("Tipo", tipo_);
  auto& responsables = seccion("Responsables", responsables_, &etiquetaResponsables_);
  auto& fechas = seccion("Fecha límite", fechas_);
  // The heading is left blank because its text and visibility depend on the state and are set in
  // `refrescar`.
  auto& destino = seccion("", destino_, &etiquetaDestino_);
  seccionDestino_ = &destino;
  if (compacta()) {
    auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    columna.set_border_width(16);
    columna.pack_start(ayuda_, Gtk::PACK_SHRINK);
    columna.pack_start(destino, Gtk::PACK_SHRINK);
    auto& campos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    campos.set_margin_top(8);
    campos.pack_start(campoTitulo(), Gtk::PACK_SHRINK);
    campos.pack_start(campoDescripcion(), Gtk::PACK_SHRINK);
    columna.pack_start(campos, Gtk::PACK_SHRINK);
    // The cast gives the braced list a single element type; without it the loop would not compile,
    // since `subtareas_` has its own class and the others are plain widgets.
    for (Gtk::Widget* parte : {static_cast<Gtk::Widget*>(subtareas_), &tipo, &responsables, &fechas, &fotos})
      columna.pack_start(*parte, Gtk::PACK_SHRINK);
    return columna;
  }
  auto& principal = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  principal.set_name("hoja-principal");
  principal.pack_start(campoTitulo(), Gtk::PACK_SHRINK);
  principal.pack_start(campoDescripcion(), Gtk::PACK_SHRINK);
  auto& tarjetaSubtareas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  tarjetaSubtareas.set_name("hoja-subtareas");
  tarjetaSubtareas.get_style_context()->add_class("hito-tarjeta");
  tarjetaSubtareas.set_margin_top(12);
  tarjetaSubtareas.pack_start(*subtareas_, Gtk::PACK_SHRINK);
  principal.pack_start(tarjetaSubtareas, Gtk::PACK_SHRINK);
  auto& tarjetaFotos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  tarjetaFotos.set_name("hoja-fotos");
  tarjetaFotos.get_style_context()->add_class("hito-tarjeta");
  tarjetaFotos.set_margin_top(8);
  tarjetaFotos.pack_start(fotos, Gtk::PACK_SHRINK);
  principal.pack_start(tarjetaFotos, Gtk::PACK_SHRINK);
  lateral_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  lateral_->set_name("hoja-lateral");
  lateral_->get_style_context()->add_class("hito-tarjeta");
  // The wide form keeps what is written or attached in the main column and puts the choices in the
  // side card.
  for (Gtk::Widget* parte : {&destino, &tipo, &responsables, &fechas}) lateral_->pack_start(*parte, Gtk::PACK_SHRINK);
  columnas_.set_border_width(16);
  columnas_.pack_start(principal, Gtk::PACK_EXPAND_WIDGET);
  columnas_.pack_start(*lateral_, Gtk::PACK_SHRINK);
  return columnas_;
}

Gtk::Widget& MensajeAHitoSheet::cuerpoParaEquipo() {
  // `paraEquipo` must be set here; the constructor calls this only when `paraEquipo()` holds.
  const auto& citado = estado_.opciones().paraEquipo->citado;
  auto& principal = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  principal.set_name("hoja-principal");
  if (citado) principal.pack_start(mensajeCitado(*citado), Gtk::PACK_SHRINK);
  principal.pack_start(campoTitulo(), Gtk::PACK_SHRINK);
  // The quoted message takes the place of the description: exactly one of the two is in the body.
  if (!citado) principal.pack_start(campoDescripcion(), Gtk::PACK_SHRINK);
  auto& para = seccion("Para", para_);
  auto& vence = seccion("Vence", fechas_);
  if (compacta()) {
    principal.set_border_width(16);
    principal.pack_start(para, Gtk::PACK_SHRINK);
    principal.pack_start(vence, Gtk::PACK_SHRINK);
    resumen_.set_margin_top(8);
    principal.pack_start(resumen_, Gtk::PACK_SHRINK);
    return principal;
  }
  resumen_.set_margin_top(20);
  principal.pack_start(resumen_, Gtk::PACK_SHRINK);
  lateral_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  lateral_->set_name("hoja-lateral");
  lateral_->get_style_context()->add_class("hito-tarjeta");
  lateral_->pack_start(para, Gtk::PACK_SHRINK);
  lateral_->pack_start(vence, Gtk::PACK_SHRINK);
  columnas_.set_border_width(16);
  columnas_.pack_start(principal, Gtk::PACK_EXPAND_WIDGET);
  columnas_.pack_start(*lateral_, Gtk::PACK_SHRINK);
  return columnas_;
}

void MensajeAHitoSheet::acomodarColumnas(int ancho) {
  const auto orientacion = ancho >= kAnchoDeDosColumnas ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL;
  // There is no side column in the compact form. Stopping when the orientation already matches
  // also keeps the relayout below from scheduling another one with every allocation.
  if (!lateral_ || columnas_.get_orientation() == orientacion) return;
  // Not inside this allocation: the new layout is measured in the next one.
  Glib::signal_idle().connect_once([this, orientacion, vida = vida_.token()] {
    if (!vida) return;
    columnas_.set_orientation(orientacion);
    // At a width of 800 the columns go side by side with a gap of 24 and a side card at least 300
    // wide. At 600 they stack with a gap of 20, and -1 drops the width request.
    columnas_.set_spacing(orientacion == Gtk::ORIENTATION_HORIZONTAL ? 24 : 20);
    lateral_->set_size_request(orientacion == Gtk::ORIENTATION_HORIZONTAL ? 300 : -1, -1);
  });
}

void MensajeAHitoSheet::refrescar() {
  // This context lives only during the call. The sections copy the callbacks they need, and the
  // state they refer to is the sheet's own member.
  hoja_de_hito::Contexto c{estado_,
                           compacta(),
                           [this] { refrescar(); },
                           [this] { spawn(elegirFecha(), kTag); },
                           [this] { spawn(sumarResponsable(), kTag); },
                           [this](std::string fecha) {
                             estado_.ponerFecha(std::move(fecha), reloj_.nowMs());
                             refrescar();
                           }};
  // Both forms have due dates, so this box is filled before the paths part.
  rehacer(fechas_, [&](Gtk::Box& caja) { llenarFechas(caja, c); });
  // The team form must leave here: the section labels, `seccionDestino_` and `fotos_` used below
  // are created only in `cuerpoDeTarea`.
  if (paraEquipo()) {
    rehacer(para_, [&](Gtk::Box& caja) { llenarPara(caja, c); });
    rehacer(resumen_, [&](Gtk::Box& caja) { llenarResumen(caja, estado_, compacta()); });
    refrescarTextos();
    return;
  }
  ayuda_.set_text(estado_.textoDeAyuda());
  const auto etiquetaDestino = estado_.etiquetaDeDestino();
  seccionDestino_->set_visible(etiquetaDestino.has_value());
  // The compact sheet drops the usual heading "Tablero de destino" but keeps the section; any
  // other heading stays visible.
  const bool sinEtiqueta = !etiquetaDestino || (compacta() && *etiquetaDestino == "Tablero de destino");
  etiquetaDestino_->set_text(etiquetaDestino.value_or(""));
  etiquetaDestino_->set_visible(!sinEtiqueta);
  rehacer(destino_, [&](Gtk::Box& caja) { llenarDestino(caja, c); });
  rehacer(tipo_, [&](Gtk::Box& caja) { llenarTipo(caja, c); });
  // A personal task has nobody to choose, so a note replaces the chips and the heading turns
  // singular.
  if (estado_.personal()) {
    etiquetaResponsables_->set_text("Responsable");
    rehacer(responsables_, [](Gtk::Box& caja) {
      auto& soloVos = texto(kSoloVos, "hito-ayuda");
      soloVos.set_name("hito-solo-vos");
      caja.pack_start(soloVos, Gtk::PACK_SHRINK);
    });
  } else {
    const std::string etiqueta = estado_.etiquetaDeResponsables();
    etiquetaResponsables_->set_text(compacta() && etiqueta == "Responsables (opcional)" ? "Responsables" : etiqueta);
    rehacer(responsables_, [&](Gtk::Box& caja) { llenarResponsables(caja, c); });
  }
  const std::vector<Json> fotos = estado_.fotos();
  // The count shows only when there is something to count: three photos give "Fotos · 3", none
  // gives "Fotos".
  etiquetaFotos_->set_text(fotos.empty() ? "Fotos" : "Fotos · " + std::to_string(fotos.size()));
  fotos_->mostrar(fotos);
  refrescarTextos();
}

void MensajeAHitoSheet::refrescarTextos() {
  // The team form offers no choice of kind, so the question wording is kept out of it whatever the
  // state holds.
  const bool pregunta = estado_.tipo == TipoDeTicket::pregunta && !paraEquipo();
  const std::string etiqueta = paraEquipo() ? "Título" : pregunta ? "Tu pregunta" : "Título de la tarea";
  etiquetaTitulo_.set_text(etiqueta);
  titulo_.vista().get_accessible()->set_name(etiqueta);
  // Null in the team form, which has no subtasks.
  if (subtareas_) subtareas_->refrescar();
  bool habilitado = estado_.sePuedeCrear();
  std::string textoDelBoton = "Crear tarea";
  if (paraEquipo()) {
    habilitado = estado_.sePuedeCrearParaEquipo();
    // The button names the recipient when there is one: "Ana" gives "Crear tarea para Ana", and an
    // empty name keeps the plain text.
    const std::string para = estado_.equipo()->paraQuien();
    if (!para.empty()) textoDelBoton = "Crear tarea para " + para;
  }
  crear_->set_sensitive(habilitado);
  // Relies on how `botonPrincipal` builds its button: the child must be a box whose last child is
  // the label. The first cast is unchecked, so a change there has to be matched here.
  if (auto* label = dynamic_cast<Gtk::Label*>(
          static_cast<Gtk::Box*>(crear_->get_child())->get_children().back()))
    label->set_text(textoDelBoton);
  crear_->get_accessible()->set_name(textoDelBoton);
}

void MensajeAHitoSheet::crear() {
  std::optional<DatosDeHito> datos = paraEquipo() ? estado_.crearParaEquipo() : estado_.crear();
  // Ctrl+Enter arrives here even while the button is insensitive, so the state has the last word:
  // without data the sheet stays open.
  if (!datos) return;
  refrescarTextos();
  cerrarSiSigueAbierta(*this, std::move(*datos));
}

bool MensajeAHitoSheet::alTecla(GdkEventKey* evento) {
  const bool enter = evento->keyval == GDK_KEY_Return || evento->keyval == GDK_KEY_KP_Enter;
  // Plain Enter is passed on, so it keeps its usual meaning in the focused field. With the
  // modifier the key counts as handled even if nothing could be created.
  if (!enter || !(evento->state & (GDK_CONTROL_MASK | GDK_META_MASK))) return false;
  crear();
  return true;
}

Task<> MensajeAHitoSheet::elegirFecha() {
  // The token is taken before the wait, because the sheet may be gone when the calendar answers. A
  // calendar closed without a date leaves the current one as it was.
  AliveToken vida = vida_.token();
  const std::optional<FechaLocal> elegida = co_await mostrarCalendario(*this, hoyLocal(reloj_), reloj_);
  if (!vida || !elegida) co_return;
  // The clock is read once, after the wait, so the text of the date and the moment stored with it
  // agree even around midnight.
  const std::int64_t ahora = reloj_.nowMs();
  estado_.ponerFecha(fechaLimiteDeHito(*elegida, ahora), ahora);
  refrescar();
}

Task<> MensajeAHitoSheet::sumarResponsable() {
  AliveToken vida = vida_.token();
  // The picker holds these callbacks while it is open, so each one tests the token itself; a sheet
  // that is gone answers with an empty list and ignores taps. Avatars and candidates are passed by
  // value, as they are on opening, while the chosen names are asked for again.
  co_await elegirResponsables(
      *this, [this, vida] { return vida ? estado_.responsables() : std::vector<std::string>{}; }, estado_.avatares(),
      estado_.candidatos(),
      [this, vida](const std::string& nombre) {
        if (!vida) return;
        estado_.alternar(nombre);
        refrescar();
      });
}

Task<> MensajeAHitoSheet::pegarImagen() {
  AliveToken vida = vida_.token();
  const std::optional<ImagenPegada> imagen = co_await leerImagenDelPortapapeles();
  // Nothing happens when the clipboard holds no picture or the sheet went away during the read.
  if (!vida || !imagen || !fotos_) co_return;
  fotos_->agregar(imagen->bytes, imagen->nombreArchivo());
}

}  // namespace zavilo
