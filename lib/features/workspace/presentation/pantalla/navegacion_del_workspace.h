#pragma once
// The workspace screen's own navigation state and every move between its
// sections, chats, phone levels and panes, apart from any widget: the
// section, the phone level, the pane widths (restored from and saved to the
// preferences), panoramic mode and the unsent text of each chat. The screen
// rebuilds on `cambios` and on the controller's notifications; what needs a
// widget (the composer, focus, toasts, dialogs) it reaches through `Vista`.

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/tableros/domain/selector_de_tableros.h"
#include "features/tableros/domain/tableros_recientes.h"
#include "features/workspace/presentation/pantalla/atajos.h"
#include "features/workspace/presentation/pantalla/borradores_por_chat.h"
#include "features/workspace/presentation/pantalla/disposicion.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zavilo {

class Preferences;
class WorkspaceController;

namespace pantalla {

inline constexpr const char* kClaveAnchoDelRiel = "zavilo.desktop.navigationWidth";
inline constexpr const char* kClaveAnchoDeLaLista = "zavilo.desktop.chatListWidth";

// A group board as the board switcher lists it.
using GroupBoardSummary = zavilo::GroupBoardSummary;

class NavegacionDelWorkspace {
 public:
  // What only the screen's widgets can do; every hook may be left empty.
  struct Vista {
    std::function<std::string()> textoDelComposer;
    std::function<void(const std::string& texto)> ponerTextoDelComposer;  // cursor at the end
    std::function<void()> irAlMasNuevo;             // the feed jumps to its newest message
    std::function<void()> enfocarComposer;          // after the build that shows it
    std::function<void()> enfocarBusquedaDeChats;   // and selects its text
    std::function<void()> enfocarTeclas;            // the scope that takes the desktop keys
    std::function<void()> mostrarAtajos;
    std::function<void()> abrirSelectorDeTableros;
    std::function<void()> cerrarPaginasEncima;
    std::function<void(const std::string& texto, const std::string& icono)> avisar;
    // Whether an open task detail may be left (it may ask the user).
    std::function<Task<bool>()> confirmarSalidaDeTarea;
    // Section 1 or 2 was chosen: the overview reloads.
    std::function<void()> refrescarResumen;
  };

  // Every group board opened is registered in `recientes`.
  NavegacionDelWorkspace(WorkspaceController& controller, Preferences& preferencias,
                         TablerosRecientes& recientes = TablerosRecientes::instancia());
  ~NavegacionDelWorkspace();
  NavegacionDelWorkspace(const NavegacionDelWorkspace&) = delete;
  NavegacionDelWorkspace& operator=(const NavegacionDelWorkspace&) = delete;

  Vista vista;
  // Every change of the screen's own state.
  Notifier cambios;
  ValueNotifier<bool> panoramico{false};
  ValueNotifier<std::optional<std::string>> grupoEnMiTablero;

  // Reads the stored rail and list widths once; a width the user already
  // set is never overwritten.
  void restaurarAnchos();

  // --- state read by the layouts ---
  int seccion() const { return seccion_; }
  int nivelMovil() const { return nivelMovil_; }
  bool haciaAdelante() const { return haciaAdelante_; }
  double anchoDelRiel() const { return anchoDelRiel_; }
  std::optional<double> anchoListaElegido() const { return anchoLista_; }
  double anchoPanelDerecho() const { return anchoPanelDerecho_; }
  const std::map<std::string, std::string>& borradores() const { return borradores_.porChat(); }
  const std::optional<std::string>& mensajeAlAbrir() const { return mensajeAlAbrir_; }
  // The feed found the message asked for: it is brought into view once.
  void olvidarMensajeAlAbrir() { mensajeAlAbrir_.reset(); }

  // The composer gets the unsent text of the active chat when that chat
  // changed since, whichever way it was opened; the screen calls this on
  // every build.
  void seguirAlChatActivo();
  // The open chat's composer is on screen: the chats section, a chat open
  // and no board in its place.
  bool composerALaVista() const;

  // Chooses the layout for a window width and tells the controller the
  // desktop flag and whether the chats section shows.
  Disposicion aplicarDisposicion(double ancho);
  bool esEscritorio() const { return escritorio_; }
  bool hayChatAbierto() const;
  bool hayTableroALaVista() const;
  bool panoramicoEnVigor() const { return escritorio_ && panoramico.value() && hayTableroALaVista(); }
  // The level the controller's two phone flags give.
  int nivelMostrado() const;

  // --- sections, chats and boards ---
  void selectWorkspaceSection(int n);
  // The phone's bottom bar: only the section changes.
  void elegirSeccionMovil(int n);
  void handleChatSelected(const std::string& id);
  // Opens the chat and brings `messageId` into view when its feed is built.
  void abrirChatEnMensaje(const std::string& chatId, const std::string& messageId);
  // The open chat's feed brings `messageId` into view on its next build.
  void ponerMensajeAlAbrir(const std::string& messageId);
  void irANuevoChat();
  void abrirTableroDeGrupo(const std::string& chatId);
  // Every group chat with a text id, in list order, its avatar made absolute.
  std::vector<GroupBoardSummary> tablerosDeGrupo() const;
  // The board to mark in the switcher: a board id, none for the user's own
  // board, or "" for none marked.
  std::optional<std::string> tableroActual() const;
  void irATablero(const std::optional<std::string>& id);
  void openTaskSourceChat(const std::string& chatId);
  void alAbrirChatDirecto();
  void abrirPerfil();
  void abrirConfiguracion();

  // --- phone levels and back ---
  void navigateToMobileLevel(int n);
  void volverDelPanelDerecho();
  void cerrarPanelDeInicio();
  // The system back: false when the screen lets it through; otherwise it did
  // the first step that applies.
  bool pedidoDeAtras();
  // Whether a swipe may go back from the level shown (never beside a
  // selection or an open search, nor outside the phone layout), and the
  // step a completed swipe takes.
  bool puedeVolverDeslizando() const;
  void volverDeslizando();

  // --- keys ---
  void alApretarAtajo(const AtajoElegido& atajo);
  void alApretarEsc();

  // --- the rail and the dividers ---
  void redimensionarRiel(double ancho);
  void persistirRiel();
  void alSoltarRiel(double velocidad);
  void alternarRiel();
  // `mostrado` and `maximo` are the list's width and maximum as laid out.
  void arrastrarLista(double mostrado, double maximo, double d);
  void guardarLista();
  void restablecerLista();
  void arrastrarPanelDerecho(double d);

 private:
  void cambiar();
  void irALaListaDeChats();
  std::vector<std::string> idsVisibles() const;
  Task<> cerrarDetalleSiSePuede();
  Task<bool> puedeSalirDeTarea();
  // The toast comes once the change held.
  Task<> silenciar(std::string chatId, bool valor);

  WorkspaceController& controller_;
  Preferences& preferencias_;
  TablerosRecientes& recientes_;
  int seccion_ = 0;
  int nivelMovil_ = 0;
  bool haciaAdelante_ = true;
  bool escritorio_ = true;
  bool tablet_ = false;
  double anchoDelRiel_ = kRielMinimo;
  bool rielTocado_ = false;
  std::optional<double> anchoLista_;
  double anchoPanelDerecho_ = kPanelDerechoInicial;
  BorradoresPorChat borradores_;
  std::optional<std::string> mensajeAlAbrir_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace pantalla
}  // namespace zavilo
