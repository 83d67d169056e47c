#pragma once
// The cancel handle of one upload. Copies share the one handle: a send job
// keeps a copy to cancel on the user's behalf while the upload holds
// another. It is cancelled at most once; a new attempt needs a new handle.

#include <memory>

typedef struct _GCancellable GCancellable;

namespace zavilo {

class CorteDeSubida {
 public:
  CorteDeSubida();

  // Cancels the upload on the user's behalf. `porUsuario` is set before the
  // cancellation runs, so the failure it causes always finds it set. A
  // second call, or a call after the watchdog cut, does nothing.
  void cortar();
  // true once the user cancelled.
  bool porUsuario() const;
  bool cortado() const;

  // The watchdog's cut for lack of progress; `porUsuario` stays false.
  void cortarPorFaltaDeAvance();
  // The cancellation token the transfer listens to.
  GCancellable* cancellable() const;

 private:
  struct Estado;
  std::shared_ptr<Estado> estado_;
};

}  // namespace zavilo
