// The new-group and new-contact forms.

#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"

namespace zavilo {
namespace {

// A labelled text field: the label above, the hint inside.
Gtk::Entry& campo(Gtk::Box& donde, const std::string& label, const std::string& hint, const std::string& nombre) {
  donde.pack_start(etiqueta(label, {"zavilo-descripcion"}), Gtk::PACK_SHRINK);
  auto* entrada = Gtk::make_managed<Gtk::Entry>();
  entrada->set_name(nombre);
  entrada->set_placeholder_text(hint);
  // The visible label is a separate widget with no link to the entry, so the entry needs the same
  // text as its accessible name.
  entrada->get_accessible()->set_name(label);
  donde.pack_start(*entrada, Gtk::PACK_SHRINK);
  return *entrada;
}

// The new-group form: its name, the ticked members and the creating flag.
class FormularioDeGrupo : public Gtk::Box {
 public:
  // Builds the whole form at once. The controller is kept by reference and read again later, when
  // rows are made and when the group is created, so it must outlive the form.
  explicit FormularioDeGrupo(WorkspaceController& controller)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller) {
    TarjetaDeDialogo dialogo = armarDialogo("dialogo-nuevo-grupo", "Nuevo grupo de trabajo", "");
    auto* cuerpo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    cuerpo->set_size_request(320, -1);
    nombre_ = &campo(*cuerpo, "Nombre del grupo de trabajo", "Ej. Equipo de Frontend", "grupo-nombre");
    Gtk::Label& miembros = etiqueta("Miembros", {"zavilo-descripcion"});
    miembros.set_margin_top(16);
    cuerpo->pack_start(miembros, Gtk::PACK_SHRINK);
    // Rows by the contact's place in the controller's order.
    lista_ = Gtk::make_managed<ListaBajoDemanda>([this](const std::string& clave) -> Gtk::Widget& { return fila(clave); },
                                                 28);
    std::vector<std::string> claves;
    // The keys are positions, "0", "1", "2" for three contacts, so a contact listed twice still
    // gets two distinct rows. Rows look the contact up again by position, so the order must hold
    // while the form is open.
    for (std::size_t i = 0; i < controller_.contacts().size(); ++i) claves.push_back(std::to_string(i));
    lista_->ponerClaves(std::move(claves));
    lista_->get_accessible()->set_name("Miembros");
    auto* caja = Gtk::make_managed<Gtk::Frame>();
    caja->set_size_request(-1, 180);
    caja->set_margin_top(8);
    caja->add(*lista_);
    cuerpo->pack_start(*caja, Gtk::PACK_SHRINK);
    dialogo.tarjeta->pack_start(conDesplazamiento(*cuerpo), Gtk::PACK_EXPAND_WIDGET);
    // pack_start has just put the body last; this moves it to index 1. With children a and b
    // already in the card, a, b, body becomes a, body, b.
    dialogo.tarjeta->reorder_child(*dialogo.tarjeta->get_children().back(), 1);

    Gtk::Button& cancelar = boton("Cancelar", "grupo-cancelar", {"zavilo-texto", "zavilo-apagado"});
    cancelar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
    crear_ = &boton("Crear", "grupo-crear", {"zavilo-texto"});
    crear_->signal_clicked().connect([this] { spawn(crear(), "crear grupo"); });
    dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
    dialogo.botones->pack_start(*crear_, Gtk::PACK_SHRINK);
    pack_start(*dialogo.tarjeta, Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }

 private:
  // Makes the row for one position. The row is named by position, but its tick belongs to the
  // contact's id, which is what eleccion_ stores.
  Gtk::Widget& fila(const std::string& posicion) {
    const Json& contacto = controller_.contacts()[std::stoul(posicion)];
    const std::string clave = WorkspaceController::idDeContacto(contacto);
    auto* fila = Gtk::make_managed<Gtk::CheckButton>(json::text(contacto, "name"));
    fila->set_name("grupo-miembro-" + posicion);
    // Rows are made on demand, so the tick is read from the selection, not from an earlier widget.
    // It is set before the handler is connected, so making a row does not toggle anything.
    fila->set_active(eleccion_.elegido(clave));
    fila->signal_toggled().connect([this, fila, clave] {
      // Ignores changes made by sincronizar() and any that already agree with the selection. If
      // one contact sits at 0 and 2, ticking row 0 adds its id and sincronizar() ticks row 2;
      // without this test, row 2's own signal would run the handler again.
      if (sincronizando_ || fila->get_active() == eleccion_.elegido(clave)) return;
      eleccion_.alternar(clave);
      sincronizar();
    });
    return *fila;
  }
  // Ticks every living row of a ticked key (a contact listed twice).
  void sincronizar() {
    sincronizando_ = true;
    for (std::size_t i = 0; i < controller_.contacts().size(); ++i) {
      auto* fila = dynamic_cast<Gtk::CheckButton*>(lista_->filaDe(std::to_string(i)));
      // A position without a living row is skipped; when that row is made, fila() reads its tick
      // from the selection.
      if (fila) fila->set_active(eleccion_.elegido(WorkspaceController::idDeContacto(controller_.contacts()[i])));
    }
    sincronizando_ = false;
  }
  // Keeps the flag, the label and the button's sensitivity in step, so they should be changed only
  // through here.
  void ponerCreando(bool creando) {
    creando_ = creando;
    crear_->set_label(creando ? "Creando…" : "Crear");
    crear_->set_sensitive(!creando);
  }
  // Checks the name, locks the button, asks the controller to create the group and then either
  // closes the form or unlocks it with the error.
  Task<> crear() {
    if (creando_) co_return;
    // Taken before the wait, because the notice of success is shown even when the form has gone in
    // the meantime.
    Montaje vista(*this);
    const auto nombre = nombreDeGrupo(nombre_->get_text());
    // An unusable name stops here, before the button is locked, so the user can correct it and
    // press again.
    if (!nombre) {
      avisar(vista, "El nombre del grupo de trabajo no puede estar vacío.", true);
      co_return;
    }
    ponerCreando(true);
    auto vivo = vida_.token();
    const auto error = co_await controller_.createGroup(*nombre, eleccion_.claves(), controller_.profileName);
    if (!error) {
      // Only closing needs the form to be alive; the notice below uses nothing but locals.
      if (vivo) cerrarSiSigueAbierta(*this);
      avisar(vista, avisoDeGrupoCreado(*nombre));
      co_return;
    }
    // From here on members are touched, so a form that has been destroyed must stop. A living one
    // is unlocked with its name and ticks intact, ready for another try.
    if (!vivo) co_return;
    ponerCreando(false);
    avisar(vista, *error, true);
  }

  WorkspaceController& controller_;
  Gtk::Entry* nombre_ = nullptr;
  Gtk::Button* crear_ = nullptr;
  ListaBajoDemanda* lista_ = nullptr;
  // The selection itself; the check buttons only mirror it and may come and go.
  EleccionDeMiembros eleccion_;
  bool sincronizando_ = false;
  bool creando_ = false;
  // Gives crear() the token that it tests after its wait. Declared last, it is destroyed before
  // the other members.
  Alive vida_;
};

}  // namespace

Task<> WorkspaceDialogs::showCreateGroup(Gtk::Widget& contexto, WorkspaceController& controller) {
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator there is nowhere to open the dialog, so the task completes without showing
  // anything.
  if (!navegador) co_return;
  co_await navegador->abrir(Capa::dialogo, *Gtk::make_managed<FormularioDeGrupo>(controller));
}

Task<> WorkspaceDialogs::showCreateContact(
    Gtk::Widget& contexto,
    std::function<void(const std::string& name, const std::string& phone, const std::string& bio)> onAdd) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-nuevo-contacto", "Nuevo contacto", "");
  auto* cuerpo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  cuerpo->set_size_request(320, -1);
  Gtk::Entry& nombre = campo(*cuerpo, "Nombre completo", "Ej. Quirel Tanvo", "contacto-nombre");
  Gtk::Entry& telefono = campo(*cuerpo, "Teléfono", "Ej. +54 9 11 5555-5555", "contacto-telefono");
  telefono.set_input_purpose(Gtk::INPUT_PURPOSE_PHONE);
  Gtk::Entry& bio = campo(*cuerpo, "Estado (bio)", "Ej. En el gimnasio", "contacto-bio");
  // This is real text, not a hint: if the user leaves it alone, it is passed on as the contact's
  // bio.
  bio.set_text("¡Hola! Estoy usando Zavilo.");
  dialogo.tarjeta->pack_start(conDesplazamiento(*cuerpo), Gtk::PACK_EXPAND_WIDGET);
  dialogo.tarjeta->reorder_child(*dialogo.tarjeta->get_children().back(), 1);
  Gtk::Button& cancelar = boton("Cancelar", "contacto-cancelar", {"zavilo-texto", "zavilo-apagado"});
  Gtk::Button& agregar = boton("Agregar", "contacto-agregar", {"zavilo-texto"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  // The references point at the widgets themselves, so the fields are read as they stand at the
  // click. onAdd is copied into the handler.
  agregar.signal_clicked().connect([&agregar, &nombre, &telefono, &bio, onAdd] {
    // Taken while the button still exists, because the last notice is shown after the dialog has
    // been asked to close.
    const Montaje vista(agregar);
    const auto contacto = nuevoContacto(nombre.get_text(), telefono.get_text(), bio.get_text());
    // With no contact to add, the dialog stays open and keeps what was typed.
    if (!contacto) {
      avisar(vista, "Ingresá el nombre y el teléfono.", true);
      return;
    }
    if (onAdd) onAdd(contacto->nombre, contacto->telefono, contacto->bio);
    cerrarSiSigueAbierta(agregar);
    avisar(vista, "Contacto \"" + contacto->nombre + "\" agregado con éxito.");
  });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(agregar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  co_await navegador->abrir(Capa::dialogo, *dialogo.tarjeta);
}

}  // namespace zavilo
