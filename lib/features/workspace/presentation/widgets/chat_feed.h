#pragma once
// The open chat's feed: a reversed list built on demand (newest message at
// the bottom) whose rows are the typing row, one row per message (with its
// day separator and unread divider) or folded notice block, and the spinner
// while older pages load; keys by message id keep rows still when older
// pages are prepended. A button brings the reader back to the newest
// message. The feed keeps no state of the chat: each `mostrar` derives the
// rows again from the inputs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

// What the workspace screen hands the feed on every build; actions that
// take a message get its map, the others its id.
struct EntradasDelFeed {
  Json messages = Json::array();
  bool cargandoAnteriores = false;
  bool isGroup = false;
  std::vector<std::string> memberNames;
  std::optional<std::string> firstUnreadId;
  int unreadCount = 0;
  std::optional<std::size_t> searchFocusedIndex;
  // Who is typing (none or empty: nobody), read again on every signal of
  // `typingNotifier`; the label is shown in groups only.
  Notifier* typingNotifier = nullptr;
  std::function<std::optional<std::string>()> typingLabel;
  std::function<void(const std::string& id)> onRetry;
  std::function<void(const std::string& id)> onDiscardUnsent;
  std::function<void(const std::string& id)> onFailureInfo;
  std::function<void(double x, double y, const Json& mensaje)> onMenu;
  std::function<void(const Json& mensaje)> onSenderTap;  // groups only
  // Shown when a quoted message cannot be reached ("El mensaje citado no
  // está en esta conversación").
  std::function<void(const std::string& texto)> onAvisoDeCita;
  ZonaHoraria zona = ZonaHoraria::local();
};

class ChatFeed : public Gtk::Overlay {
 public:
  ChatFeed();
  ~ChatFeed() override;

  // Rebuilds the rows from the inputs; rows whose keys stay keep their widgets.
  void mostrar(EntradasDelFeed entradas);

  // The scroll position the workspace screen builds its navigator over.
  feed::PosicionDeDesplazamiento& posicion();
  // The navigator rows register with; the screen clears it before the
  // navigator goes.
  void ponerNavegador(feed::FeedNavigator* navegador) { navegador_ = navegador; }

  ListaBajoDemanda& lista() { return lista_; }

 private:
  class Posicion;
  class Fila;

  Gtk::Widget& crearFila(const std::string& clave);
  Gtk::Widget& contenidoDeMensaje(std::size_t posicion);
  void rellenar(Fila& fila);
  void tocarCita(const std::string& id);
  // The row index of a key this feed gave the list.
  std::optional<std::size_t> filaDeClave(std::string_view clave) const;
  // A block of notices is keyed by its first notice's id ("null" without one).
  std::string claveDeBloque(std::size_t posicion) const;
  bool bloqueAbierto(std::size_t posicion) const;
  void alDesplazar();
  void pintarEscritura(Fila& fila);
  std::string claveDeEscritura() const;
  void alEscribir();

  Gtk::Stack pila_;
  Gtk::Label vacio_;
  ListaBajoDemanda& lista_;
  Gtk::Button alFondo_;
  EntradasDelFeed entradas_;
  std::unique_ptr<feed::FilasDelFeed> filas_;
  std::unordered_set<Fila*> vivas_;
  std::unique_ptr<Posicion> posicion_;
  feed::FeedNavigator* navegador_ = nullptr;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  sigc::connection desplazado_, cambiado_;
  ScopedConnection escritura_;
};

}  // namespace zavilo
