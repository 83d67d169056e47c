/*
 * Turns search state, pin expiry, wallpaper maps and recording levels into plain values that a
 * view can paint or schedule. The functions keep nothing between calls; the only state is the
 * expiry remembered by VencimientoProgramado, which tells a rebuild whether its timer still fits.
 * Missing or malformed input gives an empty result or a default rather than an error.
 */
#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"

#include <algorithm>
#include <cmath>

#include "core/utils/curvas.h"
#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/busqueda_en_chat.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"

namespace zavilo::barras {

VistaDeBusqueda vistaDeBusqueda(const BusquedaEnChat& busqueda) {
  VistaDeBusqueda vista;
  // A blank query returns the defaults: no count and inactive arrows, whatever hits the search
  // still holds.
  if (trim(busqueda.consulta()).empty()) return vista;
  vista.conConteo = true;
  const auto total = busqueda.aciertos().size();
  vista.flechasActivas = total > 0;
  // The focus counts from zero, so the first of five hits reads "1/5". The separate zero case
  // avoids showing "1/0".
  vista.conteo = total == 0 ? "0" : std::to_string(busqueda.foco() + 1) + "/" + std::to_string(total);
  return vista;
}

std::optional<std::string> idEnPosicion(const Json& messages, std::optional<int> indice) {
  // The order matters: the index is read only once it is known to exist, and the element is
  // fetched only after the range is settled.
  if (!indice || *indice < 0 || !messages.is_array() || static_cast<std::size_t>(*indice) >= messages.size())
    return std::nullopt;
  const Json& message = messages[static_cast<std::size_t>(*indice)];
  if (!message.is_object()) return std::nullopt;
  const Json* id = json::find(message, "id");
  return id ? json::asString(*id) : std::nullopt;
}

std::string textoEnUnaLinea(std::string_view texto) {
  std::string linea(texto);
  std::replace(linea.begin(), linea.end(), '\n', ' ');
  return linea;
}

Millis esperaHastaVencer(std::int64_t venceMs, std::int64_t ahoraMs) {
  // A pin already past its expiry waits 0 ms instead of a negative time. With 60,000 ms left the
  // wait is 60,000; with three days left it is capped at 86,400,000.
  const Millis falta{std::max<std::int64_t>(0, venceMs - ahoraMs)};
  return std::min(falta, kEsperaMaximaDeFijado);
}

// Two absent expiries compare equal, so rebuilding without a pin reports no change. After olvidar,
// the same expiry counts as new again.
bool VencimientoProgramado::cambia(std::optional<std::int64_t> vence) {
  if (vence == programado_) return false;
  programado_ = vence;
  return true;
}

std::vector<EntradaDeFijado> menuDeFijado(bool puedeDesfijar) {
  std::vector<EntradaDeFijado> menu{{"ir", "Ir al mensaje", "barra-mensaje-fijado-ir"}};
  if (puedeDesfijar) menu.push_back({"desfijar", "Desfijar", "barra-mensaje-fijado-desfijar"});
  return menu;
}

Fondo fondoDe(const std::optional<Json>& mapa) {
  Fondo fondo;
  if (!mapa || !mapa->is_object()) return fondo;
  const std::string tipo = json::text(*mapa, "type");
  const Json* valor = json::find(*mapa, "value");
  const std::string texto = valor ? json::asString(*valor).value_or("") : "";
  // An image with a missing, empty or non-text value matches neither branch and stays the default,
  // whereas a colour is accepted even with an empty key.
  if (tipo == "image" && !texto.empty()) {
    fondo.tipo = Fondo::Tipo::imagen;
    fondo.imagen = texto;
  } else if (tipo == "color") {
    fondo.tipo = Fondo::Tipo::color;
    fondo.clave = texto;
  }
  return fondo;
}

Argb colorDeClaveDeFondo(std::string_view clave, Argb fondoDePagina) {
  // A sample without a colour is passed over even if its key matches, which leads to the page
  // background.
  for (const MuestraDeFondo& muestra : muestrasDeFondo()) {
    if (muestra.clave == clave && muestra.color) return *muestra.color;
  }
  return fondoDePagina;
}

// Brightness is not measured here: the page counts as light when inkOn picks the same ink for it
// as for white.
Argb colorPredeterminado(Argb fondoDePagina, std::optional<Argb> fondoDeChatDelTema) {
  if (fondoDeChatDelTema) return *fondoDeChatDelTema;
  // Dark ink reads on light pages only.
  const bool claro = ZaviloColors::inkOn(fondoDePagina) == ZaviloColors::inkOn(0xFFFFFFFF);
  return FondoDeChat::predeterminado(claro ? Brillo::claro : Brillo::oscuro).color;
}

std::vector<BarraEnVivo> barrasEnVivo(const std::vector<double>& niveles, double ancho, double alto) {
  // The lower bound of zero comes before the cast, because converting a negative double to an
  // unsigned type is undefined.
  const auto caben = static_cast<std::size_t>(std::max(0.0, std::floor(ancho / kPasoDeBarraEnVivo)));
  const std::size_t n = std::min(caben, niveles.size());
  std::vector<BarraEnVivo> barras;
  barras.reserve(n);
  // With a width of 23 and ten levels, four bars fit and start at 3, 8, 13 and 18, showing the
  // last four levels, oldest first.
  const double inicio = ancho - kPasoDeBarraEnVivo * static_cast<double>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double nivel = niveles[niveles.size() - n + i];
    // NaN is caught first, since clamp would not bring it into range. In a height of 40, a level
    // of 0 still gives a bar 2 high, placed at y = 19.
    const double h = (std::isnan(nivel) ? 0.05 : std::clamp(nivel, 0.05, 1.0)) * alto;
    barras.push_back({inicio + kPasoDeBarraEnVivo * static_cast<double>(i), (alto - h) / 2, kAnchoDeBarraEnVivo, h});
  }
  return barras;
}

double opacidadDelPunto(std::int64_t transcurridoMs) {
  // The time folds into a 1,200 ms cycle that climbs and then descends: 300 gives 300, 600 gives
  // 600 and 900 gives 300 again. A negative time counts as 0.
  const std::int64_t ciclo = std::max<std::int64_t>(0, transcurridoMs) % (2 * kMedioPulsoMs);
  const std::int64_t avance = ciclo <= kMedioPulsoMs ? ciclo : 2 * kMedioPulsoMs - ciclo;
  return std::clamp(curvaEaseInOut(static_cast<double>(avance) / kMedioPulsoMs), 0.0, 1.0);
}

}  // namespace zavilo::barras
