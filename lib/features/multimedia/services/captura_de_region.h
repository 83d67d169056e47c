#pragma once
// A region of the screen captured through the desktop's own tools: the
// window is minimised (a KWin script over busctl, and xdotool on our own
// window's id), the first installed capture program lets the user select a
// region into a file of our private folder, and the window always comes back,
// whether the capture was done, cancelled or failed. Every program gets an
// argument vector; no shell is involved.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/procesos.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/temporales_privados.h"

namespace zavilo {

class ScreenshotService {
 public:
  using Ejecutar = std::function<Task<ResultadoDeProceso>(std::vector<std::string> argv)>;

  struct Opciones {
    Clock* reloj = nullptr;  // the system clock when none
    // The private folder (made 0700) of the capture and the scripts.
    std::filesystem::path carpeta;
    // Our own window's X11 id in decimal; none when it has none (Wayland).
    std::function<std::optional<std::string>()> idDeVentana;
    Ejecutar ejecutar;  // ejecutarProceso when empty
  };

  static constexpr Millis kEsperaTrasMinimizar{350};
  // The capture programs in order of preference.
  static const std::vector<std::string>& programas();

  explicit ScreenshotService(Opciones opciones);

  // The PNG of the region the user selected; none on any failure or cancel.
  Task<std::optional<std::vector<std::uint8_t>>> captureSystemRegion();

  // The KWin script that sets `minimized` on our window (matched by its
  // resource class only), and restores and activates it when `restaurar`.
  static std::string scriptDeVentana(bool restaurar);

 private:
  std::filesystem::path nombre(const std::string& prefijo, const std::string& extension) const;
  Task<> cargarScript(bool restaurar);
  Task<std::string> elegirPrograma();
  Task<> xdotool(const char* accion);
  Task<> restaurar();

  Opciones opciones_;
};

}  // namespace zavilo
