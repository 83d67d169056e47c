/*
 * Lets the user select a screen region with an external tool while our own window is out of the
 * way. `captureSystemRegion` runs the sequence: minimise, wait, choose a tool, run it, read the
 * PNG, then restore the window and delete the file. The window is handled in two ways one after
 * the other, a KWin script over D-Bus and `xdotool`, and a failure in either is tolerated because
 * the other may be the one that works on this desktop. Errors in the capture itself are logged and
 * become an empty result.
 */
#include "features/multimedia/services/captura_de_region.h"

#include <sstream>
#include <stdexcept>
#include <system_error>

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/lectura_de_archivos.h"

namespace zavilo {
namespace fs = std::filesystem;

namespace {

// Compared with the window's `resourceClass` inside a single-quoted script string, so it must
// equal the class the window really has and contain no quote.
constexpr const char* kClase = "com.zavilo.zavilo";

// Text made up of blanks alone gives an empty string; without that early return, `substr` would be
// called with `npos` and throw.
std::string recortar(const std::string& texto) {
  const auto a = texto.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  const auto b = texto.find_last_not_of(" \t\r\n");
  return texto.substr(a, b - a + 1);
}

void borrar(const fs::path& ruta) {
  std::error_code error;
  fs::remove(ruta, error);
}

// Arguments stay separate items, so a path with spaces needs no quoting. The flags ask each tool
// for an interactive region and name the output file.
std::vector<std::string> argumentosDe(const std::string& programa, const fs::path& destino) {
  if (programa == "spectacle") return {"spectacle", "-r", "-b", "-o", destino.string()};
  if (programa == "gnome-screenshot") return {"gnome-screenshot", "-a", "-f", destino.string()};
  return {programa, "-s", destino.string()};  // maim and scrot
}

// The capture's bytes, read off the main loop.
Task<std::vector<std::uint8_t>> leerCaptura(fs::path destino) {
  try {
    co_return co_await leerArchivoEnSegundoPlano(destino.string());
  } catch (const std::system_error&) {
    // A tool can exit with 0 and still leave no file; the read error then becomes this clearer
    // message.
    throw std::runtime_error("Captured image file was not found");
  }
}

}  // namespace

const std::vector<std::string>& ScreenshotService::programas() {
  // The order is the preference, and the first entry doubles as the fallback in `elegirPrograma`.
  static const std::vector<std::string> lista{"spectacle", "gnome-screenshot", "maim", "scrot"};
  return lista;
}

ScreenshotService::ScreenshotService(Opciones opciones) : opciones_(std::move(opciones)) {
  if (!opciones_.reloj) opciones_.reloj = &Clock::system();
  if (!opciones_.ejecutar) opciones_.ejecutar = ejecutarProceso;
}

// KWin renamed `clientList` and `activeClient` to `windowList` and `activeWindow`, so the script
// tests which names exist. Both variants share the loop's opening, and each must close it with its
// own brace.
std::string ScreenshotService::scriptDeVentana(bool restaurar) {
  std::string s =
      "var ventanas = typeof workspace.windowList === 'function' ? workspace.windowList()\n"
      "    : (typeof workspace.clientList === 'function' ? workspace.clientList() : []);\n"
      "for (var i = 0; i < ventanas.length; i++) {\n"
      "  var v = ventanas[i];\n"
      "  if (v.resourceClass !== '" + std::string(kClase) + "') continue;\n";
  if (!restaurar) return s + "  v.minimized = true;\n}\n";
  return s +
         "  v.minimized = false;\n"
         "  if ('activeWindow' in workspace) workspace.activeWindow = v;\n"
         "  else if ('activeClient' in workspace) workspace.activeClient = v;\n"
         "}\n";
}

fs::path ScreenshotService::nombre(const std::string& prefijo, const std::string& extension) const {
  // The clock is read on each call: prefix `zavilo_crop_` at 1700 ms with `.png` gives
  // `zavilo_crop_1700.png`. Callers keep the path instead of asking for it twice.
  return opciones_.carpeta / (prefijo + std::to_string(opciones_.reloj->nowMs()) + extension);
}

Task<> ScreenshotService::cargarScript(bool restaurar) {
  const fs::path archivo = nombre(restaurar ? "zavilo_rest_" : "zavilo_min_", ".js");
  try {
    const std::string texto = scriptDeVentana(restaurar);
    escribirPrivado(archivo, std::vector<std::uint8_t>(texto.begin(), texto.end()));
    // Kept in a variable because unloading must use the very name given when loading.
    const std::string nombreDelScript = (restaurar ? "zavilo_rest_" : "zavilo_min_") + std::to_string(opciones_.reloj->nowMs());
    auto carga = co_await opciones_.ejecutar({"busctl", "--user", "call", "org.kde.KWin", "/Scripting",
                                              "org.kde.kwin.Scripting", "loadScript", "ss", archivo.string(),
                                              nombreDelScript});
    // `busctl` prints the type before the value: a reply `i 7` splits into `i` and `7`, and the
    // object to run is `/Scripting/Script7`. With a failed call or fewer than two words, there is
    // nothing to run or unload.
    std::vector<std::string> partes;
    std::istringstream palabras(recortar(carga.salida));
    for (std::string p; std::getline(palabras, p, ' ');) partes.push_back(p);
    if (carga.codigo == 0 && partes.size() >= 2) {
      co_await opciones_.ejecutar({"busctl", "--user", "call", "org.kde.KWin", "/Scripting/Script" + partes[1],
                                   "org.kde.kwin.Script", "run"});
      // Unloaded after running, so scripts do not pile up in KWin with each capture.
      co_await opciones_.ejecutar({"busctl", "--user", "call", "org.kde.KWin", "/Scripting",
                                   "org.kde.kwin.Scripting", "unloadScript", "s", nombreDelScript});
    }
  } catch (...) {
    debugLog(restaurar ? "DBus window restoration failed or was skipped: " : "DBus window minimization failed or was skipped: ",
             describeError(std::current_exception()));
  }
  // Reached after success and failure alike, and not before the run, since KWin was given the path
  // rather than the text.
  borrar(archivo);
}

Task<> ScreenshotService::xdotool(const char* accion) {
  auto id = opciones_.idDeVentana ? opciones_.idDeVentana() : std::nullopt;
  // Only our own window, by its id: never whichever window is active.
  if (!id) co_return;
  try {
    co_await opciones_.ejecutar({"xdotool", accion, *id});
  } catch (...) {
  }
}

// A failing `which` just moves on to the next name. When none is found the first is returned
// anyway, and the attempt to run it then fails inside the caller's `try`.
Task<std::string> ScreenshotService::elegirPrograma() {
  for (const auto& programa : programas()) {
    try {
      auto r = co_await opciones_.ejecutar({"which", programa});
      if (r.codigo == 0) co_return programa;
    } catch (...) {
    }
  }
  co_return programas().front();
}

// Undoes both ways of minimising, as the code does not know which one took effect.
Task<> ScreenshotService::restaurar() {
  co_await cargarScript(true);
  co_await xdotool("windowactivate");
}

Task<std::optional<std::vector<std::uint8_t>>> ScreenshotService::captureSystemRegion() {
  fs::path destino;
  bool minimizada = false;
  std::optional<std::vector<std::uint8_t>> png;
  try {
    crearCarpetaPrivada(opciones_.carpeta);
    destino = nombre("zavilo_crop_", ".png");
    // Set before the first attempt, so a failure halfway still restores the window. If creating
    // the folder throws, it stays false and the window is left as it was.
    minimizada = true;
    co_await cargarScript(false);
    co_await xdotool("windowminimize");
    // Gives the desktop time to finish hiding the window; otherwise it could still appear in the
    // picture.
    co_await sleepFor(*opciones_.reloj, kEsperaTrasMinimizar);
    const std::string programa = co_await elegirPrograma();
    auto r = co_await opciones_.ejecutar(argumentosDe(programa, destino));
    if (r.codigo != 0) throw std::runtime_error("Screenshot tool exited with code " + std::to_string(r.codigo));
    png = co_await leerCaptura(destino);
  } catch (...) {
    debugLog("Error during regional screenshot capture: ", describeError(std::current_exception()));
    png.reset();
  }
  // The window comes back and the capture file goes, whatever happened.
  if (minimizada) co_await restaurar();
  if (!destino.empty()) borrar(destino);
  co_return png;
}

}  // namespace zavilo
