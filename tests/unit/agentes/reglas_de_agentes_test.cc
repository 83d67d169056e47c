// The personal-agent rules: names and approval codes as the forms accept
// them, the countdown's text and its ticks on a manual clock, and the
// terminal command that carries a key.

#include "features/agentes/domain/cuenta_del_codigo.h"
#include "features/agentes/domain/reglas_de_agentes.h"

#include <gtest/gtest.h>

#include "support/manual_clock.h"

namespace zavilo::agentes {
namespace {

// The count is in copies of the piece, not in bytes: repetir("á", 60) yields 120 bytes of UTF-8
// but 60 characters. Zero or a negative count yields an empty string.
std::string repetir(const std::string& pieza, int veces) {
  std::string texto;
  for (int i = 0; i < veces; ++i) texto += pieza;
  return texto;
}

// The text is an owned std::string because several cases build it with repetir. The name ends up
// in the generated test name, so it must be unique within the list and hold nothing but ASCII
// letters, digits and underscores.
struct CasoDeEtiqueta {
  const char* nombre;
  std::string texto;
  bool valida;
};

class Etiqueta : public ::testing::TestWithParam<CasoDeEtiqueta> {};

TEST_P(Etiqueta, ValeEntreUnaYSesentaUnidadesSinLosBlancos) {
  EXPECT_EQ(etiquetaValida(GetParam().texto), GetParam().valida);
}

// The emoji cases fix the unit of length. Thirty robots pass and thirty-one fail, so one robot
// weighs two units (31 x 2 = 62, over 60), as it does in UTF-16. Sixty "á" pass although they take
// 120 bytes, so a byte count would break that case, and a count of code points would let the
// thirty-one robots through.
INSTANTIATE_TEST_SUITE_P(
    Casos, Etiqueta,
    ::testing::Values(CasoDeEtiqueta{"vacia", "", false}, CasoDeEtiqueta{"soloEspacios", "   \t ", false},
                      CasoDeEtiqueta{"una", "C", true}, CasoDeEtiqueta{"sesenta", repetir("a", 60), true},
                      CasoDeEtiqueta{"sesentaConBlancos", "  " + repetir("a", 60) + "  ", true},
                      CasoDeEtiqueta{"sesentaYUna", repetir("a", 61), false},
                      CasoDeEtiqueta{"treintaEmojis", repetir("🤖", 30), true},
                      CasoDeEtiqueta{"treintaYUnEmojis", repetir("🤖", 31), false},
                      CasoDeEtiqueta{"acentos", repetir("á", 60), true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Trimming takes the final newline as well as the spaces, and leaves the spaces between the words
// alone.
TEST(Etiqueta, SeMandaSinLosBlancosDeAlrededor) { EXPECT_EQ(etiquetaLimpia("  Claude de Brisel \n"), "Claude de Brisel"); }

struct CasoDeCodigo {
  const char* nombre;
  const char* texto;
  bool completo;
};

class Codigo : public ::testing::TestWithParam<CasoDeCodigo> {};

TEST_P(Codigo, EstaCompletoConOchoLetrasODigitosAscii) {
  EXPECT_EQ(codigoCompleto(GetParam().texto), GetParam().completo);
}

// Hyphens and spaces are skipped before counting, so "ABCD-1234" and " AB CD 12 34 " both come to
// eight, while "ABC-1234" comes to seven. "ÁBCD-123" is seven characters but eight bytes without
// its hyphen, which would fool a byte count. The Arabic digits make eight characters of which four
// are ASCII, which would fool a Unicode digit test.
INSTANTIATE_TEST_SUITE_P(Casos, Codigo,
                         ::testing::Values(CasoDeCodigo{"conGuion", "ABCD-1234", true},
                                           CasoDeCodigo{"siete", "ABC-1234", false},
                                           CasoDeCodigo{"nueve", "ABCDE-1234", false},
                                           CasoDeCodigo{"minusculas", "abcd1234", true},
                                           CasoDeCodigo{"espaciosAdentro", " AB CD 12 34 ", true},
                                           CasoDeCodigo{"noAscii", "ÁBCD-123", false},
                                           CasoDeCodigo{"digitosArabes", "ABCD١٢٣٤", false},
                                           CasoDeCodigo{"vacio", "", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// What is sent keeps its inner spaces, hyphen and lower case. Skipping separators belongs to the
// completeness check and must not leak into the text that goes out.
TEST(Codigo, SeMandaComoSeEscribioSinLosBlancosDeAlrededor) {
  EXPECT_EQ(codigoParaEnviar("  ab cd-12 34 "), "ab cd-12 34");
}

struct CasoDeCuenta {
  std::int64_t restante;
  const char* texto;
};

class Cuenta : public ::testing::TestWithParam<CasoDeCuenta> {};

TEST_P(Cuenta, RedondeaLosSegundosParaArribaYNoRellenaLosMinutos) {
  EXPECT_EQ(cuentaRegresiva(GetParam().restante), GetParam().texto);
}

// Milliseconds are rounded up to whole seconds before they are split: 59001 becomes 60 s and shows
// 1:00, and 1 becomes 0:01. A code with time left therefore does not read 0:00, and the expired
// text starts exactly at 0. Seconds are padded to two digits, minutes are not.
INSTANTIATE_TEST_SUITE_P(Casos, Cuenta,
                         ::testing::Values(CasoDeCuenta{600000, "Vence en 10:00"}, CasoDeCuenta{59001, "Vence en 1:00"},
                                           CasoDeCuenta{1, "Vence en 0:01"}, CasoDeCuenta{61000, "Vence en 1:01"},
                                           CasoDeCuenta{0, "Venció"}, CasoDeCuenta{-5, "Venció"}));

// The deadline comes first and the current time second. Past the deadline the result is held at 0,
// so (1000, 2000) does not give -1000.
TEST(Cuenta, ElRestanteEsCeroDebajoDeUnMilisegundo) {
  EXPECT_EQ(restante(1000, 999), 1);
  EXPECT_EQ(restante(1000, 1000), 0);
  EXPECT_EQ(restante(1000, 2000), 0);
}

TEST(CuentaDelCodigo, TicaCadaSegundoYSeDetieneAlVencer) {
  testing::ManualClock reloj;
  // The countdown works on this clock, so the clock is declared first and is destroyed after it.
  CuentaDelCodigo cuenta(reloj);
  int tics = 0;
  // The deadline is absolute, 2500 ms from now, and deliberately not a whole number of seconds:
  // the text starts at 0:03 because 2500 ms rounds up.
  cuenta.empezar(reloj.nowMs() + 2500, [&] { ++tics; });
  EXPECT_EQ(cuenta.texto(), "Vence en 0:03");
  reloj.advance(Millis(1000));
  EXPECT_EQ(tics, 1);
  EXPECT_EQ(cuenta.texto(), "Vence en 0:02");
  // This jump passes the deadline. It brings two more ticks, the last of which lets the listener
  // show the expired text; without it a screen would stay on the previous second.
  reloj.advance(Millis(2000));
  EXPECT_EQ(tics, 3);
  EXPECT_TRUE(cuenta.vencido());
  EXPECT_EQ(cuenta.texto(), "Venció");
  EXPECT_FALSE(cuenta.corriendo());
  // Once expired the countdown no longer runs, so five more seconds leave the tick count at 3.
  reloj.advance(Millis(5000));
  EXPECT_EQ(tics, 3);
}

TEST(CuentaDelCodigo, UnCodigoNuevoReemplazaLaCuentaAnterior) {
  testing::ManualClock reloj;
  CuentaDelCodigo cuenta(reloj);
  int primera = 0, segunda = 0;
  cuenta.empezar(reloj.nowMs() + 600000, [&] { ++primera; });
  reloj.advance(Millis(1000));
  // Starting again without stopping first must drop the earlier callback. It keeps the single tick
  // it had, and the three seconds that follow go to the new one. The text follows the new
  // deadline: 600000 - 3000 = 597000 ms, or 9:57.
  cuenta.empezar(reloj.nowMs() + 600000, [&] { ++segunda; });
  reloj.advance(Millis(3000));
  EXPECT_EQ(primera, 1);
  EXPECT_EQ(segunda, 3);
  EXPECT_EQ(cuenta.texto(), "Vence en 9:57");
}

// The key mixes letters, digits and the marks _ . - ~, all of which pass unchanged. The path /mcp
// is appended to the base address given.
TEST(ComandoClaudeCode, LlevaLaDireccionYLaLlaveEnElEncabezado) {
  EXPECT_EQ(comandoClaudeCode("zv_abc.DEF-1~2", "https://api.zavilo.app"),
            "claude mcp add --transport http zavilo https://api.zavilo.app/mcp --header \"Authorization: Bearer "
            "zv_abc.DEF-1~2\"");
}

class LlaveInsegura : public ::testing::TestWithParam<const char*> {};

// A refused key gives no command at all, rather than an escaped one, so callers have to handle the
// empty optional.
TEST_P(LlaveInsegura, NoEntraEnElComando) {
  EXPECT_FALSE(llaveSegura(GetParam()));
  EXPECT_EQ(comandoClaudeCode(GetParam(), "https://x"), std::nullopt);
}

// The key lands between double quotes in a shell line, where a quote would close the string and $
// or a backtick would still be expanded. Blanks, line breaks and letters outside ASCII are refused
// too.
INSTANTIATE_TEST_SUITE_P(Casos, LlaveInsegura,
                         ::testing::Values("", "abc\"; rm -rf ~", "a b", "a$(id)", "a`id`", "a\nb", "llave'", "ñandú"));

// One object is changed step by step, so each expectation depends on the fields set before it.
TEST(TextoDeChats, SigueLosChatsYElPermiso) {
  AccesoDelegado a;
  a.alcance = {"tablero"};
  EXPECT_EQ(textoDeChats(a), "Leer chats: ninguno elegido");
  a.chats = 1;
  EXPECT_EQ(textoDeChats(a), "Leer 1 chat elegido");
  a.alcance.push_back("escritura");
  a.chats = 3;
  EXPECT_EQ(textoDeChats(a), "Leer 3 chats elegidos y escribir ahí");
  // Access to all chats outranks the count: chats is still 3 here and no longer shows. Without
  // chatsDirectos the text speaks of groups, with it of chats.
  a.chatsTodos = true;
  EXPECT_EQ(textoDeChats(a), "Leer todos tus grupos, también los nuevos, y escribir ahí");
  a.chatsDirectos = true;
  EXPECT_EQ(textoDeChats(a), "Leer todos tus chats, también los nuevos, y escribir ahí");
  EXPECT_EQ(etiquetaDeChats(a), "Todos los chats");
  // chatsDirectos and the write scope are still set, yet with no chats chosen neither shows in the
  // text.
  a.chatsTodos = false;
  a.chats = 0;
  EXPECT_EQ(textoDeChats(a), "Leer chats: ninguno elegido");
  EXPECT_EQ(etiquetaDeChats(a), "Sin chats · Elegir");
}

TEST(Textos, FirmaYAvisos) {
  EXPECT_EQ(ejemploDeFirma(""), "«Tu nombre (Claude)»");
  EXPECT_EQ(ejemploDeFirma("Ana"), "«Ana (Claude)»");
  EXPECT_EQ(avisoDeChatsElegidos(0), "No lee ningún chat");
  EXPECT_EQ(avisoDeChatsElegidos(1), "Lee 1 chat");
  EXPECT_EQ(avisoDeChatsElegidos(4), "Lee 4 chats");
  // The message text alone decides whether a notice is an error, so rewording a failure message
  // can change how it is classed.
  EXPECT_TRUE(esAvisoDeError("No se pudo desconectar: x"));
  EXPECT_FALSE(esAvisoDeError("«A» desconectado"));
}

// The host name goes in front with a separator, and the separator disappears along with the host
// when there is none.
TEST(Textos, ElUsoSinFechaNoSeUsoTodavia) {
  AccesoDelegado a;
  EXPECT_EQ(textoDeUso(a, std::nullopt), "sin usar todavía");
  a.clienteHost = "notebook";
  EXPECT_EQ(textoDeUso(a, std::nullopt), "notebook · sin usar todavía");
}

}  // namespace
}  // namespace zavilo::agentes
