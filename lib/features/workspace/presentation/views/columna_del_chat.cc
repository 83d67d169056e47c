#include "features/workspace/presentation/views/columna_del_chat.h"

#include "core/widgets/pintura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <glibmm/main.h>

namespace zavilo {
namespace {

ChatFeed& feedEnLaColumna(PanelesDelWorkspace& paneles) {
  auto& feed = *Gtk::make_managed<ChatFeed>();
  paneles.ponerFeed(feed);
  return feed;
}

}  // namespace

PartesDeLaColumna::PartesDeLaColumna(WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                                     PanelesDelWorkspace& paneles, Gtk::Widget& pantalla,
                                     const FabricaDeLaColumna& fabrica)
    : feed(feedEnLaColumna(paneles)),
      navegador(*new feed::FeedNavigator(feed.posicion(), controller.reloj())),
      compositor(controller, llamadasDelCompositor(fabrica)),
      montaje(controller, navegacion, paneles, feed, navegador, fabrica.accionesDelMontaje()),
      cableado(controller, feed, navegador, pantalla, fabrica.ganchosDelFeed(), controller.reloj()) {
  feed.ponerNavegador(&navegador);
  paneles.ranuraDelComposer().pack_start(compositor, Gtk::PACK_EXPAND_WIDGET);
  compositor.show_all();
}

PartesDeLaColumna::~PartesDeLaColumna() {
  // Rows the feed let go are deleted after the current event and leave the
  // navigator as they go: it goes after them.
  Glib::signal_idle().connect_once([navegador = &navegador] { delete navegador; });
}

ColumnaDelChat::ColumnaDelChat(WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                               PanelesDelWorkspace& paneles, Gtk::Widget& pantalla, FabricaDeLaColumna fabrica)
    : controller_(controller),
      navegacion_(navegacion),
      paneles_(paneles),
      pantalla_(pantalla),
      fabrica_(std::move(fabrica)) {}

ColumnaDelChat::~ColumnaDelChat() = default;

bool ColumnaDelChat::hacer() {
  if (partes_) return false;
  {
    // The feed's and the islands' style rules come with the feed, as one
    // sheet: each sheet added restyles the whole screen.
    const TandaDeCss unaHoja;
    partes_ = std::make_unique<PartesDeLaColumna>(controller_, navegacion_, paneles_, pantalla_, fabrica_);
  }
  if (fabrica_.alHacerse) fabrica_.alHacerse(*partes_);
  return true;
}

PartesDeLaColumna& ColumnaDelChat::partes() {
  if (hacer() && fabrica_.pedirConstruccion) fabrica_.pedirConstruccion();
  return *partes_;
}

}  // namespace zavilo
