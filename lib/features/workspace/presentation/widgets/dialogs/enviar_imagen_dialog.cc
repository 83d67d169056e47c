/*
 * Shows a photo with a caption field and answers the edited bytes plus the caption through the
 * navigator layer it sits on. edicion_ holds the photo and the editing state; buttons and editor
 * views call into it, and its alCambiar callback runs actualizar(), which refreshes the controls
 * and swaps the normal content for the marks or crop view. The dialog's own coroutines take a
 * token from vida_ before suspending and test it afterwards, since the dialog may be gone by then.
 * mostrarEnviarImagen() is the way in: it builds the dialog through a deferred loader inside a
 * full-window layer.
 */
#include "features/workspace/presentation/widgets/dialogs/enviar_imagen_dialog.h"
#include "core/desktop/marco_de_ventana.h"

#include <algorithm>
#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>

#include "core/carga/biblioteca_diferida.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/utils/utf16.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/carga_diferida.h"
#include "core/widgets/pintura.h"
#include "features/workspace/presentation/widgets/dialogs/anotar_imagen_view.h"
#include "features/workspace/presentation/widgets/dialogs/recortar_imagen_view.h"

namespace zavilo {
namespace {

constexpr int kMargen = 16;
constexpr int kRadio = 16;
constexpr int kLadoDelBoton = 56;

constexpr const char* kCss = R"css(
.zavilo-enviar-imagen { background-color: black; }
.zavilo-enviar-imagen button.zavilo-icono-claro { color: white; background-image: none; background-color: transparent;
                                                 border: none; box-shadow: none; min-width: 44px; min-height: 44px; }
.zavilo-enviar-imagen button.zavilo-icono-claro:hover { background-color: rgba(255, 255, 255, 0.12); }
.zavilo-enviar-imagen .zavilo-enviar-imagen-error { color: rgba(255, 255, 255, 0.8); }
.zavilo-enviar-imagen spinner { color: @primary; }
.zavilo-enviar-imagen button.zavilo-enviar { border-radius: 999px; padding: 0; min-width: 56px; min-height: 56px; }
.zavilo-enviar-imagen .zavilo-campo-multilinea { background-color: rgba(255, 255, 255, 0.1); }
.zavilo-enviar-imagen .zavilo-campo-multilinea textview text { color: white; }
)css";

void instalarEstilo() { instalarCss(kCss); }

void botonClaro(Gtk::Button& b, const char* nombre, const char* icono, const char* tooltip) {
  prepararBotonDeIcono(b, nombre, icono, tooltip);
  b.get_style_context()->add_class("zavilo-icono-claro");
}

}  // namespace

EnviarImagenDialog::EnviarImagenDialog(Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      opciones_(std::move(opciones)),
      edicion_(opciones_.bytes, opciones_.operaciones),
      pie_("Agregá un comentario", 1, 5) {
  opciones_.bytes.clear();  // the edit state holds the photo from now on
  instalarEstilo();
  construir();
  // Set after construir() so that a change reported by the edit state finds the widgets built; the
  // call to actualizar() below gives them their first state.
  edicion_.alCambiar = [this] { actualizar(); };
  // A widget under construction has no parent, so the navigator cannot be found yet; the search is
  // repeated when the dialog's place in the widget tree changes.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { unirseAlNavegador(); });
  actualizar();
}

EnviarImagenDialog::~EnviarImagenDialog() {
  // Tokens are turned off first, so coroutines and idle callbacks still waiting leave the dialog
  // alone. The guard is withdrawn only if the navigator still lives, as navegador_ is a plain
  // pointer that does not keep it alive.
  vida_.dispose();
  if (navegador_ && vidaNavegador_) navegador_->quitarGuardia(this);
}

void EnviarImagenDialog::unirseAlNavegador() {
  Navegador* navegador = Navegador::de(*this);
  // The hierarchy signal can fire repeatedly, so a navigator already joined is skipped; so is one
  // that does not yet contain this dialog, as a later change can ask again.
  if (!navegador || navegador == navegador_ || !navegador->contiene(*this)) return;
  navegador_ = navegador;
  vidaNavegador_ = navegador->vida();
  navegador->ponerGuardia(*this, this);
}

void EnviarImagenDialog::construir() {
  set_name("enviar-imagen");
  get_style_context()->add_class("zavilo-enviar-imagen");
  set_hexpand(true), set_vexpand(true);

  // Every mode stays clear of the caption strip: the window buttons sit
  // where the edit buttons would.
  pack_start(*Gtk::make_managed<EspacioDeFranja>(), Gtk::PACK_SHRINK);
  normal_.pack_start(barraSuperior(), Gtk::PACK_SHRINK);

  vista_.set_name("enviar-imagen-vista");
  vista_.get_accessible()->set_name("Imagen a enviar");
  vista_.set_hexpand(true), vista_.set_vexpand(true);
  vista_.set_margin_start(kMargen), vista_.set_margin_end(kMargen);
  vista_.signal_draw().connect(sigc::mem_fun(*this, &EnviarImagenDialog::alDibujar));
  normal_.pack_start(vista_, Gtk::PACK_EXPAND_WIDGET);

  ocupado_.set_name("enviar-imagen-ocupado");
  ocupado_.set_size_request(40, 40);
  ocupado_.set_halign(Gtk::ALIGN_CENTER), ocupado_.set_valign(Gtk::ALIGN_CENTER);
  ocupado_.set_hexpand(true), ocupado_.set_vexpand(true);
  // Keeps show_all() from revealing it: actualizar() decides when the spinner shows, and the same
  // goes for the error label.
  ocupado_.set_no_show_all(true);
  normal_.pack_start(ocupado_, Gtk::PACK_EXPAND_WIDGET);

  error_.set_name("enviar-imagen-error");
  error_.get_style_context()->add_class("zavilo-enviar-imagen-error");
  error_.set_line_wrap(true);
  error_.set_justify(Gtk::JUSTIFY_CENTER);
  error_.set_margin_top(12);
  error_.set_margin_start(kMargen), error_.set_margin_end(kMargen);
  error_.set_no_show_all(true);
  normal_.pack_start(error_, Gtk::PACK_SHRINK);

  normal_.pack_start(filaDeAbajo(), Gtk::PACK_SHRINK);
  pack_start(normal_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

Gtk::Widget& EnviarImagenDialog::barraSuperior() {
  auto& barra = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra.set_margin_start(8), barra.set_margin_end(8), barra.set_margin_top(8);
  botonClaro(cerrar_, "enviar-imagen-cerrar", "window-close-symbolic", "Cancelar");
  botonClaro(marcar_, "enviar-imagen-marcar", "document-edit-symbolic", "Dibujar y marcar");
  botonClaro(recortar_, "enviar-imagen-recortar", "object-rotate-right-symbolic", "Recortar y girar");
  cerrar_.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  marcar_.signal_clicked().connect([this] { spawn(edicion_.abrirMarcas(), "[media] "); });
  recortar_.signal_clicked().connect([this] { spawn(edicion_.abrirRecorte(), "[media] "); });
  barra.pack_start(cerrar_, Gtk::PACK_SHRINK);
  barra.pack_end(recortar_, Gtk::PACK_SHRINK);
  barra.pack_end(marcar_, Gtk::PACK_SHRINK);
  return barra;
}

Gtk::Widget& EnviarImagenDialog::filaDeAbajo() {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila.set_margin_start(kMargen), fila.set_margin_end(kMargen);
  fila.set_margin_top(kMargen), fila.set_margin_bottom(kMargen);

  pie_.set_name("enviar-imagen-pie");
  pie_.ponerTexto(opciones_.texto);
  pie_.vista().set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  pie_.enviarConEnter([this] { spawn(enviar(), "[media] "); });
  auto& limite = *Gtk::make_managed<AnchoLimitado>(kAnchoMaximoDelPie);
  limite.set_valign(Gtk::ALIGN_END);
  limite.add(pie_);
  fila.pack_start(limite, Gtk::PACK_EXPAND_WIDGET);

  enviar_.set_name("enviar-imagen-enviar");
  ponerIcono(enviar_, "mail-send-symbolic");
  enviar_.set_tooltip_text("Enviar");
  enviar_.get_accessible()->set_name("Enviar");
  enviar_.get_style_context()->add_class("zavilo-lleno");
  enviar_.get_style_context()->add_class("zavilo-enviar");
  enviar_.set_size_request(kLadoDelBoton, kLadoDelBoton);
  enviar_.set_valign(Gtk::ALIGN_END);
  enviar_.signal_clicked().connect([this] { spawn(enviar(), "[media] "); });
  fila.pack_start(enviar_, Gtk::PACK_SHRINK);
  return fila;
}

void EnviarImagenDialog::on_map() {
  Gtk::Box::on_map();
  // The layer that opens the dialog hands the focus to its first control
  // once it is mapped; the caption takes it after that.
  Glib::signal_idle().connect_once(vida_.guard([this] { enfocarPie(); }));
}

void EnviarImagenDialog::enfocarPie() {
  // The idle call may arrive after the dialog was unmapped or an editor view opened; taking the
  // focus then would send typing to a hidden field.
  if (get_mapped() && !modo_) pie_.enfocar();
}

void EnviarImagenDialog::actualizar() {
  const bool ocupado = edicion_.ocupado();
  // A picture that does not decode is neither edited nor sent.
  const bool legible = edicion_.legible();
  marcar_.set_sensitive(!ocupado && legible);
  recortar_.set_sensitive(!ocupado && legible);
  // Unlike the edit buttons, this one stays enabled while an edit runs; enviar() asks
  // puedeEnviar() itself and does nothing when refused.
  enviar_.set_sensitive(legible);
  vista_.set_visible(!ocupado);
  ocupado_.set_visible(ocupado);
  ocupado ? ocupado_.start() : ocupado_.stop();
  error_.set_text(edicion_.error().value_or(""));
  error_.set_visible(edicion_.error().has_value());
  vista_.queue_draw();
  mostrarModo();
}

// Marks mode wins over crop mode; either takes the place of the whole
// normal content, and leaving it brings the normal content back.
void EnviarImagenDialog::mostrarModo() {
  // modo_ records what is on screen and edicion_ what is wanted. Only a difference between the two
  // changes anything, so repeated calls from actualizar() keep an open editor view with the work
  // in it.
  const bool quiereModo = edicion_.marcando() || edicion_.recortando();
  if (modo_ && !quiereModo) {
    remove(*modo_);
    // The view's own callbacks can be what ends the mode, so it is taken out of the box now and
    // handed to destruirLuego() in place of a delete here.
    destruirLuego(*modo_);
    modo_ = nullptr;
    normal_.show();
    enfocarPie();
    return;
  }
  if (modo_ || !quiereModo) return;
  if (edicion_.marcando()) {
    AnotarImagenView::Opciones o;
    o.bytes = edicion_.bytes();
    o.tamano = edicion_.tamanoParaMarcas().value_or(Medida{});
    o.onGuardar = [this](std::vector<Anotacion> marcas) { spawn(aplicarMarcas(std::move(marcas)), "[media] "); };
    o.onCancelar = [this] { edicion_.cancelarMarcas(); };
    o.pedirTexto = opciones_.pedirTexto;
    modo_ = Gtk::make_managed<AnotarImagenView>(std::move(o));
  } else {
    modo_ = Gtk::make_managed<RecortarImagenView>(
        edicion_.base(), *edicion_.ajusteAplicado(),
        [this](AjusteDeImagen a) { spawn(aplicarRecorte(a), "[media] "); }, [this] { edicion_.cancelarRecorte(); });
  }
  // The normal content is hidden, not removed, so the caption survives an edit.
  normal_.hide();
  pack_start(*modo_, Gtk::PACK_EXPAND_WIDGET);
  modo_->show_all();
  modo_->grab_focus();
}

Task<> EnviarImagenDialog::aplicarRecorte(AjusteDeImagen ajuste) {
  // Taken before the wait: vivo lives in the coroutine's frame, so it can be read even if the
  // dialog was destroyed meanwhile. aplicarMarcas() follows the same pattern.
  auto vivo = vida_.token();
  co_await edicion_.aplicarRecorte(ajuste);
  if (vivo) enfocarPie();
}

Task<> EnviarImagenDialog::aplicarMarcas(std::vector<Anotacion> marcas) {
  auto vivo = vida_.token();
  co_await edicion_.aplicarMarcas(std::move(marcas));
  if (vivo) enfocarPie();
}

void EnviarImagenDialog::salidaRechazada() { edicion_.salidaRechazada(); }

Task<> EnviarImagenDialog::enviar() {
  if (!edicion_.puedeEnviar()) co_return;
  auto vivo = vida_.token();
  // The trimmed caption is copied into the frame, so typing while the length check waits does not
  // alter what is checked.
  const std::string pie(trim(pie_.texto()));
  std::optional<std::string> aceptado =
      co_await opciones_.confirmarLargo(*this, pie, [this, vivo] {
        // The check may call this after the dialog is gone, hence the token captured by value.
        if (vivo) pie_.ponerTexto("");
      });
  // None from the check means nothing is to be sent, and the dialog stays open.
  if (!vivo || !aceptado) co_return;
  cerrarSiSigueAbierta(*this, ImagenAEnviar{edicion_.bytes(), std::move(*aceptado), edicion_.editada()});
}

bool EnviarImagenDialog::alDibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  GdkPixbuf* foto = edicion_.vista();
  if (!foto) return true;
  const double ancho = vista_.get_allocated_width(), alto = vista_.get_allocated_height();
  const double fw = gdk_pixbuf_get_width(foto), fh = gdk_pixbuf_get_height(foto);
  // The smaller ratio fits the whole photo, enlarging small ones too. A 400 x 300 photo in an 800
  // x 800 area gives min(2, 2.67) = 2, so it is drawn 800 x 600 with x = 0 and y = 100.
  const double escala = std::min(ancho / fw, alto / fh);
  const double w = fw * escala, h = fh * escala;
  const double x = (ancho - w) / 2, y = (alto - h) / 2;
  // The rounded clip is traced before translate and scale, so kRadio stays 16 widget units
  // whatever the photo's size.
  trazarRectanguloRedondeado(cr, x, y, w, h, kRadio);
  cr->clip();
  cr->translate(x, y);
  cr->scale(escala, escala);
  gdk_cairo_set_source_pixbuf(cr->cobj(), foto, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr->cobj()), CAIRO_FILTER_GOOD);
  cr->paint();
  return true;
}

Task<std::optional<ImagenAEnviar>> mostrarEnviarImagen(Gtk::Widget& contexto, std::vector<std::uint8_t> bytes,
                                                       std::string texto, ConfirmarLargo confirmarLargo) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  EnviarImagenDialog::Opciones opciones{std::move(bytes), std::move(texto), std::move(confirmarLargo), {}, {}};
  // The lambda is not mutable, so opciones is const inside it and gets copied into the dialog;
  // calling it again would still find the photo's bytes.
  auto& carga = *Gtk::make_managed<CargaDiferida>(bibEditorDeImagen(), [opciones = std::move(opciones)]() -> Gtk::Widget& {
    return *Gtk::make_managed<EnviarImagenDialog>(opciones);
  });
  carga.set_hexpand(true), carga.set_vexpand(true);
  carga.show_all();
  OpcionesDeCapa capa;
  // A press beside the content does not close the layer, and both alignments fill it so the dialog
  // covers the window.
  capa.cierraAlTocarFuera = false;
  capa.horizontal = Gtk::ALIGN_FILL;
  capa.vertical = Gtk::ALIGN_FILL;
  co_return co_await navegador->abrir<ImagenAEnviar>(Capa::dialogo, carga, capa);
}

}  // namespace zavilo
