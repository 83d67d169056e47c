#pragma once
// The server half that every action of the workspace controller shares.
//
// An action first changes the maps in memory and keeps what it needs to undo
// exactly that change (a `CambioDeClaves`, the old value, a snapshot), then
// hands its request here as a `PedidoDeAccion`. `EjecutorDeAcciones` runs it
// the same way for every action:
//   - the demo workspace sends nothing: a confirmed action keeps its local
//     change and answers none, a server-first one answers its offline text;
//   - a success applies the server's answer (`alConfirmar`);
//   - a failure writes one debug line ("<tag><what>: <error>"), undoes the
//     action's own change, notifies and answers the text to show;
//   - once the owner is gone (disposed or destroyed) nothing of it is
//     touched: no answer applied, no undo, no notification. The failure
//     text is still answered, since the request did fail.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/runtime/alive.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/task.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"

namespace zavilo {

// How the text of a failed action is worded.
enum class Redaccion {
  // Actions the user simply tries again: the server's own message when it
  // answered with a status and a message that is not blank, else the base
  // text followed by ". Revisá la conexión y probá de nuevo.".
  conReintento,
  // Actions that word their own failure: the `ApiException`'s message
  // whatever its status ("Error de red" when no answer came), else the base
  // text as it stands.
  delServidor,
};

// The text of a failed action, worded as `redaccion` says.
std::string redactarFallo(const std::exception_ptr& error, std::string_view base, Redaccion redaccion);

// What applies the answer of a request that answers a `T`.
template <typename T>
struct AlConfirmarDe {
  using type = std::function<void(T)>;
};
template <>
struct AlConfirmarDe<void> {
  using type = std::function<void()>;
};

// The server half of one action. Only `pedir` is required.
template <typename T>
struct PedidoDeAccion {
  using AlConfirmar = typename AlConfirmarDe<T>::type;

  // The request; called once, and only in the connected workspace.
  std::function<Task<T>()> pedir;
  // Applies the server's answer.
  AlConfirmar alConfirmar;
  // Undoes the action's own change, and nothing that happened since.
  std::function<void()> deshacer;
  // The debug line of a failure: `etiqueta` + `registro` + ": " + error.
  std::string etiqueta = "[server] ";
  std::string registro;
  // The base text of a failure, worded by `redaccion`; `redactar`, when
  // set, words it instead (an action that maps statuses to texts).
  std::string textoBase;
  Redaccion redaccion = Redaccion::conReintento;
  std::function<std::string(const std::exception_ptr&)> redactar;
  // Whether the owner's full notification follows the undo; off for an
  // undo that sends its own narrower signal.
  bool avisarAlDeshacer = true;

  // Sets how a failure is logged and worded, in one call.
  PedidoDeAccion& siFalla(std::string etiquetaDelRegistro, std::string queFallo, std::string base,
                          Redaccion comoSeRedacta = Redaccion::conReintento) {
    etiqueta = std::move(etiquetaDelRegistro);
    registro = std::move(queFallo);
    textoBase = std::move(base);
    redaccion = comoSeRedacta;
    return *this;
  }
};

// Runs the server half of an owner's actions (the workspace controller).
class EjecutorDeAcciones {
 public:
  // `avisar` is the owner's full notification. The owner keeps `dueno`
  // alive for as long as it is there, and outlives this object.
  EjecutorDeAcciones(const Alive& dueno, bool conServidor, std::function<void()> avisar)
      : dueno_(dueno), conServidor_(conServidor), avisar_(std::move(avisar)) {}

  // False in the demo workspace, which never sends a request.
  bool conServidor() const { return conServidor_; }

  // After an optimistic change: none when the server confirmed it (or in
  // the demo workspace, where the change stays); else the change undone
  // and the failure text.
  template <typename T>
  Task<std::optional<std::string>> confirmar(PedidoDeAccion<T> pedido) const {
    if (!conServidor_) co_return std::nullopt;
    AliveToken vivo = dueno_.token();
    std::function<void()> avisar = avisar_;
    std::exception_ptr fallo = co_await intentarCon(vivo, pedido);
    if (!fallo) co_return std::nullopt;
    if (vivo) {
      if (pedido.deshacer) pedido.deshacer();
      if (pedido.avisarAlDeshacer) avisar();
    }
    co_return textoDe(fallo, pedido);
  }

  // The server first, then the maps: `sinServidor` in the demo workspace,
  // else the request; `alConfirmar` applies its answer. A failure has
  // nothing to undo and answers its text.
  template <typename T>
  Task<std::optional<std::string>> primeroElServidor(PedidoDeAccion<T> pedido, std::string sinServidor) const {
    if (!conServidor_) co_return sinServidor;
    AliveToken vivo = dueno_.token();
    std::exception_ptr fallo = co_await intentarCon(vivo, pedido);
    if (!fallo) co_return std::nullopt;
    co_return textoDe(fallo, pedido);
  }

  // Starts the request and does not wait for it; a failure is only logged
  // and the local change stays. Nothing in the demo workspace.
  template <typename T>
  void sinEsperar(PedidoDeAccion<T> pedido) const {
    if (!conServidor_) return;
    std::string etiqueta = pedido.etiqueta;
    spawn(ignorarFallo(intentarCon(dueno_.token(), std::move(pedido))), std::move(etiqueta));
  }

  // The request alone, for an action whose failure needs more than an undo
  // (a reload it awaits): the error after logging it, none on success (the
  // answer applied while the owner lives). Never call it in the demo
  // workspace.
  template <typename T>
  Task<std::exception_ptr> intentar(PedidoDeAccion<T> pedido) const {
    return intentarCon(dueno_.token(), std::move(pedido));
  }

  // The failure text of an error for this action.
  template <typename T>
  static std::string textoDe(const std::exception_ptr& fallo, const PedidoDeAccion<T>& pedido) {
    if (pedido.redactar) return pedido.redactar(fallo);
    return redactarFallo(fallo, pedido.textoBase, pedido.redaccion);
  }

 private:
  template <typename T>
  static Task<std::exception_ptr> intentarCon(AliveToken vivo, PedidoDeAccion<T> pedido) {
    std::exception_ptr fallo;
    using Respuesta = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Respuesta> respuesta;
    try {
      if constexpr (std::is_void_v<T>) {
        co_await pedido.pedir();
        respuesta.emplace(true);
      } else {
        respuesta.emplace(co_await pedido.pedir());
      }
    } catch (...) {
      fallo = std::current_exception();
    }
    if (fallo) {
      debugLog(pedido.etiqueta, pedido.registro + ": " + textoDelError(fallo));
      co_return fallo;
    }
    // Applying the answer is outside the request's failure: a confirmed
    // change is never undone.
    if (vivo && pedido.alConfirmar) {
      if constexpr (std::is_void_v<T>) {
        pedido.alConfirmar();
      } else {
        pedido.alConfirmar(std::move(*respuesta));
      }
    }
    co_return nullptr;
  }

  static Task<> ignorarFallo(Task<std::exception_ptr> intento) { co_await intento; }

  const Alive& dueno_;
  bool conServidor_;
  std::function<void()> avisar_;
};

}  // namespace zavilo
