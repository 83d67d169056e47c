#pragma once
// The workspace screen's side of the open chat's feed: every callback the
// feed and its bubbles take, bound to the controller or to the screen's
// message actions (the message menu at the pointer or a selection on narrow
// layouts, quick reactions and the reactions panel, reply and edit through
// the composer, retry, discard and cancel of sends, the sender's profile,
// voice notes, pictures, videos, stickers and documents to their viewers,
// the buttons of polls, events, contacts and places); the feed's navigator
// and the scrolls it drives (a message asked for when a chat opens, the
// first unread, a chained voice note, older pages near the top); and the
// selection bar that stands in for the header while messages are selected.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/widgets/chat_feed.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_de_pantalla.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_estructuradas.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/menu_de_mensaje.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/seleccion_y_reacciones.h"

namespace zavilo {

class WorkspaceController;

// What the screen lends the feed's wiring.
struct GanchosDelFeed {
  // Whether the screen shows the desktop layout (menus) or a narrow one
  // (selections and islands).
  std::function<bool()> esEscritorio;
  // The composer's text field takes the focus (after a reply).
  std::function<void()> enfocarCompositor;
  // A message id to bring into view when the open chat's feed is next
  // built, and its clearing once it was found.
  std::function<std::optional<std::string>()> mensajeAlAbrir;
  std::function<void()> olvidarMensajeAlAbrir;
  // The selection began or ended: the header gives way to the bar, or back.
  std::function<void()> alCambiarSeleccion;
  // A direct chat was opened from a member's profile.
  std::function<void()> alAbrirChatDirecto;
  // The trail under a message that tasks were requested of other teams
  // from (the team marks belong to the boards).
  std::function<Gtk::Widget*(const std::vector<TareaCreada>& tareas)> huellaDeTareas;
  // A task message's place on its board by state (the view is the boards').
  VistaDeUbicacion ubicacionDeTarea;
};

class CableadoDelFeed {
 public:
  // `contexto` is a widget of the screen: its life is the "still shown".
  // `navegador` is the screen's own: it outlives this object and the feed's rows.
  CableadoDelFeed(WorkspaceController& controller, ChatFeed& feed, feed::FeedNavigator& navegador,
                  Gtk::Widget& contexto, GanchosDelFeed ganchos, Clock& clock = Clock::system());
  ~CableadoDelFeed();
  CableadoDelFeed(const CableadoDelFeed&) = delete;
  CableadoDelFeed& operator=(const CableadoDelFeed&) = delete;

  // Fills the feed's callbacks, selection hooks and navigator-driven scrolls
  // for the build about to be shown.
  void completar(EntradasDelFeed& entradas);

  // Messages were sent or arrived: after the frame the feed moves to the
  // newest one when it is mine or the reader is near it, and stays put
  // otherwise (its button then counts what waits below).
  void alFinal();

  // The selection bar for the current selection, or none without one.
  BarraDeSeleccion* barraDeSeleccion(bool escritorio);

  // What each bubble of the message at `posicion` of the open chat does.
  AccionesDeContenido contenidoDe(const Json& mensaje, std::size_t posicion);

  feed::FeedNavigator& navegador() { return navegador_; }
  AccionesDeMensaje& menu() { return menu_; }
  AccionesDePantalla& pantalla() { return pantalla_; }
  SeleccionYReacciones& seleccion() { return seleccion_; }
  AccionesEstructuradas& estructuradas() { return estructuradas_; }

 private:
  void alMenu(double x, double y, const Json& mensaje);
  void abrirPerfil(const Json& mensaje);
  void explicarFallo(const std::string& id);
  IslasDelMensaje* islasDe(const Json& mensaje, bool arriba);
  // The message asked for when the chat opened, else the first unread; the
  // id the feed marks as first unread.
  std::optional<std::string> saltosAlAbrir(const Json& mensajes);
  void irDespuesDelCuadro(std::string id, std::vector<std::string> ids, std::chrono::milliseconds duracion,
                          bool resaltar);
  void cargarAnterioresSiHaceFalta();
  void mostrarNotaEncadenada(const std::string& id);
  void abrirImagen(const Json& mensaje);
  void abrirArchivo(const Json& mensaje, contenidos::AperturaDeArchivo como);
  std::optional<std::string> fotoDeAutor(const Json& mensaje) const;
  std::vector<std::string> idsDelChat() const;
  void avisarError(const std::string& texto);
  bool sigueMostrada() const;

  WorkspaceController& controller_;
  ChatFeed& feed_;
  Gtk::Widget& contexto_;
  GanchosDelFeed ganchos_;
  Clock& clock_;
  feed::FeedNavigator& navegador_;
  AccionesDeMensaje menu_;
  AccionesDePantalla pantalla_;
  SeleccionYReacciones seleccion_;
  AccionesEstructuradas estructuradas_;
  bool barraPendiente_ = false;
  // The newest message of the open chat when the feed last went to it.
  std::optional<std::string> ultimoActivo_;
  // The first-unread id the feed was already scrolled to.
  std::optional<std::string> primerNoLeidoVisto_;
  // Playback as the notes read it: its ticks, and the controller's full
  // notifications that start, load and stop a note.
  Notifier reproduccion_;
  ScopedConnection escuchaSeleccion_, escuchaTicks_, escuchaControlador_;
  sigc::connection desplazado_;
  Alive vida_;
};

}  // namespace zavilo
