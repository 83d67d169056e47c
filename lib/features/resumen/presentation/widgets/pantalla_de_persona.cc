/*
 * Keeps one person's page in step with the controller by throwing its body away and building it
 * again, instead of updating widgets in place. The constructor, cargar() and controller
 * notifications all lead to construir(); notifications pass through luego_, so a burst of them
 * costs one build. cargar() sets cargando_ and error_, and construir() reads them together with
 * the controller's people and tasks. The flag behind vivo_ tells a suspended cargar() whether the
 * screen still exists. The two free functions create the screen as a managed widget and differ in
 * how it reaches the navigator.
 */
#include "features/resumen/presentation/widgets/pantalla_de_persona.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include "core/navegacion/navegador.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/detalle_del_resumen.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/tareas_del_resumen.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"
#include "core/navegacion/navegacion_segura.h"

namespace zavilo {
namespace {

using personas_del_resumen::texto;

constexpr const char* kTag = "[personas] ";
}  // namespace

PersonScreen::PersonScreen(AvailabilityPerson persona, MobileWorkspaceController& controller,
                           std::function<void(const std::string&)> onOpenChat)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      persona_(std::move(persona)),
      controller_(controller),
      onOpenChat_(std::move(onOpenChat)) {
  personas_del_resumen::usarEstilos();
  set_name("persona-pantalla");
  get_style_context()->add_class("zavilo-fondo");
  // The bar sits outside cuerpo_, so its title keeps the name given at opening even if the
  // controller later lists another one.
  pack_start(selectores::barraSuperior(persona_.name, "Atrás", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  cuerpo_.set_border_width(20);
  desplazable->add(cuerpo_);
  pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  // Subscribed before the load starts, so changes the load makes in the controller are followed
  // too.
  escucha_ = controller_.addListener([this] { luego_.pedir(); });
  construir();
  show_all();
  spawn(cargar(), kTag);
}

// A suspended cargar() holds its own reference to the flag, so it can still read it after the
// screen is gone.
PersonScreen::~PersonScreen() {
  *vivo_ = false;
}

Task<> PersonScreen::cargar() {
  std::shared_ptr<bool> vivo = vivo_;
  cargando_ = true;
  error_.reset();
  construir();
  // The failure is only noted in a local, because members must not be touched until the flag has
  // been checked below.
  bool fallo = false;
  try {
    co_await controller_.loadPerson(persona_.userId);
  } catch (...) {
    fallo = true;
  }
  if (!*vivo) co_return;
  if (fallo) error_ = "No pudimos cargar las tareas.";
  cargando_ = false;
  construir();
}

void PersonScreen::construir() {
  luego_.cancelar();
  vaciar(cuerpo_);
  // persona_ is a copy from the moment of opening, so the current entry is looked up by id to show
  // today's status. When the person is no longer listed, the avatar and status are left out and
  // the rest still builds.
  for (const AvailabilityPerson& fresca : controller_.people()) {
    if (fresca.userId != persona_.userId) continue;
    const AvailabilityOption opcion = controller_.shown(fresca);
    cuerpo_.pack_start(*Gtk::make_managed<PersonAvatar>(fresca, opcion, 38), Gtk::PACK_SHRINK);
    Gtk::Label& estado = texto(opcion.name, {"resumen-nombre-16"}, true);
    estado.set_name("persona-estado");
    estado.set_xalign(0.5);
    estado.set_margin_top(12);
    cuerpo_.pack_start(estado, Gtk::PACK_SHRINK);
    break;
  }
  Gtk::Label& titulo = texto("Tareas en chats compartidos", {"resumen-titulo-17"});
  titulo.set_margin_top(28);
  titulo.set_margin_bottom(16);
  cuerpo_.pack_start(titulo, Gtk::PACK_SHRINK);
  if (cargando_) {
    auto* rueda = Gtk::make_managed<Gtk::Spinner>();
    rueda->set_name("persona-cargando");
    rueda->set_size_request(24, 24);
    rueda->start();
    cuerpo_.pack_start(*rueda, Gtk::PACK_SHRINK);
  }
  if (error_) {
    std::weak_ptr<bool> vivo = vivo_;
    cuerpo_.pack_start(*Gtk::make_managed<ErrorNotice>(*error_, [this, vivo] {
                         if (!vivo.expired()) spawn(cargar(), kTag);
                       }),
                       Gtk::PACK_SHRINK);
  }
  const auto lista = controller_.tasksByPerson().find(persona_.userId);
  const bool sinTareas = lista == controller_.tasksByPerson().end() || lista->second.empty();
  // "Nothing shared" is claimed only after a load that ended well. Tasks the controller already
  // holds do appear during a load or beside an error.
  if (!cargando_ && !error_ && sinTareas) {
    Gtk::Label& nada =
        texto("No comparten tareas. Acá aparecen las de los grupos donde están los dos.", {"resumen-bajada-13"});
    nada.set_name("persona-sin-tareas");
    cuerpo_.pack_start(nada, Gtk::PACK_SHRINK);
  }
  if (!sinTareas) {
    MobileWorkspaceController* c = &controller_;
    const auto abrir = [this, c](const MobileTask& tarea) {
      spawn(openTask(*this, *c, tarea, {onOpenChat_, {}}), kTag);
    };
    // Sections follow the order of kTaskWorkflows, and tasks keep the controller's order inside
    // each one. Tasks in states A, B, A give a section A with the first and third and a section B
    // with the second; states without tasks get no section.
    for (TaskWorkflow estado : kTaskWorkflows) {
      std::vector<MobileTask> deEstado;
      for (const MobileTask& tarea : lista->second) {
        if (tarea.workflowState == estado) deEstado.push_back(tarea);
      }
      if (deEstado.empty()) continue;
      OpcionesDeSeccion opciones;
      opciones.onOpen = abrir;
      opciones.controller = c;
      auto* parte = Gtk::make_managed<TaskSection>(estado, deEstado, std::move(opciones));
      parte->set_margin_bottom(16);
      cuerpo_.pack_start(*parte, Gtk::PACK_SHRINK);
    }
  }
  // GTK 3 widgets start hidden, and the constructor's show_all() does not reach children added by
  // later builds.
  cuerpo_.show_all();
}

void abrirPersona(const Gtk::Widget& contexto, MobileWorkspaceController& controller, const AvailabilityPerson& persona,
                  std::function<void(const std::string&)> onOpenChat) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) return;
  spawn(navegador->push(*Gtk::make_managed<PersonScreen>(persona, controller, std::move(onOpenChat))), kTag);
}

// The screen exists, and its load has begun, before a navigator is looked for. Without one,
// openAdaptiveDetail deletes it, and the load then stops at its flag check.
void openPerson(const Gtk::Widget& contexto, MobileWorkspaceController& controller, const AvailabilityPerson& persona,
                std::function<void(const std::string&)> onOpenChat) {
  openAdaptiveDetail(contexto, *Gtk::make_managed<PersonScreen>(persona, controller, std::move(onOpenChat)), 760);
}

}  // namespace zavilo
