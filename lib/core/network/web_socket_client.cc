/*
 * Runs a cycle of attempt, watch and retry around one channel at a time. connect() stamps its
 * callbacks with the current generacion_, abrir() marks success and flushes the outbox, and
 * alCaerse() leads failures through cerrarCanal() to a delayed connect(). A periodic tic() keeps
 * running across reconnects and calls forceReconnect() after a long pause or an unanswered frame.
 * disconnect() sets detenido_, which blocks retries and queueing until connect() clears it.
 */
#include "core/network/web_socket_client.h"

#include <algorithm>
#include <stdexcept>

#include "core/network/log_redaction.h"
#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[ws] ";
constexpr Millis kConnectLimit{15'000};
constexpr Millis kWatchInterval{5'000};
constexpr std::int64_t kSuspendGapMs = 45'000;
constexpr std::int64_t kSilenceBeforeProbeMs = 25'000;
constexpr std::int64_t kUnansweredMs = 8'000;
constexpr std::int64_t kOutboxLifetimeMs = 11'000;
constexpr int kNormalClose = 1000;
constexpr int kSessionRevoked = 4401;

std::uint64_t platformSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The server's answer to a probe: tiny, and never worth handing on.
bool esPong(const std::string& text) {
  // A cheap filter before parsing: {"type":"pong"} has 15 characters, while long messages that
  // happen to contain "pong" go to the listeners unparsed.
  if (utf16::length(text) >= 40 || text.find("\"pong\"") == std::string::npos) return false;
  auto parsed = json::parse(text);
  const Json* type = parsed ? json::find(*parsed, "type") : nullptr;
  return type && type->is_string() && *type == "pong";
}

}  // namespace

WebSocketClient::WebSocketClient(std::string uri) : WebSocketClient(std::move(uri), Options{}) {}

WebSocketClient::WebSocketClient(std::string uri, Options options)
    : uri_(std::move(uri)),
      conector_(std::move(options.connector)),
      clock_(options.clock ? *options.clock : Clock::system()),
      azar_(options.seed.value_or(platformSeed())),
      ultimoTic_(clock_.nowMs()),
      ultimaRecepcion_(clock_.nowMs()) {}

WebSocketClient::~WebSocketClient() {
  // Silence the owner's callbacks: it is going away with us.
  onReconnected = nullptr;
  onConnectionChanged = nullptr;
  onSessionRevoked = nullptr;
  disconnect();
}

void WebSocketClient::connect() {
  if (conectado_ || conectando_) return;
  detenido_ = false;
  startSuspendWatch();
  timerReconexion_.cancel();
  const std::uint64_t g = ++generacion_;
  try {
    canal_ = conector_(uri_);
  } catch (const std::exception& e) {
    // Forced because canal_ is null here, and an unforced call would return without scheduling a
    // retry.
    alCaerse(g, std::string("Connection failure: ") + e.what(), true);
    return;
  }
  conectando_ = true;
  WebSocketChannel::Events events;
  events.accepted = [this, g] { abrir(g); };
  events.refused = [this, g](const std::string& error) { alCaerse(g, "Connection failure: " + error); };
  events.text = [this, g](std::string text) {
    if (g == generacion_) alRecibir(std::move(text));
  };
  events.error = [this, g](const std::string& error) { alCaerse(g, "WebSocket error: " + error); };
  events.ended = [this, g](int code) { alTerminar(g, code); };
  timerConexion_ = clock_.startTimer(kConnectLimit, [this, g] {
    alCaerse(g, "Connection failure: sin respuesta en 15 s");
  });
  try {
    canal_->open(std::move(events));
  } catch (const std::exception& e) {
    alCaerse(g, std::string("Connection failure: ") + e.what(), true);
  }
}

// Ends the attempt's time limit and resets the back-off. caido_ separates a first connection from
// a recovery, so onReconnected also fires when the very first attempt failed and a later one
// succeeds.
void WebSocketClient::abrir(std::uint64_t g) {
  if (g != generacion_ || !canal_) return;
  timerConexion_.cancel();
  conectando_ = false;
  intento_ = 0;
  ultimaRecepcion_ = now();
  envioSinRespuesta_.reset();
  sondaEnviada_.reset();
  ponerConectado(true);
  vaciarCola();
  if (caido_) {
    caido_ = false;
    if (onReconnected) onReconnected();
  }
}

void WebSocketClient::alTerminar(std::uint64_t g, int closeCode) {
  if (g != generacion_) return;
  if (closeCode == kSessionRevoked) {
    // Comes before the callback so that no retry is pending when the owner hears of the
    // revocation.
    disconnect();
    if (onSessionRevoked) onSessionRevoked();
    return;
  }
  alCaerse(g, "WebSocket connection closed by server");
}

// Ignores events of older generations unless forced. Closing first advances the generation, so an
// "error" followed by "ended" from one channel schedules a single retry.
void WebSocketClient::alCaerse(std::uint64_t g, const std::string& reason, bool forzar) {
  if (!forzar && (g != generacion_ || !canal_)) return;
  debugLog(kTag, redactSecrets(reason));
  cerrarCanal();
  caido_ = true;
  ponerConectado(false);
  // Checked after ponerConectado(), whose callback may have called disconnect().
  if (detenido_) return;
  timerReconexion_.cancel();
  Millis delay = esperaParaIntento(intento_);
  ++intento_;
  timerReconexion_ = clock_.startTimer(delay, [this] { connect(); });
}

// Attempt 3 has a cap of 8000 ms and waits 4000 to 8000 ms; attempt 5 would reach 32000, is capped
// at 30000 and waits 15000 to 30000 ms. Limiting the shift to 20 keeps it from overflowing at high
// counts.
Millis WebSocketClient::esperaParaIntento(int n) {
  if (n < 0) throw std::invalid_argument("intento negativo");
  const std::int64_t cap = std::min<std::int64_t>(1000LL << std::min(n, 20), 30'000);
  const std::int64_t half = cap / 2;
  std::uniform_int_distribution<std::int64_t> r(0, cap - half);
  return Millis(half + r(azar_));
}

// The new generation silences the old channel's events, and canal_ is emptied before close() runs,
// so nothing can write to a channel that is closing.
void WebSocketClient::cerrarCanal() {
  ++generacion_;
  timerConexion_.cancel();
  std::unique_ptr<WebSocketChannel> viejo = std::move(canal_);
  conectando_ = false;
  envioSinRespuesta_.reset();
  sondaEnviada_.reset();
  if (!viejo) return;
  try {
    viejo->close(kNormalClose);
  } catch (const std::exception& e) {
    debugLog(kTag, std::string("error al cerrar: ") + e.what());
  }
}

void WebSocketClient::ponerConectado(bool value) {
  if (conectado_ == value) return;
  conectado_ = value;
  if (onConnectionChanged) onConnectionChanged(value);
}

void WebSocketClient::disconnect() {
  detenido_ = true;
  timerReconexion_.cancel();
  vigia_.cancel();
  cola_.clear();
  cerrarCanal();
  ponerConectado(false);
}

// The flags must be down before connect(), which returns at once while conectado_ or conectando_
// is set.
void WebSocketClient::forceReconnect() {
  if (detenido_) return;
  cerrarCanal();
  caido_ = true;
  intento_ = 0;
  timerReconexion_.cancel();
  ponerConectado(false);
  connect();
}

void WebSocketClient::startSuspendWatch() {
  if (vigia_.isActive()) return;
  // Starts the measure afresh, so time spent stopped is not taken for a suspension.
  ultimoTic_ = now();
  vigia_ = clock_.startPeriodic(kWatchInterval, [this] { tic(); });
}

void WebSocketClient::tic() {
  const std::int64_t ahora = now();
  const std::int64_t gap = ahora - ultimoTic_;
  ultimoTic_ = ahora;
  // Ticks are due every 5 s, so a gap above 45 s means the loop was not running, and the socket is
  // replaced without probing it.
  if (gap > kSuspendGapMs) {
    forceReconnect();
    return;
  }
  vigilarSilencio(ahora);
}

// Checks run only on ticks, so limits are rounded up: with the last frame at 0 s and ticks every 5
// s, the probe leaves at 25 s and its answer is missed at 35 s, not 33 s.
void WebSocketClient::vigilarSilencio(std::int64_t ahora) {
  if (!conectado_) return;
  if (envioSinRespuesta_ && ahora - *envioSinRespuesta_ >= kUnansweredMs) {
    debugLog(kTag, "sin respuesta a un envío en 8 s: reconecto");
    forceReconnect();
  } else if (sondaEnviada_) {
    // Silence after a probe counts only once some pong has been seen, so a server that does not
    // answer probes is not dropped for it. pongVisto_ survives reconnects.
    if (pongVisto_ && ahora - *sondaEnviada_ >= kUnansweredMs) {
      debugLog(kTag, "la sonda no volvió: reconecto");
      forceReconnect();
    }
  } else if (ahora - ultimaRecepcion_ >= kSilenceBeforeProbeMs) {
    sondear(ahora);
  }
}

void WebSocketClient::sondear(std::int64_t ahora) {
  sondaEnviada_ = ahora;
  escribir(R"({"type":"ping"})");
}

void WebSocketClient::alRecibir(std::string text) {
  // Any text frame proves the link alive, so it settles both the pending send and the probe, not
  // just a pong.
  ultimaRecepcion_ = now();
  envioSinRespuesta_.reset();
  sondaEnviada_.reset();
  if (esPong(text)) {
    pongVisto_ = true;
    return;
  }
  mensajes_.emit(text);
}

bool WebSocketClient::sendJson(const Json& envelope) {
  const bool esEnvio = json::text(envelope, "type") == "message.send";
  std::string texto = json::dump(envelope);
  if (!canal_ || !conectado_) {
    if (!esEnvio || detenido_) return false;
    std::optional<std::string> tempId;
    if (const Json* id = json::find(envelope, "clientTempId")) tempId = json::asString(*id);
    // Queueing the same id again replaces the earlier copy and moves it to the back, so it is sent
    // once.
    if (tempId) descartarEnvio(*tempId);
    cola_.push_back({now(), std::move(tempId), std::move(texto)});
    return false;
  }
  escribir(texto);
  // Keeps the time of the oldest unanswered send, so steady sending cannot postpone the 8 s limit.
  if (esEnvio && !envioSinRespuesta_) envioSinRespuesta_ = now();
  return true;
}

void WebSocketClient::send(const std::string& text) {
  if (!canal_ || !conectado_) throw std::runtime_error("Cannot send message: WebSocket is not connected");
  escribir(text);
}

void WebSocketClient::descartarEnvio(const std::string& tempId) {
  // Entries without an id never equal a string and stay queued.
  std::erase_if(cola_, [&](const EntradaDeCola& e) { return e.tempId == tempId; });
}

void WebSocketClient::vaciarCola() {
  if (cola_.empty()) return;
  const std::int64_t ahora = now();
  std::deque<EntradaDeCola> pendientes;
  pendientes.swap(cola_);
  for (const EntradaDeCola& entrada : pendientes) {
    // An envelope queued at 0 ms is still written at 11000 ms but dropped at 11001 ms.
    if (ahora - entrada.cuando > kOutboxLifetimeMs) continue;
    escribir(entrada.texto);
    if (!envioSinRespuesta_) envioSinRespuesta_ = ahora;
  }
}

void WebSocketClient::escribir(const std::string& text) {
  if (!canal_) return;
  try {
    canal_->sendText(text);
  } catch (const std::exception& e) {
    debugLog(kTag, std::string("no pude escribir: ") + e.what());
  }
}

}  // namespace zavilo
