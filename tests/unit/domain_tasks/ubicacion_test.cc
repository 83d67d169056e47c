/*
 * Pins down how a map point is read, written and shown. Points come in from a JSON map, from a
 * one-line text with a map link, or from a message that may hold both; they go out as a payload, a
 * link, a text or short labels. The round-trip cases feed the text writer's output straight to the
 * reader, so the two must change together. Expected links start with the base URL set by the
 * build. The cases share only constants, so their order does not matter.
 */
#include "features/workspace/domain/models/ubicacion.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// The result is dereferenced unchecked, so the text must be well-formed JSON; refusals are tested
// with valid JSON that holds the wrong values.
Json parse(std::string_view text) { return *json::parse(text); }

// The expected links add their own slash, so a base ending in none, one or several slashes must
// give the same text.
const std::string kSitio = [] {
  std::string site = ZAVILO_MAP_BASE_URL;
  while (!site.empty() && site.back() == '/') site.pop_back();
  return site;
}();

struct MapCase {
  // Becomes the end of the gtest name, so it must be unique within its table and hold only
  // letters, digits or underscores.
  const char* name;
  const char* map;
  bool valid;
};

class UbicacionFromMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(UbicacionFromMap, AcceptsOnlyValidNumericPoints) {
  EXPECT_EQ(Ubicacion::fromMap(parse(GetParam().map)).has_value(), GetParam().valid);
}

// The limits are inclusive: latitude 90 and longitude -180 pass, 91 and -180.5 do not. A number
// written as text is refused, not converted, while JSON integers are as good as decimals.
INSTANTIATE_TEST_SUITE_P(Cases, UbicacionFromMap,
                         ::testing::Values(MapCase{"LatAsText", R"({"lat": "1", "lng": 2})", false},
                                           MapCase{"Lat91", R"({"lat": 91, "lng": 2})", false},
                                           MapCase{"Lng181", R"({"lat": 0, "lng": -180.5})", false},
                                           MapCase{"Bounds", R"({"lat": 90, "lng": -180})", true},
                                           MapCase{"MissingLng", R"({"lat": 1})", false},
                                           MapCase{"Integers", R"({"lat": -34, "lng": -58})", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the coordinates decide whether there is a point. A bad optional field is dropped by itself:
// accuracy -5 and an address of blanks leave both empty, and the point still stands.
TEST(Ubicacion, ReadsAccuracyAndAddressTolerantly) {
  auto negative = Ubicacion::fromMap(parse(R"({"lat": 1, "lng": 2, "accuracy": -5, "address": "   "})"));
  ASSERT_TRUE(negative);
  EXPECT_FALSE(negative->accuracy);
  EXPECT_FALSE(negative->address);
  auto kept = Ubicacion::fromMap(parse(R"({"lat": 1, "lng": 2, "accuracy": 12.6, "address": "  Plaza  "})"));
  ASSERT_TRUE(kept);
  // Kept with its decimals; rounding to whole metres belongs to the payload.
  EXPECT_EQ(kept->accuracy, 12.6);
  EXPECT_EQ(kept->address, "Plaza");
  EXPECT_FALSE(kept->deTexto);
  Json longAddress = parse(R"({"lat": 1, "lng": 2})");
  longAddress["address"] = std::string(400, 'x');
  // An overlong address is cut to its first 300 characters, not refused.
  EXPECT_EQ(Ubicacion::fromMap(longAddress)->address, std::string(300, 'x'));
}

TEST(Ubicacion, PayloadRoundsToSixDecimalsAndSendsOnlyReasonableAccuracy) {
  Ubicacion u{-34.60372345, -58.3815591, 12.6, "Obelisco"};
  // The whole dump is compared, so key order and number format count too. Longitude -58.3815591
  // loses its seventh decimal, and accuracy 12.6 rounds to 13.
  EXPECT_EQ(json::dump(u.aPayload()), R"({"lat":-34.603723,"lng":-58.381559,"accuracy":13,"address":"Obelisco"})");
  u.accuracy = 250000;
  u.address.reset();
  // Fields with nothing to send are missing from the object, not written as null.
  EXPECT_EQ(json::dump(u.aPayload()), R"({"lat":-34.603723,"lng":-58.381559})");
  EXPECT_EQ(u.accuracy, 250000) << "the record keeps what the payload leaves out";
  // The link repeats the payload's six-decimal numbers, once for the marker and once for the
  // centre of the map.
  EXPECT_EQ(enlaceDeUbicacion(u),
            kSitio + "/?mlat=-34.603723&mlon=-58.381559#map=17/-34.603723/-58.381559");
}

struct Coordinate {
  double lat;
  double lng;
  const char* text;
};

class Coordenadas : public ::testing::TestWithParam<Coordinate> {};

TEST_P(Coordenadas, WritesWholeNumbersAndTrimsTrailingZeros) {
  // The extra parentheses keep the macro from taking the comma inside the braces as an argument
  // separator.
  EXPECT_EQ((Ubicacion{GetParam().lat, GetParam().lng}.coordenadas()), GetParam().text);
}

// Rounding to six decimals comes before trimming: 2.5000001 becomes 2.500000 and then 2.5. A tiny
// negative rounds to zero and must lose its sign, and 0.000001 must not turn into exponent
// notation.
INSTANTIATE_TEST_SUITE_P(Cases, Coordenadas,
                         ::testing::Values(Coordinate{-34.6037, 10.0, "-34.6037, 10"},
                                           Coordinate{2.5000001, -0.0000001, "2.5, 0"},
                                           Coordinate{0.000001, -180, "0.000001, -180"}));

TEST(Ubicacion, FallbackTextRoundTrips) {
  const Ubicacion conDireccion{-34.603723, -58.381559, 30.0, "Av. Corrientes 1234"};
  const std::string texto = textoDeUbicacion(conDireccion);
  EXPECT_EQ(texto, "Ubicación: Av. Corrientes 1234 " + enlaceDeUbicacion(conDireccion));
  // Blanks and line breaks around the text must not stop it from being read.
  auto leida = Ubicacion::desdeTexto("  " + texto + "\n");
  ASSERT_TRUE(leida);
  EXPECT_EQ(leida->address, "Av. Corrientes 1234");
  EXPECT_DOUBLE_EQ(leida->lat, -34.603723);
  EXPECT_DOUBLE_EQ(leida->lng, -58.381559);
  // The text has no place for the accuracy, so the 30.0 set above does not survive the trip.
  EXPECT_FALSE(leida->accuracy);
  EXPECT_TRUE(leida->deTexto);

  const Ubicacion sinDireccion{10, -20.5};
  EXPECT_EQ(textoDeUbicacion(sinDireccion), "Ubicación: 10, -20.5 " + enlaceDeUbicacion(sinDireccion));
  auto otra = Ubicacion::desdeTexto(textoDeUbicacion(sinDireccion));
  ASSERT_TRUE(otra);
  // The coordinates fill the address's place in the text; the reader must not take "10, -20.5" for
  // an address.
  EXPECT_FALSE(otra->address);
}

struct TextCase {
  const char* name;
  std::string text;
};

class DesdeTextoRefuses : public ::testing::TestWithParam<TextCase> {};

TEST_P(DesdeTextoRefuses, WhatDoesNotFollowTheForm) { EXPECT_FALSE(Ubicacion::desdeTexto(GetParam().text)); }

// A link is not enough: the opening word, the site, both numbers and their ranges must all fit.
// The row with X in place of the dots catches a site matched as a pattern in which a dot stands
// for any character.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesdeTextoRefuses,
    ::testing::Values(TextCase{"NoLink", "Ubicación: Plaza de Mayo"},
                      TextCase{"OutOfRange", "Ubicación: x " + kSitio + "/?mlat=91&mlon=0#map=17/91/0"},
                      TextCase{"OtherStart", "Mirá: " + kSitio + "/?mlat=1&mlon=2"},
                      TextCase{"OtherSite", "Ubicación: https://example.org/?mlat=1&mlon=2"},
                      TextCase{"DotNotLiteral", "Ubicación: " + std::string("https://wwwXopenstreetmapXorg") +
                                                    "/?mlat=1&mlon=2"},
                      TextCase{"NoNumber", "Ubicación: " + kSitio + "/?mlat=&mlon=2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ubicacion, MessageTakesItsMapOrElseItsText) {
  // The text says latitude 1 and the maps added below say 95 and 3, so the result shows which
  // source was used.
  Json message{{"type", "location"}, {"text", textoDeUbicacion(Ubicacion{1, 2, std::nullopt, "Casa"})}};
  ASSERT_TRUE(Ubicacion::deMensaje(message));
  EXPECT_TRUE(Ubicacion::deMensaje(message)->deTexto);
  message["location"] = parse(R"({"lat": 95, "lng": 2})");
  EXPECT_FALSE(Ubicacion::deMensaje(message)) << "an invalid map does not fall back to the text";
  message["location"] = parse(R"({"lat": 3, "lng": 4})");
  EXPECT_EQ(Ubicacion::deMensaje(message)->lat, 3);
  // The same text is ignored when the message is not of type "location".
  EXPECT_FALSE(Ubicacion::deMensaje(Json{{"type", "user"}, {"text", message["text"]}}));
}

struct Accuracy {
  std::optional<double> metres;
  std::optional<std::string> text;
};

class PrecisionLegible : public ::testing::TestWithParam<Accuracy> {};

TEST_P(PrecisionLegible, ShowsMetresOrKilometresWithADecimalComma) {
  Ubicacion u{0, 0, GetParam().metres};
  EXPECT_EQ(u.precisionLegible(), GetParam().text);
}

// The unit is chosen before rounding: 999.6 is under 1000, so it reads "1000 m", while 1000 itself
// reads "1,0 km". Kilometres keep one decimal, so 12345 gives 12,3. A negative accuracy counts as
// none.
INSTANTIATE_TEST_SUITE_P(Cases, PrecisionLegible,
                         ::testing::Values(Accuracy{35.4, "Precisión: 35 m"}, Accuracy{0.5, "Precisión: 1 m"},
                                           Accuracy{999.6, "Precisión: 1000 m"},
                                           Accuracy{1000, "Precisión: 1,0 km"},
                                           Accuracy{1500, "Precisión: 1,5 km"},
                                           Accuracy{12345, "Precisión: 12,3 km"},
                                           Accuracy{-1, std::nullopt}, Accuracy{std::nullopt, std::nullopt}));

TEST(Ubicacion, TitleAndPreviewTexts) {
  EXPECT_EQ((Ubicacion{1.5, 2}.titulo()), "1.5, 2");
  EXPECT_EQ((Ubicacion{1.5, 2, std::nullopt, "Casa"}.titulo()), "Casa");
  EXPECT_EQ(vistaPreviaDeUbicacion("  Casa "), "📍 Ubicación: Casa");
  EXPECT_EQ(vistaPreviaDeUbicacion("  "), "📍 Ubicación");
  EXPECT_EQ(vistaPreviaDeUbicacion(std::nullopt), "📍 Ubicación");
  EXPECT_EQ(resumenDeTextoDeUbicacion(textoDeUbicacion(Ubicacion{1, 2, std::nullopt, "Casa"})), "Ubicación: Casa");
  // Without an address the coordinates are left out and only the label remains.
  EXPECT_EQ(resumenDeTextoDeUbicacion(textoDeUbicacion(Ubicacion{1, 2})), "Ubicación");
  // Text that is not a location comes back trimmed; blank text falls back to the label.
  EXPECT_EQ(resumenDeTextoDeUbicacion("  otra cosa "), "otra cosa");
  EXPECT_EQ(resumenDeTextoDeUbicacion(" "), "Ubicación");
}

TEST(Ubicacion, TileMaths) {
  auto [x, y] = teselaDe(0, 0);
  // The world is 65536 tiles wide, so latitude 0, longitude 0 falls in the middle, at 32768.
  EXPECT_DOUBLE_EQ(x, 32768);
  EXPECT_NEAR(y, 32768, 1e-6);
  // The Mercator projection runs to infinity at the poles, so latitudes past 85.05112878 are held
  // there. Without that, y would leave the range from 0 up to 65536.
  EXPECT_EQ(teselaDe(89, 0).second, teselaDe(85.05112878, 0).second);
  EXPECT_GE(teselaDe(89, 0).second, 0);
  EXPECT_LT(teselaDe(-89, 0).second, 65536);
  // Longitude 180 therefore gives 65536, one past the last column, and the caller has to allow for
  // it.
  EXPECT_NEAR(teselaDe(0, 180).first, 65536, 1e-9) << "the longitude is not clamped";
  // An equator of about 40,075,017 m over 65536 tiles of 256 pixels gives 2.389 m per pixel.
  EXPECT_NEAR(metrosPorPixel(0), 2.389, 0.001);
  // Here the latitude is held at 85 or sooner, since both calls give the same scale.
  EXPECT_DOUBLE_EQ(metrosPorPixel(89), metrosPorPixel(85));
}

}  // namespace
}  // namespace zavilo
