#pragma once
// The upload progress of each message being uploaded, as a value from 0.0 to
// 1.0 that the message's bubble listens to.

#include <map>
#include <memory>
#include <string>

#include "core/runtime/notifier.h"

namespace zavilo {

class ProgresoDeSubidas {
 public:
  using Barra = ValueNotifier<double>;

  // The progress of a message, or nullptr when it has none.
  std::shared_ptr<Barra> de(const std::string& id) const;
  // Sets the progress, clamped to 0.0..1.0, creating it on first use.
  void poner(const std::string& id, double fraccion);
  // Forgets a message's progress and hands it back: a screen may still hold it.
  std::shared_ptr<Barra> terminar(const std::string& id);
  void cerrar() { barras_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<Barra>> barras_;
};

}  // namespace zavilo
