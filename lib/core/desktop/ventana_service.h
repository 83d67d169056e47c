#pragma once
// The application window's placement: title and minimum size at start, the
// bounds and maximised state of the last run put back when they still fit on
// a display, and saved again (debounced) whenever the window moves, is
// resized, maximised or restored.

#include "core/preferences/preferences.h"
#include "core/runtime/clock.h"
#include "plugins/display_list/display_list.h"
#include "plugins/window_manager/window_manager.h"

#include <optional>
#include <string>
#include <vector>

namespace zavilo {

inline constexpr const char* kClaveVentana = "zavilo_ventana";
inline constexpr double kAnchoMinimoDeVentana = 400;
inline constexpr double kAltoMinimoDeVentana = 560;

// A saved placement: the normal bounds and whether the window was maximised.
struct VentanaGuardada {
  plugins::Limites limites;
  bool maximizada = false;
};

// "x,y,w,h,m": whole logical pixels (halves away from zero), m is 1 or 0.
std::string codificarVentana(const plugins::Limites& limites, bool maximizada);
// Nothing unless the text is exactly five numbers.
std::optional<VentanaGuardada> decodificarVentana(const std::optional<std::string>& texto);
// The bounds widened to the minimum size, when at least 120 x 80 of them lie
// on one of `pantallas`; nothing otherwise. Never moved into a display.
std::optional<plugins::Limites> limitesARestaurar(const plugins::Limites& limites,
                                                  const std::vector<plugins::Limites>& pantallas);

// Prepares the window once and keeps its placement saved.
class VentanaService : public plugins::OyenteDeVentana {
 public:
  VentanaService(plugins::WindowManager& ventana, plugins::DisplayList& pantallas, Preferences& preferencias,
                 Clock& reloj = Clock::system());
  ~VentanaService() override;
  VentanaService(const VentanaService&) = delete;
  VentanaService& operator=(const VentanaService&) = delete;

  // Title, minimum size, restore, then listens. A second call does nothing.
  // A failed restore is only logged; failures before it reach the caller.
  void init();

  void onWindowMoved() override { programarGuardado(); }
  void onWindowResized() override { programarGuardado(); }
  void onWindowMaximize() override { programarGuardado(); }
  void onWindowUnmaximize() override { programarGuardado(); }

 private:
  void restaurar();
  void programarGuardado();
  void guardar();

  plugins::WindowManager& ventana_;
  plugins::DisplayList& pantallas_;
  Preferences& preferencias_;
  Clock& reloj_;
  bool iniciado_ = false;
  bool escuchando_ = false;
  Timer guardado_;
  std::optional<plugins::Limites> normales_;
};

}  // namespace zavilo
