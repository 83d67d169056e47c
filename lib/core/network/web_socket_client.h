#pragma once
// The one realtime socket of a workspace: opens it, watches it with its own
// probe, reconnects with back-off and jitter, and keeps outgoing
// "message.send" envelopes for a short while when the socket is down.
//
// Everything runs on the main loop. Each connection attempt gets a new
// generation; events of an older channel are ignored.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <sigc++/sigc++.h>

#include "core/network/web_socket_channel.h"
#include "core/runtime/clock.h"
#include "core/utils/json.h"

namespace zavilo {

class WebSocketClient {
 public:
  struct Options {
    ChannelConnector connector = soupChannelConnector();
    Clock* clock = nullptr;                 // nullptr: the GLib clock
    std::optional<std::uint64_t> seed;      // jitter; nullptr: seeded by the platform
  };

  explicit WebSocketClient(std::string uri);
  WebSocketClient(std::string uri, Options options);
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Every received text frame except the answers to the client's own probes.
  sigc::signal<void(const std::string&)>& messageStream() { return mensajes_; }
  bool conectado() const { return conectado_; }

  void connect();
  // Stops for good until the next connect: no reconnection, empty outbox.
  void disconnect();
  // Drops the current channel and connects again at once (unless stopped).
  void forceReconnect();
  // Writes an envelope; false when not connected (a "message.send" then
  // waits in the outbox for at most 11 s, anything else is dropped).
  bool sendJson(const Json& envelope);
  // Writes a raw frame; throws when not connected.
  void send(const std::string& text);
  // Forgets the queued copies of a message that is no longer to be sent.
  void descartarEnvio(const std::string& tempId);
  // Delay before reconnection attempt `n`, in [cap/2, cap] with
  // cap = min(1000 x 2^min(n, 20), 30000) ms.
  Millis esperaParaIntento(int n);

  std::function<void()> onReconnected;
  std::function<void(bool)> onConnectionChanged;
  std::function<void()> onSessionRevoked;

  const std::string& uri() const { return uri_; }
  std::size_t colaSize() const { return cola_.size(); }

 private:
  struct EntradaDeCola {
    std::int64_t cuando;
    std::optional<std::string> tempId;
    std::string texto;
  };

  std::int64_t now() const { return clock_.nowMs(); }
  void abrir(std::uint64_t g);
  void alCaerse(std::uint64_t g, const std::string& reason, bool forzar = false);
  void alRecibir(std::string text);
  void alTerminar(std::uint64_t g, int closeCode);
  void cerrarCanal();
  void ponerConectado(bool value);
  void startSuspendWatch();
  void tic();
  void vigilarSilencio(std::int64_t now);
  void sondear(std::int64_t now);
  void vaciarCola();
  void escribir(const std::string& text);

  const std::string uri_;
  ChannelConnector conector_;
  Clock& clock_;
  std::mt19937_64 azar_;
  sigc::signal<void(const std::string&)> mensajes_;

  std::unique_ptr<WebSocketChannel> canal_;
  bool conectado_ = false;
  bool conectando_ = false;
  bool detenido_ = false;
  bool caido_ = false;
  bool pongVisto_ = false;
  std::uint64_t generacion_ = 0;
  int intento_ = 0;

  Timer timerReconexion_;
  Timer timerConexion_;
  Timer vigia_;
  std::int64_t ultimoTic_;
  std::int64_t ultimaRecepcion_;
  std::optional<std::int64_t> envioSinRespuesta_;
  std::optional<std::int64_t> sondaEnviada_;
  std::deque<EntradaDeCola> cola_;
};

}  // namespace zavilo
