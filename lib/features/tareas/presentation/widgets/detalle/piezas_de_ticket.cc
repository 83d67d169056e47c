/*
 * Builds the GTK widgets that make up a task's page, from the route pushed on the navigator down
 * to single labels and rows. abrirTicket looks up the navigator, has the caller build the content,
 * wraps it in a route and waits until that route closes. The builder functions return references
 * to widgets made with Gtk::make_managed, so the container they are packed into owns them. Looks
 * come from one style sheet: the code only adds class names, and the rules in kEstilo turn those
 * into colours, dividers and sizes. Only the header keeps something after construction, a pointer
 * to its editing pill, which it shows or hides by width.
 */
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>

#include "core/config/api_config.h"
#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"

namespace zavilo {
namespace {

// The names starting with @ are GTK named colours that the application's theme has to define.
// State is expressed by a second class on the same widget, such as ticket-con-divisor or
// ticket-vencida, so renaming a class here means renaming it where the code adds it. Some classes
// belong to other widgets of the task detail, for example responsable-chip.
constexpr const char* kEstilo = R"css(
.ticket-cabecera { background-color: @surface; border-bottom: 1px solid @outline; min-height: 56px; }
.ticket-miga { font-size: 13px; color: @inkMuted; }
.ticket-inicial { background-color: @primary; color: @onPrimary; border-radius: 12px; font-size: 11px;
                  font-weight: 800; min-width: 22px; min-height: 22px; }
.ticket-pildora-editando { background-color: alpha(@primary, 0.14); color: @primary; border-radius: 12px;
                           padding: 2px 8px; font-size: 12px; font-weight: 700; }
.ticket-lapiz-activo image { color: @primary; }
.ticket-tarjeta { background-color: @surface; border: 1px solid @outline; border-radius: 14px; }
.ticket-rotulo, .ticket-etiqueta { font-size: 11px; font-weight: 700; color: @inkMuted; letter-spacing: 0.8px; }
.ticket-rotulo-cantidad { color: @ink; }
.ticket-seccion-lateral { padding: 12px 0; }
.ticket-seccion-lateral.ticket-con-divisor { border-bottom: 1px solid @outline; }
.ticket-fila-de-dato { min-height: 44px; padding: 8px 0; }
.ticket-fila-de-dato.ticket-con-divisor { border-bottom: 1px solid @outline; }
.ticket-fila-etiqueta { font-size: 12.5px; color: @inkMuted; }
.ticket-fila-valor { font-size: 12.5px; font-weight: 500; color: @ink; }
.ticket-vencida, .ticket-vencida label, .ticket-vencida image { color: @error; }
.ticket-fila-de-dato.ticket-vencida .ticket-fila-valor { font-weight: 700; }
.ticket-vacio { font-size: 12.5px; font-style: italic; color: @inkMuted; }
.ticket-pildora-persona { background-color: @surfaceRaised; border-radius: 999px; padding: 2px 10px 2px 2px; }
.ticket-pildora-persona label { font-size: 12.5px; font-weight: 600; }
.ticket-dato image { color: @inkMuted; }
.ticket-dato label { font-size: 14px; color: @ink; }
.tarea-titulo { font-size: 22pt; font-weight: 800; color: @ink; }
.tarea-creador { font-size: 12.5px; color: @inkMuted; }
.tarea-ayuda { font-size: 12px; color: @inkMuted; }
.tarea-barra-guardar { border-top: 1px solid @outline; padding-top: 12px; background-color: @surface; }
.tarea-estado-guardado { font-size: 13px; color: @inkMuted; }
.tarea-estado-guardado.tarea-sucio { color: @ink; }
.tarea-sucio-icono { color: @orange; }
.tarea-campo { background-color: @surface; border: 1px solid @outline; border-radius: 14px; }
.hito-chip, .subtarea-responsable, .responsable-chip, .responsable-agregar { background-image: none; box-shadow: none; }
.hito-chip { min-height: 40px; padding: 0 14px; border-radius: 14px; font-size: 13px; font-weight: 700;
             background-color: @surface; color: @ink; border: 1px solid @surfaceRaised; }
.hito-chip.zavilo-seleccionado { background-color: @primary; color: @onPrimary; border-color: @primary; }
.hito-hora-caja { border-radius: 14px; border: 1px solid @outline; padding: 6px 10px; }
.hito-hora { font-size: 14px; font-weight: 700; color: @primary; min-width: 64px; min-height: 44px; }
.subtarea-hecha { color: @inkMuted; text-decoration-line: line-through; }
.subtareas-contador { font-size: 11px; color: @inkMuted; letter-spacing: 0.3px; }
.subtarea-responsable { border-radius: 999px; min-width: 28px; min-height: 28px; padding: 0; }
.subtarea-responsable.con-responsable { background-color: alpha(@primary, 0.2); border: 1px solid @primary;
                                        color: @primary; font-size: 11px; font-weight: 700; }
.subtarea-responsable.sin-responsable { background-color: @surface; border: 1px solid @inkMuted; }
.responsable-chip { border-radius: 20px; border: 1px solid @primary; background-color: @primary;
                    color: @onPrimary; min-height: 32px; padding: 0 10px 0 4px; }
.responsable-chip:hover { background-color: shade(@primary, 0.9); }
.responsable-chip label { font-size: 12px; font-weight: 700; color: @onPrimary; }
.responsable-agregar { border-radius: 20px; border: 1px solid @outline; background: none; min-height: 32px; }
.responsable-agregar:hover { background-color: @surfaceRaised; border-color: @primary; color: @primary; }
.adjunto-audio { background-color: alpha(@orange, 0.08); border-radius: 16px 16px 16px 0;
                 border: 1.2px solid @surfaceRaised; padding: 8px; }
.adjunto-audio.reproduciendo { border-color: @primary; }
.adjunto-archivo { border: 1px solid @outline; border-radius: 12px; padding: 8px; }
.adjunto-nombre { font-size: 13px; font-weight: 700; color: @ink; }
.adjunto-detalle { font-size: 11px; color: @inkMuted; }
.adjunto-tiempo { font-size: 11px; font-weight: 700; color: @primary; }
.adjunto-borrar image { color: @red; }
.seccion-pregunta { background-color: alpha(@blue, 0.08); border: 1px solid alpha(@blue, 0.35);
                    border-radius: 12px; padding: 12px; }
.seccion-pregunta-estado { font-size: 14px; font-weight: 600; color: @ink; }
.seccion-pregunta image.pregunta-icono { color: @blue; }
.actividad-ver-mas { font-size: 12px; font-weight: 600; color: @primary; padding: 0; min-height: 36px; }
.tarea-foto-miniatura { border-radius: 12px; background-color: @surfaceRaised; }
.tarea-foto-pendiente { background-color: alpha(@background, 0.55); }
)css";

}  // namespace

// Builders whose result may be used outside the page call this themselves, so their classes have
// rules wherever they are mounted.
void instalarEstiloDelTicket() { instalarCss(kEstilo); }

// Both reference parameters are read only before the co_await, so they must live until the
// coroutine has run that far, not until the page closes.
Task<> abrirTicket(Gtk::Widget& contexto, const std::function<Gtk::Widget&()>& construir) {
  Navegador* navegador = Navegador::de(contexto);
  // Checked before construir runs, so no content is built when there is no navigator to show it.
  if (navegador == nullptr) co_return;
  instalarEstiloDelTicket();
  const bool animar = hayAnimaciones(contexto);
  auto& ruta = *Gtk::make_managed<RutaDeTicket>(construir());
  // The durations are in milliseconds, first entering and then leaving; zero for both makes the
  // page appear and go at once.
  co_await navegador->push(ruta, TransicionDeRuta{true, animar ? 180 : 0, animar ? 140 : 0});
}

RutaDeTicket::RutaDeTicket(Gtk::Widget& contenido) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("detalle-de-tarea");
  get_style_context()->add_class("zavilo-fondo");
  pack_start(contenido, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// The editing state is fixed here: the pencil button only reports the press, and a header in the
// other mode has to be constructed anew. Children are packed from left to right in reading order,
// and the breadcrumb is the one that takes the spare width.
CabeceraDeTicket::CabeceraDeTicket(Opciones o) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  instalarEstiloDelTicket();
  set_name("ticket-cabecera");
  get_style_context()->add_class("ticket-cabecera");
  set_border_width(8);
  // The bar's colour runs under the window's own buttons; its controls keep
  // clear of them, where a click would minimise or close the window.
  auto& hueco = *Gtk::make_managed<HuecoDeVentana>();
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  hueco.add(fila);
  pack_start(hueco, Gtk::PACK_EXPAND_WIDGET);
  std::optional<std::string> tablero;
  // A blank board name counts as none. "  Ventas " becomes "Ventas", while "   " leaves tablero
  // empty and the header falls back to its generic texts.
  if (o.nombreDelTablero && !trim(*o.nombreDelTablero).empty()) tablero = std::string(trim(*o.nombreDelTablero));

  Gtk::Button& volver = botonDeIcono("ticket-volver", "go-previous-symbolic", tablero ? "Volver al tablero" : "Volver", 20);
  // The callback is copied into the handler because the options die when the constructor returns,
  // long before a click. An empty callback makes the button do nothing.
  volver.signal_clicked().connect([f = o.alVolver] {
    if (f) f();
  });
  fila.pack_start(volver, Gtk::PACK_SHRINK);
  if (tablero) {
    // Takes a whole grapheme, not a byte, so an accented letter or an emoji is not cut in half.
    auto& inicial = *Gtk::make_managed<Gtk::Label>(std::string(utf16::firstGrapheme(*tablero)));
    // Uppercased through Glib::ustring, which knows UTF-8: "ñandú" gives "Ñ".
    inicial.set_text(Glib::ustring(inicial.get_text()).uppercase());
    inicial.get_style_context()->add_class("ticket-inicial");
    inicial.set_valign(Gtk::ALIGN_CENTER);
    // The full board name follows in the breadcrumb, so a screen reader would otherwise read the
    // initial as noise.
    inicial.get_accessible()->set_role(Atk::ROLE_REDUNDANT_OBJECT);
    fila.pack_start(inicial, Gtk::PACK_SHRINK);
  }
  auto& miga = *Gtk::make_managed<Gtk::Label>();
  miga.set_name("ticket-miga");
  miga.get_style_context()->add_class("ticket-miga");
  // The name is user text inside markup; unescaped, a board called "R&D" would make the markup
  // invalid and the label would not show it.
  if (tablero) miga.set_markup("Tablero de <b>" + Glib::Markup::escape_text(*tablero) + "</b>");
  else miga.set_text("Detalle de la tarea");
  // A long board name is shortened with an ellipsis instead of pushing the buttons after it out of
  // the bar.
  miga.set_ellipsize(Pango::ELLIPSIZE_END);
  miga.set_xalign(0);
  miga.get_accessible()->set_role(Atk::ROLE_HEADING);
  fila.pack_start(miga, Gtk::PACK_EXPAND_WIDGET);
  // Outside edit mode editando_ stays null, and on_size_allocate then has nothing to toggle.
  if (o.editando) {
    auto& pildora = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    pildora.set_name("ticket-editando");
    pildora.get_style_context()->add_class("ticket-pildora-editando");
    auto& lapiz = *Gtk::make_managed<Gtk::Image>();
    lapiz.set_from_icon_name("document-edit-symbolic", Gtk::ICON_SIZE_MENU);
    pildora.pack_start(lapiz, Gtk::PACK_SHRINK);
    auto& texto = *Gtk::make_managed<Gtk::Label>("Editando");
    pildora.pack_start(texto, Gtk::PACK_SHRINK);
    // Shown with the pill, which the header's width shows or hides.
    lapiz.show();
    texto.show();
    pildora.set_valign(Gtk::ALIGN_CENTER);
    // Keeps the show_all at the end of the constructor, and any later one from a parent, from
    // showing the pill. It starts hidden until an allocation finds enough width.
    pildora.set_no_show_all(true);
    editando_ = &pildora;
    fila.pack_start(pildora, Gtk::PACK_SHRINK);
  }
  Gtk::Button& lapiz = botonDeIcono("ticket-lapiz", "document-edit-symbolic",
                                    o.editando ? "Salir de edición" : "Editar tarea", 20);
  lapiz.get_style_context()->add_class(o.editando ? "ticket-lapiz-activo" : "zavilo-apagado");
  lapiz.signal_clicked().connect([f = o.alAlternarEdicion] {
    if (f) f();
  });
  fila.pack_start(lapiz, Gtk::PACK_SHRINK);
  // The menu is optional, and sits between the pencil and the close button.
  if (o.menu) fila.pack_start(*o.menu, Gtk::PACK_SHRINK);
  Gtk::Button& cerrar = botonDeIcono("ticket-cerrar", "window-close-symbolic", "Cerrar", 20);
  cerrar.signal_clicked().connect([f = o.alCerrar] {
    if (f) f();
  });
  fila.pack_start(cerrar, Gtk::PACK_SHRINK);
  show_all();
}

// Lays out first with the pill as it is, then corrects its visibility if the width calls for it.
// At 479 the pill is hidden and at 480 it is shown.
void CabeceraDeTicket::on_size_allocate(Gtk::Allocation& espacio) {
  Gtk::Box::on_size_allocate(espacio);
  // The pill needs room: it shows from 480 wide, decided after this layout.
  const bool cabe = espacio.get_width() >= 480;
  // Changing visibility asks for a new layout, which must not happen inside the current one, so it
  // waits for the idle loop. When the pill already matches the width nothing is scheduled, which
  // ends the cycle after one correction. track_obj drops the pending call if the header is
  // destroyed first.
  if (editando_ && editando_->get_visible() != cabe)
    Glib::signal_idle().connect_once(sigc::track_obj([this, cabe] {
      editando_->set_visible(cabe);
    }, *this));
}

Gtk::Box& tarjetaDeTicket(Gtk::Widget& hijo, std::optional<int> relleno) {
  instalarEstiloDelTicket();
  auto& tarjeta = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  tarjeta.get_style_context()->add_class("ticket-tarjeta");
  // An explicit 0 is kept and gives no padding; only an absent value becomes 16. The cast to
  // unsigned means relleno must not be negative.
  tarjeta.set_border_width(static_cast<guint>(relleno.value_or(16)));
  tarjeta.pack_start(hijo, Gtk::PACK_SHRINK);
  return tarjeta;
}

Gtk::Label& rotuloDeTicket(const std::string& texto, std::optional<int> cantidad) {
  auto& rotulo = *Gtk::make_managed<Gtk::Label>();
  // Uppercase comes before escaping: "Fotos & audio" becomes "FOTOS & AUDIO" and then "FOTOS &amp;
  // AUDIO". The other way round the entity would turn into "&AMP;", which is not valid markup.
  std::string marcado = Glib::Markup::escape_text(Glib::ustring(texto).uppercase());
  // A count of zero is treated like no count, so an empty section shows its title alone.
  if (cantidad && *cantidad > 0)
    marcado += "  <span font_weight=\"bold\">" + std::to_string(*cantidad) + "</span>";
  rotulo.set_markup(marcado);
  rotulo.get_style_context()->add_class("ticket-rotulo");
  rotulo.set_xalign(0);
  rotulo.get_accessible()->set_role(Atk::ROLE_HEADING);
  return rotulo;
}

// Unlike rotuloDeTicket, the text is shown exactly as given, so the caller passes it in capitals,
// and it is plain text that needs no escaping.
Gtk::Label& etiquetaDeSeccion(const std::string& texto) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(texto);
  etiqueta.get_style_context()->add_class("ticket-etiqueta");
  etiqueta.set_xalign(0);
  return etiqueta;
}

Gtk::Box& seccionLateralDeTicket(const std::optional<std::string>& titulo, std::optional<int> cantidad,
                                 Gtk::Widget& hijo, bool ultima) {
  auto& seccion = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  seccion.get_style_context()->add_class("ticket-seccion-lateral");
  if (!ultima) seccion.get_style_context()->add_class("ticket-con-divisor");
  // The count is drawn only as part of the title, so without a title cantidad has no effect.
  if (titulo) seccion.pack_start(rotuloDeTicket(*titulo, cantidad), Gtk::PACK_SHRINK);
  // Replaces whatever alignment the child came with, so that it spans the width of the section.
  hijo.set_halign(Gtk::ALIGN_FILL);
  seccion.pack_start(hijo, Gtk::PACK_SHRINK);
  return seccion;
}

Gtk::Widget& avatarDeMiembro(const std::string& nombre, const std::optional<std::string>& foto, double radio) {
  OpcionesDeAvatar opciones;
  opciones.radius = radio;
  // Stored photo paths go through mediaUrl here, so callers pass foto as they received it.
  opciones.imageUrl = ApiConfig::mediaUrl(foto);
  return *Gtk::make_managed<UserAvatar>(UserAvatar::fromName(nombre, opciones));
}

// Returns a plain widget because the result is either a label, when there is nobody, or a wrapping
// row of pills. fotoDe is called once for each name while building and is not kept.
Gtk::Widget& responsablesEnLectura(const std::vector<std::string>& nombres,
                                   const std::function<std::optional<std::string>(const std::string&)>& fotoDe) {
  if (nombres.empty()) return textoVacioDeTicket("Sin responsables todavía");
  Gtk::FlowBox& fila = filaQueEnvuelve(8, 8);
  fila.set_name("ticket-responsables");
  for (const std::string& nombre : nombres) {
    auto& pildora = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    pildora.get_style_context()->add_class("ticket-pildora-persona");
    // Without a fotoDe function every person gets an avatar with no photo.
    pildora.pack_start(avatarDeMiembro(nombre, fotoDe ? fotoDe(nombre) : std::nullopt, 12), Gtk::PACK_SHRINK);
    pildora.pack_start(*Gtk::make_managed<Gtk::Label>(nombre), Gtk::PACK_SHRINK);
    // Keeps the pill at its natural width; otherwise it would stretch over the cell that the flow
    // box gives it.
    pildora.set_halign(Gtk::ALIGN_START);
    agregarEnFila(fila, pildora);
  }
  return fila;
}

Gtk::FlowBox& filaQueEnvuelve(int entre, int entreLineas) {
  auto& fila = *Gtk::make_managed<Gtk::FlowBox>();
  // The flow box serves only for wrapping, so its own selection is turned off and clicks do not
  // mark items.
  fila.set_selection_mode(Gtk::SELECTION_NONE);
  // GTK takes the spacings as unsigned, so neither argument may be negative.
  fila.set_column_spacing(static_cast<guint>(entre));
  fila.set_row_spacing(static_cast<guint>(entreLineas));
  fila.set_homogeneous(false);
  fila.set_can_focus(false);
  return fila;
}

void agregarEnFila(Gtk::FlowBox& fila, Gtk::Widget& item) {
  fila.add(item);
  // FlowBox wraps an added widget in a FlowBoxChild that can take focus, and that wrapper is the
  // parent found here. Left focusable, it would add an extra Tab stop before the control inside
  // it. This is why items should be added with this function and not with add.
  if (Gtk::Widget* envoltura = item.get_parent()) envoltura->set_can_focus(false);
}

Gtk::Box& datoDeTicket(const std::string& icono, Gtk::Widget& hijo) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.get_style_context()->add_class("ticket-dato");
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(18);
  // Aligned to the top, with a small nudge, so the icon stays beside the first line when the
  // content runs over several.
  imagen.set_valign(Gtk::ALIGN_START);
  imagen.set_margin_top(1);
  fila.pack_start(imagen, Gtk::PACK_SHRINK);
  fila.pack_start(hijo, Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

// The row only receives classes: ticket-vencida recolours the icon and labels below it through
// descendant rules. The value widget is changed too, gaining a class and a start alignment.
Gtk::Box& filaDeDatoDeTicket(const std::string& icono, const std::string& etiqueta, Gtk::Widget& valor, bool vencida,
                             bool ultima) {
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.get_style_context()->add_class("ticket-fila-de-dato");
  if (!ultima) fila.get_style_context()->add_class("ticket-con-divisor");
  if (vencida) fila.get_style_context()->add_class("ticket-vencida");
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(18);
  // The muted class is left out on an overdue row so that it does not compete with the error
  // colour on the icon.
  if (!vencida) imagen.get_style_context()->add_class("zavilo-apagado");
  fila.pack_start(imagen, Gtk::PACK_SHRINK);
  auto& rotulo = *Gtk::make_managed<Gtk::Label>(etiqueta);
  rotulo.get_style_context()->add_class("ticket-fila-etiqueta");
  // A fixed minimum width lines up the values of rows stacked above one another; a label longer
  // than 104 still widens its own row.
  rotulo.set_size_request(104, -1);
  rotulo.set_xalign(0);
  fila.pack_start(rotulo, Gtk::PACK_SHRINK);
  valor.get_style_context()->add_class("ticket-fila-valor");
  valor.set_halign(Gtk::ALIGN_START);
  fila.pack_start(valor, Gtk::PACK_EXPAND_WIDGET);
  return fila;
}

Gtk::Label& textoVacioDeTicket(const std::string& texto) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>(texto);
  etiqueta.get_style_context()->add_class("ticket-vacio");
  etiqueta.set_xalign(0);
  return etiqueta;
}

}  // namespace zavilo
