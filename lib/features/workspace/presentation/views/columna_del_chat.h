#pragma once
// The chat column's parts that only a chat in view needs: the feed with its
// navigator and wiring, the composer, and what is mounted around the chat
// (the bars over the feed, the wallpaper, the drop zone, the right panel).
// The column's empty boxes stand in the panes from the start; these parts
// are made the first time something needs them (the first chat shown, a
// layout that shows the column, a caller that asks for the feed or the
// composer) and kept from then on. A cold start with no chat open shows
// none of them before its first frame.

#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/views/cableado_del_feed.h"
#include "features/workspace/presentation/views/montaje_del_chat.h"
#include "features/workspace/presentation/views/paneles_del_workspace.h"
#include "features/workspace/presentation/widgets/chat_feed.h"
#include "features/workspace/presentation/widgets/composer/compositor.h"

#include <functional>
#include <memory>

namespace zavilo {

namespace pantalla {
class NavegacionDelWorkspace;
}

struct PartesDeLaColumna;

// What the screen binds the parts to, asked for as they are made.
struct FabricaDeLaColumna {
  std::function<LlamadasDelCompositor(Compositor& compositor)> llamadasDelCompositor;
  std::function<AccionesDelMontaje()> accionesDelMontaje;
  std::function<GanchosDelFeed()> ganchosDelFeed;
  // Once the parts stand: the screen's own hooks into them.
  std::function<void(PartesDeLaColumna& partes)> alHacerse;
  // A build of the screen, which places parts made outside one.
  std::function<void()> pedirConstruccion;
};

// The parts, as made together.
struct PartesDeLaColumna {
  PartesDeLaColumna(WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                    PanelesDelWorkspace& paneles, Gtk::Widget& pantalla, const FabricaDeLaColumna& fabrica);
  ~PartesDeLaColumna();
  PartesDeLaColumna(const PartesDeLaColumna&) = delete;
  PartesDeLaColumna& operator=(const PartesDeLaColumna&) = delete;

  // In the panes' column, which keeps it.
  ChatFeed& feed;
  // The screen's one feed navigator; it outlives the feed's rows.
  feed::FeedNavigator& navegador;
  Compositor compositor;
  MontajeDelChat montaje;
  // Last, so it goes first: it holds the feed, the composer and the screen.
  CableadoDelFeed cableado;

 private:
  // The composer's calls reach the composer itself (the attach menu's
  // entries), which holds them from its construction on.
  LlamadasDelCompositor llamadasDelCompositor(const FabricaDeLaColumna& fabrica) {
    return fabrica.llamadasDelCompositor(compositor);
  }
};

class ColumnaDelChat {
 public:
  ColumnaDelChat(WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                 PanelesDelWorkspace& paneles, Gtk::Widget& pantalla, FabricaDeLaColumna fabrica);
  ~ColumnaDelChat();
  ColumnaDelChat(const ColumnaDelChat&) = delete;
  ColumnaDelChat& operator=(const ColumnaDelChat&) = delete;

  // The parts, made now when they were not; made here, they are placed by
  // the screen's next build.
  PartesDeLaColumna& partes();
  // The parts made by the build about to place them.
  void hacerParaEstaConstruccion() { hacer(); }
  // The parts once made, else none: for what only acts on parts that stand
  // (a scroll, a focus, the open chat's selection bar).
  PartesDeLaColumna* hechas() { return partes_.get(); }
  // The parts go before the screen's other pieces they hold.
  void deshacer() { partes_.reset(); }

 private:
  // True when it made them now.
  bool hacer();

  WorkspaceController& controller_;
  pantalla::NavegacionDelWorkspace& navegacion_;
  PanelesDelWorkspace& paneles_;
  Gtk::Widget& pantalla_;
  FabricaDeLaColumna fabrica_;
  std::unique_ptr<PartesDeLaColumna> partes_;
};

}  // namespace zavilo
