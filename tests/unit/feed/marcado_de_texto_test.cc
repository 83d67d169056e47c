/*
 * Checks how a message's text becomes styled runs, how those runs become Pango markup, and when a
 * text is long enough to be cut. Most cases go through tramosDeMensaje and are compared as one
 * compact string written by describir, which makes text, order and style visible together. The
 * rest look at lengths in UTF-16 units, at escaping and at invalid bytes.
 */
#include "features/workspace/presentation/feed/marcado_de_texto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/utf16.h"

namespace zavilo::feed {
namespace {

// Runs written compactly: plain text as is, styled text as [flags:text]
// with B bold, S semi-bold, I italic, T struck, M monospace, A accent,
// Q quote colour, D the table's dot colour, U underlined, L link and +n the size over the base.
std::string describir(const std::vector<Tramo>& tramos) {
  // Runs are joined without a separator, so two unstyled neighbours read as one; the cases check
  // the styled result and not where plain text is split.
  std::string salida;
  for (const auto& t : tramos) {
    std::string marcas;
    // Just these two weights leave a mark; any other reads as plain.
    if (t.estilo.peso == 700) marcas += "B";
    if (t.estilo.peso == 600) marcas += "S";
    if (t.estilo.cursiva) marcas += "I";
    if (t.estilo.tachado) marcas += "T";
    if (t.estilo.monoespaciado) marcas += "M";
    if (t.estilo.color == ColorDeTramo::acento) marcas += "A";
    if (t.estilo.color == ColorDeTramo::acentoDeCita) marcas += "Q";
    if (t.estilo.color == ColorDeTramo::acentoDeTabla) marcas += "D";
    if (t.estilo.subrayado) marcas += "U";
    if (t.enlace) marcas += "L";
    if (t.estilo.tamano) marcas += "+" + std::to_string(static_cast<int>(*t.estilo.tamano - kTamanoBase));
    const std::string texto = utf16::aUtf8(t.texto);
    salida += marcas.empty() ? texto : "[" + marcas + ":" + texto + "]";
  }
  return salida;
}

struct CasoDeMarcado {
  const char* nombre;
  const char* texto;
  const char* esperado;
};

class Marcado : public ::testing::TestWithParam<CasoDeMarcado> {};

TEST_P(Marcado, DaLosTramosEsperados) {
  const auto& caso = GetParam();
  // Every case knows the same two names, one the beginning of the other, so a mention has to
  // choose between them.
  EXPECT_EQ(describir(tramosDeMensaje(caso.texto, {"Soporte", "Soporte Norte"})), caso.esperado);
}

// A marker touching a letter or digit outside, é included, opens nothing, and a pair does not
// close across a line break or next to an inner space. Code still reads the markers inside it, so
// `*negrita*` is bold and monospace. A link runs to the next space: its underscores are kept, and
// so are a closing bracket and comma. The longest known name wins, a known name may be followed by
// more letters, and an unknown one runs to the space.
INSTANTIATE_TEST_SUITE_P(
    EnLinea, Marcado,
    ::testing::Values(
        CasoDeMarcado{"doble_asterisco", "**hola**", "[B:hola]"},
        CasoDeMarcado{"doble_guion_bajo", "__hola__", "[B:hola]"},
        CasoDeMarcado{"asterisco", "*hola*", "[B:hola]"},
        CasoDeMarcado{"guion_bajo", "_hola_", "[I:hola]"},
        CasoDeMarcado{"tilde", "~hola~", "[T:hola]"},
        CasoDeMarcado{"comillas_invertidas", "`hola`", "[M:hola]"},
        CasoDeMarcado{"snake_case", "snake_case_name", "snake_case_name"},
        CasoDeMarcado{"entre_digitos", "2*3*4", "2*3*4"},
        CasoDeMarcado{"marca_dentro_de_codigo", "`*negrita*`", "[BM:negrita]"},
        CasoDeMarcado{"espacio_al_abrir", "a * hola*", "a * hola*"},
        CasoDeMarcado{"espacio_al_cerrar", "*hola *", "*hola *"},
        CasoDeMarcado{"asterisco_y_espacio_es_vineta", "* hola*", "•  hola*"},
        CasoDeMarcado{"doble_tilde", "~~hola~~", "~[T:hola]~"},
        CasoDeMarcado{"dos_asteriscos_solos", "**", "**"},
        CasoDeMarcado{"cuatro_asteriscos", "****", "****"},
        CasoDeMarcado{"codigo_vacio", "``", "``"},
        CasoDeMarcado{"sin_pareja", "*hola\nchau*", "*hola\nchau*"},
        CasoDeMarcado{"anidado", "_a **b** c_", "[I:a ][BI:b][I: c]"},
        CasoDeMarcado{"enlace_con_guiones", "https://x.com/_a_ fin", "[AUL:https://x.com/_a_] fin"},
        CasoDeMarcado{"cursiva_con_enlace", "_ver https://x.com_", "[I:ver ][IAUL:https://x.com]"},
        CasoDeMarcado{"enlace_con_puntuacion", "(https://x.com),", "([AUL:https://x.com),]"},
        CasoDeMarcado{"enlace_en_mayusculas", "HTTPS://X.COM", "[AUL:HTTPS://X.COM]"},
        CasoDeMarcado{"solo_esquema", "https:// x", "https:// x"},
        CasoDeMarcado{"mencion_mas_larga", "@Soporte Norte hola", "[SA:@Soporte Norte] hola"},
        CasoDeMarcado{"mencion_con_sufijo", "@Soportes", "[SA:@Soporte]s"},
        CasoDeMarcado{"mencion_libre", "@equipo, ya", "[SA:@equipo,] ya"},
        CasoDeMarcado{"arroba_en_palabra", "a@b", "a[SA:@b]"},
        CasoDeMarcado{"arroba_sola", "@ hola @", "@ hola @"},
        CasoDeMarcado{"marca_no_cruza_letras_acentuadas", "é*x*", "é*x*"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Titles take one to three # and a space, and grow less with each: +3 for one, +1 for three.
// Indentation is kept up to 8 spaces, so 12 become 8. Numbers of up to three digits make a list,
// and "7)" is written "7.". A carriage return at the end keeps a line from being a bullet. In a
// table the first row is bold, the separator row leaves no text, and cells read their own markers,
// so *2* is bold.
INSTANTIATE_TEST_SUITE_P(
    Bloques, Marcado,
    ::testing::Values(
        CasoDeMarcado{"titulo", "# Título", "[B+3:Título]"},
        CasoDeMarcado{"titulo_tres", "### *x*", "[B+1:x]"},
        CasoDeMarcado{"cuatro_almohadillas", "#### Título", "#### Título"},
        CasoDeMarcado{"almohadilla_pegada", "#Título", "#Título"},
        CasoDeMarcado{"vineta_con_sangria", "   - item", "   •  item"},
        CasoDeMarcado{"sangria_maxima", "            * item", "        •  item"},
        CasoDeMarcado{"numerado_con_parentesis", "7) paso", "7.  paso"},
        CasoDeMarcado{"cuatro_digitos", "1234. x", "1234. x"},
        CasoDeMarcado{"cita_pegada", ">cita", ">cita"},
        CasoDeMarcado{"cita", "> cita", "[Q:│  ][Q:cita]"},
        CasoDeMarcado{"retorno_al_final", "- item\r", "- item\r"},
        CasoDeMarcado{"lineas", "# A\nb", "[B+3:A]\nb"},
        CasoDeMarcado{"vacio", "", ""},
        CasoDeMarcado{"tabla", "| a | b |\n|:--|--:|\n| 1 | *2* |",
                      "[B:a][D:  ·  ][B:b]\n1[D:  ·  ][B:2]"},
        CasoDeMarcado{"una_sola_celda", "| a |", "| a |"},
        CasoDeMarcado{"dos_caracteres", "||", "||"},
        CasoDeMarcado{"separador_al_final", "| a | b |\n|---|---|", "[B:a][D:  ·  ][B:b]\n"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Marcado, TresAsteriscosSiguenLaPrimeraMarcaQueEncaja) {
  // The double marker at the start closes at the first "**" after it, so
  // the enclosed text keeps the third asterisk.
  EXPECT_EQ(describir(tramosDeMensaje("***hola***", {})), "[B:*hola]*");
}

TEST(Marcado, CuentaEnUnidadesUtf16) {
  // An emoji outside the basic plane is two code units; the match consumes
  // both markers and the pair.
  auto coincidencia = coincidenciaEn(utf16::aUtf16("*\xF0\x9F\x98\x80*"), 0);
  ASSERT_TRUE(coincidencia);
  EXPECT_EQ(coincidencia->consumidas, 4u);
}

TEST(Marcado, ElMarkupSoloLlevaTextoEscapado) {
  auto tramos = tramosDeMensaje("<b>x</b> & **y** https://a.b/?q=\"1\"&r=<2>", {});
  const std::string markup = markupPango(tramos, {"#111111", "#0055ff"});
  // The message has its own <b>, which must come out as text. Bold is written as a weight
  // attribute, so a literal <b> here could only come from the message.
  EXPECT_EQ(markup.find("<b>"), std::string::npos);
  EXPECT_NE(markup.find("&lt;b&gt;x&lt;/b&gt; &amp; "), std::string::npos);
  // Quotes are escaped too, as the address sits inside a quoted attribute.
  EXPECT_NE(markup.find("<a href=\"https://a.b/?q=&quot;1&quot;&amp;r=&lt;2&gt;\">"), std::string::npos);
  EXPECT_NE(markup.find("weight=\"700\""), std::string::npos);
}

TEST(Marcado, TextoInvalidoNoSePierde) {
  // FF is not valid UTF-8 and becomes the replacement character U+FFFD. The literals are split
  // because b is a hex digit and would otherwise join the escape before it.
  EXPECT_EQ(describir(tramosDeMensaje("a\xFF" "b", {})), "a\xEF\xBF\xBD" "b");
}

struct CasoDeLargo {
  const char* nombre;
  std::size_t unidades;
  std::size_t saltos;
  bool largo;
};

class Largos : public ::testing::TestWithParam<CasoDeLargo> {};

TEST_P(Largos, CortaDesdeMilUnoOVeinteSaltos) {
  const auto& caso = GetParam();
  // The line breaks are part of the total, so a case needs at least as many units as breaks; the
  // subtraction is unsigned and would wrap.
  std::string texto(caso.unidades - caso.saltos, 'a');
  texto += std::string(caso.saltos, '\n');
  EXPECT_EQ(esTextoLargo(texto), caso.largo);
}

// Either limit is enough: 40 units are long with 20 breaks, and 1,001 are long with none, while
// 1,000 with 19 are not.
INSTANTIATE_TEST_SUITE_P(Limites, Largos,
                         ::testing::Values(CasoDeLargo{"mil_y_diecinueve_saltos", 1000, 19, false},
                                           CasoDeLargo{"mil_uno", 1001, 0, true},
                                           CasoDeLargo{"veinte_saltos", 40, 20, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Largos, CuentaUnidadesNoBytes) {
  // 600 "ñ" are 1,200 bytes but 600 code units.
  std::string texto;
  for (int i = 0; i < 600; ++i) texto += "\xC3\xB1";
  EXPECT_FALSE(esTextoLargo(texto));
}

}  // namespace
}  // namespace zavilo::feed
