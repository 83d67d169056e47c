#pragma once
// The HTTP client of media files (voice notes, videos, photos, documents):
// a GET whose body is handed on chunk by chunk, so a large file never sits
// whole in memory. Requests carry the media headers (ApiConfig) only while
// they go to the API's own origin; a redirect elsewhere drops them.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

typedef struct _SoupSession SoupSession;

namespace zavilo {

// How long a media request may wait.
struct LimitesDeMedia {
  Millis conexion{15'000};  // from sending until the answer's headers arrive
  Millis quietud{30'000};   // longest silence between two chunks of the body
};

// Why a media request ended without its body. `what()` is a short Spanish
// text for the debug line; it never holds a header.
class ErrorDeMedia : public std::runtime_error {
 public:
  enum class Tipo { direccion, conexion, tiempo, cancelada, receptor };
  ErrorDeMedia(Tipo tipo, const std::string& texto) : std::runtime_error(texto), tipo_(tipo) {}
  Tipo tipo() const { return tipo_; }

 private:
  Tipo tipo_;
};

// The start of an answer: its status and declared length (-1 when absent).
struct CabeceraDeMedia {
  int status = 0;
  std::int64_t largo = -1;
};

// The body of an answer kept in memory.
struct MedioEnMemoria {
  CabeceraDeMedia cabecera;
  std::vector<std::uint8_t> bytes;
};

class ClienteDeMedia {
 public:
  // Called once the headers arrived: true to receive the body, false to
  // drain it unseen (an error status, for one).
  using AlEmpezar = std::function<bool(const CabeceraDeMedia&)>;
  // Each chunk of the body, in order. A throw ends the request with the
  // kind `receptor` and the thrown text.
  using AlRecibir = std::function<void(std::span<const std::uint8_t>)>;

  // `agente`, when not empty, is the User-Agent of every request (servers
  // outside the API ask to be told who fetches from them).
  explicit ClienteDeMedia(Clock& clock = Clock::system(), LimitesDeMedia limites = {}, std::string agente = {});
  // Requests still running end with the kind `cancelada`.
  ~ClienteDeMedia();
  ClienteDeMedia(const ClienteDeMedia&) = delete;
  ClienteDeMedia& operator=(const ClienteDeMedia&) = delete;

  // GETs an absolute URL. Yields the header once the body has ended (whole
  // or short: comparing it with the declared length is the caller's);
  // throws ErrorDeMedia when the address is bad, the connection fails, or a
  // limit runs out.
  Task<CabeceraDeMedia> bajar(std::string url, AlEmpezar alEmpezar, AlRecibir alRecibir);

  // After each chunk kept in memory: the bytes so far and the declared length.
  using AlProgreso = std::function<void(std::int64_t recibidos, std::int64_t largo)>;

  // The whole body in memory; the body of a status other than 200 is
  // drained and not kept.
  Task<MedioEnMemoria> bajarEnMemoria(std::string url, AlProgreso alProgreso = {});

  // The process-wide client on the system clock.
  static ClienteDeMedia& compartido();

 private:
  class Pedido;

  Clock& clock_;
  LimitesDeMedia limites_;
  GObjectPtr<SoupSession> soup_;
  std::vector<std::weak_ptr<Pedido>> enCurso_;
  Alive alive_;
};

}  // namespace zavilo
