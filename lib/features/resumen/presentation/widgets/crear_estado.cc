/*
 * A form that creates or edits an availability status, with a live preview. A single colour model,
 * color_, stands behind the swatches, the wheel, the brightness slider and the code field: the
 * first three go through setHsv, which also writes the code, while typing goes through
 * onHexChanged, and refrescar then brings the preview and controls into line. The flag
 * escribiendoCodigo_ keeps those writes from coming back as user input. The model stays empty
 * until the screen is realized, so code that uses it checks first. Saving validates, waits for the
 * controller and closes the screen if it still exists.
 */
#include "features/resumen/presentation/widgets/crear_estado.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/limite_utf16.h"
#include "core/widgets/user_avatar.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/presentation/widgets/color_wheel.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

using personas_del_resumen::texto;

// Counted in UTF-16 units, so a character outside the basic plane takes two: 16 such emoji fill
// the field.
constexpr std::size_t kMaximoDeNombre = 32;
constexpr int kLadoDeRueda = 232;

// A round swatch button holding a filled circle of 28.
class Muestra : public Lienzo {
 public:
  explicit Muestra(Argb color) : color_(color) { set_size_request(28, 28); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // Radius 14 matches the requested 28; a larger allocation only centres the circle, without
    // growing it.
    cr->arc(get_allocated_width() / 2.0, get_allocated_height() / 2.0, 14, 0, 2 * M_PI);
    // Takes the channels from the low 24 bits and ignores alpha: 0xFF53F745 gives 83, 247 and 69,
    // or about 0.33, 0.97 and 0.27.
    cr->set_source_rgb(((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0, (color_ & 0xFF) / 255.0);
    cr->fill();
    return true;
  }

 private:
  Argb color_;
};

}  // namespace

CreateStatus::CreateStatus(MobileWorkspaceController& controller, std::optional<AvailabilityOption> opcion)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), opcion_(std::move(opcion)) {
  personas_del_resumen::usarEstilos();
  set_name("crear-estado");
  get_style_context()->add_class("zavilo-fondo");
  const std::string titulo = opcion_ ? "Editar estado" : "Crear estado";
  pack_start(selectores::barraSuperior(titulo, "Atrás", [this] { cerrarSiSigueAbierta(*this); }), Gtk::PACK_SHRINK);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->add(construirCuerpo());
  pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  // Runs on each controller notification, possibly before the screen is realized, when color_ is
  // still empty.
  escucha_ = controller_.addListener([this] { refrescar(); });
  // The theme's accent is known once the screen is in a window.
  signal_realize().connect([this] { ponerColorInicial(); });
  show_all();
}

CreateStatus::~CreateStatus() {
  *vivo_ = false;
  // Drops the listener before any member is destroyed, since its callback uses them.
  escucha_ = {};
}

Gtk::Widget& CreateStatus::construirCuerpo() {
  auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  lista->set_border_width(20);

  lista->pack_start(texto("Nombre del estado", {"resumen-negrita-14"}), Gtk::PACK_SHRINK);
  nombre_.set_name("estado-nombre");
  nombre_.set_placeholder_text("Por ejemplo, Concentrado");
  nombre_.get_accessible()->set_name("Nombre del estado");
  nombre_.set_margin_top(4);
  limitarEnUtf16(nombre_, kMaximoDeNombre);
  // Set before the handler below is connected, so filling in the old name runs no refresh on a
  // half-built form.
  if (opcion_) nombre_.set_text(opcion_->name);
  nombre_.signal_changed().connect([this] { refrescar(); });
  nombre_.signal_activate().connect([this] { spawn(guardar(), "[estados] "); });
  lista->pack_start(nombre_, Gtk::PACK_SHRINK);
  auto* bajoNombre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  errorDeNombre_.set_name("estado-nombre-error");
  errorDeNombre_.get_style_context()->add_class("resumen-error");
  errorDeNombre_.set_xalign(0);
  bajoNombre->pack_start(errorDeNombre_, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Label& contador = contadorUtf16(nombre_, kMaximoDeNombre);
  contador.get_style_context()->add_class("resumen-bajada-12");
  bajoNombre->pack_end(contador, Gtk::PACK_SHRINK);
  lista->pack_start(*bajoNombre, Gtk::PACK_SHRINK);

  // The preview card reads as one label.
  muestra_.set_name("estado-muestra");
  muestra_.get_style_context()->add_class("resumen-tarjeta");
  muestra_.set_border_width(12);
  muestra_.set_margin_top(12);
  avatar_ = Gtk::make_managed<UserAvatar>(UserAvatar::fromName("Vos", {.radius = 24}));
  avatar_->set_name("estado-muestra-avatar");
  muestra_.pack_start(*avatar_, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  miNombre_.get_style_context()->add_class("resumen-negrita-14");
  nombreEnMuestra_.get_style_context()->add_class("resumen-bajada-13");
  for (Gtk::Label* label : {&miNombre_, &nombreEnMuestra_}) {
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    textos->pack_start(*label, Gtk::PACK_SHRINK);
  }
  muestra_.pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Label& asi = texto("Así se va a ver", {"resumen-bajada-12"}, true);
  muestra_.pack_end(asi, Gtk::PACK_SHRINK);
  lista->pack_start(muestra_, Gtk::PACK_SHRINK);

  Gtk::Label& colorDelEstado = texto("Color del estado", {"resumen-negrita-14"});
  colorDelEstado.set_margin_top(20);
  colorDelEstado.set_margin_bottom(4);
  lista->pack_start(colorDelEstado, Gtk::PACK_SHRINK);
  lista->pack_start(muestras(), Gtk::PACK_SHRINK);

  // Starts with a placeholder colour; refrescar gives it the real one, and setHsv ignores the
  // wheel until color_ exists.
  rueda_ = Gtk::make_managed<ColorWheel>(Hsv{}, [this](const Hsv& color) { setHsv(color); }, kLadoDeRueda);
  rueda_->set_name("estado-ruleta");
  rueda_->set_margin_top(8);
  // The wheel is as wide as the list allows, at most 232.
  lista->signal_size_allocate().connect([this, lista](Gtk::Allocation&) {
    // The 40 is the list's border of 20 on both sides: a list 240 wide gives a wheel of 200, and
    // one 360 wide stays at 232.
    const int lado = std::min(kLadoDeRueda, lista->get_allocated_width() - 40);
    int ancho = 0, alto = 0;
    rueda_->get_size_request(ancho, alto);
    // Requesting a size causes another allocation and so another call here; asking only when the
    // side changes ends that cycle. A side of zero or less is skipped.
    if (lado > 0 && lado != ancho) rueda_->set_size_request(lado, lado);
  });
  lista->pack_start(*rueda_, Gtk::PACK_SHRINK);

  auto* filaDeBrillo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  filaDeBrillo->set_margin_top(8);
  auto* sol = Gtk::make_managed<Gtk::Image>();
  sol->set_from_icon_name("display-brightness-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  sol->set_pixel_size(20);
  sol->get_style_context()->add_class("resumen-apagado");
  filaDeBrillo->pack_start(*sol, Gtk::PACK_SHRINK);
  filaDeBrillo->pack_start(texto("Brillo", {"resumen-nombre-14"}, true), Gtk::PACK_SHRINK);
  brillo_.set_name("estado-brillo");
  brillo_.set_range(ColorDelEstado::kBrilloMinimo, 1);
  brillo_.set_increments(0.01, 0.1);
  brillo_.set_draw_value(false);
  brillo_.get_accessible()->set_name("Brillo");
  brillo_.signal_value_changed().connect([this] {
    // The flag also covers the slider, despite its name: refrescar moves it to match the model,
    // and that move must not count as a new choice.
    if (!color_ || escribiendoCodigo_) return;
    setHsv(color_->conBrillo(brillo_.get_value()));
  });
  filaDeBrillo->pack_start(brillo_, Gtk::PACK_EXPAND_WIDGET);
  lista->pack_start(*filaDeBrillo, Gtk::PACK_SHRINK);

  Gtk::Label& codigo = texto("Código de color", {"resumen-negrita-14"});
  codigo.set_margin_top(8);
  lista->pack_start(codigo, Gtk::PACK_SHRINK);
  codigo_.set_name("estado-codigo");
  codigo_.set_placeholder_text("#53F745");
  codigo_.get_accessible()->set_name("Código de color");
  codigo_.set_margin_top(4);
  codigo_.signal_changed().connect([this] {
    // Only typed text goes on; the code that setHsv writes is already in the model.
    if (!escribiendoCodigo_) onHexChanged();
  });
  codigo_.signal_activate().connect([this] { spawn(guardar(), "[estados] "); });
  lista->pack_start(codigo_, Gtk::PACK_SHRINK);
  errorDeCodigo_.set_name("estado-codigo-error");
  errorDeCodigo_.get_style_context()->add_class("resumen-error");
  errorDeCodigo_.set_xalign(0);
  lista->pack_start(errorDeCodigo_, Gtk::PACK_SHRINK);

  error_.set_name("estado-editor-error");
  error_.get_style_context()->add_class("resumen-error");
  error_.set_xalign(0);
  error_.set_line_wrap(true);
  error_.set_margin_top(24);
  // Keeps the constructor's show_all from revealing an empty error; refrescar alone shows and
  // hides it.
  error_.set_no_show_all(true);
  lista->pack_start(error_, Gtk::PACK_SHRINK);

  guardar_.set_name("estado-guardar");
  guardar_.get_style_context()->add_class("zavilo-lleno");
  guardar_.set_margin_top(24);
  guardar_.signal_clicked().connect([this] { spawn(guardar(), "[estados] "); });
  lista->pack_start(guardar_, Gtk::PACK_SHRINK);
  return *lista;
}

Gtk::Widget& CreateStatus::muestras() {
  auto* fila = Gtk::make_managed<Gtk::FlowBox>();
  // The buttons inside take the clicks, so the box keeps no selection of its own.
  fila->set_selection_mode(Gtk::SELECTION_NONE);
  fila->set_max_children_per_line(7);
  fila->set_min_children_per_line(4);
  fila->set_homogeneous(false);
  fila->set_halign(Gtk::ALIGN_START);
  // The swatches are known once the theme is: the muted colour is its own.
  fila->signal_realize().connect([this, fila] {
    for (Argb color : muestrasDeEstado(coloresDelTema(*this))) {
      auto* boton = Gtk::make_managed<Gtk::Button>();
      boton->get_style_context()->add_class("resumen-tocable");
      // Drops the leading "#" of the code, so the widget name ends in the digits alone.
      boton->set_name("estado-muestra-" + colorToHex(color).substr(1));
      boton->set_tooltip_text(colorToHex(color));
      boton->get_accessible()->set_name(colorToHex(color));
      boton->add(*Gtk::make_managed<Muestra>(color));
      boton->signal_clicked().connect([this, color] { setHsv(rgbAHsv(color)); });
      fila->add(*boton);
    }
    fila->show_all();
  });
  return *fila;
}

void CreateStatus::ponerColorInicial() {
  // A later realize, after the screen was unrealized, keeps the colour the user has chosen.
  if (color_) return;
  color_ = ColorDelEstado::inicial(opcion_, colorDelTema(*this, "primary", ZaviloColors::light().primary));
  // Setting the model to its own value looks idle, but it writes the code field and refreshes the
  // form for the first time.
  setHsv(color_->hsv());
}

void CreateStatus::setHsv(const Hsv& color) {
  if (!color_) return;
  color_->poner(color);
  // set_text emits the change signal at once. Without the flag the code would return to the model
  // as if typed, and a code can't carry everything: a grey has no hue to read back.
  escribiendoCodigo_ = true;
  codigo_.set_text(color_->codigo());
  escribiendoCodigo_ = false;
  refrescar();
}

void CreateStatus::onHexChanged() {
  // The field is never rewritten from here, so a half-typed code and the cursor stay put. When the
  // model takes nothing from the text, a refresh is needed only if errors are showing, to keep the
  // message current.
  if (color_ && color_->alEscribirCodigo(codigo_.get_text().raw())) refrescar();
  else if (validado_) refrescar();
}

// The one place that brings the form in line with its fields, the model and the controller. It can
// run at any time, and it leaves the code field's text alone.
void CreateStatus::refrescar() {
  const bool guardando = controller_.saving();
  const std::string nombre = nombre_.get_text().raw();
  const std::optional<AvailabilityPerson> yo = controller_.me();
  const std::string codigo = color_ ? color_->codigo() : "";
  const TextosDeMuestra textos = textosDeMuestra(yo, nombre, codigo);
  miNombre_.set_text(textos.miNombre);
  nombreEnMuestra_.set_text(textos.estado);
  muestra_.get_accessible()->set_name(textos.accesible);
  if (color_) {
    OpcionesDeAvatar avatar = UserAvatar::fromName(textos.miNombre, {.radius = 24});
    if (yo) avatar.imageUrl = avatar_->opciones().imageUrl;
    avatar.statusColor = color_->argb();
    avatar_->actualizar(avatar);
    rueda_->ponerValor(color_->hsv());
    // set_value emits its signal at once; the flag stops it from entering setHsv, which would call
    // refrescar again.
    escribiendoCodigo_ = true;
    brillo_.set_value(color_->brillo());
    escribiendoCodigo_ = false;
    // Read back from the slider, so the description tells the value after the range has limited
    // it.
    brillo_.get_accessible()->set_description(textoDeBrillo(brillo_.get_value()));
  }
  // No field error shows until the first attempt to save; afterwards the messages follow each
  // refresh, and a field that becomes valid clears its own.
  if (validado_) {
    std::optional<std::string_view> editado;
    // Passes the id of the status being edited, so the name check can tell it from the other
    // options. The view points into opcion_, which outlives the call.
    if (opcion_) editado = opcion_->id;
    errorDeNombre_.set_text(validarNombreDeEstado(nombre, controller_.options(), editado).value_or(""));
    errorDeCodigo_.set_text(validarCodigoDeColor(codigo_.get_text().raw()).value_or(""));
  }
  if (controller_.error()) {
    error_.set_text(*controller_.error());
    error_.show();
  } else {
    error_.hide();
  }
  guardar_.set_sensitive(!guardando);
  // Saving takes precedence over both other labels, whether the form edits or creates.
  guardar_.set_label(guardando ? "Guardando…" : opcion_ ? "Guardar cambios" : "Guardar estado");
}

Task<> CreateStatus::guardar() {
  // The disabled button doesn't cover Enter, which starts a save from either text field, so a
  // second one is stopped here.
  if (controller_.saving()) co_return;
  // Set before the refresh, which would otherwise leave the field errors out.
  validado_ = true;
  refrescar();
  std::optional<std::string_view> editado;
  if (opcion_) editado = opcion_->id;
  // refrescar only displays the messages; this repeats the same two checks to decide whether to go
  // on.
  if (validarNombreDeEstado(nombre_.get_text().raw(), controller_.options(), editado) ||
      validarCodigoDeColor(codigo_.get_text().raw()))
    co_return;
  // Both values come from the fields before the wait, so later typing doesn't alter what is sent.
  // The colour is the text in the code field, not color_.
  const EstadoAGuardar estado = estadoAGuardar(nombre_.get_text().raw(), codigo_.get_text().raw());
  // A copy of the pointer, since the member disappears with the screen.
  std::shared_ptr<bool> vivo = vivo_;
  const bool hecho = opcion_ ? co_await controller_.updateAvailability(opcion_->id, estado.nombre, estado.color)
                             : co_await controller_.createAvailability(estado.nombre, estado.color);
  // A failed save leaves the form open with its contents. The flag is tested before *this is used.
  if (hecho && *vivo) cerrarSiSigueAbierta(*this);
}

void abrirEditorDeEstado(const Gtk::Widget& contexto, MobileWorkspaceController& controller,
                         std::optional<AvailabilityOption> opcion) {
  Navegador* navegador = Navegador::de(contexto);
  // Checked before the editor is made, so no widget is created without a container to take it.
  if (!navegador) return;
  auto* editor = Gtk::make_managed<CreateStatus>(controller, std::move(opcion));
  // Decided by the navigator's own width, so a narrow window on a large monitor gets the full-size
  // layer.
  if (AppBreakpoints::isDesktop(navegador->get_allocated_width())) {
    openAdaptiveDetail(contexto, *editor, 480);
    return;
  }
  // Filling both directions makes the dialog layer cover the navigator like a page. Nothing here
  // waits for it to close.
  spawn(navegador->abrir(Capa::dialogo, *editor, {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_FILL}),
        "[estados] ");
}

}  // namespace zavilo
