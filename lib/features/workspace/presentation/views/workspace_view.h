#pragma once
// The main screen of a logged-in user. It chooses the desktop, tablet or
// phone layout by its width, hosts the rail, the chat list, the chat column
// and the right panel, answers the desktop keys and Esc, follows the
// window's lifecycle, and stores in the controller the hooks through which
// the controller reaches back into it. It owns the controller when told so
// and disposes it with itself.

#include "core/desktop/marco_de_ventana.h"
#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/desktop/atajos.h"
#include "features/workspace/presentation/pantalla/ciclo_de_vida.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/pantalla/tarea_en_su_grupo.h"
#include "features/workspace/presentation/views/cabeceras_del_chat.h"
#include "features/workspace/presentation/views/cableado_del_feed.h"
#include "features/workspace/presentation/views/columna_del_chat.h"
#include "features/workspace/presentation/views/entradas_de_afuera.h"
#include "features/workspace/presentation/views/flujos_de_agentes.h"
#include "features/workspace/presentation/views/flujos_de_personas.h"
#include "features/workspace/presentation/views/montaje_del_chat.h"
#include "features/workspace/presentation/views/paneles_del_workspace.h"
#include "features/workspace/presentation/widgets/composer/compositor.h"

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <vector>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zavilo {

class MobileWorkspaceController;
class WorkspaceController;

class WorkspaceView : public Gtk::Box {
 public:
  // Without a controller the screen makes a demo one of its own. `vincularDispositivo`
  // is empty on the desktop; `alCerrarSesion` runs on logout and when the
  // session is lost or rejected.
  WorkspaceView(std::shared_ptr<WorkspaceController> controller, std::function<void()> vincularDispositivo,
                std::function<void()> alCerrarSesion, bool poseeElControlador);
  ~WorkspaceView() override;

  WorkspaceController& controller() { return *controller_; }
  // The overview's controller, made with the screen and disposed with it.
  MobileWorkspaceController& resumen() { return *resumen_; }
  pantalla::NavegacionDelWorkspace& navegacion() { return navegacion_; }
  PanelesDelWorkspace& paneles() { return paneles_; }
  // The feed, the composer and what is mounted around the chat, made with
  // the first chat in view.
  ColumnaDelChat& columnaDelChat() { return columna_; }
  // The layout of the last build.
  pantalla::Disposicion disposicion() const { return escena_.disposicion; }

  // The left pane's callbacks (the full sidebar takes the same).
  void onChatSelected(const std::string& chatId);
  void onContactTap(const Json& contacto);
  void onOpenSelfChat();
  void onOpenGroupBoard(const std::string& chatId);
  // A task of the active chat on its own page; one without a text id in the
  // side panel's detail.
  void abrirTarea(const Json& tarea, int posicion);
  void abrirTareaEnSuPagina(const std::string& taskId);
  void onOpenStarred(const std::string& chatId, const std::string& messageId);
  void onLogout();

  // The application's lifecycle, as the window reports it.
  void alCambiarCicloDeVida(pantalla::EstadoDeLaApp estado);
  // Files dropped on the chat take the attachment path.
  void alSoltarArchivos(std::vector<std::filesystem::path> rutas);
  // The system back (a phone layout's back): false when let through.
  bool atras();

 protected:
  // A new width builds its arrangement before the panes are allocated.
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  // Nothing is drawn past the window's edge, where a pane may reach (a
  // phone level sliding in).
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  // The window may shrink below the desktop panes: narrower, the layout
  // changes in the allocation that brings the width.
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void on_hierarchy_changed(Gtk::Widget* anterior) override;
  void on_map() override;

 private:
  // Dropped or shared files, to the open chat through the composer.
  void enviarArchivos(std::vector<std::filesystem::path> rutas);
  CallbacksDelPanel accionesDelPanelIzquierdo();
  LlamadasDelCompositor llamadasDelCompositor(Compositor& compositor);
  Task<bool> confirmarImagen(ImagenParaConfirmar imagen);
  Task<bool> confirmarVideo(VideoParaConfirmar video);
  AccionesDePaneles accionesDePaneles();
  AccionesDelMontaje accionesDelMontaje();
  GanchosDelFeed ganchosDelFeed();
  FabricaDeLaColumna fabricaDeLaColumna();
  // The screen's hooks into the chat column's parts, once they stand.
  void alHacerLaColumna(PartesDeLaColumna& partes);
  void instalarEnElControlador();
  void crearResumen();
  // The group task page of a task of the active chat, with its work log,
  // for a task of the overview; ends when it closes.
  Task<> paginaEnSuGrupo(std::string taskId, std::function<void()> alIrAlChat);
  // The overview's way into a task's chat, at the message it keeps for it.
  void abrirChatDeTarea(const std::string& chatId);
  void seguirLaVentana();
  void alCambiarVentana();
  bool alTeclaDeVentana(GdkEventKey* evento);
  // Coalesces every change into one build after the current event.
  void pedirConstruccion();
  // Coalesces the open chat's message and receipt notices of one turn into
  // one refill of its feed (none when a build takes them first).
  void pedirFeed();
  void construir();
  Escena escenaActual(double ancho);
  // Hands the open chat to the feed when what it shows changed (`forzar`:
  // the controller said something changed; its rows keep what did not).
  void mostrarFeed(bool forzar = false);
  // Shows the open chat's header for the layout in use: the kept one, told
  // of another chat in place; built again when what the layout's header
  // offers changed.
  void mostrarCabecera();
  CabecerasDelChat::Cabecera cabeceraMovilNueva();
  CabecerasDelChat::Cabecera cabeceraDeComputadoraNueva();
  Task<> cargar();
  Task<> abrirSelectorDeTableros();
  // The overview's sections 1 and 2 and the bottom bar that chooses them.
  void montarResumen();
  // The user's own open tasks, as the overview holds them.
  int misAbiertas() const;
  // Withdraws the desktop notifications of chats with nothing unread.
  void barrerAvisosLeidos();
  bool mostrada() const { return static_cast<bool>(*vivo_); }

  std::shared_ptr<WorkspaceController> controller_;
  std::unique_ptr<MobileWorkspaceController> resumen_;
  // The overview's tasks opened as inside their group.
  std::unique_ptr<pantalla::TareaEnSuGrupo> tareaEnSuGrupo_;
  std::function<void()> vincularDispositivo_;
  std::function<void()> alCerrarSesion_;
  bool poseeElControlador_;
  bool cerrando_ = false;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  pantalla::NavegacionDelWorkspace navegacion_;
  // The screen draws its own top bars inside the window's caption strip.
  MarcoIntegrado marco_;
  PanelesDelWorkspace paneles_;
  CabecerasDelChat cabeceras_;
  FlujosDeAgentes agentes_;
  FlujosDePersonas personas_;
  ColumnaDelChat columna_;
  std::unique_ptr<class SeccionesDelResumen> secciones_;
  LectorDeTeclas teclas_;
  Escena escena_;
  double ancho_ = 0;
  std::string firmaDelFeed_;
  std::string firmaDeLaCabecera_;
  bool construccionPedida_ = false;
  // The layout the left panel was last brought up to date for (at first,
  // the one it was built for).
  bool panelIzquierdoEnEscritorio_ = true;
  // The controller changed since the last build: the feed follows it even
  // when the open chat's messages kept their count and ends (a message
  // deleted for everyone, a star); a change of layout alone leaves it.
  bool feedPorCambio_ = false;
  bool feedPedido_ = false;
  std::optional<pantalla::EstadoDeLaApp> estadoDeLaApp_;
  Gtk::Window* ventana_ = nullptr;
  std::vector<sigc::connection> conexionesDeVentana_;
  ScopedConnection escucha_, escuchaDeNavegacion_, escuchaPanoramico_, escuchaMensajes_,
      escuchaAcuses_, escuchaEquipos_;
  // Notification taps, links and the system share, until the screen goes.
  EntradasDeAfueraEnLaVista entradas_;
};

}  // namespace zavilo
