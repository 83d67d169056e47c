#pragma once
// Views that rebuild only when what they show changed: `EscuchaFina` when a
// fine-grained channel of the controller announces a change for its key (or
// for everyone), or when a selected value of a broader notifier changes;
// `SoloSiCambia` when its list of dependencies differs from the last build's.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtkmm/box.h>

#include "core/navegacion/navegador.h"
#include "core/runtime/alive.h"
#include "features/workspace/presentation/controllers/aviso_fino.h"

namespace zavilo {

// Holds one built child and swaps it for a new one.
class ContenidoReconstruible : public Gtk::Box {
 public:
  using Constructor = std::function<Gtk::Widget&()>;
  explicit ContenidoReconstruible(Constructor constructor) : constructor_(std::move(constructor)) {}

  void reconstruir();
  int construcciones() const { return construcciones_; }

 private:
  Constructor constructor_;
  Gtk::Widget* actual_ = nullptr;
  int construcciones_ = 0;
};

template <typename V = std::monostate>
class EscuchaFina : public ContenidoReconstruible {
 public:
  // The key this view cares about on a channel, or none (then only changes
  // announced for everyone concern it).
  using ClaveDe = std::function<std::optional<std::string>()>;
  using Canales = std::map<AvisoFino*, ClaveDe>;

  EscuchaFina(Canales canales, Constructor constructor, Notifier* base = nullptr,
              std::function<V()> selector = nullptr)
      : ContenidoReconstruible(std::move(constructor)) {
    set_name("escucha-fina");
    ponerEntradas(std::move(canales), base, std::move(selector));
    construir();
  }

  // New inputs: the same base and the same channels keep their subscriptions
  // (the new key functions are read at the next notice); otherwise every
  // subscription is made anew.
  void ponerEntradas(Canales canales, Notifier* base, std::function<V()> selector) {
    bool mismos = base == base_ && canales.size() == escuchas_.size();
    for (const auto& [canal, clave] : canales) mismos = mismos && escuchas_.count(canal);
    canales_ = std::move(canales);
    selector_ = std::move(selector);
    if (mismos) return;
    escuchas_.clear();
    escuchaBase_.disconnect();
    base_ = base;
    if (base_) escuchaBase_ = base_->addListener([this] { alCambiarLaBase(); });
    for (const auto& [canal, clave] : canales_) {
      AvisoFino* aviso = canal;
      escuchas_.emplace(aviso, aviso->addListener([this, aviso] { alAvisar(*aviso); }));
    }
  }

 private:
  void alAvisar(const AvisoFino& aviso) {
    auto it = canales_.find(const_cast<AvisoFino*>(&aviso));
    if (it == canales_.end() || !it->second) return;
    const std::optional<std::string> clave = it->second();
    if (clave ? aviso.afectaA(*clave) : aviso.paraTodos()) construir();
  }

  void alCambiarLaBase() {
    if (!selector_) return;
    if (selector_() != ultimo_) construir();
  }

  void construir() {
    if (selector_) ultimo_ = selector_();
    reconstruir();
  }

  Canales canales_;
  std::map<AvisoFino*, ScopedConnection> escuchas_;
  Notifier* base_ = nullptr;
  ScopedConnection escuchaBase_;
  std::function<V()> selector_;
  std::optional<V> ultimo_;
};

// Builds again only when `mostrar` gets dependencies that differ from the
// last build's, or after the theme (the inherited style) changed.
template <typename D>
class SoloSiCambia : public ContenidoReconstruible {
 public:
  explicit SoloSiCambia(Constructor constructor) : ContenidoReconstruible(std::move(constructor)) {
    set_name("solo-si-cambia");
    signal_style_updated().connect([this] { guardadas_.reset(); });
  }

  void mostrar(std::vector<D> dependencias) {
    if (guardadas_ && *guardadas_ == dependencias) return;
    guardadas_ = std::move(dependencias);
    reconstruir();
  }

 private:
  std::optional<std::vector<D>> guardadas_;
};

}  // namespace zavilo
