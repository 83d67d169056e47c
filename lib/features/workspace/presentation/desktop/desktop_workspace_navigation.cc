/*
 * Builds the navigation rail once and then repaints it from plain data. The constructor creates
 * the rows and wires their clicks to the callbacks it was given; mostrar later sets labels,
 * margins, selection, badge and avatar. A click changes nothing here by itself: the owner has to
 * answer it by calling mostrar with new data. Rows share one builder, and the chats and profile
 * rows then have their first icon swapped for a richer widget.
 */
#include "features/workspace/presentation/desktop/desktop_workspace_navigation.h"

#include "core/desktop/marco_de_ventana.h"
#include "features/workspace/presentation/pantalla/disposicion.h"

#include <algorithm>

namespace zavilo {
namespace {

// The three arrays run in parallel, and their index is the section number that alElegirSeccion
// reports and Datos::seccion is compared with. Reordering one means reordering the others and the
// owner's numbering.
constexpr const char* kRotulos[] = {"Chats", "Mi tablero", "Equipo"};
constexpr const char* kClaves[] = {"riel-chats", "riel-mi-tablero", "riel-equipo"};
constexpr const char* kIconos[] = {"chat-message-new-symbolic", "view-grid-symbolic", "system-users-symbolic"};

// The profile's avatar: the photo over the name's letter, the availability
// as its ring.
OpcionesDeAvatar opcionesDelAvatar(const DesktopWorkspaceNavigation::Datos& datos) {
  OpcionesDeAvatar opciones;
  opciones.imageUrl = datos.fotoDePerfil;
  opciones.radius = 17;
  opciones.statusColor = datos.colorDeDisponibilidad;
  return UserAvatar::fromName(datos.nombreDePerfil, std::move(opciones));
}

}  // namespace

DesktopWorkspaceNavigation::DesktopWorkspaceNavigation(Acciones acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), acciones_(std::move(acciones)) {
  set_name("desktop-navigation");
  get_style_context()->add_class("zavilo-superficie");
  pack_start(*Gtk::make_managed<FranjaDelSemaforo>(), Gtk::PACK_SHRINK);
  for (int i = 0; i < 3; ++i) {
    // The returned row is copied into the member at once, since the next call to fila overwrites
    // it. The click handler captures i by value because the loop variable is gone by the time a
    // click arrives.
    destinos_[i] = fila(*this, kClaves[i], kIconos[i], 24);
    destinos_[i].boton->signal_clicked().connect([this, i] {
      if (acciones_.alElegirSeccion) acciones_.alElegirSeccion(i);
    });
  }
  // The unread badge rides on the chats icon.
  auto* icono = dynamic_cast<Gtk::Image*>(destinos_[0].caja->get_children().front());
  // fila packs the image first, so front() is the icon. A GTK widget has one parent at a time, so
  // the icon must leave the box before the badge can take it in.
  destinos_[0].caja->remove(*icono);
  insignia_ = Gtk::make_managed<InsigniaDeNoLeidos>(*icono, "@surface");
  destinos_[0].caja->pack_start(*insignia_, Gtk::PACK_SHRINK);
  // pack_start puts the badge after the label; position 0 brings it back to where the icon stood.
  destinos_[0].caja->reorder_child(*insignia_, 0);

  auto* abajo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  abajo->set_margin_bottom(12);
  pack_end(*abajo, Gtk::PACK_SHRINK);
  alternar_ = fila(*abajo, "riel-alternar", "go-last-symbolic", 22);
  // Kept because mostrar changes this icon's direction when the rail folds or unfolds.
  iconoAlternar_ = dynamic_cast<Gtk::Image*>(alternar_.caja->get_children().front());
  alternar_.boton->signal_clicked().connect([this] {
    if (acciones_.alAlternar) acciones_.alAlternar();
  });
  configurar_ = fila(*abajo, "riel-configuracion", "emblem-system-symbolic", 22);
  configurar_.boton->signal_clicked().connect([this] {
    if (acciones_.alConfigurar) acciones_.alConfigurar();
  });
  perfil_ = fila(*abajo, "riel-perfil", "avatar-default-symbolic", 22);
  auto* avatar = perfil_.caja->get_children().front();
  perfil_.caja->remove(*avatar);
  // Default data stands in until the first mostrar supplies the name, photo and ring colour.
  avatarDePerfil_ = Gtk::make_managed<UserAvatar>(opcionesDelAvatar({}));
  perfil_.caja->pack_start(*avatarDePerfil_, Gtk::PACK_SHRINK);
  perfil_.caja->reorder_child(*avatarDePerfil_, 0);
  perfil_.boton->signal_clicked().connect([this] {
    if (acciones_.alPerfil) acciones_.alPerfil();
  });
  show_all();
}

// Builds one row and returns a reference to a static that the following call resets, so callers
// must copy it straight away. The widgets are managed by their containers; Fila holds plain
// pointers to them.
DesktopWorkspaceNavigation::Fila& DesktopWorkspaceNavigation::fila(Gtk::Box& destino, const std::string& clave,
                                                                    const std::string& icono, int tamanoDeIcono) {
  static Fila nueva;
  nueva = Fila{};
  nueva.boton = Gtk::make_managed<Gtk::Button>();
  nueva.boton->set_name(clave);
  nueva.boton->set_relief(Gtk::RELIEF_NONE);
  nueva.boton->get_style_context()->add_class("zavilo-plano");
  nueva.boton->set_size_request(-1, 48);
  nueva.caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  imagen->set_pixel_size(tamanoDeIcono);
  // The icon sits in a column 48 px wide, so labels start at the same place whether the icon is 22
  // or 24 px.
  imagen->set_size_request(48, -1);
  nueva.caja->pack_start(*imagen, Gtk::PACK_SHRINK);
  nueva.etiqueta = Gtk::make_managed<Gtk::Label>();
  nueva.etiqueta->set_halign(Gtk::ALIGN_START);
  nueva.etiqueta->set_ellipsize(Pango::ELLIPSIZE_END);
  nueva.caja->pack_start(*nueva.etiqueta, Gtk::PACK_EXPAND_WIDGET);
  nueva.boton->add(*nueva.caja);
  destino.pack_start(*nueva.boton, Gtk::PACK_SHRINK);
  return nueva;
}

void DesktopWorkspaceNavigation::ponerRotulo(Fila& f, const std::string& texto, bool expandido) {
  f.etiqueta->set_text(texto);
  f.etiqueta->set_visible(expandido);
  // Without this, a later show_all on the rail or a parent would bring the hidden labels back.
  f.etiqueta->set_no_show_all(!expandido);
  // The tooltip names the row only while the label is hidden.
  f.boton->set_tooltip_text(expandido ? "" : texto);
  f.boton->set_has_tooltip(!expandido);
  // The accessible name is set in both forms, so a folded row keeps its name for screen readers.
  f.boton->get_accessible()->set_name(texto);
}

void DesktopWorkspaceNavigation::mostrar(const Datos& datos) {
  // Each build of the screen shows the rail: setting its labels' weights and
  // its icon again, unchanged, laid out and drew it anew every time.
  if (mostrados_ == datos) return;
  mostrados_ = datos;
  const bool expandido = pantalla::rielExpandido(datos.ancho);
  set_size_request(static_cast<int>(datos.ancho), -1);
  // Folded, the margins centre the 48 px icon column: a width of 64 gives (64 - 48) / 2 = 8 and a
  // width of 100 gives 26. Below 64 the floor of 8 holds.
  const int margen = expandido ? 8 : std::max(static_cast<int>((datos.ancho - 48) / 2), 8);
  for (int i = 0; i < 3; ++i) {
    Fila& f = destinos_[i];
    // The third section keeps its index and its callback either way; without active teams just its
    // label changes.
    const std::string rotulo = i == 2 && !datos.equiposActivos ? "Estado" : kRotulos[i];
    ponerRotulo(f, rotulo, expandido);
    f.boton->set_margin_start(margen);
    f.boton->set_margin_end(margen);
    f.boton->set_margin_top(4);
    f.boton->set_margin_bottom(4);
    auto contexto = f.boton->get_style_context();
    if (i == datos.seccion) contexto->add_class("zavilo-seleccionado");
    else contexto->remove_class("zavilo-seleccionado");
    // A fresh list replaces the previous one on the label, so weights from earlier calls do not
    // pile up.
    Pango::AttrList atributos;
    auto peso = Pango::Attribute::create_attr_weight(i == datos.seccion ? Pango::WEIGHT_BOLD : Pango::WEIGHT_MEDIUM);
    atributos.insert(peso);
    f.etiqueta->set_attributes(atributos);
  }
  insignia_->ponerCantidad(datos.noLeidos);
  ponerRotulo(alternar_, expandido ? "Contraer barra" : "Expandir barra", expandido);
  iconoAlternar_->set_from_icon_name(expandido ? "go-first-symbolic" : "go-last-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  ponerRotulo(configurar_, "Configuración", expandido);
  ponerRotulo(perfil_, datos.nombreDePerfil, expandido);
  avatarDePerfil_->actualizar(opcionesDelAvatar(datos));
}

}  // namespace zavilo
