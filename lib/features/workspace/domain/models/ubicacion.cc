/*
 * Reads, checks and formats a shared point, and does the tile maths for showing it at zoom 16. A
 * point comes from a JSON map or from the fallback text. textoDeUbicacion writes that text and
 * desdeTexto parses it, so the prefix, the link layout and the number format must stay in step
 * between them. Both fromMap and desdeTexto finish with valida, so a point they return is within
 * range.
 */
#include "features/workspace/domain/models/ubicacion.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr std::string_view kPrefijo = "Ubicación:";
constexpr std::size_t kMaxDireccion = 300;
// A larger radius is left out of the payload, while the rest of the location is still sent.
constexpr double kMaxPrecisionEnviada = 100000;
constexpr double kTeselasPorEje = 65536;  // 2^16, zoom 16
// The latitude where the square Web Mercator map ends; without this bound, y would grow towards
// infinity near the poles.
constexpr double kLatitudMercator = 85.05112878;

// The map site without a trailing slash, however the build spelled it.
std::string_view mapSite() {
  std::string_view site = ZAVILO_MAP_BASE_URL;
  while (!site.empty() && site.back() == '/') site.remove_suffix(1);
  return site;
}

// Six decimals, halves away from zero; what the payload sends and the link shows.
double redondeado(double value) { return std::round(value * 1e6) / 1e6 + 0.0; }

// The value with `decimals` digits after the point, independent of the locale.
std::string fixed(double value, int decimals) {
  // The largest double has 309 digits before the point, so this holds any value with its sign and
  // the few decimals asked for here.
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string coordenada(double value) {
  // The + 0.0 in redondeado turns a negative zero into plain zero, so -0.0000001 prints as "0" and
  // not "-0".
  const double r = redondeado(value);
  if (!std::isfinite(r)) return std::isnan(r) ? "NaN" : r > 0 ? "Infinity" : "-Infinity";
  // Whole values leave early, because stripping zeros from "40.000000" would leave "40." with a
  // bare point. Others lose just their trailing zeros: 40.5 goes from "40.500000" to "40.5".
  if (r == std::trunc(r)) return fixed(r, 0);
  std::string out = fixed(r, 6);
  while (out.back() == '0') out.pop_back();
  return out;
}

// An address as records keep it: trimmed, repaired, at most 300 UTF-16 units
// (cut on a character boundary), never empty.
std::optional<std::string> direccionLimpia(std::string_view text) {
  std::string_view trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  // Repaired before cutting, so the limit applies to the text that is really kept.
  std::string repaired = utf16::sanearUtf16(trimmed);
  std::string cut(utf16::cutAt(repaired, kMaxDireccion));
  if (cut.empty()) return std::nullopt;
  return cut;
}

// Length of "-?\d+(\.\d+)?" at the start of `s`, or 0.
std::size_t numberLength(std::string_view s) {
  // Counts the digits from a position on; a position at the end of the text gives 0.
  auto digits = [&](std::size_t from) {
    std::size_t i = from;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - from;
  };
  std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  std::size_t whole = digits(i);
  if (whole == 0) return 0;
  i += whole;
  // The point is taken only when a digit follows: "-3.70#map" gives 5, while "5.&" gives 1.
  if (i < s.size() && s[i] == '.') {
    std::size_t fraction = digits(i + 1);
    if (fraction > 0) i += 1 + fraction;
  }
  return i;
}

std::optional<double> parseNumber(std::string_view s) {
  // g_ascii_strtod needs a terminated string, which a view does not promise. It reads a decimal
  // point whatever the locale, so the result does not change with the desktop's language.
  std::string copy(s);
  char* end = nullptr;
  double value = g_ascii_strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct Enlace {
  std::size_t start;
  double lat;
  double lng;
};

// The first web-map link in the text: the site, "/?mlat=", a number,
// "&mlon=", a number (whatever follows is part of the link).
std::optional<Enlace> buscarEnlace(std::string_view text) {
  const std::string head = std::string(mapSite()) + "/?mlat=";
  constexpr std::string_view kLng = "&mlon=";
  // A candidate with a broken shape is skipped and the search resumes one byte later, so a proper
  // link further on is still found.
  for (std::size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at + 1)) {
    std::string_view rest = text.substr(at + head.size());
    std::size_t latLength = numberLength(rest);
    if (latLength == 0 || rest.substr(latLength, kLng.size()) != kLng) continue;
    std::string_view lngText = rest.substr(latLength + kLng.size());
    std::size_t lngLength = numberLength(lngText);
    if (lngLength == 0) continue;
    auto lat = parseNumber(rest.substr(0, latLength));
    auto lng = parseNumber(lngText.substr(0, lngLength));
    // Digits that overflow a double end the search altogether instead of moving on to the next
    // candidate.
    if (!lat || !lng) return std::nullopt;
    return Enlace{at, *lat, *lng};
  }
  return std::nullopt;
}

}  // namespace

// Bad coordinates refuse the whole map, but an unusable accuracy or address is simply left unset.
std::optional<Ubicacion> Ubicacion::fromMap(const Json& map) {
  const Json* lat = json::find(map, "lat");
  const Json* lng = json::find(map, "lng");
  if (!lat || !lng || !lat->is_number() || !lng->is_number()) return std::nullopt;
  Ubicacion ubicacion;
  ubicacion.lat = lat->get<double>();
  ubicacion.lng = lng->get<double>();
  if (const Json* accuracy = json::find(map, "accuracy")) {
    auto metres = json::asReal(*accuracy);
    if (metres && *metres >= 0) ubicacion.accuracy = metres;
  }
  if (auto address = json::find(map, "address"); address && address->is_string())
    ubicacion.address = direccionLimpia(address->get<std::string>());
  if (!ubicacion.valida()) return std::nullopt;
  return ubicacion;
}

std::optional<Ubicacion> Ubicacion::deMensaje(const Json& messageMap) {
  const Json* location = json::find(messageMap, "location");
  // Once "location" is a map it decides alone: if its point is invalid the result is nothing, and
  // the text is not tried.
  if (location && location->is_object()) return fromMap(*location);
  const Json* text = json::find(messageMap, "text");
  if (json::text(messageMap, "type") == "location" && text && text->is_string())
    return desdeTexto(text->get<std::string>());
  return std::nullopt;
}

std::optional<Ubicacion> Ubicacion::desdeTexto(std::string_view text) {
  text = trim(text);
  if (!text.starts_with(kPrefijo)) return std::nullopt;
  auto enlace = buscarEnlace(text);
  if (!enlace) return std::nullopt;
  Ubicacion ubicacion;
  ubicacion.lat = enlace->lat;
  ubicacion.lng = enlace->lng;
  ubicacion.deTexto = true;
  // Whatever stands between the prefix and the link is the title that was written.
  std::string_view label = trim(text.substr(kPrefijo.size(), enlace->start - kPrefijo.size()));
  // textoDeUbicacion writes the coordinates as the title when there is no address, so a label
  // equal to them is not taken for one: "Ubicación: 40.5, -3.7" before a link to that point leaves
  // address empty. lat and lng must already be set for this comparison.
  if (!label.empty() && label != ubicacion.coordenadas()) ubicacion.address = direccionLimpia(label);
  if (!ubicacion.valida()) return std::nullopt;
  return ubicacion;
}

bool Ubicacion::valida() const {
  return std::isfinite(lat) && std::isfinite(lng) && lat >= -90 && lat <= 90 && lng >= -180 && lng <= 180;
}

Json Ubicacion::aPayload() const {
  Json out{{"lat", redondeado(lat)}, {"lng", redondeado(lng)}};
  // Rounded to whole metres: 35.4 is sent as 35, and 150000 is not sent.
  if (accuracy && std::isfinite(*accuracy) && *accuracy >= 0 && *accuracy <= kMaxPrecisionEnviada)
    out["accuracy"] = std::llround(*accuracy);
  if (address) out["address"] = *address;
  return out;
}

std::string Ubicacion::titulo() const { return address ? *address : coordenadas(); }

std::string Ubicacion::coordenadas() const { return coordenada(lat) + ", " + coordenada(lng); }

std::optional<std::string> Ubicacion::precisionLegible() const {
  if (!accuracy || !std::isfinite(*accuracy) || *accuracy < 0) return std::nullopt;
  if (*accuracy >= 1000) {
    // Rounds to tenths of a kilometre: 1234 / 100 is 12.34, rounded to 12, then / 10 gives 1.2,
    // shown as "1,2 km" after the point becomes a comma.
    std::string km = fixed(std::round(*accuracy / 100) / 10, 1);
    std::replace(km.begin(), km.end(), '.', ',');
    return "Precisión: " + km + " km";
  }
  return "Precisión: " + fixed(std::round(*accuracy), 0) + " m";
}

std::string Ubicacion::uriParaAbrir() const { return enlaceDeUbicacion(*this); }

std::string textoDeUbicacion(const Ubicacion& ubicacion) {
  return "Ubicación: " + ubicacion.titulo() + " " + enlaceDeUbicacion(ubicacion);
}

std::string enlaceDeUbicacion(const Ubicacion& ubicacion) {
  const std::string lat = coordenada(ubicacion.lat);
  const std::string lng = coordenada(ubicacion.lng);
  // buscarEnlace expects mlat first and &mlon= right after its number, so this order is part of
  // the format. The marker and the map centre use the same rounded texts.
  return std::string(mapSite()) + "/?mlat=" + lat + "&mlon=" + lng + "#map=17/" + lat + "/" + lng;
}

std::string vistaPreviaDeUbicacion(const std::optional<std::string>& address) {
  std::string_view trimmed = address ? trim(*address) : std::string_view();
  // An absent address and one made of blanks give the same short line.
  return trimmed.empty() ? "📍 Ubicación" : "📍 Ubicación: " + std::string(trimmed);
}

std::string resumenDeTextoDeUbicacion(std::string_view text) {
  text = trim(text);
  auto ubicacion = Ubicacion::desdeTexto(text);
  // A text that cannot be read as a location is shown as it is. One that can, but has no address,
  // is shortened to "Ubicación", which hides the coordinates and the link.
  if (!ubicacion) return text.empty() ? "Ubicación" : std::string(text);
  return ubicacion->address ? "Ubicación: " + *ubicacion->address : "Ubicación";
}

std::pair<double, double> teselaDe(double lat, double lng) {
  const double phi = std::clamp(lat, -kLatitudMercator, kLatitudMercator) * std::numbers::pi / 180;
  // The whole part is the tile's index and the fraction the position inside it. Longitude -180
  // gives 0 and longitude 0 gives 32768; latitude 0 also gives 32768 below, as the logarithm of 1
  // is 0.
  const double x = (lng + 180) / 360 * kTeselasPorEje;
  double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * kTeselasPorEje;
  // Keeps y from 0 to just under 65536, so its whole part is at most 65535, the last row.
  y = std::clamp(y, 0.0, kTeselasPorEje - 0.000000001);
  return {x, y};
}

double metrosPorPixel(double lat) {
  // The scale shrinks with the cosine of the latitude: about 2.39 metres at the equator and 1.19
  // at 60 degrees. The clamp keeps the result above zero near the poles.
  return std::cos(std::clamp(lat, -85.0, 85.0) * std::numbers::pi / 180) * 156543.03392 / kTeselasPorEje;
}

}  // namespace zavilo
