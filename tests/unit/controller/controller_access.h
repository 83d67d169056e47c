/*
 * Gives the controller's tests a way to its private members through static functions that take the
 * controller as their first argument and keep no state of their own. Some return references to
 * live members, so a test can arrange a state directly; such writes neither sort the list nor
 * notify listeners. Others pass the call on to the controller's own method, so the real logic
 * runs. A test that changes a chat's time by hand must therefore call ordenar before it looks at
 * the order.
 */
#pragma once
// The controller's private state as its tests read and arrange it, and the
// one step a realtime handler takes that these tests stand in for (a change
// of availability or presence, a message arriving in a chat).

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// C++ lets this struct reach private members only as a friend of the controller, and a friend is
// tied to its namespace. Moving it to zavilo::testing, or renaming it, breaks that tie.
struct WorkspaceControllerTestAccess {
  using C = WorkspaceController;

  static std::vector<Json>& chats(C& c) { return c._chats; }
  static std::vector<Json>& contacts(C& c) { return c._contacts; }
  static void applyChatUpdate(C& c, const Json& answer) { c._applyChatUpdate(answer); }
  // Edits through the pointer change the controller's own chat. Ask for it again after a refresh
  // or a sort: the chats are kept in a vector, whose elements move.
  static Json* chat(C& c, const std::string& id) { return c._chatPorId(id); }
  static void ordenar(C& c) { c._sortChats(); }
  // Borrowed from the controller, which keeps ownership; null while it holds no client.
  static WebSocketClient* cliente(C& c) { return c._wsClient.get(); }
  static std::set<std::string>& historiaCargada(C& c) { return c._historiaCargada; }
  // Chat id to time in milliseconds, such as 4999 for a reload asked from 5000. Reading with []
  // adds an entry of 0 for an unknown chat, so check for absence with contains.
  static std::map<std::string, std::int64_t>& recargasPendientes(C& c) { return c._recargasPendientes; }
  static std::unordered_set<std::string>& bloqueados(C& c) { return c._bloqueados; }
  static std::vector<MensajeDestacado>& destacados(C& c) { return c._destacados; }
  static bool& destacadosCargados(C& c) { return c._destacadosCargados; }
  static const std::map<std::string, Json>& wallpapers(C& c) { return c._wallpapers; }
  static const std::optional<std::vector<std::string>>& ordenDeLaBarra(C& c) { return c._ordenDeLaBarra; }
  static bool listos(C& c) { return c._listos; }
  // Opens the realtime socket without the start-up that normally does it.
  static void abrirSocket(C& c) { c._initWebSocket(); }
  static std::optional<std::string>& perfilId(C& c) { return c._perfilId; }
  static std::optional<std::string>& miIdDeDisponibilidad(C& c) { return c._miIdDeDisponibilidad; }
  static bool hayDatosFrescos(C& c) { return c._hayDatosFrescos; }
  // Sets the flag alone, without the server answer that a load would need for it.
  static void conDatosFrescos(C& c, bool frescos) { c._hayDatosFrescos = frescos; }
  static bool viendo(C& c, const std::string& chatId) { return c._isViewingChat(chatId); }
  static void chatElegido(C& c) { c._chatElegido = true; }

  // What a realtime availability or presence event does first.
  static void cambioDeDisponibilidad(C& c) { ++c._availabilityVersion; }
  // Adds to the online set without touching the version, so a fetch under way is not made to start
  // again.
  static void ponerEnLinea(C& c, const std::string& userId) { c._onlineUsers.insert(userId); }
  // What the handler of a new message does for the chat it arrived in.
  static void llegaMensaje(C& c, const std::string& chatId) {
    // A message in a chat that is not being viewed must stay unread, so nothing happens for it.
    if (c._isViewingChat(chatId)) c._marcarLeidoAgrupado(chatId);
  }

  // Passes on the controller's task without awaiting it, so the caller has to run it to its end.
  // The callbacks and the text are moved in, which lets a test hand over temporary lambdas.
  static Task<std::optional<std::string>> confirmarEnServer(C& c, std::function<Task<>()> paso,
                                                            std::function<void()> deshacer, std::string base) {
    return c._confirmarEnServer(std::move(paso), std::move(deshacer), std::move(base));
  }
  // Returns a copy: changing it does not alter the message in the controller, which takes
  // reemplazarMensaje.
  static std::optional<Json> mensajeEnMemoria(C& c, const std::string& chatId, const std::string& messageId) {
    return c._mensajeEnMemoria(chatId, messageId);
  }
  static void reemplazarMensaje(C& c, const std::string& chatId, const std::string& messageId, Json message) {
    c._reemplazarMensaje(chatId, messageId, std::move(message));
  }
  static void reemplazarMensajeFino(C& c, const std::string& chatId, const std::string& messageId, Json message) {
    c._reemplazarMensajeFino(chatId, messageId, std::move(message));
  }

  // The message is taken by reference and may be changed in place, while the chat is only read.
  static bool sinReaccionesDeBloqueados(C& c, Json& message, const Json& chat) {
    return c._sinReaccionesDeBloqueados(message, chat);
  }
  static bool ponerDestacado(C& c, const std::string& chatId, const std::string& messageId, bool starred,
                             std::optional<Json> message = std::nullopt,
                             std::optional<std::int64_t> starredAt = std::nullopt) {
    return c._ponerDestacado(chatId, messageId, starred, std::move(message), starredAt);
  }
  static bool sacarDeDestacados(C& c, const std::string& messageId) { return c._sacarDeDestacados(messageId); }
  static bool desfijarSiEsElFijado(C& c, const std::string& chatId, const std::string& messageId) {
    return c._desfijarSiEsElFijado(chatId, messageId);
  }
  static void ponerMensajeFijado(C& c, const std::string& chatId, const Json& pin) {
    c._ponerMensajeFijado(chatId, pin);
  }
  // Goes through the tareas() object, and works on the chat passed in, so give it the controller's
  // own chat and not a copy if the change is to show there.
  static void aplicarTablero(C& c, Json& chat, const TableroPorEstado& board, bool avisar) {
    c.tareas().aplicarTableroAlChat(chat, board, avisar);
  }
};

}  // namespace zavilo
