/*
 * Builds the widgets of a work history's rows and runs the editing, deleting and downloading that
 * start from them. A card draws itself from its fields: construir() empties it and packs a new
 * header and body, so a change of mode sets the fields first and then rebuilds. The menu leads to
 * empezarEdicion() or borrar(), and the editor's buttons to cancelar() or guardar(). Saving and
 * deleting are tasks that hand the entry to the callbacks given at construction; after a wait they
 * test a token of vida_ before touching the card, which may be gone by then.
 */
#include "features/tareas/presentation/widgets/seguimiento/tarjeta_de_trabajo.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/avisos.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/icono_de_descarga.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/limite_utf16.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/texto_con_links.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"
#include "features/multimedia/services/descargas.h"
#include "features/multimedia/services/guardar_medio.h"
#include "features/tareas/domain/historial_de_trabajo.h"
#include "features/tareas/domain/registro_de_trabajo.h"
#include "features/tareas/presentation/widgets/seguimiento/estilo_del_seguimiento.h"
#include "features/workspace/presentation/widgets/contenidos/abrir_archivo.h"
#include "features/workspace/presentation/widgets/contenidos/tarjeta_de_documento.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[trabajo] ";
constexpr int kMiniatura = 88;

// The label is managed, so the caller must pack it into a container, which then owns it. Each name
// in `clases` becomes a style class of the label.
Gtk::Label& rotulo(const std::string& texto, std::initializer_list<const char*> clases) {
  auto& label = *Gtk::make_managed<Gtk::Label>(texto);
  label.set_xalign(0);
  for (const char* clase : clases) label.get_style_context()->add_class(clase);
  return label;
}

// Shared by the card's header and the event line, so both show the time in the same form and under
// the same widget name.
Gtk::Widget& hora(const EntradaDeHistorial& entrada) {
  auto& label = rotulo(horaDeEntrada(entrada), {"trabajo-apagado", "trabajo-chico"});
  label.set_name("entrada-hora");
  return label;
}

}  // namespace

TarjetaDeTrabajo::TarjetaDeTrabajo(EntradaDeHistorial entrada, bool editable, AlEditarEntrada alEditar,
                                   AlBorrarEntrada alBorrar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      entrada_(std::move(entrada)),
      editable_(editable),
      alEditar_(std::move(alEditar)),
      alBorrar_(std::move(alBorrar)) {
  set_name("tarjeta-de-trabajo");
  construir();
}

// Ends the tokens while the card's members still exist, so a task that resumes later sees the card
// as gone and stops.
TarjetaDeTrabajo::~TarjetaDeTrabajo() { vida_.dispose(); }

void TarjetaDeTrabajo::ponerEntrada(EntradaDeHistorial entrada, bool editable) {
  // The panel hands every entry again on each change of the workspace: an
  // unchanged card keeps its widgets (and an open menu its anchor).
  if (entrada == entrada_ && editable == editable_) return;
  entrada_ = std::move(entrada);
  editable_ = editable;
  // During an edit the new data only waits in entrada_. It shows at the next rebuild, when the
  // edit is cancelled or its save ends.
  if (!editando_) construir();
}

void TarjetaDeTrabajo::construir() {
  // The typed text is read before vaciar() takes the field away; editor() puts it back into the
  // new field. Without this step a rebuild during a save would lose what the user wrote.
  if (edicion_) textoEnEdicion_ = edicion_->texto();
  vaciar(*this);
  // The old field left with the other children. The pointer stays null unless cuerpo() builds an
  // editor again, and guardar() takes null as "nothing to save".
  edicion_ = nullptr;
  pack_start(cabecera(), Gtk::PACK_SHRINK);
  pack_start(cuerpo(), Gtk::PACK_SHRINK);
  show_all();
}

Gtk::Widget& TarjetaDeTrabajo::cabecera() {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto& autor = rotulo(entrada_.userName, {"trabajo-titulo"});
  autor.set_ellipsize(Pango::ELLIPSIZE_END);
  autor.set_name("entrada-autor");
  fila.pack_start(autor, Gtk::PACK_SHRINK);
  auto& pildora = rotulo("Trabajo", {"trabajo-pildora"});
  pildora.set_valign(Gtk::ALIGN_CENTER);
  fila.pack_start(pildora, Gtk::PACK_SHRINK);
  if (entrada_.editedAt) {
    auto& editado = rotulo("editado", {"trabajo-apagado", "trabajo-italica", "trabajo-chico"});
    editado.set_name("entrada-editada");
    fila.pack_start(editado, Gtk::PACK_SHRINK);
  }
  fila.pack_start(hora(entrada_), Gtk::PACK_SHRINK);
  // The previous button went away with the old header. With no new one the pointer stays null, and
  // abrirMenu() anchors the menu to the card itself.
  menu_ = nullptr;
  if (editable_ && !editando_) {
    menu_ = &botonDeIcono("entrada-menu", "view-more-symbolic", "Más opciones");
    menu_->signal_clicked().connect([this] { abrirMenu(); });
    fila.pack_end(*menu_, Gtk::PACK_SHRINK);
  }
  return fila;
}

// Text and editor exclude each other, while the attachments show in both modes. An entry without
// text still gets an editor once editing starts.
Gtk::Widget& TarjetaDeTrabajo::cuerpo() {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  caja.get_style_context()->add_class("trabajo-cuerpo");
  const bool conTexto = editando_ || !entrada_.cuerpo().empty();
  if (editando_) {
    caja.pack_start(editor(), Gtk::PACK_SHRINK);
  } else if (!entrada_.cuerpo().empty()) {
    auto& texto = *Gtk::make_managed<TextoConLinks>(entrada_.cuerpo(), true);
    texto.set_name("entrada-texto");
    texto.set_line_wrap(true);
    texto.set_xalign(0);
    caja.pack_start(texto, Gtk::PACK_SHRINK);
  }
  if (!entrada_.adjuntos.empty()) caja.pack_start(adjuntos(), Gtk::PACK_SHRINK);
  // With nothing to show, this keeps the show_all() in construir() from revealing an empty box
  // below the header.
  if (!conTexto && entrada_.adjuntos.empty()) caja.set_no_show_all(true);
  return caja;
}

// Builds the field from textoEnEdicion_ and the state of the controls from guardando_. While a
// save runs, the field and both buttons are insensitive, so the text on screen stays the text that
// was sent.
Gtk::Widget& TarjetaDeTrabajo::editor() {
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  edicion_ = Gtk::make_managed<CampoDeVariasLineas>("", 2, 10);
  edicion_->set_name("entrada-edicion");
  edicion_->vista().get_accessible()->set_name("Editar entrada");
  limitarEnUtf16(edicion_->vista(), kMaximoDeTextoDeTrabajo);
  edicion_->ponerTexto(textoEnEdicion_);
  edicion_->set_sensitive(!guardando_);
  columna.pack_start(*edicion_, Gtk::PACK_SHRINK);
  auto& botones = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones.set_halign(Gtk::ALIGN_END);
  auto& cancelar = *Gtk::make_managed<Gtk::Button>("Cancelar");
  cancelar.set_name("entrada-cancelar");
  cancelar.set_relief(Gtk::RELIEF_NONE);
  cancelar.set_sensitive(!guardando_);
  // `this->` is needed because the local button has the same name as the method; the same holds
  // for `guardar` below.
  cancelar.signal_clicked().connect([this] { this->cancelar(); });
  auto& guardar = *Gtk::make_managed<Gtk::Button>(guardando_ ? "Guardando…" : "Guardar");
  guardar.set_name("entrada-guardar");
  guardar.get_style_context()->add_class("suggested-action");
  guardar.set_sensitive(!guardando_);
  guardar.signal_clicked().connect([this] { spawn(this->guardar(), kTag); });
  botones.pack_start(cancelar, Gtk::PACK_SHRINK);
  botones.pack_start(guardar, Gtk::PACK_SHRINK);
  columna.pack_start(botones, Gtk::PACK_SHRINK);
  // The field takes the focus as soon as it is on screen.
  edicion_->vista().signal_map().connect([campo = edicion_] { campo->enfocar(); });
  return columna;
}

// Pictures become thumbnail buttons that open the viewer, and other files become document cards.
// Both go into the same wrapping row, in the order adjuntosEnOrden() gives.
Gtk::Widget& TarjetaDeTrabajo::adjuntos() {
  auto& fila = seguimiento::filaQueEnvuelve(8);
  for (const AdjuntoDeEntrada& adjunto : adjuntosEnOrden(entrada_)) {
    if (adjunto.esImagen()) {
      ImagenDeRed::Opciones opciones;
      opciones.url = direccionDeFoto(adjunto);
      opciones.ancho = kMiniatura;
      opciones.alto = kMiniatura;
      opciones.descripcion = adjunto.name;
      auto& boton = *Gtk::make_managed<Gtk::Button>();
      boton.set_name("entrada-imagen-" + adjunto.id);
      boton.set_relief(Gtk::RELIEF_NONE);
      boton.get_accessible()->set_name("Ver " + adjunto.name);
      boton.set_tooltip_text(adjunto.name);
      boton.add(*Gtk::make_managed<ImagenDeRed>(std::move(opciones)));
      // The id is copied because the loop's attachment does not last until the click. verImagen()
      // then reads the entry as it is at that moment.
      boton.signal_clicked().connect([this, id = adjunto.id] { verImagen(id); });
      seguimiento::agregar(fila, boton);
      continue;
    }
    EntradasDeTarjeta e;
    e.fileName = adjunto.name;
    if (adjunto.size) e.sizeText = tamanoLegible(*adjunto.size);
    e.mediaUrl = adjunto.mediaUrl;
    // A file without an address gets no download button, as there is nothing to fetch.
    if (!adjunto.mediaUrl.empty()) e.downloadButton = Gtk::make_managed<BotonDescargar>(adjunto.mediaUrl, adjunto.name);
    // The address is resolved when the user opens the file, not when the card is built. If
    // ApiConfig gives no absolute address, the click does nothing.
    e.abrir = [this, nombre = adjunto.name, url = adjunto.mediaUrl](contenidos::AperturaDeArchivo como) {
      if (auto absoluta = ApiConfig::mediaUrl(url)) abrirArchivoDeTarjeta(*this, nombre, *absoluta, como);
    };
    auto& caja = *Gtk::make_managed<Gtk::Box>();
    caja.set_name("entrada-archivo-" + adjunto.id);
    caja.pack_start(*Gtk::make_managed<TarjetaDeDocumento>(std::move(e)), Gtk::PACK_SHRINK);
    seguimiento::agregar(fila, caja);
  }
  return fila;
}

// The coroutine lambda captures nothing on purpose: captures live in the closure, which ends when
// abrirMenu() returns, while parameters are kept in the coroutine's own frame until the menu
// closes.
void TarjetaDeTrabajo::abrirMenu() {
  auto pedir = [](TarjetaDeTrabajo* tarjeta, AliveToken vivo, Gtk::Widget* ancla) -> Task<> {
    const auto elegido = co_await elegirEnMenu(
        *ancla,
        {OpcionDeMenu{"editar", "entrada-editar", "document-edit-symbolic", "Editar"},
         OpcionDeMenu{"borrar", "entrada-borrar", "user-trash-symbolic", "Borrar", true}},
        std::nullopt);
    // The token is tested before `tarjeta` is used, since the card may have been destroyed while
    // the menu was open. An empty choice means that the menu closed without one.
    if (!vivo || !elegido) co_return;
    if (*elegido == "editar") tarjeta->empezarEdicion();
    else if (*elegido == "borrar") co_await tarjeta->borrar();
  };
  spawn(pedir(this, vida_.token(), menu_ ? static_cast<Gtk::Widget*>(menu_) : this), kTag);
}

// Coming from the read view, edicion_ is null, so construir() leaves the text set here alone. If
// an editor is already open, construir() reads the field again and the typed text wins over the
// entry's.
void TarjetaDeTrabajo::empezarEdicion() {
  editando_ = true;
  textoEnEdicion_ = entrada_.text;
  construir();
}

void TarjetaDeTrabajo::cancelar() {
  editando_ = false;
  textoEnEdicion_.clear();
  // Cleared before the rebuild; otherwise construir() would copy the abandoned text back from the
  // field into textoEnEdicion_.
  edicion_ = nullptr;
  construir();
}

// Runs one save from the field's text to the closed editor. alGuardarEdicion() decides whether to
// close without sending, keep the editor open or send. The two early cases return before
// guardando_ is set, so they leave nothing to undo.
Task<> TarjetaDeTrabajo::guardar() {
  // A second call while a save is waiting ends here, so one edit is not sent twice at once.
  if (!edicion_ || guardando_) co_return;
  const std::string texto(trim(edicion_->texto()));
  switch (alGuardarEdicion(entrada_, texto)) {
    case AlGuardarEdicion::cerrar: cancelar(); co_return;
    case AlGuardarEdicion::seguir: co_return;
    case AlGuardarEdicion::enviar: break;
  }
  auto vivo = vida_.token();
  guardando_ = true;
  // Redraws the editor with its controls disabled and the button reading "Guardando…"; the
  // untrimmed text stays in the field.
  construir();
  const bool guardado = co_await alEditar_(entrada_, texto);
  if (!vivo) co_return;
  guardando_ = false;
  // After success, cancelar() closes the editor and shows entrada_, including whatever
  // ponerEntrada() stored during the wait. After a failure the rebuild brings back the same text
  // with the controls enabled, ready for another try.
  if (guardado) cancelar();
  else construir();
}

Task<> TarjetaDeTrabajo::borrar() {
  auto vivo = vida_.token();
  const bool confirmado = co_await confirmarAccion(*this, "¿Borrar esta entrada?",
                                                    "Se borra lo que registraste y sus adjuntos. No se puede deshacer.",
                                                    "Borrar");
  if (!vivo || !confirmado) co_return;
  // The card does not remove itself and ignores the result. Nothing of the card is used after this
  // wait, so no further token test is needed.
  co_await alBorrar_(entrada_);
}

// Opens the viewer on the whole gallery of the entry, starting at the picture with this id. The
// chosen picture's name and address are also passed on their own, besides its place in the
// gallery. A picture without an address keeps its place with no mediaUrl.
void TarjetaDeTrabajo::verImagen(const std::string& id) {
  Navegador* navegador = Navegador::de(*this);
  if (!navegador) return;
  ImageViewerDialog::Opciones opciones;
  for (const FotoDeEntrada& foto : galeriaDeEntrada(entrada_)) {
    ImagenDeGaleria imagen{foto.id, foto.nombre, std::nullopt, std::nullopt, std::nullopt};
    if (!foto.direccion.empty()) imagen.mediaUrl = foto.direccion;
    if (foto.id == id) {
      opciones.nombre = foto.nombre;
      if (!foto.direccion.empty()) opciones.mediaUrl = foto.direccion;
    }
    opciones.galeria.push_back(std::move(imagen));
  }
  opciones.idInicial = id;
  ImageViewerDialog::abrir(*navegador, std::move(opciones));
}

Gtk::Widget& lineaDeEvento(const EntradaDeHistorial& entrada) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_name("linea-de-evento");
  fila.set_margin_top(4);
  auto& texto = *Gtk::make_managed<Gtk::Label>();
  texto.set_name("evento-texto");
  // Both texts are escaped because the label parses markup: a bare "&" or "<" in a name would make
  // the whole string invalid.
  texto.set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(entrada.userName) + "</span> " +
                   Glib::Markup::escape_text(entrada.details));
  texto.set_line_wrap(true);
  texto.set_xalign(0);
  fila.pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  auto& momento = hora(entrada);
  momento.set_valign(Gtk::ALIGN_START);
  fila.pack_end(momento, Gtk::PACK_SHRINK);
  return fila;
}

BotonDescargar::BotonDescargar(std::string mediaUrl, std::string nombre)
    : mediaUrl_(std::move(mediaUrl)), nombre_(std::move(nombre)) {
  set_name("entrada-descargar");
  set_relief(Gtk::RELIEF_NONE);
  auto* icono = Gtk::make_managed<IconoDeDescarga>(mediaUrl_, 18, rgbaDelTema(*this, "primary", 0xFF666666));
  add(*icono);
  signal_clicked().connect([this] {
    // Looked up at each click from the button's place in the widget tree. Without a toaster no
    // download starts.
    auto toaster = Toaster::maybeOf(*this);
    if (!toaster) return;
    // The download's toasts outlive the card: the adapter goes with the task.
    auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
    auto bajar = [](std::shared_ptr<AvisosDelToaster> avisos, std::string nombre, std::string url) -> Task<> {
      co_await guardarMedio(*avisos, std::move(nombre), std::move(url));
    };
    // The task receives copies of the name and the address, so it does not depend on the button
    // after this point.
    spawn(bajar(std::move(avisos), nombre_, mediaUrl_), kTag);
  });
  // The connection is a member, so the listener goes away with the button and cannot call seguir()
  // on a destroyed one.
  escucha_ = Descargas::de(mediaUrl_).addListener([this] { seguir(); });
  // Shows the current state at once: a button rebuilt in the middle of a download starts out
  // disabled instead of waiting for the next change.
  seguir();
}

// Disabling the button while its address is downloading also keeps a second click from starting
// the same download again.
void BotonDescargar::seguir() {
  const bool bajando = Descargas::de(mediaUrl_).value().fase == FaseDeDescarga::bajando;
  const char* texto = bajando ? "Descargando…" : "Descargar";
  set_tooltip_text(texto);
  get_accessible()->set_name(texto);
  set_sensitive(!bajando);
}

}  // namespace zavilo
