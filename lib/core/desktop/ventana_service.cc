/*
 * Puts the window back where the last run left it and stores its placement after changes. The
 * placement travels as one line of text: at start it is decoded, tested against the current
 * displays and applied, and later events start a timer whose end encodes it again. The free
 * functions do the parsing and geometry without touching the window, while the service holds the
 * timer and the last known normal bounds, which stand in while the window is maximised.
 */
#include "core/desktop/ventana_service.h"

#include "core/runtime/debug_log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace zavilo {
namespace {

constexpr double kSolapeMinimoAncho = 120;
constexpr double kSolapeMinimoAlto = 80;
constexpr Millis kEsperaDeGuardado{500};

// The whole text as one real number, or nothing.
std::optional<double> numero(const std::string& texto) {
  // Decimal notation only: no blanks, hexadecimal, infinities or NaN.
  if (texto.empty() || texto.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  const char* inicio = texto.c_str();
  char* fin = nullptr;
  const double valor = std::strtod(inicio, &fin);
  // `strtod` stops at the first character it cannot use: "1-2" passes the character test but ends
  // after "1", so it is refused here.
  if (fin != inicio + texto.size()) return std::nullopt;
  return valor;
}

plugins::Limites areaVisible(const plugins::Pantalla& pantalla) {
  if (pantalla.visible) return *pantalla.visible;
  // A display without a work area counts from the origin with its full size.
  return {0, 0, pantalla.completa.width(), pantalla.completa.height()};
}

}  // namespace

std::string codificarVentana(const plugins::Limites& limites, bool maximizada) {
  // Edges are turned into a position and a size: left 10.5, top 20, right 810.5 and bottom 620,
  // not maximised, give "11,20,800,600,0".
  const auto entero = [](double valor) { return std::to_string(static_cast<long long>(std::round(valor))); };
  return entero(limites.left) + "," + entero(limites.top) + "," + entero(limites.width()) + "," +
         entero(limites.height()) + "," + (maximizada ? "1" : "0");
}

std::optional<VentanaGuardada> decodificarVentana(const std::optional<std::string>& texto) {
  // Absent text becomes an empty string, whose single empty part is refused by `numero`.
  const std::string entrada = texto.value_or("");
  std::vector<double> partes;
  std::size_t desde = 0;
  while (true) {
    const std::size_t coma = entrada.find(',', desde);
    // After the last comma `coma` is npos, and `substr` cuts the oversized length down to the rest
    // of the text.
    const std::optional<double> valor = numero(entrada.substr(desde, coma - desde));
    if (!valor) return std::nullopt;
    partes.push_back(*valor);
    if (coma == std::string::npos) break;
    desde = coma + 1;
  }
  // A trailing comma never gets this far, because the empty part after it is not a number.
  if (partes.size() != 5) return std::nullopt;
  // The size is turned back into edges: "100,50,800,600,1" gives right 900 and bottom 650,
  // maximised. A last number other than 1 means not maximised.
  return VentanaGuardada{{partes[0], partes[1], partes[0] + partes[2], partes[1] + partes[3]}, partes[4] == 1};
}

std::optional<plugins::Limites> limitesARestaurar(const plugins::Limites& limites,
                                                  const std::vector<plugins::Limites>& pantallas) {
  // Written so that NaN fails every comparison.
  if (!(limites.left < limites.right) || !(limites.top < limites.bottom)) return std::nullopt;
  // Only the right and bottom edges grow, so the top left corner stays: a window 300 wide at 1800
  // now ends at 2200.
  const plugins::Limites ampliados{limites.left, limites.top,
                                   limites.left + std::max(limites.width(), kAnchoMinimoDeVentana),
                                   limites.top + std::max(limites.height(), kAltoMinimoDeVentana)};
  for (const plugins::Limites& pantalla : pantallas) {
    // The overlap is negative when the two lie apart. On a display from 0 to 1920, that window at
    // 1800 overlaps by 120 and passes; at 1801 it has 119 and fails.
    const double ancho = std::min(ampliados.right, pantalla.right) - std::max(ampliados.left, pantalla.left);
    const double alto = std::min(ampliados.bottom, pantalla.bottom) - std::max(ampliados.top, pantalla.top);
    // Both limits must hold on the same display; parts on two displays are not added together.
    if (ancho >= kSolapeMinimoAncho && alto >= kSolapeMinimoAlto) return ampliados;
  }
  return std::nullopt;
}

VentanaService::VentanaService(plugins::WindowManager& ventana, plugins::DisplayList& pantallas,
                               Preferences& preferencias, Clock& reloj)
    : ventana_(ventana), pantallas_(pantallas), preferencias_(preferencias), reloj_(reloj) {}

VentanaService::~VentanaService() {
  if (escuchando_) ventana_.removeListener(*this);
}

void VentanaService::init() {
  if (iniciado_) return;
  // Set before the window calls, so a start that throws is not repeated by a second call.
  iniciado_ = true;
  ventana_.ensureInitialized();
  ventana_.setTitle("Zavilo");
  ventana_.setMinimumSize(kAnchoMinimoDeVentana, kAltoMinimoDeVentana, ventana_.devicePixelRatio());
  try {
    restaurar();
  } catch (const std::exception& error) {
    debugLog("", std::string("No se pudo restaurar la ventana: ") + error.what());
  }
  // Listening begins after the restore, so events delivered while it runs do not schedule a save.
  ventana_.addListener(*this);
  escuchando_ = true;
}

void VentanaService::restaurar() {
  const std::optional<VentanaGuardada> guardada = decodificarVentana(preferencias_.getString(kClaveVentana));
  if (!guardada) return;
  std::vector<plugins::Limites> areas;
  for (const plugins::Pantalla& pantalla : pantallas_.getAllDisplays()) areas.push_back(areaVisible(pantalla));
  const std::optional<plugins::Limites> limites = limitesARestaurar(guardada->limites, areas);
  if (!limites) return;
  // Remembered before maximising, so `guardar` has normal bounds to store even if the window stays
  // maximised for the whole run.
  normales_ = *limites;
  ventana_.setBounds(*limites);
  if (guardada->maximizada) ventana_.maximize();
}

// Assigning the new timer drops the pending one: events at 0, 200 and 400 ms lead to one save at
// 900 ms.
void VentanaService::programarGuardado() {
  // Only the last event of a burst saves.
  guardado_ = reloj_.startTimer(kEsperaDeGuardado, [this] { guardar(); });
}

void VentanaService::guardar() {
  try {
    const bool maximizada = ventana_.isMaximized();
    // A maximised window keeps the normal bounds from before, not the screen's.
    if (!maximizada) normales_ = ventana_.getBounds();
    // Still empty when no placement was restored and the window has been maximised at each save so
    // far; there are no normal bounds to store then.
    if (!normales_) return;
    preferencias_.setString(kClaveVentana, codificarVentana(*normales_, maximizada));
  } catch (const std::exception&) {
    // A placement that is not saved is only a lost convenience.
  }
}

}  // namespace zavilo
