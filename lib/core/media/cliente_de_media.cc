/*
 * Downloads media over libsoup as a chain of asynchronous calls: bajar checks the address and
 * creates a Pedido, whose send leads to alEnviar, then to repeated leer and alLeer rounds until an
 * empty chunk ends the body. A heap-held shared_ptr travels from callback to callback and keeps
 * the request alive. The result passes through one Completion, resolved at the end of the body or
 * rejected by fallar or abortar, in each case after parar has stopped the timer. bajarEnMemoria is
 * built on bajar with callbacks that collect the chunks.
 */
#include "core/media/cliente_de_media.h"

#include <libsoup/soup.h>

#include <optional>
#include <utility>

#include "core/config/api_config.h"
#include "core/network/origin.h"

namespace zavilo {

// One GET from sending to the end of its body. It keeps itself alive until
// libsoup reports the end, and owns the one timer of its phase: the
// connection limit until the headers arrive, then the silence limit,
// restarted by every chunk.
class ClienteDeMedia::Pedido : public std::enable_shared_from_this<Pedido> {
 public:
  // The session is retained and the limits copied, so a request can outlast its client; the clock
  // is only referenced and must outlive both.
  Pedido(ClienteDeMedia& cliente, GObjectPtr<SoupMessage> message, AlEmpezar alEmpezar, AlRecibir alRecibir)
      : soup_(retainGObject(cliente.soup_.get())),
        message_(std::move(message)),
        cancellable_(adoptGObject(g_cancellable_new())),
        clock_(cliente.clock_),
        limites_(cliente.limites_),
        apiOrigin_(Origin::ofApi()),
        alEmpezar_(std::move(alEmpezar)),
        alRecibir_(std::move(alRecibir)) {}

  // Needs an object already owned by a shared_ptr, as shared_from_this requires. The signal is
  // connected before sending, so that the first hop gets its headers too.
  Task<CabeceraDeMedia> empezar() {
    g_signal_connect(message_.get(), "starting", G_CALLBACK(&Pedido::alSalir), this);
    armar(limites_.conexion, "el servidor no respondió a tiempo");
    soup_session_send_async(soup_.get(), message_.get(), G_PRIORITY_DEFAULT, cancellable_.get(), &Pedido::alEnviar,
                            new std::shared_ptr<Pedido>(shared_from_this()));
    return hecho_.task();
  }

  // Only asks for the stop: the pending send or read then finishes with an error, and fallar
  // settles the task.
  void cancelar() { g_cancellable_cancel(cancellable_.get()); }

 private:
  using Guarda = std::unique_ptr<std::shared_ptr<Pedido>>;

  // The media headers go only to the API's origin; this runs again for
  // every redirect.
  static void alSalir(SoupMessage* message, gpointer data) {
    auto* self = static_cast<Pedido*>(data);
    SoupMessageHeaders* headers = soup_message_get_request_headers(message);
    const ApiConfig::Headers media = ApiConfig::mediaHeaders();
    // Removed before the origin check, so headers set for an earlier hop cannot follow a redirect
    // to another origin.
    for (const auto& [name, value] : media) soup_message_headers_remove(headers, name.c_str());
    if (!self->apiOrigin_ || Origin::of(soup_message_get_uri(message)) != self->apiOrigin_) return;
    for (const auto& [name, value] : media) soup_message_headers_replace(headers, name.c_str(), value.c_str());
  }

  void armar(Millis limite, const char* texto) {
    // A limit of zero or less switches the timer off, including one left from the phase before.
    if (limite.count() <= 0) return timer_.cancel();
    // Weak, since the request owns the timer: a strong pointer in the callback would let the timer
    // keep its own request alive.
    std::weak_ptr<Pedido> weak = weak_from_this();
    timer_ = clock_.startTimer(limite, [weak, texto] {
      if (auto self = weak.lock()) {
        // Set before cancelling, because the cancelled call ends in fallar, which tells a timeout
        // from a plain cancellation by this text.
        self->vencido_ = texto;
        g_cancellable_cancel(self->cancellable_.get());
      }
    });
  }

  static void alEnviar(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes back the reference released to the callback; each return below frees it unless leer
    // carries it on.
    Guarda guarda(static_cast<std::shared_ptr<Pedido>*>(data));
    Pedido& self = **guarda;
    GError* error = nullptr;
    self.stream_ = adoptGObject(soup_session_send_finish(SOUP_SESSION(source), result, &error));
    if (!self.stream_) return self.fallar(error);
    SoupMessageHeaders* headers = soup_message_get_response_headers(self.message_.get());
    self.cabecera_.status = static_cast<int>(soup_message_get_status(self.message_.get()));
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH)
      self.cabecera_.largo = soup_message_headers_get_content_length(headers);
    try {
      self.entregar_ = !self.alEmpezar_ || self.alEmpezar_(self.cabecera_);
    } catch (const std::exception& error) {
      return self.abortar(error.what());
    }
    leer(std::move(guarda));
  }

  static void leer(Guarda guarda) {
    Pedido& self = **guarda;
    self.armar(self.limites_.quietud, "la descarga dejó de avanzar");
    g_input_stream_read_bytes_async(self.stream_.get(), 64 * 1024, G_PRIORITY_DEFAULT, self.cancellable_.get(),
                                    &Pedido::alLeer, guarda.release());
  }

  static void alLeer(GObject* source, GAsyncResult* result, gpointer data) {
    Guarda guarda(static_cast<std::shared_ptr<Pedido>*>(data));
    Pedido& self = **guarda;
    GError* error = nullptr;
    GBytes* trozo = g_input_stream_read_bytes_finish(G_INPUT_STREAM(source), result, &error);
    if (!trozo) return self.fallar(error);
    gsize size = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(g_bytes_get_data(trozo, &size));
    std::optional<std::string> rechazo;
    if (size > 0 && self.entregar_ && self.alRecibir_) {
      try {
        self.alRecibir_(std::span<const std::uint8_t>(bytes, size));
      } catch (const std::exception& error) {
        // The text is copied out because the exception ends with this block, and the chunk must be
        // released before aborting.
        rechazo = error.what();
      }
    }
    g_bytes_unref(trozo);
    if (rechazo) return self.abortar(*rechazo);
    if (size > 0) return leer(std::move(guarda));
    self.parar();
    self.hecho_.resolve(self.cabecera_);
  }

  void abortar(const std::string& texto) {
    parar();
    g_cancellable_cancel(cancellable_.get());
    hecho_.reject(std::make_exception_ptr(ErrorDeMedia(ErrorDeMedia::Tipo::receptor, texto)));
  }

  void fallar(GError* error) {
    parar();
    ErrorDeMedia fallo = vencido_ ? ErrorDeMedia(ErrorDeMedia::Tipo::tiempo, vencido_)
                         : error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)
                             ? ErrorDeMedia(ErrorDeMedia::Tipo::cancelada, "se canceló la descarga")
                             : ErrorDeMedia(ErrorDeMedia::Tipo::conexion, error ? error->message : "sin detalle");
    g_clear_error(&error);
    hecho_.reject(std::make_exception_ptr(std::move(fallo)));
  }

  void parar() {
    timer_.cancel();
    // The handler holds a raw this, and the message may outlive the request through libsoup's own
    // reference.
    g_signal_handlers_disconnect_by_data(message_.get(), this);
  }

  GObjectPtr<SoupSession> soup_;
  GObjectPtr<SoupMessage> message_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GInputStream> stream_;
  Clock& clock_;
  LimitesDeMedia limites_;
  std::optional<Origin> apiOrigin_;
  AlEmpezar alEmpezar_;
  AlRecibir alRecibir_;
  CabeceraDeMedia cabecera_;
  bool entregar_ = true;
  // Null until a limit runs out; armar receives string literals, so the pointer stays valid.
  const char* vencido_ = nullptr;
  Timer timer_;
  Completion<CabeceraDeMedia> hecho_;
};

ClienteDeMedia::ClienteDeMedia(Clock& clock, LimitesDeMedia limites, std::string agente)
    // libsoup's own two connections per host would queue a chat's pictures
    // behind each other; the stores keep their own limits.
    : clock_(clock),
      limites_(limites),
      soup_(adoptGObject(soup_session_new_with_options("max-conns-per-host", 16, "max-conns", 64, nullptr))) {
  // Our own clock keeps both limits; a kept-alive connection is closed after
  // 30 s idle.
  soup_session_set_timeout(soup_.get(), 0);
  soup_session_set_idle_timeout(soup_.get(), 30);
  if (!agente.empty()) soup_session_set_user_agent(soup_.get(), agente.c_str());
}

ClienteDeMedia::~ClienteDeMedia() {
  alive_.dispose();
  // Each waiter gets its cancelada from its own request, whose reference to the session lets the
  // last callback arrive after this destructor.
  for (const auto& weak : enCurso_) {
    if (auto pedido = weak.lock()) pedido->cancelar();
  }
  soup_session_abort(soup_.get());
}

Task<CabeceraDeMedia> ClienteDeMedia::bajar(std::string url, AlEmpezar alEmpezar, AlRecibir alRecibir) {
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  // Only absolute http and https addresses with a host pass; a failed parse leaves uri null and
  // ends in the same direccion error.
  const bool http = uri && g_uri_get_host(uri) &&
                    (g_ascii_strcasecmp(g_uri_get_scheme(uri), "http") == 0 ||
                     g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0);
  SoupMessage* raw = http ? soup_message_new_from_uri(SOUP_METHOD_GET, uri) : nullptr;
  if (uri) g_uri_unref(uri);
  if (!raw) throw ErrorDeMedia(ErrorDeMedia::Tipo::direccion, "la dirección del archivo no es válida");
  auto pedido = std::make_shared<Pedido>(*this, adoptGObject(raw), std::move(alEmpezar), std::move(alRecibir));
  // Finished requests leave expired entries, dropped here so the list does not grow with every
  // download.
  std::erase_if(enCurso_, [](const auto& weak) { return weak.expired(); });
  enCurso_.push_back(pedido);
  co_return co_await pedido->empezar();
}

Task<MedioEnMemoria> ClienteDeMedia::bajarEnMemoria(std::string url, AlProgreso alProgreso) {
  // Shared by this coroutine and both callbacks, which the request stores. The first callback
  // saves the header early, so that alProgreso knows the declared length from the first chunk.
  auto medio = std::make_shared<MedioEnMemoria>();
  medio->cabecera = co_await bajar(
      std::move(url),
      [medio](const CabeceraDeMedia& cabecera) {
        medio->cabecera = cabecera;
        return cabecera.status == 200;
      },
      [medio, alProgreso = std::move(alProgreso)](std::span<const std::uint8_t> trozo) {
        medio->bytes.insert(medio->bytes.end(), trozo.begin(), trozo.end());
        if (alProgreso) alProgreso(static_cast<std::int64_t>(medio->bytes.size()), medio->cabecera.largo);
      });
  co_return std::move(*medio);
}

ClienteDeMedia& ClienteDeMedia::compartido() {
  static ClienteDeMedia cliente;
  return cliente;
}

}  // namespace zavilo
