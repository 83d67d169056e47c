/*
 * Checks how a JSON list of messages, oldest first, becomes the facts and keys of the feed's rows.
 * From neighbouring messages come the day separators, the author groups, the unread divider and
 * the folding of consecutive notices. Rows are numbered from the newest, with a typing row at 0
 * and an optional loading row at the end, so keys and positions run in opposite directions. The
 * same object also gives the gallery of visible photos. Facts must not depend on the order in
 * which rows are asked for.
 */
#include "features/workspace/presentation/feed/filas_del_feed.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/config/api_config.h"

namespace zavilo::feed {
namespace {

// Times are wall times of one fixed zone, so day changes read as a calendar.
const ZonaHoraria& madrid() {
  // Built on first use and kept for the whole run, so the references and the GLib zone pointer
  // taken from it stay valid in every test.
  static const ZonaHoraria zona = ZonaHoraria::de("Europe/Madrid");
  return zona;
}

std::int64_t en(int dia, int hora, int minuto = 0) {
  // Reads the arguments as Madrid wall time in March 2025; the result is in UTC milliseconds. GLib
  // returns an owned reference, which is released below once the seconds have been read.
  GDateTime* f = g_date_time_new(madrid().get(), 2025, 3, dia, hora, minuto, 0);
  const std::int64_t ms = g_date_time_to_unix(f) * 1000;
  g_date_time_unref(f);
  return ms;
}

Json texto(std::string id, std::string senderId, std::int64_t cuando, bool mio = false) {
  return {{"id", id}, {"type", "text"}, {"senderId", senderId}, {"isMe", mio}, {"createdAtMs", cuando}};
}
Json aviso(std::string id, std::int64_t cuando, bool borrado = false) {
  return {{"id", id}, {"type", "system"}, {"text", "Tarea creada"}, {"createdAtMs", cuando}, {"deleted", borrado}};
}

struct CasoDeTanda {
  const char* nombre;
  std::optional<Json> anterior;
  Json actual;
  bool empieza;
};

class Tandas : public ::testing::TestWithParam<CasoDeTanda> {};

TEST_P(Tandas, DecideSiEmpiezaUnGrupo) {
  const auto& caso = GetParam();
  // A null pointer stands for the first message of the list, which has nothing before it.
  EXPECT_EQ(empiezaTanda(caso.anterior ? &*caso.anterior : nullptr, caso.actual), caso.empieza);
}

// A notice on either side breaks a group. Next comes whose side the message is on: two of mine
// stay together even with different authors. Only then are authors compared, by id before name, so
// a changed display name does not split a group, and the number 7 equals the text "7".
INSTANTIATE_TEST_SUITE_P(
    Reglas, Tandas,
    ::testing::Values(
        CasoDeTanda{"sin_anterior", std::nullopt, Json{{"senderId", "a"}}, true},
        CasoDeTanda{"tras_un_aviso", Json{{"type", "system"}}, Json{{"senderId", "a"}}, true},
        CasoDeTanda{"antes_de_un_aviso", Json{{"senderId", "a"}}, Json{{"type", "system"}, {"senderId", "a"}}, true},
        CasoDeTanda{"mio_tras_ajeno", Json{{"senderId", "a"}}, Json{{"isMe", true}, {"senderId", "a"}}, true},
        CasoDeTanda{"dos_mios_de_autores_distintos", Json{{"isMe", true}, {"senderId", "a"}},
                    Json{{"isMe", true}, {"senderId", "b"}}, false},
        CasoDeTanda{"mismo_senderId_nombres_distintos", Json{{"senderId", "a"}, {"sender", "Ana"}},
                    Json{{"senderId", "a"}, {"sender", "Ana M."}}, false},
        CasoDeTanda{"otro_autor", Json{{"senderId", "a"}}, Json{{"senderId", "b"}}, true},
        CasoDeTanda{"autor_por_nombre", Json{{"sender", "Ana"}}, Json{{"sender", "Ana"}}, false},
        CasoDeTanda{"senderId_numerico_igual_al_texto", Json{{"senderId", 7}}, Json{{"senderId", "7"}}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AutorDe, PrefiereElIdYCaeAlNombre) {
  EXPECT_EQ(autorDe(Json{{"senderId", "u1"}, {"sender", "Ana"}}), "u1");
  EXPECT_EQ(autorDe(Json{{"sender", "Ana"}}), "Ana");
  // A null id counts as missing, so the name is used; with neither, the author is an empty string
  // rather than an error.
  EXPECT_EQ(autorDe(Json{{"senderId", nullptr}, {"sender", "Ana"}}), "Ana");
  EXPECT_EQ(autorDe(Json::object()), "");
}

TEST(FilasDelFeed, SeparadoresDeDiaEnLaZonaDada) {
  // 23:30 and 00:10 in Madrid are different days even though they are 40
  // minutes apart; a message without a time breaks the chain for the next.
  Json mensajes = Json::array({texto("a", "u", en(3, 23, 30)), texto("b", "u", en(4, 0, 10)),
                               texto("c", "u", en(4, 9)), Json{{"id", "d"}, {"senderId", "u"}},
                               texto("e", "u", en(4, 10))});
  FilasDelFeed filas(mensajes, std::nullopt, madrid());
  std::vector<bool> dias;
  for (std::size_t p = 0; p < filas.cantidad(); ++p) dias.push_back(filas.en(p).nuevoDia);
  // The message without a time gets no separator itself. The one after it has no day to compare
  // with, so it gets one although "c" is from the same day.
  EXPECT_EQ(dias, (std::vector<bool>{true, true, false, false, true}));
}

// All four messages share an author, so only "c", which carries the unread divider, and "d", from
// the next day, can start a new group after the first.
TEST(FilasDelFeed, ElDivisorYElDiaEmpiezanGrupo) {
  Json mensajes = Json::array({texto("a", "u", en(4, 9)), texto("b", "u", en(4, 9, 1)), texto("c", "u", en(4, 9, 2)),
                               texto("d", "u", en(5, 9))});
  FilasDelFeed filas(mensajes, std::string("c"), madrid());
  EXPECT_TRUE(filas.en(0).empiezaGrupo);
  EXPECT_FALSE(filas.en(1).empiezaGrupo);
  EXPECT_TRUE(filas.en(2).divisor);
  EXPECT_TRUE(filas.en(2).empiezaGrupo);
  EXPECT_TRUE(filas.en(3).empiezaGrupo);
  EXPECT_FALSE(filas.en(3).divisor);
}

struct CasoDeRacha {
  const char* nombre;
  Json mensajes;
  std::optional<std::string> primerNoLeido;
  std::vector<FormaDeFila> formas;
};

class Rachas : public ::testing::TestWithParam<CasoDeRacha> {};

TEST_P(Rachas, PliegaLosAvisosSeguidos) {
  const auto& caso = GetParam();
  FilasDelFeed filas(caso.mensajes, caso.primerNoLeido, madrid());
  std::vector<FormaDeFila> formas;
  for (std::size_t p = 0; p < filas.cantidad(); ++p) formas.push_back(filas.en(p).forma);
  EXPECT_EQ(formas, caso.formas);
  // The feed asks for the rows in view first, newest to oldest: facts asked
  // in that order, each from a fresh derivation, are the same.
  for (std::size_t primera = 0; primera < filas.cantidad(); ++primera) {
    FilasDelFeed otra(caso.mensajes, caso.primerNoLeido, madrid());
    const FilaDeMensaje pedidaSola = otra.en(primera);
    EXPECT_EQ(pedidaSola, filas.en(primera)) << "position " << primera;
    // Goes on with the same object after the first request, so facts already derived for one row
    // must not alter the others. Testing p before lowering it lets the unsigned index reach 0 and
    // stop.
    for (std::size_t p = otra.cantidad(); p-- > 0;) EXPECT_EQ(otra.en(p), filas.en(p)) << "position " << p;
  }
}

using F = FormaDeFila;
// Two or more notices in a row fold: the first becomes the block and the rest are hidden. A new
// day or the divider ends the run, so four notices split at "c" give two blocks. A notice left
// alone stays a plain message, as do both neighbours of a deleted one.
INSTANTIATE_TEST_SUITE_P(
    Avisos, Rachas,
    ::testing::Values(
        CasoDeRacha{"tres_el_mismo_dia",
                    Json::array({aviso("a", en(4, 9)), aviso("b", en(4, 10)), aviso("c", en(4, 11))}),
                    std::nullopt,
                    {F::bloque, F::avisoOculto, F::avisoOculto}},
        CasoDeRacha{"cambio_de_dia_en_medio",
                    Json::array({aviso("a", en(4, 9)), aviso("b", en(4, 10)), aviso("c", en(5, 11))}),
                    std::nullopt,
                    {F::bloque, F::avisoOculto, F::mensaje}},
        CasoDeRacha{"divisor_en_medio",
                    Json::array({aviso("a", en(4, 9)), aviso("b", en(4, 10)), aviso("c", en(4, 11)),
                                 aviso("d", en(4, 12))}),
                    std::string("c"),
                    {F::bloque, F::avisoOculto, F::bloque, F::avisoOculto}},
        CasoDeRacha{"un_aviso_borrado_no_entra",
                    Json::array({aviso("a", en(4, 9)), aviso("b", en(4, 10), true), aviso("c", en(4, 11))}),
                    std::nullopt,
                    {F::mensaje, F::mensaje, F::mensaje}},
        CasoDeRacha{"un_texto_corta",
                    Json::array({aviso("a", en(4, 9)), texto("t", "u", en(4, 9, 30)), aviso("b", en(4, 10)),
                                 aviso("c", en(4, 11))}),
                    std::nullopt,
                    {F::mensaje, F::mensaje, F::bloque, F::avisoOculto}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(FilasDelFeed, ElBloqueSeAbreSiTieneElAcierto) {
  Json mensajes = Json::array({texto("t", "u", en(4, 8)), aviso("a", en(4, 9)), aviso("b", en(4, 10)),
                               aviso("c", en(4, 11)), texto("z", "u", en(4, 12))});
  FilasDelFeed filas(mensajes, std::nullopt, madrid());
  // The end of the run is the position of its last notice, inclusive: the block at 1 covers 1 to
  // 3. A hit at 3 opens it, while a hit at 4, or none, does not.
  EXPECT_EQ(filas.en(1).finDeRacha, 3u);
  EXPECT_TRUE(filas.bloqueForzado(1, 3));
  EXPECT_FALSE(filas.bloqueForzado(1, 4));
  EXPECT_FALSE(filas.bloqueForzado(1, std::nullopt));
}

// A key needs a text id that is not empty and appears once, which here leaves only "a" and "b".
TEST(FilasDelFeed, LosIdsRepetidosNoTienenClave) {
  Json mensajes = Json::array({texto("a", "u", en(4, 9)), texto("x", "u", en(4, 10)), texto("x", "u", en(4, 11)),
                               Json{{"id", 42}, {"type", "text"}}, Json{{"id", ""}, {"type", "text"}},
                               texto("b", "u", en(4, 12))});
  FilasDelFeed filas(mensajes, std::nullopt, madrid());
  EXPECT_EQ(filas.indice().unicos(), 2u);
  EXPECT_FALSE(filas.en(1).clave);
  EXPECT_FALSE(filas.en(2).clave);
  EXPECT_FALSE(filas.en(3).clave);
  EXPECT_FALSE(filas.en(4).clave);
  // Five ids for six messages: the numeric one is left out, while the repeated and the empty ones
  // stay.
  EXPECT_EQ(filas.ids(), (std::vector<std::string>{"a", "x", "x", "", "b"}));

  const auto claves = filas.clavesDeFilas(true);
  // Six messages plus the typing and loading rows. Message rows run from newest to oldest, so
  // position = 6 - row: row 1 is position 5, "b", and row 6 is position 0, "a".
  ASSERT_EQ(claves.size(), 8u);
  EXPECT_EQ(claves.front(), kClaveEscribiendo);
  EXPECT_EQ(claves[1], "b");
  EXPECT_EQ(claves[6], "a");
  EXPECT_EQ(claves.back(), kClaveCargando);
  // Every key of the list is distinct, so the list can keep rows by key.
  std::set<std::string> distintas(claves.begin(), claves.end());
  EXPECT_EQ(distintas.size(), claves.size());

  EXPECT_EQ(filas.filaDeClave(kClaveEscribiendo), 0u);
  EXPECT_EQ(filas.filaDeClave("b"), 1u);
  EXPECT_EQ(filas.filaDeClave("a"), 6u);
  EXPECT_FALSE(filas.filaDeClave("x"));
  EXPECT_FALSE(filas.filaDeClave(kClaveCargando));
  // The feed finds every row it keyed again, also those the find-child rule skips.
  for (std::size_t fila = 0; fila < claves.size(); ++fila) EXPECT_EQ(filas.filaDeSuClave(claves[fila]), fila);
  // The repeated messages get substitute keys that differ from their id, so the bare "x" finds no
  // row in either lookup.
  EXPECT_FALSE(filas.filaDeSuClave("x"));
  EXPECT_EQ(filas.posicionDeFila(1), 5u);
  EXPECT_FALSE(filas.posicionDeFila(0));
  EXPECT_FALSE(filas.posicionDeFila(7));
}

// Rows are counted from the newest message, so older ones added in front do not shift them: "d"
// stays in row 1 and "c" in row 2.
TEST(FilasDelFeed, LasClavesSeConservanAlAnteponerUnaPagina) {
  Json pagina = Json::array({texto("c", "u", en(4, 11)), texto("d", "u", en(4, 12))});
  Json conAnteriores = Json::array({texto("a", "u", en(4, 9)), texto("b", "u", en(4, 10))});
  for (const auto& m : pagina) conAnteriores.push_back(m);
  FilasDelFeed antes(pagina, std::nullopt, madrid()), despues(conAnteriores, std::nullopt, madrid());
  EXPECT_EQ(antes.filaDeClave("d"), despues.filaDeClave("d"));
  EXPECT_EQ(antes.clavesDeFilas(false)[2], despues.clavesDeFilas(false)[2]);
}

struct CasoDeImagen {
  const char* nombre;
  std::optional<std::string> url;
  bool bytes;
  bool esImagen;
};

class PareceImagen : public ::testing::TestWithParam<CasoDeImagen> {};

TEST_P(PareceImagen, PorLaExtensionDelUltimoTramo) {
  const auto& caso = GetParam();
  std::optional<std::string_view> url;
  // Only a view of the string held by the test parameter, which outlives the call.
  if (caso.url) url = *caso.url;
  EXPECT_EQ(pareceImagen(url, caso.bytes), caso.esImagen);
}

// Bytes are enough without an address. Otherwise the last path segment decides: no extension there
// counts as an image, and a dot in a folder name is ignored. A query after .png is enough to make
// the answer false.
INSTANTIATE_TEST_SUITE_P(
    Direcciones, PareceImagen,
    ::testing::Values(CasoDeImagen{"con_bytes", std::nullopt, true, true},
                      CasoDeImagen{"sin_direccion", std::nullopt, false, false},
                      CasoDeImagen{"vacia", std::string(""), false, false},
                      CasoDeImagen{"jpg_en_mayusculas", std::string("/media/a/FOTO.JPG"), false, true},
                      CasoDeImagen{"webp", std::string("/m/x.webp"), false, true},
                      CasoDeImagen{"pdf", std::string("/m/x.pdf"), false, false},
                      CasoDeImagen{"sin_punto", std::string("/m/abc123"), false, true},
                      CasoDeImagen{"punto_en_carpeta", std::string("/m.v2/abc"), false, true},
                      CasoDeImagen{"con_consulta", std::string("/m/x.png?v=2"), false, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(FilasDelFeed, LaGaleriaTomaLasFotosVisibles) {
  // Set before the rows are built, because the gallery's relative media paths are expected to come
  // out joined to this base.
  ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
  Json mensajes = Json::array({
      Json{{"id", "f1"}, {"type", "image"}, {"mediaUrl", "/media/f1.jpg"}, {"sender", "Ana"}},
      Json{{"id", "f2"}, {"type", "image"}, {"mediaUrl", "/media/f2.jpg"}, {"deleted", true}},
      Json{{"id", "f3"}, {"type", "image"}, {"mediaUrl", "/media/doc.pdf"}},
      Json{{"id", 4}, {"type", "image"}, {"mediaUrl", "/media/f4.jpg"}},
      Json{{"id", "f5"}, {"type", "image"}, {"bytes", Json::binary({1, 2, 3})}},
      Json{{"id", "t"}, {"type", "text"}, {"mediaUrl", "/media/f6.jpg"}},
  });
  FilasDelFeed filas(mensajes, std::nullopt, madrid());
  // Only "f1" and "f5" remain. The others drop out for being deleted, having a .pdf address,
  // having a numeric id, or being of type text despite an image address.
  ASSERT_EQ(filas.galeria().size(), 2u);
  const auto& primera = filas.galeria()[0];
  EXPECT_EQ(primera.etiqueta, "Imagen de Ana");
  EXPECT_EQ(primera.url, "http://127.0.0.1:9/media/f1.jpg");
  EXPECT_EQ(primera.claveDeCache, "msg_f1");
  const auto& segunda = filas.galeria()[1];
  // With no sender the label keeps its prefix and trailing space. A photo held as bytes has
  // neither an address nor a cache key.
  EXPECT_EQ(segunda.etiqueta, "Imagen de ");
  EXPECT_TRUE(segunda.bytes);
  EXPECT_FALSE(segunda.url);
  EXPECT_FALSE(segunda.claveDeCache);
}

// An object in place of an array counts as zero messages. The typing row is still keyed, since the
// false argument leaves out only the loading row.
TEST(FilasDelFeed, ToleraLoQueNoEsUnaLista) {
  FilasDelFeed filas(Json{{"no", "lista"}}, std::nullopt, madrid());
  EXPECT_EQ(filas.cantidad(), 0u);
  EXPECT_EQ(filas.clavesDeFilas(false), std::vector<std::string>{std::string(kClaveEscribiendo)});
}

}  // namespace
}  // namespace zavilo::feed
