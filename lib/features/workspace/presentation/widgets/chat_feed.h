#pragma once
// The open chat's feed: a reversed list built on demand (newest message at
// the bottom) whose rows are the typing row, one row per message (with its
// day separator and unread divider) or folded notice block, and the spinner
// while older pages load; keys by message id keep rows still when older
// pages are prepended. A button brings the reader back to the newest
// message, with a badge of the messages waiting below. Message rows follow
// the selection (a tap or long press toggles them while it is on; the one
// selected message gets its islands on phones and tablets) and a double
// click replies. The feed keeps no state of the chat but the id index of
// the chats it showed lately, which follows the versions of their messages
// it is handed: each `mostrar` derives the rows again from the inputs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "features/workspace/domain/models/tarea_creada.h"
#include "features/workspace/presentation/controllers/mensajes_compartidos.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/feed/gestos_del_feed.h"
#include "features/workspace/presentation/feed/indice_de_mensajes.h"
#include "features/workspace/presentation/feed/islas_del_mensaje.h"
#include "features/workspace/presentation/feed/molde_de_fila.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/chat_message_bubble.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"

namespace zavilo {

class CapaDeIslas;
class PresionLarga;
class IslasDelMensaje;

// The selection hooks the workspace screen gives every feed. Rows read them
// again on every signal of `notificador`.
struct SeleccionEnFeed {
  Notifier* notificador = nullptr;
  std::function<bool()> activa;
  std::function<bool(const std::string& id)> contiene;
  std::function<std::size_t()> cantidad;
  std::function<void(const std::string& id)> alternar;
  // The islands of a message (above it or below); given on phones and
  // tablets only, so the desktop never shows islands.
  std::function<IslasDelMensaje*(const Json& mensaje, bool arriba)> islas;
};

// What the workspace screen hands the feed on every build; actions that
// take a message get its map, the others its id.
struct EntradasDelFeed {
  // The chat's messages, shared with the controller (none: no messages).
  MensajesDeChat messages;
  bool cargandoAnteriores = false;
  bool isGroup = false;
  std::vector<std::string> memberNames;
  std::optional<std::string> firstUnreadId;
  int unreadCount = 0;
  std::optional<std::size_t> searchFocusedIndex;
  // Messages that carry a task, and those whose task is closed.
  std::unordered_set<std::string> messageIdsConHito, messageIdsConHitoCerrado;
  // Who is typing (none or empty: nobody), read again on every signal of
  // `typingNotifier`; the label is shown in groups only.
  Notifier* typingNotifier = nullptr;
  std::function<std::optional<std::string>()> typingLabel;
  std::function<void(const std::string& id)> onRetry;
  std::function<void(const std::string& id)> onDiscardUnsent;
  std::function<void(const std::string& id)> onFailureInfo;
  std::function<void(double x, double y, const Json& mensaje)> onMenu;
  // The reactions-only picker; none when the user may not react in this chat.
  std::function<void(double x, double y, const Json& mensaje)> onReact;
  std::function<void(const Json& mensaje)> onSenderTap;  // groups only
  std::function<void(const Json& mensaje)> onTaskMarkTap;
  // The trail under a message that tasks were requested of other teams
  // from; only such a message builds one, and none leaves it out.
  std::function<Gtk::Widget*(const std::vector<TareaCreada>& tareas)> huellaDeTareas;
  // A task message's place on its board by state, in its bubble's footer.
  VistaDeUbicacion ubicacionDeTarea;
  // A double click with the mouse or a rightward swipe by touch.
  std::function<void(const Json& mensaje)> onReply;
  SeleccionEnFeed seleccion;
  // Shown when a quoted message cannot be reached ("El mensaje citado no
  // está en esta conversación").
  std::function<void(const std::string& texto)> onAvisoDeCita;
  // The id of the message whose menu is open: its row is tinted.
  ValueNotifier<std::optional<std::string>>* menuAbierto = nullptr;
  // What the contents of the bubble of the message at a position do.
  std::function<AccionesDeContenido(const Json& mensaje, std::size_t posicion)> contenidoDe;
  ZonaHoraria zona = ZonaHoraria::local();
};

class ChatFeed : public Gtk::Overlay {
 public:
  explicit ChatFeed(Clock& reloj = Clock::system());
  ~ChatFeed() override;

  // Rebuilds the rows from the inputs; rows whose keys stay keep their widgets.
  void mostrar(EntradasDelFeed entradas);

  // The scroll position the workspace screen builds its navigator over.
  feed::PosicionDeDesplazamiento& posicion();
  // The navigator rows register with; the screen clears it before the
  // navigator goes.
  void ponerNavegador(feed::FeedNavigator* navegador);

  ListaBajoDemanda& lista() { return lista_; }
  // The part of a message's row (a widget the list gave for a key) that the
  // row's tints cover: the message below its day chip and unread divider.
  static Gtk::Widget& bandaDe(Gtk::Widget& fila);
  // The islands of the selected message while they show, else nullptr.
  IslasDelMensaje* islas() const;
  // Their appearance, 0..1.
  double avanceDeIslas() const;

 private:
  class Posicion;
  class Fila;
  struct PiezasDeFila;

  // The messages of the last build.
  const Json& mensajes() const { return entradas_.messages ? entradas_.messages->mensajes : json::emptyList(); }
  Gtk::Widget& crearFila(const std::string& clave);
  // A row the list put aside, made to show `clave`.
  bool retomarFila(Gtk::Widget& fila, const std::string& clave);
  // A row built or taken again: its islands come back with it.
  void alVolverALaVista(Fila& fila);
  // The message at `posicion` as its bubble reads it; throws when its map cannot be read.
  Message mensajeEn(std::size_t posicion) const;
  // Builds the content of the message row at `posicion`; `fila` keeps its mold and parts.
  Gtk::Widget& contenidoDeMensaje(std::size_t posicion, Fila& fila);
  void rellenar(Fila& fila);
  // Gives the row's content the message at `posicion` where it stands, when
  // both are of one mold; false leaves the row as it was.
  bool rellenarEnSuSitio(Fila& fila, std::size_t posicion);
  // The day chip's and the unread divider's texts above a message's bubble.
  void ponerEncabezado(PiezasDeFila& piezas, const Message& mensaje) const;
  // What the bubble of the message at `posicion` is given, its actions bound to it.
  EntradasDeBurbuja entradasDeBurbuja(std::size_t posicion, Message mensaje);
  std::optional<feed::MoldeDeFila> moldeDe(std::size_t posicion, const Message& mensaje) const;
  // The mold of a key's row, the last one asked kept until the next build.
  std::optional<feed::MoldeDeFila> moldeDeClave(const std::string& clave);
  void tocarCita(const std::string& id);
  // The row index of a key this feed gave the list.
  std::optional<std::size_t> filaDeClave(std::string_view clave) const;
  // A block of notices is keyed by its first notice's id ("null" without one).
  std::string claveDeBloque(std::size_t posicion) const;
  bool bloqueAbierto(std::size_t posicion) const;
  bool textoLargoAbierto(std::size_t posicion) const;
  // The map as the bubble reads it when it carries a task, else none.
  std::optional<Json> conHito(const Json& mapa) const;
  void alDesplazar();
  void pintarEscritura(Fila& fila);
  std::string claveDeEscritura() const;
  void alEscribir();
  // Every live row reads the selection again; the islands follow.
  void alCambiarSeleccion();
  // Tints the row whose message's menu is open.
  void pintarMenuAbierto(Fila& fila, const Json* mapa) const;
  void sincronizarIslas();
  void pintarAlFondo();
  // The live row at `y` in the list's coordinates.
  Fila* filaEn(double y) const;

  Gtk::Stack pila_;
  Gtk::Label vacio_;
  ListaBajoDemanda& lista_;
  Gtk::Overlay cajaAlFondo_;
  Gtk::Button alFondo_;
  Gtk::Label insignia_;
  feed::BotonAlFondo estadoAlFondo_;
  bool poniendoClaves_ = false;
  bool alFondoPendiente_ = false;
  EntradasDelFeed entradas_;
  // The theme's bubble and ink as the last build read them: what authors'
  // colours are made legible against.
  ZaviloColors coloresDelTema_ = ZaviloColors::light();
  std::unique_ptr<feed::FilasDelFeed> filas_;
  std::optional<std::pair<std::string, std::optional<feed::MoldeDeFila>>> moldePedido_;
  // The id indexes of the chats shown lately, followed across their versions.
  feed::IndicesDeMensajes indices_;
  std::unordered_set<Fila*> vivas_;
  std::unique_ptr<Posicion> posicion_;
  feed::FeedNavigator* navegador_ = nullptr;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  sigc::connection desplazado_, cambiado_;
  ScopedConnection escritura_, seleccion_, menuAbierto_;
  std::unique_ptr<CapaDeIslas> capaDeIslas_;
  Glib::RefPtr<Gtk::GestureMultiPress> presiones_;
  // Watches each press on its way down to the rows: a child that takes the
  // release (a picture, a pill) never leaves it waiting to open a menu.
  std::unique_ptr<PresionLarga> largo_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  Fila* deslizada_ = nullptr;  // the row a touch swipe moves
  feed::DeslizarParaResponder deslizado_;
  double recorrido_ = 0;
};

}  // namespace zavilo
