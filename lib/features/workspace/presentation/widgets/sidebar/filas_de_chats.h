#pragma once
// The row list of the chat list and of the archived chats, built on demand.
// A new list of chats puts its keys in order and rebuilds only the live rows
// whose record changed (preview, count, marks, name, selection); at local
// midnight on the controller's clock the live rows are built again;
// each row also rebuilds alone when typing, receipts or the presence of its
// person change.

#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/utils/json.h"
#include "core/widgets/escucha_fina.h"
#include "core/widgets/lista_ligera.h"
#include "features/workspace/domain/models/chat.h"
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Where a row's taps go.
struct AccionesDeFila {
  std::function<void(const std::string& chatId)> onChatSelected;
  std::function<void(const std::string& chatId)> onOpenGroupBoard;
};

// What a row follows apart from its record: the typing label, the preview's
// tick and the availability colour.
using TripleDeFila =
    std::tuple<std::optional<std::string>, std::optional<MessageStatus>, std::optional<WorkspaceController::ColorArgb>>;

class FilasDeChats;

// What a row reads, set before its listener builds it the first time.
struct BaseDeFilaDeChat {
  WorkspaceController& controller_;
  FilasDeChats& filas_;
  std::string chatId_;
  const bool& escritorio_;
  const AccionesDeFila& acciones_;
  // The chat's map now, found by id; none once it left the controller.
  const Json* mapa() const;
};

// One chat row: rebuilds its drawn item on its own notices.
class FilaDeChat : private BaseDeFilaDeChat, public EscuchaFina<TripleDeFila> {
 public:
  FilaDeChat(WorkspaceController& controller, FilasDeChats& filas, std::string chatId, const bool& escritorio,
             const AccionesDeFila& acciones);
  ~FilaDeChat() override;

  const std::string& chatId() const { return chatId_; }

 private:
  Gtk::Widget& construirItem();

  Alive vida_;
};

class FilasDeChats : public Gtk::Box {
 public:
  FilasDeChats(WorkspaceController& controller, AccionesDeFila acciones);

  // The chats to list, in order.
  void mostrar(const std::vector<const Json*>& chats, bool escritorio);
  ListaLigera& lista() { return lista_; }
  FilaDeChat* filaDe(const std::string& chatId) const;
  // The controller's map of a chat, by id. The index is made again after
  // any notice of the controller, before the rows hear of it.
  const Json* mapaDe(const std::string& chatId);

 private:
  friend class FilaDeChat;
  // What decides whether a live row is built again.
  struct Firma {
    FirmaDeFila fila;
    int tareas = 0;
    bool elegida = false;
    std::int64_t dia = 0;  // the midnight that ends the day it was seen on
    bool operator==(const Firma&) const = default;
  };

  Firma firmaDe(const std::string& chatId, const Json& chat) const;
  // A row built its item from `chat`: the next showing compares with that.
  void anotarConstruccion(const std::string& chatId, const Json& chat);
  // At the next local midnight on the controller's clock, then every day.
  void esperarElDiaSiguiente();

  WorkspaceController& controller_;
  AccionesDeFila acciones_;
  bool escritorio_ = true;
  std::unordered_map<std::string, Firma> firmas_;  // of what the rows alive were built from
  std::optional<std::unordered_map<std::string, const Json*>> indice_;
  std::vector<ScopedConnection> escuchas_;
  Timer cambioDeDia_;
  ListaLigera lista_;
};

}  // namespace zavilo
