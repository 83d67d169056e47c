// The emoji catalogue read from GTK's serialized data, its search, skin
// tones, the recents rule and the last grapheme a delete removes.

#include <gtest/gtest.h>

#include <glib.h>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/emojis/catalogo_de_emojis.h"
#include "features/workspace/presentation/emojis/emojis_recientes.h"

namespace zavilo {
namespace {

struct Entrada {
  // A 0 is not a character: it marks the place where a skin tone may go.
  std::vector<guint32> puntos;
  const char* nombre;
  std::vector<const char*> palabras;
  guint32 grupo;
};

// The bytes GTK keeps for `entradas`, as "a(ausasu)".
std::vector<std::uint8_t> serializar(const std::vector<Entrada>& entradas) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ausasu)"));
  for (const Entrada& e : entradas) {
    GVariant* au =
        g_variant_new_fixed_array(G_VARIANT_TYPE_UINT32, e.puntos.data(), e.puntos.size(), sizeof(guint32));
    // "^as" reads strings up to a null pointer, so the list is copied and closed with one; the
    // entry itself stays as it was.
    std::vector<const char*> palabras = e.palabras;
    palabras.push_back(nullptr);
    // "@au" takes the ready-made array and its floating reference, so that array needs no unref
    // here.
    g_variant_builder_add(&builder, "(@aus^asu)", au, e.nombre, palabras.data(), e.grupo);
  }
  // The builder returns a floating reference; sinking it makes it ours, to be released once below.
  GVariant* v = g_variant_ref_sink(g_variant_builder_end(&builder));
  const auto* datos = static_cast<const std::uint8_t*>(g_variant_get_data(v));
  // The data belongs to the variant, so it must be copied out before the unref.
  std::vector<std::uint8_t> bytes(datos, datos + g_variant_get_size(v));
  g_variant_unref(v);
  return bytes;
}

// Other tests name these entries by position, such as 1 for the thumb and 4 for the technologist,
// so new ones belong at the end. Entry 2 is a loose skin tone in a group of its own, there to show
// that search leaves it out.
const std::vector<Entrada> kMuestra = {
    {{0x1F600}, "grinning face", {"face", "grin"}, 0},
    {{0x1F44D, 0}, "thumbs up", {"hand", "like", "+1"}, 1},
    {{0x1F3FB}, "light skin tone", {"skin tone"}, 2},
    {{0x1F431}, "cat face", {"cat", "pet"}, 3},
    {{0x1F468, 0, 0x200D, 0x1F4BB}, "man technologist", {"coder", "man"}, 1},
    {{0x1F1E6, 0x1F1F7}, "flag: Argentina", {"flag"}, 9},
};

CatalogoDeEmojis catalogoDeMuestra() {
  const auto bytes = serializar(kMuestra);
  // std::get throws if the reader answered with an error text. The bytes are gone once this
  // returns, so the catalogue must not point into them.
  return std::get<CatalogoDeEmojis>(leerCatalogoDeEmojis(bytes));
}

TEST(CatalogoDeEmojis, LeeCadaEntradaConSuGrupo) {
  const auto catalogo = catalogoDeMuestra();
  ASSERT_EQ(catalogo.emojis().size(), kMuestra.size());
  EXPECT_EQ(catalogo.emojis()[1].nombre, "thumbs up");
  EXPECT_EQ(catalogo.emojis()[1].palabras, (std::vector<std::string>{"hand", "like", "+1"}));
  // Groups and searches give positions in emojis(), not copies of the entries.
  EXPECT_EQ(catalogo.delGrupo(1), (std::vector<std::size_t>{1, 4}));
  EXPECT_TRUE(catalogo.delGrupo(42).empty());
}

// One bad entry must not cost the whole catalogue. Five of the six are dropped: no code points, a
// surrogate, a value above 0x10FFFF, a group past 9 and an empty name. The last one is still read.
TEST(CatalogoDeEmojis, SaltaLasEntradasQueNoSePuedenOfrecer) {
  const auto bytes = serializar({
      {{}, "no code points", {}, 0},
      {{0xD800}, "lone surrogate", {}, 0},
      {{0x110000}, "past unicode", {}, 0},
      {{0x1F600}, "past the flags", {}, 10},
      {{0x1F600}, "", {}, 0},
      {{0x1F642}, "slightly smiling face", {}, 0},
  });
  const auto catalogo = std::get<CatalogoDeEmojis>(leerCatalogoDeEmojis(bytes));
  ASSERT_EQ(catalogo.emojis().size(), 1u);
  EXPECT_EQ(catalogo.emojis()[0].nombre, "slightly smiling face");
}

struct CasoDanado {
  const char* nombre;
  std::vector<std::uint8_t> bytes;
};

// Damage to the data as a whole, unlike a bad entry, gives the variant's other side: a text that
// says what failed.
class DatosDanados : public ::testing::TestWithParam<CasoDanado> {};

TEST_P(DatosDanados, DaUnErrorSinRomper) {
  const auto leido = leerCatalogoDeEmojis(GetParam().bytes);
  ASSERT_TRUE(std::holds_alternative<std::string>(leido));
  EXPECT_FALSE(std::get<std::string>(leido).empty());
}

std::vector<std::uint8_t> cortado() {
  auto bytes = serializar(kMuestra);
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// A serialized array keeps the offsets of its elements at the end, so overwriting the last 12
// bytes spoils them while the length stays right. The sample must be longer than 12 bytes or the
// start index would wrap around.
std::vector<std::uint8_t> conBasura() {
  auto bytes = serializar(kMuestra);
  for (std::size_t i = bytes.size() - 12; i < bytes.size(); ++i) bytes[i] = 0xFF;
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(Casos, DatosDanados,
                         ::testing::Values(CasoDanado{"vacio", {}}, CasoDanado{"cortado", cortado()},
                                           CasoDanado{"basura_al_final", conBasura()},
                                           CasoDanado{"un_byte", {0x07}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeBusqueda {
  const char* nombre;
  const char* consulta;
  std::vector<std::size_t> hallados;
};

class Busqueda : public ::testing::TestWithParam<CasoDeBusqueda> {};

TEST_P(Busqueda, BuscaEnNombreYPalabras) {
  EXPECT_EQ(catalogoDeMuestra().buscar(GetParam().consulta), GetParam().hallados);
}

// Each word of the query must be found, in the name or in the keywords, and part of a word is
// enough: "cod" finds "coder". "man cat" finds nothing because no single entry has both. "skin"
// would match entry 2, but loose tones are not offered, and a blank query gives nothing, not
// everything.
INSTANTIATE_TEST_SUITE_P(
    Casos, Busqueda,
    ::testing::Values(CasoDeBusqueda{"por_nombre", "grinning", {0}}, CasoDeBusqueda{"por_palabra", "pet", {3}},
                      CasoDeBusqueda{"sin_mayusculas", "CAT", {3}}, CasoDeBusqueda{"parte_de_palabra", "cod", {4}},
                      CasoDeBusqueda{"todas_las_palabras", "man coder", {4}},
                      CasoDeBusqueda{"una_palabra_falta", "man cat", {}},
                      CasoDeBusqueda{"los_tonos_sueltos_no", "skin", {}}, CasoDeBusqueda{"en_blanco", "  ", {}},
                      CasoDeBusqueda{"bandera", "argentina", {5}}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeTono {
  const char* nombre;
  // Position in kMuestra.
  std::size_t emoji;
  std::optional<char32_t> tono;
  const char* texto;
};

class Tonos : public ::testing::TestWithParam<CasoDeTono> {};

TEST_P(Tonos, PoneElTonoDondeVaOQuitaLaMarca) {
  const auto catalogo = catalogoDeMuestra();
  EXPECT_EQ(catalogo.emojis()[GetParam().emoji].texto(GetParam().tono), GetParam().texto);
}

// The tone takes the place of the 0, which may lie inside a sequence: for the technologist it goes
// after the man and before the joiner. With no tone, or a value that is not one, the 0 is simply
// removed. An emoji without a 0 ignores the tone.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tonos,
    ::testing::Values(CasoDeTono{"sin_tono", 1, std::nullopt, "👍"}, CasoDeTono{"medio", 1, 0x1F3FD, "👍🏽"},
                      CasoDeTono{"en_una_secuencia", 4, 0x1F3FF, "👨🏿‍💻"},
                      CasoDeTono{"un_tono_que_no_es_tono", 1, 0x1F600, "👍"},
                      CasoDeTono{"sin_lugar_para_tono", 0, 0x1F3FB, "😀"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(CatalogoDeEmojis, SoloTomanTonosLosQueTienenLugar) {
  const auto catalogo = catalogoDeMuestra();
  EXPECT_FALSE(catalogo.emojis()[0].tomaTonos());
  EXPECT_TRUE(catalogo.emojis()[1].tomaTonos());
  // The search gives a pointer into the catalogue, so the catalogue has to outlive it. The 0 is
  // part of the key: the same emoji without it is not found.
  EXPECT_EQ(catalogo.buscarPorPuntos({0x1F44D, 0}), &catalogo.emojis()[1]);
  EXPECT_EQ(catalogo.buscarPorPuntos({0x1F44D}), nullptr);
}

TEST(CatalogoDeEmojis, LasCategoriasNoOfrecenLosTonosSueltos) {
  std::vector<std::uint32_t> grupos;
  for (const auto& c : categoriasDeEmojis()) grupos.push_back(c.grupo);
  // Group 2, the loose tones, is the one left out; the rest keep their order.
  EXPECT_EQ(grupos, (std::vector<std::uint32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9}));
}

// --- Recents ---------------------------------------------------------------

Reciente reciente(char32_t punto, char32_t tono = 0) { return {{punto}, "e" + std::to_string(punto), tono}; }

struct CasoDeReciente {
  const char* nombre;
  std::vector<Reciente> antes;
  Reciente nuevo;
  std::vector<Reciente> despues;
};

class Recientes : public ::testing::TestWithParam<CasoDeReciente> {};

// Two recents are the same when both their code points and their tone agree. A repeated one moves
// to the front; the same emoji in another tone is a new entry beside the old one.
TEST_P(Recientes, ElMasNuevoPrimeroSinRepetir) {
  EXPECT_EQ(agregarReciente(GetParam().antes, GetParam().nuevo), GetParam().despues);
}

// Exactly at the limit, so one more entry must push one out.
std::vector<Reciente> llena() {
  std::vector<Reciente> lista;
  for (char32_t i = 0; i < kMaxRecientes; ++i) lista.push_back(reciente(0x1F600 + i));
  return lista;
}

// The expected list is built by hand: the last and oldest entry goes, the new one leads. It must
// not be in the full list already, which holds as long as kMaxRecientes is at most 0x300, the
// distance from 0x1F600 to 0x1F900.
std::vector<Reciente> llenaConNuevo() {
  auto lista = llena();
  lista.pop_back();
  lista.insert(lista.begin(), reciente(0x1F900));
  return lista;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recientes,
    ::testing::Values(
        CasoDeReciente{"en_la_lista_vacia", {}, reciente(1), {reciente(1)}},
        CasoDeReciente{"adelante", {reciente(1), reciente(2)}, reciente(3), {reciente(3), reciente(1), reciente(2)}},
        CasoDeReciente{"repetido_sube", {reciente(1), reciente(2)}, reciente(2), {reciente(2), reciente(1)}},
        CasoDeReciente{"otro_tono_es_otro", {reciente(1)}, reciente(1, 0x1F3FB), {reciente(1, 0x1F3FB), reciente(1)}},
        CasoDeReciente{"llena_pierde_el_mas_viejo", llena(), reciente(0x1F900), llenaConNuevo()}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Recientes, VanYVuelvenEnElFormatoDeGtk) {
  const std::vector<Reciente> lista = {{{0x1F44D, 0}, "thumbs up", 0x1F3FD}, {{0x1F600}, "grinning face", 0}};
  GVariant* v = g_variant_ref_sink(variantDeRecientes(lista));
  // Code points, name and tone, in that order; the tone is stored apart and the 0 stays among the
  // points.
  EXPECT_STREQ(g_variant_get_type_string(v), "a((auss)u)");
  EXPECT_EQ(recientesDeVariant(v), lista);
  EXPECT_EQ(lista[0].texto(), "👍🏽");
  g_variant_unref(v);
}

// Stored settings may hold another type or nothing at all; both give an empty list.
TEST(Recientes, UnValorAjenoNoDaNada) {
  GVariant* otro = g_variant_ref_sink(g_variant_new_string("😀"));
  EXPECT_TRUE(recientesDeVariant(otro).empty());
  EXPECT_TRUE(recientesDeVariant(nullptr).empty());
  g_variant_unref(otro);
}

// --- The last grapheme -----------------------------------------------------

struct CasoDeGrafema {
  const char* nombre;
  const char* texto;
  const char* ultimo;
};

class UltimoGrafema : public ::testing::TestWithParam<CasoDeGrafema> {};

TEST_P(UltimoGrafema, EsLoQueBorraUnaTecla) {
  EXPECT_EQ(utf16::lastGrapheme(GetParam().texto), GetParam().ultimo);
}

// A grapheme may span several code points: a letter with its combining accent, a hand with its
// tone, a family held together by joiners. Flags are pairs of regional letters, so of two flags in
// a row only the last pair counts.
INSTANTIATE_TEST_SUITE_P(Casos, UltimoGrafema,
                         ::testing::Values(CasoDeGrafema{"vacio", "", ""}, CasoDeGrafema{"letra", "ab", "b"},
                                           CasoDeGrafema{"acento_combinado", "cafe\u0301", "e\u0301"},
                                           CasoDeGrafema{"emoji_con_tono", "hola👍🏽", "👍🏽"},
                                           CasoDeGrafema{"familia", "x👨‍👩‍👧", "👨‍👩‍👧"},
                                           CasoDeGrafema{"bandera", "🇦🇷🇦🇷", "🇦🇷"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
