#pragma once
// Shared locations: the location a "location" message carries under
// "location", its one-line fallback text with a link to the public web map,
// the texts shown in the chat and the tile maths of the map view.

#include <optional>
#include <string>
#include <utility>

#include "core/utils/json.h"

namespace zavilo {

// A point shared in a chat.
struct Ubicacion {
  Ubicacion() = default;
  // Builders of a fix (the device, the location sheet) check `valida` themselves.
  Ubicacion(double lat_, double lng_, std::optional<double> accuracy_ = std::nullopt,
            std::optional<std::string> address_ = std::nullopt, bool deTexto_ = false)
      : lat(lat_), lng(lng_), accuracy(accuracy_), address(std::move(address_)), deTexto(deTexto_) {}

  double lat = 0;  // degrees, -90 to 90
  double lng = 0;  // degrees, -180 to 180
  std::optional<double> accuracy;      // radius in metres, finite and not negative
  std::optional<std::string> address;  // trimmed, at most 300 UTF-16 units, never empty
  bool deTexto = false;                // read back from the fallback text

  // Nothing unless both coordinates are numbers of a valid point.
  static std::optional<Ubicacion> fromMap(const Json& map);
  // The message's "location" map, else (for a "location" message) its text.
  static std::optional<Ubicacion> deMensaje(const Json& messageMap);
  // A location read back from its fallback text.
  static std::optional<Ubicacion> desdeTexto(std::string_view text);

  // Finite coordinates within -90..90 and -180..180, bounds included.
  bool valida() const;
  // "lat", "lng" at 6 decimals, "accuracy" (whole metres, only up to 100 km)
  // and "address" when set.
  Json aPayload() const;

  std::string titulo() const;        // the address, or the coordinates
  std::string coordenadas() const;   // "<lat>, <lng>"
  // "Precisión: 35 m" or "Precisión: 1,5 km"; nothing without a usable accuracy.
  std::optional<std::string> precisionLegible() const;
  // The web-map link, for opening in the desktop's browser.
  std::string uriParaAbrir() const;
};

// The message text of a location: "Ubicación: ", the title and the link.
std::string textoDeUbicacion(const Ubicacion& ubicacion);
// The public web map at zoom 17 with a marker on the point. The map site is
// the build setting ZAVILO_MAP_BASE_URL, used for writing and for reading.
std::string enlaceDeUbicacion(const Ubicacion& ubicacion);
// The chat list's line: "📍 Ubicación: <address>", or "📍 Ubicación".
std::string vistaPreviaDeUbicacion(const std::optional<std::string>& address);
// A short label for a location message known only by its text.
std::string resumenDeTextoDeUbicacion(std::string_view text);

// Fractional Web Mercator tile position (x, y) of a point at zoom 16.
std::pair<double, double> teselaDe(double lat, double lng);
// Ground metres of one pixel at zoom 16.
double metrosPorPixel(double lat);

}  // namespace zavilo
