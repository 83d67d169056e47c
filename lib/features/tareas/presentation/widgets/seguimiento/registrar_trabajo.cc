/*
 * Builds the form that gathers an entry's text and attachments, sends them through the callback
 * given at construction, and shows how the sending goes. `formulario_` holds the state: typing,
 * picking, pasting and removing change it first, and then `actualizar` and `mostrarPendientes`
 * redraw the widgets from it. `registrar` takes a sending from the form and runs it in `correr`,
 * which reports progress and then success or failure back to the form. Coroutines and idle
 * callbacks can outlast the widget, so they hold a token of `vida_` and test it before touching
 * any member.
 */
#include "features/tareas/presentation/widgets/seguimiento/registrar_trabajo.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/overlay.h>

#include "core/desktop/portapapeles.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/limite_utf16.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tareas/presentation/widgets/seguimiento/estilo_del_seguimiento.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"
#include "features/workspace/presentation/widgets/contenidos/foto_de_bytes.h"
#include "features/workspace/presentation/widgets/contenidos/tarjeta_de_documento.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[trabajo] ";
// Width and height of a picture's thumbnail; the overlay, the photo and the fallback icon share it
// so that they cover each other exactly.
constexpr int kMiniatura = 72;

Gtk::Button& botonQuitar(std::size_t indice, std::function<void()> alQuitar) {
  auto& boton = botonDeIcono("adjunto-quitar-" + std::to_string(indice), "window-close-symbolic", "Quitar", 16);
  boton.get_style_context()->add_class("trabajo-quitar");
  boton.set_halign(Gtk::ALIGN_END);
  boton.set_valign(Gtk::ALIGN_START);
  // An empty callback leaves the button in place but greyed out. This is read before the move
  // below, which leaves `alQuitar` in an unspecified state.
  boton.set_sensitive(static_cast<bool>(alQuitar));
  if (alQuitar) boton.signal_clicked().connect(std::move(alQuitar));
  return boton;
}

// One pending attachment: a picture as its thumbnail, any other file as a
// pill with its name and size; `alQuitar` none while registering.
Gtk::Widget& adjuntoPendiente(const AdjuntoParaSubir& adjunto, std::size_t indice, std::function<void()> alQuitar) {
  if (adjunto.tipo == "foto" || adjunto.tipo == "captura") {
    auto& capa = *Gtk::make_managed<Gtk::Overlay>();
    auto& vacia = *Gtk::make_managed<Gtk::Image>();
    vacia.set_from_icon_name("image-x-generic-symbolic", Gtk::ICON_SIZE_DND);
    vacia.set_size_request(kMiniatura, kMiniatura);
    vacia.get_style_context()->add_class("trabajo-miniatura-vacia");
    auto& foto = *Gtk::make_managed<FotoDeBytes>(adjunto.bytes, kMiniatura, kMiniatura, adjunto.nombre, 12, 144);
    capa.add(foto);
    capa.add_overlay(vacia);
    // The fallback icon lies on top of the photo, so it has to stay hidden until the photo reports
    // a failure. Without this flag the `show_all_children` in `mostrarPendientes` would reveal it
    // over every good picture.
    vacia.set_no_show_all(true);
    foto.signal_fallo().connect([&vacia] { vacia.show(); });
    capa.add_overlay(botonQuitar(indice, std::move(alQuitar)));
    capa.set_size_request(kMiniatura, kMiniatura);
    return capa;
  }
  auto& pildora = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  pildora.get_style_context()->add_class("trabajo-pastilla");
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name("text-x-generic-symbolic", Gtk::ICON_SIZE_BUTTON);
  auto& nombre = *Gtk::make_managed<NombreDeArchivo>(adjunto.nombre, 180);
  auto& tamano = *Gtk::make_managed<Gtk::Label>(tamanoLegible(static_cast<std::int64_t>(adjunto.bytes.size())));
  tamano.get_style_context()->add_class("trabajo-apagado");
  tamano.get_style_context()->add_class("trabajo-chico");
  pildora.pack_start(icono, Gtk::PACK_SHRINK);
  pildora.pack_start(nombre, Gtk::PACK_SHRINK);
  pildora.pack_start(tamano, Gtk::PACK_SHRINK);
  auto& quitar = botonQuitar(indice, std::move(alQuitar));
  // `botonQuitar` aligns the button to the top for the corner of a thumbnail; in the pill it has
  // to be centred with the name and size.
  quitar.set_valign(Gtk::ALIGN_CENTER);
  pildora.pack_start(quitar, Gtk::PACK_SHRINK);
  pildora.set_valign(Gtk::ALIGN_CENTER);
  return pildora;
}

// An outlined round button with an icon and its label.
void botonChico(Gtk::Button& boton, const std::string& nombre, const std::string& icono, const std::string& etiqueta) {
  boton.set_name(nombre);
  boton.set_label(etiqueta);
  boton.set_image_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  boton.set_always_show_image(true);
  boton.get_style_context()->add_class("trabajo-boton-chico");
  boton.get_accessible()->set_name(etiqueta);
}

}  // namespace

// Parts that come and go with the state are marked `set_no_show_all`, so the final `show_all`
// leaves their visibility to `actualizar`, `mostrarPendientes` and `ponerEnUnaLinea`.
RegistrarTrabajo::RegistrarTrabajo(AlRegistrar alRegistrar, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      alRegistrar_(std::move(alRegistrar)),
      reloj_(reloj),
      campo_("Contá qué hiciste: lo que probaste, lo que encontraste, lo que falta…", 3, 10),
      pendientes_(seguimiento::filaQueEnvuelve(8)) {
  seguimiento::usarEstilos();
  set_name("registrar-trabajo");
  get_style_context()->add_class("trabajo-tarjeta");

  pack_start(seguimiento::encabezado("document-edit-symbolic", "Registrar trabajo"), Gtk::PACK_SHRINK);

  campo_.set_name("registrar-texto");
  campo_.vista().set_name("registrar-texto-vista");
  campo_.vista().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  limitarEnUtf16(campo_.vista(), kMaximoDeTextoDeTrabajo);
  // The form's copy of the text follows each change of the buffer, so `registrar` sends what the
  // form holds and never reads the field itself.
  campo_.vista().get_buffer()->signal_changed().connect([this] {
    formulario_.ponerTexto(campo_.texto());
    actualizar();
  });
  // The false connects the handler ahead of the text view's own one; otherwise Ctrl+Enter could be
  // consumed there before `alTecla` sees it.
  campo_.vista().signal_key_press_event().connect(sigc::mem_fun(*this, &RegistrarTrabajo::alTecla), false);
  pack_start(campo_, Gtk::PACK_SHRINK);

  contador_.set_name("registrar-contador");
  contador_.set_halign(Gtk::ALIGN_END);
  contador_.get_style_context()->add_class("trabajo-apagado");
  contador_.get_style_context()->add_class("trabajo-chico");
  contador_.set_no_show_all(true);
  pack_start(contador_, Gtk::PACK_SHRINK);

  pendientes_.set_name("registrar-pendientes");
  pendientes_.set_no_show_all(true);
  pack_start(pendientes_, Gtk::PACK_SHRINK);

  progreso_.set_name("registrar-progreso");
  progreso_.get_style_context()->add_class("trabajo-progreso");
  progreso_.set_pulse_step(0.1);
  progreso_.set_no_show_all(true);
  pack_start(progreso_, Gtk::PACK_SHRINK);

  error_.set_name("registrar-error");
  error_.get_style_context()->add_class("trabajo-error");
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_BUTTON);
  textoDeError_.set_name("registrar-error-texto");
  textoDeError_.set_line_wrap(true);
  textoDeError_.set_xalign(0);
  reintentar_.set_name("registrar-reintentar");
  reintentar_.set_label("Reintentar");
  reintentar_.set_relief(Gtk::RELIEF_NONE);
  reintentar_.get_accessible()->set_name("Reintentar");
  reintentar_.signal_clicked().connect([this] { registrar(); });
  error_.pack_start(icono, Gtk::PACK_SHRINK);
  error_.pack_start(textoDeError_, Gtk::PACK_EXPAND_WIDGET);
  error_.pack_start(reintentar_, Gtk::PACK_SHRINK);
  // The later `show_all` skips this row together with everything inside it, so its children are
  // shown here and the row only needs its own visibility switched.
  error_.show_all_children();
  error_.set_no_show_all(true);
  pack_start(error_, Gtk::PACK_SHRINK);

  botonChico(imagen_, "registrar-imagen", "image-x-generic-symbolic", "Imagen");
  imagen_.signal_clicked().connect([this] { spawn(elegir(true), kTag); });
  botonChico(archivo_, "registrar-archivo", "mail-attachment-symbolic", "Archivo");
  archivo_.signal_clicked().connect([this] { spawn(elegir(false), kTag); });
  pista_.set_name("registrar-pista");
  pista_.set_text("Ctrl+Enter para registrar");
  pista_.set_ellipsize(Pango::ELLIPSIZE_END);
  pista_.get_style_context()->add_class("trabajo-apagado");
  pista_.get_style_context()->add_class("trabajo-chico");
  pista_.set_no_show_all(true);

  boton_.get_style_context()->add_class("trabajo-registrar");
  boton_.signal_clicked().connect([this] { registrar(); });

  lineaDeAcciones_.pack_start(imagen_, Gtk::PACK_SHRINK);
  lineaDeAcciones_.pack_start(archivo_, Gtk::PACK_SHRINK);
  lineaDeAcciones_.pack_end(boton_, Gtk::PACK_SHRINK);
  lineaDeAcciones_.pack_end(pista_, Gtk::PACK_SHRINK);
  lineaDelBoton_.set_margin_top(8);
  lineaDelBoton_.set_no_show_all(true);
  pack_start(lineaDeAcciones_, Gtk::PACK_SHRINK);
  pack_start(lineaDelBoton_, Gtk::PACK_SHRINK);
  // `unaLinea_` starts as true and the button was packed in the actions line to match, so this
  // call passes the guard and really moves it. The form thus starts in its narrow layout until an
  // allocation proves wide enough.
  ponerEnUnaLinea(false);
  actualizar();
  show_all();
}

// From here on the tokens read as false, which stops pending coroutines, progress reports and idle
// callbacks from using a destroyed form.
RegistrarTrabajo::~RegistrarTrabajo() { vida_.dispose(); }

// Picks the layout from the width just received: at 520 the button shares the line with the
// others, at 519 it drops to its own.
void RegistrarTrabajo::on_size_allocate(Gtk::Allocation& espacio) {
  Gtk::Box::on_size_allocate(espacio);
  const bool unaLinea = espacio.get_width() >= kAnchoDeUnaLinea;
  if (unaLinea == unaLinea_) return;
  // Moving the button changes sizes: not while they are being handed out.
  Glib::signal_idle().connect_once([this, unaLinea, vivo = vida_.token()] {
    // The form may be gone by the time the idle runs. Several allocations can queue the same
    // change, and the guard in `ponerEnUnaLinea` makes the repeats do nothing.
    if (vivo) ponerEnUnaLinea(unaLinea);
  });
}

void RegistrarTrabajo::ponerEnUnaLinea(bool unaLinea) {
  if (unaLinea == unaLinea_) return;
  unaLinea_ = unaLinea;
  // A GTK widget has a single parent, so the button must leave its old line before it is packed in
  // the other. Being a member, it survives the removal.
  if (boton_.get_parent()) boton_.get_parent()->remove(boton_);
  if (unaLinea) {
    lineaDeAcciones_.pack_end(boton_, Gtk::PACK_SHRINK);
    // Once removed and packed again, the button comes after the hint. Among children packed at the
    // end, the earlier one sits further out, so position 2, after the two attachment buttons, puts
    // it back at the edge with the hint to its left.
    lineaDeAcciones_.reorder_child(boton_, 2);
  } else {
    lineaDelBoton_.pack_end(boton_, Gtk::PACK_SHRINK);
  }
  pista_.set_visible(unaLinea);
  lineaDelBoton_.set_visible(!unaLinea);
  // While the button's own line is hidden `show_all` does not reach inside it, so the button is
  // shown explicitly.
  boton_.show();
}

// Returning true swallows the key, so Ctrl+Enter adds no line break; false lets the text view
// handle it as usual.
bool RegistrarTrabajo::alTecla(GdkEventKey* evento) {
  if (!(evento->state & (GDK_CONTROL_MASK | GDK_META_MASK))) return false;
  switch (evento->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      registrar();
      return true;
    case GDK_KEY_v:
    case GDK_KEY_V:
      // The field still pastes text; a picture on the clipboard joins too.
      spawn(pegarImagen(), kTag);
      return false;
    default:
      return false;
  }
}

// The button, Ctrl+Enter and "Reintentar" all end up here. `empezar` decides whether a sending may
// start, so a second press during an upload gets nothing back and is dropped.
void RegistrarTrabajo::registrar() {
  auto envio = formulario_.empezar();
  if (!envio) return;
  spawn(correr(std::move(*envio)), kTag);
}

Task<> RegistrarTrabajo::correr(FormularioDeTrabajo::Envio envio) {
  auto vivo = vida_.token();
  // The form is already registering at this point, so these two calls lock the buttons and redraw
  // the attachments without a working remove button.
  actualizar();
  mostrarPendientes();
  std::exception_ptr error;
  try {
    // The upload holds this callback and may call it after the form has closed, hence its own copy
    // of the token.
    co_await alRegistrar_(envio.texto, envio.adjuntos, [this, vivo](double fraccion) {
      if (!vivo) return;
      formulario_.avanzar(fraccion);
      actualizar();
    });
  } catch (...) {
    error = std::current_exception();
  }
  // Logged before the token is tested, so a failure leaves a trace even when the form is no longer
  // there to show it.
  if (error) debugLog(kTag, "no se pudo registrar: " + describeError(error));
  if (!vivo) co_return;
  if (error) {
    formulario_.fallo(mensajeDeFallaAlRegistrar(error));
  } else {
    formulario_.terminoBien(envio);
    // The field is emptied only if the form has no text left after the success; text it still
    // holds stays on screen.
    if (formulario_.texto().empty() && !campo_.texto().empty()) campo_.ponerTexto("");
  }
  // Registering is over, so the row is rebuilt: after a failure the attachments still pending get
  // their remove buttons back.
  mostrarPendientes();
  actualizar();
}

// Files are read one after another and added together at the end. If one cannot be read, the
// exception leaves the loop and none of that selection is added.
Task<> RegistrarTrabajo::elegir(bool soloImagenes) {
  auto vivo = vida_.token();
  std::vector<Adjunto> nuevos;
  try {
    const auto archivos = co_await elegirArchivos()(soloImagenes ? FiltroDeArchivos::imagenes
                                                                 : FiltroDeArchivos::cualquiera);
    for (const ArchivoAdjunto& archivo : archivos) {
      // Contents are read from disk by path, so a choice without one is skipped.
      if (!archivo.path) continue;
      auto adjunto = std::make_shared<AdjuntoParaSubir>();
      adjunto->bytes = co_await leerArchivoEnSegundoPlano(*archivo.path);
      adjunto->nombre = archivo.nombre;
      adjunto->tipo = soloImagenes ? "foto" : tipoDeArchivo(archivo.nombre);
      nuevos.push_back(std::move(adjunto));
    }
  } catch (...) {
    debugLog(kTag, "no se pudo elegir el archivo: " + describeError(std::current_exception()));
    co_return;
  }
  if (vivo) sumar(std::move(nuevos));
}

Task<> RegistrarTrabajo::pegarImagen() {
  auto vivo = vida_.token();
  auto imagen = co_await leerImagenDelPortapapeles();
  if (!vivo || !imagen) co_return;
  auto adjunto = std::make_shared<AdjuntoParaSubir>();
  adjunto->bytes.assign(imagen->bytes.begin(), imagen->bytes.end());
  // A pasted picture brings no file name, so one is made from the current time and the image's
  // extension.
  adjunto->nombre = nombreDeImagenPegada(reloj_.nowMs(), imagen->extension);
  adjunto->tipo = "foto";
  sumar({std::move(adjunto)});
}

void RegistrarTrabajo::sumar(std::vector<Adjunto> nuevos) {
  formulario_.sumar(std::move(nuevos));
  mostrarPendientes();
  actualizar();
}

// Rebuilds the whole row from the form's list. Callers run it when the list changes or when
// registering starts or ends, since both affect the remove buttons.
void RegistrarTrabajo::mostrarPendientes() {
  vaciar(pendientes_);
  const auto& pendientes = formulario_.pendientes();
  for (std::size_t i = 0; i < pendientes.size(); ++i) {
    std::function<void()> quitar;
    if (!formulario_.registrando()) {
      // The index stays valid because each removal rebuilds the row: with three attachments,
      // removing number 1 turns the former number 2 into a new number 1 with its own callback.
      quitar = [this, i] {
        formulario_.quitar(i);
        mostrarPendientes();
        actualizar();
      };
    }
    auto& item = adjuntoPendiente(*pendientes[i], i, std::move(quitar));
    item.set_name("adjunto-pendiente-" + std::to_string(i));
    seguimiento::agregar(pendientes_, item);
  }
  pendientes_.set_visible(!pendientes.empty());
  pendientes_.show_all_children();
}

// Runs on every change of the text and every progress report, so it leaves out the attachments
// row, whose thumbnails would otherwise be created anew each time.
void RegistrarTrabajo::actualizar() {
  const auto contador = contadorDeTrabajo(formulario_.texto());
  contador_.set_text(contador.value_or(""));
  contador_.set_visible(contador.has_value());

  const bool registrando = formulario_.registrando();
  // An entry with text alone shows no bar; the waiting state of the button is its only sign of
  // progress.
  progreso_.set_visible(registrando && !formulario_.pendientes().empty());
  // Until a share is known the bar pulses, moving one step of 0.1 per call; no timer drives it.
  if (formulario_.progreso()) progreso_.set_fraction(*formulario_.progreso());
  else if (registrando) progreso_.pulse();

  error_.set_visible(formulario_.error().has_value());
  textoDeError_.set_text(formulario_.error().value_or(""));
  // Retrying goes through `registrar`, so it is offered only while there is something to send.
  reintentar_.set_visible(formulario_.hayAlgo());
  reintentar_.set_sensitive(!registrando);

  imagen_.set_sensitive(!registrando);
  archivo_.set_sensitive(!registrando);
  boton_.set_sensitive(formulario_.puedeRegistrar());
  boton_.ponerEsperando(registrando, registrando ? "Registrando…" : "Registrar");
}

}  // namespace zavilo
