#pragma once
// The workspace screen's panes and where each layout puts them. The panes
// are made once and kept (the chat list keeps its scroll, the feed its
// rows). Desktop and tablet share one row whose parts show, hide and
// resize; only the phone, one level at a time, moves the panes elsewhere.

#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/volver_deslizando.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/ranura_con_apartados.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/desktop/desktop_workspace_navigation.h"
#include "features/workspace/presentation/desktop/divisor_redimensionable.h"
#include "features/workspace/presentation/pantalla/disposicion.h"
#include "features/workspace/presentation/widgets/chat_feed.h"
#include "features/workspace/presentation/widgets/sidebar/boton_mi_estado.h"
#include "features/workspace/presentation/widgets/sidebar/left_sidebar.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <string>

namespace zavilo {

// The key of the board title on screen, under which the board switcher opens.
inline constexpr const char* kTituloDelTablero = "titulo-del-tablero";

// What fills the chat area of the chats section.
enum class Centro { chat, sinChat, tablero };

// Everything a layout depends on, worked out by the screen on each change.
struct Escena {
  pantalla::Disposicion disposicion = pantalla::Disposicion::escritorio;
  int seccion = 0;
  Centro centro = Centro::sinChat;
  bool listaVacia = false;
  bool panelDerecho = false;    // desktop: shown beside the chat
  bool panelDerechoCabe = false;  // desktop: the right panel has room beside the chat
  bool panoramico = false;      // desktop: rail and list folded
  int nivel = 0;                // phone: 0 list, 1 chat, 2 right panel
  bool haciaAdelante = true;    // phone: the last level change went deeper
  double anchoDelRiel = 64;
  double anchoDeLista = 340;
  double anchoDeListaMaximo = 560;
  double anchoPanelDerecho = 380;
  double anchoTablet = 280;
  std::string nombreDelChat;
  std::string tituloDelPanelDerecho;
  std::string tituloDelTablero;
  std::string tituloMovil;      // the phone list screen's top bar
  bool conVolverMovil = false;  // a left panel mode other than the list
  bool tableroEnPanelMovil = false;  // phone level 2 shows the group's board
  DatosDeMiEstado miEstado;     // the phone and tablet list's status control

  // Which arrangement of the panes this is; equal keys move nothing.
  std::string clave() const;
};

// The pane actions the screen handles.
struct AccionesDePaneles {
  DesktopWorkspaceNavigation::Acciones riel;
  DivisorRedimensionable::Opciones divisorRiel;
  DivisorRedimensionable::Opciones divisorLista;
  DivisorRedimensionable::Opciones divisorPanel;
  std::function<void()> nuevoChat;
  std::function<void()> abrirPanelDerecho;
  std::function<void()> volverAlChat;        // leaves the group board
  std::function<void()> atrasMovil;          // the back arrow of a phone screen
  std::function<void()> volverDelPanelMovil; // the level 2 screen's back arrow
  std::function<void(int seccion)> seccionMovil;
  std::function<void(Gtk::Widget& boton)> menuMovil;  // the main menu, under its button
  std::function<void()> miEstado;                     // the status control of the phone's top bar
  std::function<void()> abrirSelectorDeTableros;
  // The group board's panoramic flag and its refresh.
  ValueNotifier<bool>* panoramico = nullptr;
  std::function<void()> actualizar;
  // The phone's swipe back.
  std::function<bool()> puedeVolverDeslizando;
  std::function<void()> volverDeslizando;
  std::function<std::function<void()>()> seleccionAlDeslizar;
};

class PanelesDelWorkspace : public Gtk::Box {
 public:
  PanelesDelWorkspace(WorkspaceController& controller, CallbacksDelPanel izquierdo, AccionesDePaneles acciones);
  ~PanelesDelWorkspace() override;

  // Puts the style rules of the panes the first frame shows on the screen,
  // once, as one sheet and in the order the panes would install them: each
  // sheet added to the screen makes GTK restyle it all. The feed brings its
  // own with it.
  static void instalarEstilos();

  void mostrar(const Escena& escena, const DesktopWorkspaceNavigation::Datos& riel);

  // The open chat's feed, made with the chat column's parts; it goes
  // between the bars and the composer.
  void ponerFeed(ChatFeed& feed);
  LeftSidebar& panelIzquierdo() { return izquierdo_; }
  // Where the open chat's header goes; the screen fills it for the layout in use.
  Gtk::Box& ranuraDeCabecera() { return cabecera_; }
  // The empty bar the composer fills.
  Gtk::Box& ranuraDelComposer() { return composer_; }
  // The chat column: header, bars, feed and composer; the feed and the
  // composer come in with the first chat in view.
  Gtk::Box& columnaDelChat() { return columna_; }
  // The bars between the header and the feed (pinned message, search).
  Gtk::Box& ranuraDeBarras() { return barras_; }
  // The right panel's place: beside the chat, or the phone's level 2.
  Gtk::Box& ranuraDelPanelDerecho() { return panelDerecho_; }
  // The phone and tablet bottom bar, once the overview says whether the
  // organisation has teams (its third section's name).
  void ponerNavegacionInicio(ValueNotifier<bool>& equiposHabilitados);
  // Where the overview's section 1 or 2 goes; the screen fills it.
  Gtk::Box& ranuraDeSeccion(int seccion) { return seccion == 1 ? seccionTablero_ : seccionEquipo_; }
  // `envoltura` (which holds the column) takes the bare column's place, at
  // once when the column stands in the arrangement; none places the bare
  // column again with the next arrangement.
  void envolverColumna(Gtk::Widget* envoltura);

 private:
  void colocar(const Escena& escena);
  // Desktop and tablet share one row; a change between them only shows,
  // hides and sizes its parts, so nothing is taken down and rebuilt.
  void armarAncho(const Escena& escena);
  void armarTelefono(const Escena& escena);
  void ponerBarrasMoviles(bool puestas);  // the phone and tablet bars in the list, or out of it
  void mostrarAncho(const Escena& escena);
  const char* centroDe(const Escena& escena) const;
  void ponerVacio(bool listaVacia);
  // The tablet's sections 1 and 2 fill the window in the list's place.
  static bool seccionEnLaLista(const Escena& escena);
  void soltarTodo();
  VolverDeslizando::Opciones opcionesDeDeslizar();

  // The group's board while it is in view, else none.
  void ponerTablero(bool aLaVista, bool telefono);
  // The group board's title, which opens the board switcher.
  Gtk::Widget& tituloSelectorDelGrupo();

  WorkspaceController& controller_;
  AccionesDePaneles acciones_;
  std::string clave_;
  // Panes, kept across arrangements.
  DesktopWorkspaceNavigation riel_;
  DivisorRedimensionable divisorRiel_;
  LeftSidebar izquierdo_;
  DivisorRedimensionable divisorLista_;
  Gtk::Box filaAncha_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Separator separador_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack centro_;
  Gtk::Box columna_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box cabecera_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box barras_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* columnaColocada_ = &columna_;
  Gtk::Box composer_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box vacio_{Gtk::ORIENTATION_VERTICAL, 0};
  std::optional<bool> vacioDeListaVacia_;
  EmptyState* estadoVacio_ = nullptr;
  DivisorRedimensionable divisorPanel_;
  Gtk::Box panelDerecho_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box tablero_{Gtk::ORIENTATION_VERTICAL, 0};
  // The group's board: the desktop's, or the phone's pager.
  Gtk::Widget* tableroDeGrupo_ = nullptr;
  bool tableroEnTelefono_ = false;
  Gtk::Widget* menuDelTableroMovil_ = nullptr;
  Gtk::Box seccionTablero_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box seccionEquipo_{Gtk::ORIENTATION_VERTICAL, 8};
  // The phone's screens.
  Gtk::Stack niveles_;
  Gtk::Box nivelLista_{Gtk::ORIENTATION_VERTICAL, 0};
  VolverDeslizando& deslizar_;
  ColumnaDeAnchoFijo listaMovil_;
  // The phone and tablet bars are kept aside in their slots when the
  // desktop's rail and list header take their place: nothing reads them
  // there, and coming back they are neither realized nor styled again.
  RanuraConApartados& ranuraBarraMovil_;
  RanuraConApartados& ranuraBarraInferior_;
  RanuraConApartados& ranuraNuevoChat_;
  HuecoDeVentana huecoBarraMovil_;
  Gtk::Box barraMovil_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label tituloMovil_;
  Gtk::Button volverMovil_;
  BotonMiEstado miEstado_;
  // The list's body, with the floating new-chat button over its corner.
  Gtk::Overlay cuerpoConBoton_;
  Gtk::Box cuerpoMovil_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box barraInferior_{Gtk::ORIENTATION_HORIZONTAL, 0};
  class MobileHomeNavigation* navegacionInicio_ = nullptr;
  Gtk::Button nuevoChatMovil_;
  Gtk::Box nivelChat_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box nivelPanel_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label tituloNivelPanel_;
  Gtk::Box cuerpoNivelPanel_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace zavilo
