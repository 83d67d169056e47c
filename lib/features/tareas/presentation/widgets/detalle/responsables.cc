/*
 * Provides the controls for choosing who is responsible for a task: a chip that asks for a
 * person's removal, a button that asks to add one, and a bottom sheet with the searchable member
 * list. The sheet keeps its own set of assigned names and redraws the whole list from it after
 * each search edit or toggle. Each toggle is reported to the caller at once through onToggle, so
 * there is no confirm step and closing the sheet undoes nothing.
 */
#include "features/tareas/presentation/widgets/detalle/responsables.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"

namespace zavilo {
namespace {

// Requested as the sheet's minimum height, so it does not shrink while a search leaves few rows.
constexpr int kAltoDeLaHoja = 420;

// Goes through Glib::ustring so that letters outside ASCII change case as well: "ÁNGEL" becomes
// "ángel". Accents are kept.
std::string enMinusculas(const std::string& texto) { return Glib::ustring(texto).lowercase(); }

}  // namespace

// The whole chip is the button. It does not remove itself: onQuitar has to update the task, and
// the caller then rebuilds its chips. onQuitar must hold a function, since it is connected without
// a check.
Gtk::Button& hoverAssigneeChip(const std::string& nombre, std::function<void()> onQuitar,
                               const std::optional<std::string>& avatarUrl) {
  instalarEstiloDelTicket();
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name("responsable-" + nombre);
  boton.get_style_context()->add_class("responsable-chip");
  boton.set_size_request(-1, 44);
  boton.set_valign(Gtk::ALIGN_CENTER);
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // An empty address counts as no photo, and the chip then shows the first grapheme of the name,
  // or "?" when the name is empty.
  if (avatarUrl && !avatarUrl->empty()) {
    contenido.pack_start(avatarDeMiembro(nombre, avatarUrl, 10), Gtk::PACK_SHRINK);
  } else {
    const std::string inicial = nombre.empty() ? "?" : std::string(utf16::firstGrapheme(nombre));
    auto& letra = *Gtk::make_managed<Gtk::Label>(inicial);
    letra.get_style_context()->add_class("ticket-inicial");
    contenido.pack_start(letra, Gtk::PACK_SHRINK);
  }
  contenido.pack_start(*Gtk::make_managed<Gtk::Label>(nombre), Gtk::PACK_SHRINK);
  boton.add(contenido);
  boton.get_accessible()->set_name("Quitar a " + nombre);
  boton.signal_clicked().connect(std::move(onQuitar));
  return boton;
}

Gtk::Button& botonAgregarResponsable(std::function<void()> onTap) {
  instalarEstiloDelTicket();
  auto& boton = *Gtk::make_managed<Gtk::Button>("Agregar");
  boton.set_name("responsable-agregar");
  boton.get_style_context()->add_class("responsable-agregar");
  boton.set_image_from_icon_name("contact-new-symbolic", Gtk::ICON_SIZE_MENU);
  // GTK hides the image of a button that has a label unless the desktop settings say otherwise;
  // this shows it regardless.
  boton.set_always_show_image(true);
  boton.set_size_request(-1, 44);
  boton.get_accessible()->set_name("Agregar responsable");
  boton.signal_clicked().connect(std::move(onTap));
  return boton;
}

// The assigned names are copied, so toggling here never alters the caller's list. The list is
// built last because it needs the counter label created in this body.
AssigneePickerSheet::AssigneePickerSheet(std::vector<std::string> miembros, const std::vector<std::string>& asignados,
                                         std::function<void(const std::string&)> onToggle, AvatarDe avatarDe)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      miembros_(std::move(miembros)),
      asignados_(asignados.begin(), asignados.end()),
      onToggle_(std::move(onToggle)),
      avatarDe_(std::move(avatarDe)),
      lista_(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("selector-de-responsables");
  get_style_context()->add_class("zavilo-superficie");
  set_border_width(16);
  set_size_request(-1, kAltoDeLaHoja);
  pack_start(selectores::asaDeHoja(), Gtk::PACK_SHRINK);
  auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto& titulo = *Gtk::make_managed<Gtk::Label>("Responsables");
  titulo.get_style_context()->add_class("zavilo-titulo");
  cabeza.pack_start(titulo, Gtk::PACK_SHRINK);
  cuenta_ = Gtk::make_managed<Gtk::Label>();
  cuenta_->set_name("responsables-cuenta");
  cuenta_->get_style_context()->add_class("zavilo-apagado");
  cabeza.pack_end(*cuenta_, Gtk::PACK_SHRINK);
  pack_start(cabeza, Gtk::PACK_SHRINK);
  busqueda_.set_name("responsables-buscar");
  busqueda_.set_placeholder_text("Buscar en el grupo");
  busqueda_.get_accessible()->set_name("Buscar en el grupo");
  busqueda_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  // Every edit rebuilds the list; the clear icon is offered only while there is text.
  busqueda_.signal_changed().connect([this] {
    busqueda_.set_icon_from_icon_name(busqueda_.get_text().empty() ? "" : "edit-clear-symbolic",
                                      Gtk::ENTRY_ICON_SECONDARY);
    construirLista();
  });
  busqueda_.signal_icon_release().connect([this](Gtk::EntryIconPosition posicion, const GdkEventButton*) {
    // Emptying the entry fires its changed signal, so the handler above also restores the full
    // list.
    if (posicion == Gtk::ENTRY_ICON_SECONDARY) busqueda_.set_text("");
  });
  pack_start(busqueda_, Gtk::PACK_SHRINK);
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable.add(lista_);
  pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  construirLista();
}

// Rebuilds from miembros_, asignados_ and the search text, in the order of miembros_. The counter
// ignores the search: with 2 assigned among 5 members it reads "2 de 5" even if one row is
// visible.
void AssigneePickerSheet::construirLista() {
  cuenta_->set_text(std::to_string(asignados_.size()) + " de " + std::to_string(miembros_.size()));
  vaciar(lista_);
  const std::string consulta = enMinusculas(std::string(trim(busqueda_.get_text().raw())));
  int visibles = 0;
  for (const std::string& nombre : miembros_) {
    // Matches anywhere in the name without regard to case: " an " is trimmed to "an" and finds
    // both "Ana" and "Juan". A blank search keeps everyone.
    if (!consulta.empty() && enMinusculas(nombre).find(consulta) == std::string::npos) continue;
    ++visibles;
    const bool asignado = asignados_.count(nombre) > 0;
    auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    fila.pack_start(avatarDeMiembro(nombre, avatarDe_ ? avatarDe_(nombre) : std::nullopt, 18), Gtk::PACK_SHRINK);
    auto& etiqueta = *Gtk::make_managed<Gtk::Label>(nombre);
    etiqueta.set_xalign(0);
    if (asignado) etiqueta.get_style_context()->add_class("zavilo-negrita");
    fila.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
    auto& marca = *Gtk::make_managed<Gtk::Image>();
    marca.set_from_icon_name(asignado ? "emblem-ok-symbolic" : "radio-symbolic", Gtk::ICON_SIZE_BUTTON);
    marca.set_pixel_size(22);
    if (asignado) marca.get_style_context()->add_class("zavilo-acento");
    fila.pack_end(marca, Gtk::PACK_SHRINK);
    auto& boton = *Gtk::make_managed<Gtk::Button>();
    boton.set_name("responsables-fila-" + nombre);
    boton.set_relief(Gtk::RELIEF_NONE);
    boton.add(fila);
    boton.get_accessible()->set_name(nombre);
    // The name is captured by copy because the handler outlives this loop and the row is recreated
    // on each rebuild.
    boton.signal_clicked().connect([this, nombre] { alternar(nombre); });
    lista_.pack_start(boton, Gtk::PACK_SHRINK);
  }
  // Also reached when the group has no members at all.
  if (visibles == 0) {
    auto& nadie = *Gtk::make_managed<Gtk::Label>("Nadie en el grupo coincide con eso");
    nadie.set_name("responsables-nadie");
    nadie.get_style_context()->add_class("zavilo-apagado");
    nadie.set_vexpand(true);
    lista_.pack_start(nadie, Gtk::PACK_EXPAND_WIDGET);
  }
  // The sheet is already on screen during later rebuilds, and new GTK widgets start hidden.
  lista_.show_all();
}

void AssigneePickerSheet::alternar(const std::string& nombre) {
  // erase returns how many it removed: 1 for an assigned name, which ends there, and 0 for
  // another, which is then inserted.
  if (!asignados_.erase(nombre)) asignados_.insert(nombre);
  // `vaciar` deletes the pressed row only once its click is over.
  construirLista();
  // Called after the sheet has redrawn itself, without waiting for an outcome. nombre refers to
  // the copy inside the pressed row's handler, so this call also relies on that row not being
  // deleted yet.
  if (onToggle_) onToggle_(nombre);
}

// Most arguments are taken by value so the coroutine owns them; asignados is a reference, but the
// sheet copies it before the first suspension. With no navigator it ends at once and onToggle is
// never called.
Task<> showAssigneePicker(Gtk::Widget& contexto, std::vector<std::string> miembros,
                          const std::vector<std::string>& asignados, std::function<void(const std::string&)> onToggle,
                          AvatarDe avatarDe) {
  Navegador* navegador = Navegador::de(contexto);
  if (navegador == nullptr) co_return;
  auto& hoja = *Gtk::make_managed<AssigneePickerSheet>(std::move(miembros), asignados, std::move(onToggle),
                                                       std::move(avatarDe));
  hoja.show_all();
  // Placed at the bottom edge over the full width; the task ends when the sheet is closed.
  co_await navegador->abrir(Capa::hoja, hojaInferior(hoja), {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END});
}

}  // namespace zavilo
