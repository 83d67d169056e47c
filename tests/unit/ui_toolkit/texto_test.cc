/*
 * Covers text helpers for names and links: initials, splitting a message into plain and link
 * pieces, opening a link, and building markup from it. The opener is a process-wide hook, so the
 * test that sets it also clears it.
 */
#include "core/utils/links.h"
#include "core/utils/utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

struct CasoDeIniciales {
  const char* nombre;
  const char* texto;
  const char* esperado;
};

class Iniciales : public ::testing::TestWithParam<CasoDeIniciales> {};

TEST_P(Iniciales, PrimeraYUltimaPalabra) { EXPECT_EQ(inicialesDe(GetParam().texto), GetParam().esperado); }

// Words that do not begin with a letter or digit are skipped whole, so (vos) does not replace
// Torres as the last word. A single remaining word gives one initial, none gives ?, and a
// combining accent travels with its letter.
INSTANTIATE_TEST_SUITE_P(Tabla, Iniciales,
                         ::testing::Values(CasoDeIniciales{"tres_palabras_con_blancos", "  ana   maría\tlópez ", "AL"},
                                           CasoDeIniciales{"una_palabra", "ñandú", "Ñ"},
                                           CasoDeIniciales{"vacio", "", "?"},
                                           CasoDeIniciales{"en_blanco", " \t ", "?"},
                                           CasoDeIniciales{"emoji_no_es_inicial", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB ana",
                                                           "A"},
                                           CasoDeIniciales{"solo_emoji", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", "?"},
                                           CasoDeIniciales{"nota_entre_parentesis", "Ana Torres (vos)", "AT"},
                                           CasoDeIniciales{"guion_entre_palabras", "ana - torres", "AT"},
                                           CasoDeIniciales{"cifra", "Equipo 7", "E7"},
                                           CasoDeIniciales{"solo_signos", "(( ))", "?"},
                                           CasoDeIniciales{"byte_invalido", "\xFF ana", "A"},
                                           CasoDeIniciales{"acento_combinado", "e\xCC\x81mile zola", "E\xCC\x81Z"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeLinks {
  const char* nombre;
  const char* texto;
  std::vector<PiezaDeTexto> piezas;
};

class Links : public ::testing::TestWithParam<CasoDeLinks> {};

TEST_P(Links, CortanElTextoEnPiezas) { EXPECT_EQ(piezasConLinks(GetParam().texto), GetParam().piezas); }

INSTANTIATE_TEST_SUITE_P(
    Tabla, Links,
    ::testing::Values(
        CasoDeLinks{"coma_queda_en_el_link", "mirá https://a.com/x, dale",
                    {{"mirá ", false}, {"https://a.com/x,", true}, {" dale", false}}},
        CasoDeLinks{"esquema_en_mayusculas", "HTTP://A.COM", {{"HTTP://A.COM", true}}},
        CasoDeLinks{"otro_esquema_es_texto", "ftp://a.com y www.a.com", {{"ftp://a.com y www.a.com", false}}},
        CasoDeLinks{"solo_el_esquema_es_texto", "http:// nada", {{"http:// nada", false}}},
        CasoDeLinks{"dos_links_con_parentesis", "(https://a.b) http://c.d.",
                    {{"(", false}, {"https://a.b)", true}, {" ", false}, {"http://c.d.", true}}},
        CasoDeLinks{"termina_en_espacio_unicode", "https://a.b\xC2\xA0z", {{"https://a.b", true}, {"\xC2\xA0z", false}}},
        CasoDeLinks{"vacio", "", {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AbrirUrl, SoloAbreDireccionesWeb) {
  std::vector<std::string> abiertas;
  // The lambda holds abiertas by reference, so it must be replaced before this function returns.
  ponerAbridorDeLinks([&](const std::string& url) { abiertas.push_back(url); });
  for (const char* url : {"https://a.com/x,", "HTTP://A.COM", "javascript:alert(1)", "file:///etc/passwd",
                          "no es una dirección", "http://", "zavilo://chat/1"}) {
    abrirUrl(url);
  }
  // An opener that throws must not reach the caller of abrirUrl, since a failing browser should
  // not break the interface.
  ponerAbridorDeLinks([](const std::string&) { throw std::runtime_error("sin navegador"); });
  EXPECT_NO_THROW(abrirUrl("https://b.com"));
  ponerAbridorDeLinks(nullptr);
  EXPECT_EQ(abiertas, (std::vector<std::string>{"https://a.com/x,", "HTTP://A.COM"}));
}

}  // namespace
}  // namespace zavilo

namespace zavilo {
namespace {

// With true the link is wrapped in an anchor, with false it is only coloured and underlined.
// Escaping applies to the text, the href and the visible link alike: a raw & or < would make the
// markup invalid, and a raw quote would end the attribute.
TEST(MarkupConLinks, EscapaYMarcaLosLinks) {
  EXPECT_EQ(markupConLinks("<b>hola</b> https://a.b/?x=1&y=2", true, "#a34a0e"),
            "&lt;b&gt;hola&lt;/b&gt; <a href=\"https://a.b/?x=1&amp;y=2\"><span foreground=\"#a34a0e\" "
            "underline=\"single\" underline_color=\"#a34a0e\">https://a.b/?x=1&amp;y=2</span></a>");
  EXPECT_EQ(markupConLinks("ver http://\"x", false, "#fff"),
            "ver <span foreground=\"#fff\" underline=\"single\" underline_color=\"#fff\">http://&quot;x</span>");
}

}  // namespace
}  // namespace zavilo
