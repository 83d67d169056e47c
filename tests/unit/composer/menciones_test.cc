/*
 * Exercises the mention suggestions of the message box: when the list shows and with which names,
 * how the highlight moves, and which ids go with the text when it is sent. A Menciones object
 * keeps state between calls: actualizar reads the text up to the caret and sets the candidates,
 * insertar rewrites the text and remembers the chosen name with its id, and idsPara returns the
 * ids whose mention is still present.
 */
#include "features/workspace/presentation/composer/menciones.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

Member miembro(std::string id, std::string nombre) {
  Member m;
  m.id = std::move(id);
  m.name = std::move(nombre);
  return m;
}

// The names overlap on purpose: two begin with "Ana", and two begin with t in different case.
// Expected lists follow this order, so moving a member breaks them.
std::vector<Member> miembros() {
  return {miembro("u-ana", "Ana"), miembro("u-tomas", "Tomás"), miembro("u-teo", "teo"),
          miembro("u-ana-maria", "Ana María")};
}

std::vector<std::string> nombres(const Menciones& m) {
  std::vector<std::string> out;
  if (m.ofreceTodos()) out.emplace_back("@todos");
  for (const Member& c : m.candidatos()) out.push_back(c.name);
  return out;
}

struct CasoDeSugerencia {
  const char* nombre;
  std::string texto;
  bool esGrupo;
  std::vector<std::string> esperadas;  // empty: hidden
};

class Sugerencias : public ::testing::TestWithParam<CasoDeSugerencia> {};

TEST_P(Sugerencias, OfreceLoQueCorresponde) {
  const auto& caso = GetParam();
  Menciones m;
  // The caret is a byte offset, here at the end of the text, so size() is the right measure even
  // with accented letters.
  m.actualizar(caso.texto, caso.texto.size(), caso.esGrupo, miembros());
  EXPECT_EQ(m.visible(), !caso.esperadas.empty());
  if (m.visible()) EXPECT_EQ(nombres(m), caso.esperadas);
}

// An "@" opens the list at the start of the text or after a blank or line break, not inside a word
// such as "correo@a". A space ends the query, so "@Ana " hides the list although "Ana María" would
// match. A non-ASCII letter ends it too: "@Tom" finds "Tomás", but adding "á" hides it.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Sugerencias,
    ::testing::Values(
        CasoDeSugerencia{"ArrobaSolaAlPrincipio", "@", true, {"@todos", "Ana", "Tomás", "teo", "Ana María"}},
        CasoDeSugerencia{"TrasUnEspacio", "hola @", true, {"@todos", "Ana", "Tomás", "teo", "Ana María"}},
        CasoDeSugerencia{"TConMayusculaOMinuscula", "hola @t", true, {"@todos", "Tomás", "teo"}},
        CasoDeSugerencia{"TodaLaPalabraTodos", "@todos", true, {"@todos"}},
        CasoDeSugerencia{"ChatDeADos", "@", false, {}},
        CasoDeSugerencia{"DentroDeUnaPalabra", "correo@a", true, {}},
        CasoDeSugerencia{"LetraNoAsciiCorta", "@Tom\xC3\xA1", true, {}},
        CasoDeSugerencia{"AntesDeLaLetraNoAscii", "@Tom", true, {"Tomás"}},
        CasoDeSugerencia{"TrasUnEspacioYaNoHay", "@Ana ", true, {}},
        CasoDeSugerencia{"TrasSaltoDeLinea", "hola\n@an", true, {"Ana", "Ana María"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Menciones, LasFlechasDanLaVueltaYAvisan) {
  Menciones m;
  m.actualizar("@", 1, true, miembros());
  ASSERT_EQ(m.cantidad(), 5u);
  EXPECT_TRUE(m.mover(-1));
  EXPECT_EQ(m.resaltado(), 4u);
  EXPECT_TRUE(m.mover(+1));
  EXPECT_EQ(m.resaltado(), 0u);
  // mover returned true above when it wrapped from 0 to 4 and back. This step goes from 0 to 1
  // without wrapping, so it returns false although the highlight moves: entry 0 is the group and
  // entry 1 is Ana.
  EXPECT_FALSE(m.mover(+1));
  ASSERT_TRUE(m.elegido());
  EXPECT_EQ(m.elegido()->id, "u-ana");
  // A new query highlights the first entry again.
  m.actualizar("@a", 2, true, miembros());
  EXPECT_EQ(m.resaltado(), 0u);
  EXPECT_FALSE(m.ofreceTodos());
}

TEST(Menciones, InsertarEscribeElNombreYRecuerdaElId) {
  Menciones m;
  const std::string texto = "hola @an y chau";
  // Offset 8 lies just after "@an". Only those three bytes are replaced, by the name and a space,
  // and the old space before "y" stays, which explains the two spaces in the result.
  m.actualizar(texto, 8, true, miembros());
  const auto nuevo = m.insertar(texto, 8, "Ana María", std::string("u-ana-maria"));
  ASSERT_TRUE(nuevo);
  EXPECT_EQ(nuevo->texto, "hola @Ana María  y chau");
  EXPECT_EQ(nuevo->caret, std::string("hola @Ana María ").size());
  EXPECT_FALSE(m.visible());
  EXPECT_EQ(m.idsPara(nuevo->texto), std::vector<std::string>{"u-ana-maria"});
  // The group entry adds no id.
  auto todos = m.insertar("@to", 3, Menciones::kTodos, std::nullopt);
  ASSERT_TRUE(todos);
  EXPECT_EQ(todos->texto, "@todos ");
  EXPECT_EQ(m.elegidos().size(), 1u);
}

struct CasoDeIds {
  const char* nombre;
  std::string texto;
  std::vector<std::string> ids;
};

class IdsAlEnviar : public ::testing::TestWithParam<CasoDeIds> {};

TEST_P(IdsAlEnviar, SoloLosQueSiguenEnElTexto) {
  Menciones m;
  for (const auto& [nombre, id] : std::vector<std::pair<std::string, std::string>>{{"Ana", "u-ana"}, {"Teo", "u-teo"}}) {
    // The query "@A" or "@T" is enough for the name to be remembered, with no earlier actualizar.
    // The rewritten text is dropped, since the ids are checked against the text of the case.
    const std::string texto = "@" + nombre.substr(0, 1);
    ASSERT_TRUE(m.insertar(texto, texto.size(), nombre, id));
  }
  EXPECT_EQ(m.idsPara(GetParam().texto), GetParam().ids);
}

// A mention counts when the name follows "@" in the same case and no further letter comes after
// it: "@Ana," counts, "@Anabel" and "@Teoé" do not. The search continues past a failed match, so
// "@Anabel y @Ana" still gives u-ana.
INSTANTIATE_TEST_SUITE_P(
    Tabla, IdsAlEnviar,
    ::testing::Values(CasoDeIds{"Ambos", "@Ana y @Teo", {"u-ana", "u-teo"}},
                      CasoDeIds{"BorradaLaMencion", "hola y @Teo", {"u-teo"}},
                      CasoDeIds{"AlFinalDelTexto", "hola @Ana", {"u-ana"}},
                      CasoDeIds{"SeguidaDePuntuacion", "@Ana, mirá", {"u-ana"}},
                      CasoDeIds{"PalabraMasLargaNoCuenta", "@Anabel vino", {}},
                      CasoDeIds{"LetraAcentuadaNoCuenta", "@Teoé", {}},
                      CasoDeIds{"UnaMasLargaYOtraBien", "@Anabel y @Ana", {"u-ana"}},
                      CasoDeIds{"MayusculasDistintas", "@ana", {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Menciones, DosConElMismoNombreGuardanElUltimo) {
  Menciones m;
  ASSERT_TRUE(m.insertar("@A", 2, "Ana", std::string("u-1")));
  ASSERT_TRUE(m.insertar("@A", 2, "Ana", std::string("u-2")));
  // The text cannot tell two people of the same name apart, so the later choice replaces the
  // earlier and one id is sent, not both.
  EXPECT_EQ(m.idsPara("@Ana"), std::vector<std::string>{"u-2"});
}

}  // namespace
}  // namespace zavilo
