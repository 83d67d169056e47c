/*
 * Builds the widgets that the pickers and pages share: their style sheet, avatars, search field,
 * notices, rows, marks, top bar and buttons. Widgets made here are managed, so the container that
 * receives them owns them. ListaConAviso is the part with state: a stack that shows either an
 * on-demand list of keyed rows or a notice. It wraps each row with the content it was built from,
 * so that a later mostrarFilas rebuilds only the live rows whose content changed.
 */
#include "features/workspace/presentation/widgets/selectores/piezas.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "core/config/api_config.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"

namespace zavilo::selectores {
namespace {

// Named colours come from the theme's sheet; these rules only say which of
// them each piece wears.
constexpr const char* kEstilos = R"(
.selector-acento { color: @primary; }
.selector-asa { background-color: @outline; border-radius: 2px; min-width: 40px; min-height: 4px; }
label.selector-acento { color: @primary; }
.selector-asa { background-color: @outline; border-radius: 2px; min-width: 40px; min-height: 4px; }
.selector-elegido { color: @primary; }
.selector-vacio { color: @inkMuted; }
button.selector-fila { background-image: none; background-color: transparent; border: none; border-radius: 0;
  box-shadow: none; padding: 6px 16px; }
button.selector-fila:hover { background-color: alpha(@primary, 0.06); }
button.selector-fila.selector-fila-elegida { background-color: @surfaceRaised; }
button.selector-fila.selector-divisor { border-bottom: 1px solid @outline; }
.selector-titulo-de-fila { font-size: 14px; font-weight: 600; color: @ink; }
.selector-subtitulo { font-size: 12px; color: @inkMuted; }
.selector-encabezado { font-size: 11px; font-weight: 800; letter-spacing: 1px; color: @primary; }
.selector-titulo-de-pagina { font-size: 20px; font-weight: 800; letter-spacing: -0.3px; color: @ink; }
.selector-barra { background-color: @surface; border-top: 1px solid @outline; }
.selector-vista-previa { background-color: @surface; border-bottom: 1px solid @outline; }
.selector-icono-grande { background-color: @surfaceRaised; border-radius: 12px; color: @inkMuted; }
.selector-dialogo { background-color: @surface; border-radius: 16px; }
button.selector-flecha { background-image: none; background-color: transparent; border: none; box-shadow: none;
  padding: 0; min-width: 36px; min-height: 44px; color: @ink; }
.selector-calendario-titulo { font-size: 13px; font-weight: 700; color: @primary; }
.selector-inicial { font-size: 11px; font-weight: 700; color: @inkMuted; }
button.selector-dia { background-image: none; background-color: transparent; border: none; box-shadow: none;
  padding: 0; min-height: 40px; }
.selector-circulo { border-radius: 18px; min-width: 36px; min-height: 36px; font-size: 12px; color: @ink;
  border: 1px solid transparent; }
.selector-circulo.selector-hoy { border-color: @primary; color: @primary; font-weight: 700; }
.selector-circulo.selector-elegido-dia { background-color: @primary; color: @onPrimary; font-weight: 700; }
button.selector-boton-chico { background-image: none; background-color: transparent; border: none; box-shadow: none;
  font-size: 12px; font-weight: 700; color: @inkMuted; }
button.selector-boton-chico.selector-acento { color: @primary; }
.selector-asa { background-color: @outline; border-radius: 2px; min-width: 40px; min-height: 4px; }
entry.selector-anio { min-width: 72px; min-height: 32px; padding: 0; border-radius: 6px; border: 1px solid @primary;
  background-color: @background; color: @primary; font-weight: 700; font-size: 13px; }
entry.selector-anio:focus { border-width: 1.5px; }
.selector-hora-titulo { font-size: 12px; font-weight: 700; letter-spacing: 1px; color: @primary; }
.selector-valor-de-hora { background-color: @background; border: 1px solid @outline; border-radius: 14px;
  min-width: 50px; min-height: 45px; font-size: 22px; font-weight: 700; color: @primary; }
.selector-dos-puntos { font-size: 28px; font-weight: 700; color: @ink; }
button.selector-error { color: @error; }
)";

}  // namespace

// The class names that the pieces add have their looks in this sheet, so the screens call this at
// the start of their constructors.
void usarEstilos() { instalarCss(kEstilos); }

// A missing photo is passed on as an empty address, together with the name. Centring keeps the
// avatar from being stretched to the height of a taller row.
Gtk::Widget& avatarDeFila(const std::string& nombre, const std::optional<std::string>& foto, bool esGrupo, int radio) {
  std::optional<std::string> direccion = ApiConfig::mediaUrl(foto);
  Gtk::Widget& avatar = esGrupo ? static_cast<Gtk::Widget&>(*Gtk::make_managed<AvatarDeGrupo>(radio, direccion, std::nullopt, nombre))
                                : avatarDeNombre(nombre, radio, std::move(direccion));
  avatar.set_valign(Gtk::ALIGN_CENTER);
  avatar.show_all();
  return avatar;
}

Gtk::SearchEntry& campoDeBusqueda(const std::string& pista, const std::string& nombre) {
  auto* campo = Gtk::make_managed<Gtk::SearchEntry>();
  // Without a name the widget keeps GTK's default one.
  if (!nombre.empty()) campo->set_name(nombre);
  campo->set_placeholder_text(pista);
  // The placeholder disappears once text is typed, so the same words also serve as the accessible
  // name.
  campo->get_accessible()->set_name(pista);
  // Default margins; a page may set its own afterwards, as the people search does with 16 above
  // and below.
  campo->set_margin_start(16);
  campo->set_margin_end(16);
  campo->set_margin_top(8);
  campo->set_margin_bottom(8);
  campo->show();
  return *campo;
}

// The result is a Gtk::Box behind a Widget reference, and the people search casts it to
// Gtk::Container to change its border. Keep the outer widget a container.
Gtk::Widget& aviso(const std::string& texto, const std::optional<std::string>& boton, std::function<void()> alPulsar) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_name("aviso");
  caja->set_border_width(24);
  caja->set_valign(Gtk::ALIGN_CENTER);
  caja->set_halign(Gtk::ALIGN_CENTER);
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  // Long texts break into several lines instead of widening the window.
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->get_style_context()->add_class("zavilo-apagado");
  caja->pack_start(*label, Gtk::PACK_SHRINK);
  // The button needs both a label and a callback; with only one of them the notice is just text.
  if (boton && alPulsar) {
    auto* b = Gtk::make_managed<Gtk::Button>(*boton);
    b->set_name("aviso-boton");
    b->set_halign(Gtk::ALIGN_CENTER);
    b->get_style_context()->add_class("zavilo-texto");
    b->signal_clicked().connect(std::move(alPulsar));
    caja->pack_start(*b, Gtk::PACK_SHRINK);
  }
  caja->show_all();
  return *caja;
}

Gtk::Widget& cargando(const std::string& texto) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  caja->set_name("cargando");
  caja->set_valign(Gtk::ALIGN_CENTER);
  caja->set_halign(Gtk::ALIGN_CENTER);
  auto* ruedita = Gtk::make_managed<Gtk::Spinner>();
  // A GtkSpinner stays still until it is started.
  ruedita->start();
  caja->pack_start(*ruedita, Gtk::PACK_SHRINK);
  // With an empty text the box holds the spinner alone.
  if (!texto.empty()) {
    auto* label = Gtk::make_managed<Gtk::Label>(texto);
    label->get_style_context()->add_class("zavilo-apagado");
    caja->pack_start(*label, Gtk::PACK_SHRINK);
  }
  caja->show_all();
  return *caja;
}

// Packs the avatar at the start, the texts in the stretching middle and final_ at the end. All of
// it goes into caja_ because a button holds a single child.
FilaDeSelector::FilaDeSelector(const DatosDeFila& datos) {
  set_name(datos.nombre);
  set_relief(Gtk::RELIEF_NONE);
  get_style_context()->add_class("selector-fila");
  // A minimum height only: taller content still makes the row grow, and -1 leaves the width free.
  set_size_request(-1, datos.altoMinimo);
  if (datos.divisor) get_style_context()->add_class("selector-divisor");
  if (datos.avatar) caja_.pack_start(*datos.avatar, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  const auto etiqueta = [textos](const std::string& texto, const char* nombre, const char* clase) {
    auto* label = Gtk::make_managed<Gtk::Label>(texto);
    label->set_name(nombre);
    label->set_xalign(0);
    // A long name is cut with an ellipsis, so it does not force the row to be wider.
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->get_style_context()->add_class(clase);
    textos->pack_start(*label, Gtk::PACK_SHRINK);
  };
  etiqueta(datos.titulo, "fila-titulo", "selector-titulo-de-fila");
  if (datos.subtitulo) etiqueta(*datos.subtitulo, "fila-subtitulo", "selector-subtitulo");
  caja_.pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  final_.set_valign(Gtk::ALIGN_CENTER);
  // final_ is packed even when there is nothing to put in it, which lets ponerFinal swap the end
  // widget later without touching the rest of the row.
  caja_.pack_end(final_, Gtk::PACK_SHRINK);
  add(caja_);
  ponerFinal(datos.final);
  // A row without a title is announced by its widget name, so the accessible name is blank only if
  // both are.
  get_accessible()->set_name(datos.titulo.empty() ? datos.nombre : datos.titulo);
  show_all();
}

// Replaces whatever stands at the end of the row; null leaves that place empty. The show_all is
// for widgets that arrive after the row was first shown.
void FilaDeSelector::ponerFinal(Gtk::Widget* final) {
  vaciar(final_);
  if (final) final_.pack_start(*final, Gtk::PACK_SHRINK);
  final_.show_all();
}

// Keeps three signs of the selection in step: the style class, the widget state and the spoken
// description. Repeating the same value changes nothing.
void FilaDeSelector::ponerElegida(bool elegida) {
  if (elegida) {
    get_style_context()->add_class("selector-fila-elegida");
    // `false` adds the flag to the current ones instead of replacing them, so states such as hover
    // survive.
    set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
    get_accessible()->set_description("Seleccionado");
  } else {
    get_accessible()->set_description("");
    get_style_context()->remove_class("selector-fila-elegida");
    unset_state_flags(Gtk::STATE_FLAG_SELECTED);
  }
}

FilaDeSelector& fila(const DatosDeFila& datos) { return *Gtk::make_managed<FilaDeSelector>(datos); }

// Holds a row its factory built, with the content it was built from, so the
// row can be built again in the same place of the list.
class ListaConAviso::Envoltura : public Gtk::Box {
 public:
  Envoltura(Gtk::Widget& fila, std::string contenido) : contenido_(std::move(contenido)) { poner(fila); }

  const std::string& contenido() const { return contenido_; }
  Gtk::Widget& fila() const { return *fila_; }
  // The caller has already built the new row when this runs. The old one has to leave first, or
  // the wrapper would hold both while fila_ names only the new one.
  void cambiar(Gtk::Widget& fila, std::string contenido) {
    vaciar(*this);
    contenido_ = std::move(contenido);
    poner(fila);
  }

 private:
  void poner(Gtk::Widget& fila) {
    fila_ = &fila;
    pack_start(fila, Gtk::PACK_EXPAND_WIDGET);
    fila.show();
  }

  Gtk::Widget* fila_ = nullptr;
  std::string contenido_;
};

// The inner list gets envolver as its factory instead of `fabrica`, so its rows are Envoltura
// objects. The static casts in mostrarFilas and paraCadaViva depend on that.
ListaConAviso::ListaConAviso(ListaBajoDemanda::Fabrica fabrica, const std::string& etiqueta)
    : fabrica_(std::move(fabrica)),
      lista_([this](const std::string& clave) -> Gtk::Widget& { return envolver(clave); }, 60) {
  lista_.set_name("lista");
  lista_.get_accessible()->set_name(etiqueta);
  aviso_.set_name("lista-aviso");
  add(lista_, "filas");
  add(aviso_, "aviso");
  set_vexpand(true);
  // A GtkStack switches only to a child that is itself visible, so both pages are shown before the
  // first switch.
  show_all();
}

// The list calls this when it needs a row, and the content recorded for the key at that moment is
// stored with it. A key without content counts as "".
Gtk::Widget& ListaConAviso::envolver(const std::string& clave) {
  const auto contenido = contenidos_.find(clave);
  return *Gtk::make_managed<Envoltura>(fabrica_(clave), contenido != contenidos_.end() ? contenido->second : "");
}

// The order matters: contenidos_ is filled before the keys reach the list, since the list may
// build rows through envolver, which reads it. `contenidos` may be shorter than `claves`: keys
// {"a", "b"} with contents {"x"} record "x" for a and leave b with "".
void ListaConAviso::mostrarFilas(std::vector<std::string> claves, std::vector<std::string> contenidos) {
  contenidos_.clear();
  for (std::size_t i = 0; i < claves.size() && i < contenidos.size(); ++i)
    contenidos_[claves[i]] = std::move(contenidos[i]);
  // Copied, because the list takes the original by move and the loop below and paraCadaViva still
  // need the keys.
  claves_ = claves;
  lista_.ponerClaves(std::move(claves));
  // Rows kept across the change still show what they were built from.
  for (const std::string& clave : claves_) {
    auto* envoltura = static_cast<Envoltura*>(lista_.filaDe(clave));
    // Null means that no row exists for this key at present, so there is nothing to refresh.
    if (!envoltura) continue;
    const auto contenido = contenidos_.find(clave);
    const std::string& ahora = contenido != contenidos_.end() ? contenido->second : "";
    // A row built from "x" is left alone while its content is "x" and rebuilt in place when it
    // becomes "y". Callers that pass no contents compare "" with "", so their kept rows are not
    // rebuilt.
    if (envoltura->contenido() != ahora) envoltura->cambiar(fabrica_(clave), ahora);
  }
  set_visible_child(lista_);
}

// Only the notice page is replaced. The rows and claves_ stay as they are behind it, so
// paraCadaViva can still reach them.
void ListaConAviso::mostrarAviso(Gtk::Widget& aviso) {
  vaciar(aviso_);
  aviso.set_hexpand(true);
  aviso_.pack_start(aviso, Gtk::PACK_EXPAND_WIDGET);
  aviso_.show_all();
  set_visible_child(aviso_);
}

// Calls `cambiar` with the row the factory built, not with its wrapper, and skips keys that have
// no row now. Rows built afterwards come from the factory, which has to reflect the same state
// itself.
void ListaConAviso::paraCadaViva(const std::function<void(const std::string&, Gtk::Widget&)>& cambiar) {
  for (const std::string& clave : claves_)
    if (Gtk::Widget* viva = lista_.filaDe(clave)) cambiar(clave, static_cast<Envoltura*>(viva)->fila());
}

Gtk::Widget& marcaDeElegido(bool elegido, const std::optional<std::string>& etiqueta) {
  auto* icono =
      Gtk::make_managed<Gtk::Image>(elegido ? "emblem-ok-symbolic" : "radio-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono->set_name(elegido ? "marca-elegido" : "marca-vacia");
  icono->get_style_context()->add_class(elegido ? "selector-elegido" : "selector-vacio");
  // The label is used only for the chosen mark; on an empty one it is ignored.
  if (elegido && etiqueta) icono->get_accessible()->set_name(*etiqueta);
  icono->show();
  return *icono;
}

// `atras` is only run, never tested, so the caller decides what going back means. The title takes
// the remaining width and stays at its start.
Gtk::Box& barraSuperior(const std::string& titulo, const std::string& ayuda, std::function<void()> atras) {
  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->set_name("barra-superior");
  barra->set_border_width(8);
  Gtk::Button* volver = &botonDeIcono("atras", "go-previous-symbolic", ayuda);
  volver->set_size_request(44, 44);
  volver->signal_clicked().connect(std::move(atras));
  auto* label = Gtk::make_managed<Gtk::Label>(titulo);
  label->set_name("titulo-de-pagina");
  label->set_xalign(0);
  label->get_style_context()->add_class("selector-titulo-de-pagina");
  barra->pack_start(*volver, Gtk::PACK_SHRINK);
  barra->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  barra->show_all();
  return *barra;
}

Gtk::Button& botonConIcono(const std::string& texto, const std::string& icono, const std::string& nombre) {
  auto* boton = Gtk::make_managed<Gtk::Button>(texto);
  boton->set_name(nombre);
  boton->set_image_from_icon_name(icono);
  // GTK settings can hide the image of a button that also has text; this shows it regardless.
  boton->set_always_show_image(true);
  boton->get_style_context()->add_class("zavilo-lleno");
  boton->show();
  return *boton;
}

}  // namespace zavilo::selectores
