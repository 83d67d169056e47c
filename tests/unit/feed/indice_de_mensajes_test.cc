/*
 * Checks that an index of a chat's messages, moved along from one version of the list to the next,
 * reads the same as one built from the new list whole. MensajesCompartidos turns a chat into
 * versions that say how they differ from the one before, and IndiceDeMensajes follows that change
 * unless it is of the kind otro. IndicesDeMensajes hands out the index for a version, reusing the
 * earlier one in place when nobody else holds it. The tests edit a list, ask for its version and
 * compare both indexes through leer.
 */
#include "features/workspace/presentation/feed/indice_de_mensajes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "features/workspace/presentation/feed/filas_del_feed.h"

namespace zavilo::feed {
namespace {

// The id is Json so that a case can pass a number instead of text. A different text tells apart
// two messages with the same id.
Json mensaje(Json id, std::string texto = "hola") { return {{"id", std::move(id)}, {"type", "text"}, {"text", texto}}; }

Json lista(const std::vector<std::string>& ids) {
  Json mensajes = Json::array();
  for (const auto& id : ids) mensajes.push_back(mensaje(id));
  return mensajes;
}

// The chat id is fixed, so lists passed one after another count as versions of the same chat.
Json chat(Json mensajes) { return {{"id", "c-1"}, {"messages", std::move(mensajes)}}; }

// Everything a build reads of an index, so two indexes can be compared whole.
struct Lectura {
  std::vector<std::string> ids;
  std::vector<std::string> claves;  // "-" where a position has none
  std::vector<std::string> posiciones;
  std::size_t unicos;
  std::vector<std::string> clavesDeFilas;
  bool operator==(const Lectura&) const = default;
};

// Reads the index by position, by id and through the rows built on it. The same index comes in
// twice: as a reference to read, and as the shared pointer that FilasDelFeed takes. A repeated id
// is looked up once per occurrence, so its entry in posiciones repeats too.
Lectura leer(const IndiceDeMensajes& indice, const MensajesDeChat& mensajes, std::shared_ptr<const IndiceDeMensajes> propio) {
  Lectura l{indice.ids(), {}, {}, indice.unicos(), {}};
  for (std::size_t p = 0; p < indice.cantidad(); ++p) {
    const std::string* clave = indice.claveEn(p);
    l.claves.push_back(clave ? *clave : "-");
  }
  for (const auto& id : l.ids) {
    const auto p = indice.posicionDe(id);
    l.posiciones.push_back(id + "@" + (p ? std::to_string(*p) : "-"));
  }
  l.clavesDeFilas = FilasDelFeed(mensajes, std::move(propio), std::nullopt).clavesDeFilas(true);
  return l;
}

struct CasoDeCambio {
  const char* nombre;
  Json antes;
  std::function<void(Json&)> cambiar;
  CambioDeMensajes esperado;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const CasoDeCambio& caso, std::ostream* os) { *os << caso.nombre; }

class CambioSeguido : public ::testing::TestWithParam<CasoDeCambio> {};

// Following a change leaves the index as reading the new list whole does.
TEST_P(CambioSeguido, DaLoMismoQueLeerTodo) {
  const auto& caso = GetParam();
  MensajesCompartidos compartidos;
  const auto primera = compartidos.de(chat(caso.antes));
  Json despues = caso.antes;
  caso.cambiar(despues);
  const auto segunda = compartidos.de(chat(despues));
  // Compares pointers: an edited list must give another version, or the checks below would compare
  // a version with itself.
  ASSERT_NE(segunda, primera);
  EXPECT_EQ(segunda->anterior, primera->version);
  EXPECT_EQ(segunda->cambio, caso.esperado);

  // Built on the first version and then moved to the second, while entero below reads the second
  // from scratch.
  auto seguido = std::make_shared<IndiceDeMensajes>(primera->mensajes, primera->version);
  EXPECT_EQ(seguido->seguir(*segunda), caso.esperado != CambioDeMensajes::otro);
  // A change of this kind is refused by seguir, so there is no followed index to compare.
  if (caso.esperado == CambioDeMensajes::otro) return;
  EXPECT_EQ(seguido->version(), segunda->version);
  const auto entero = std::make_shared<IndiceDeMensajes>(segunda->mensajes, segunda->version);
  EXPECT_EQ(leer(*seguido, segunda, seguido), leer(*entero, segunda, entero));
}

using C = CambioDeMensajes;
void quitarEn(Json& l, std::size_t p) { l.erase(l.begin() + static_cast<std::ptrdiff_t>(p)); }

// Besides plain edits, the cases try ids that are hard to index: repeated, numeric or empty.
// Taking the first x out of a, x, b, x, c must leave the other one findable, and turning a into c
// in a, b, c makes an id appear twice. Two separate differences are no longer a simple change: a
// swap, an edit at both ends, or a message added at each end all give otro.
INSTANTIATE_TEST_SUITE_P(
    Casos, CambioSeguido,
    ::testing::Values(
        CasoDeCambio{"UnoAlFinal", lista({"a", "b", "c"}), [](Json& l) { l.push_back(mensaje("d")); }, C::alFinal},
        CasoDeCambio{"VariosAlFinal", lista({"a", "b"}),
                     [](Json& l) {
                       for (const char* id : {"c", "d", "e"}) l.push_back(mensaje(id));
                     },
                     C::alFinal},
        CasoDeCambio{"AlFinalUnIdQueYaEstaba", lista({"a", "b", "c"}), [](Json& l) { l.push_back(mensaje("b", "otro")); },
                     C::alFinal},
        CasoDeCambio{"AlFinalSinIdDeTexto", lista({"a", "b"}), [](Json& l) { l.push_back(mensaje(42)); }, C::alFinal},
        CasoDeCambio{"PaginaAnterior", lista({"d", "e"}),
                     [](Json& l) {
                       for (const char* id : {"c", "b", "a"}) l.insert(l.begin(), mensaje(id));
                     },
                     C::alPrincipio},
        CasoDeCambio{"PaginaAnteriorConUnIdQueYaEstaba", lista({"d", "e"}),
                     [](Json& l) {
                       l.insert(l.begin(), mensaje("e", "antes"));
                       // Goes in last and so ends up first: the new list reads "", e, d, e.
                       l.insert(l.begin(), mensaje(""));
                     },
                     C::alPrincipio},
        CasoDeCambio{"ReemplazoConElMismoId", lista({"a", "b", "c"}), [](Json& l) { l[1]["text"] = "editado"; },
                     C::reemplazo},
        CasoDeCambio{"ReemplazoConOtroId", lista({"a", "tmp-1", "c"}), [](Json& l) { l[1]["id"] = "m-9"; },
                     C::reemplazo},
        CasoDeCambio{"ReemplazoDeUnRepetido", lista({"x", "a", "x"}), [](Json& l) { l[2]["id"] = "y"; }, C::reemplazo},
        CasoDeCambio{"ReemplazoQueRepite", lista({"a", "b", "c"}), [](Json& l) { l[0]["id"] = "c"; }, C::reemplazo},
        CasoDeCambio{"QuitadoEnMedio", lista({"a", "b", "c", "d"}), [](Json& l) { quitarEn(l, 1); }, C::quitado},
        CasoDeCambio{"QuitadoElPrimero", lista({"a", "b", "c"}), [](Json& l) { quitarEn(l, 0); }, C::quitado},
        CasoDeCambio{"QuitadoElUltimo", lista({"a", "b", "c"}), [](Json& l) { quitarEn(l, 2); }, C::quitado},
        CasoDeCambio{"QuitadoUnRepetido", lista({"a", "x", "b", "x", "c"}), [](Json& l) { quitarEn(l, 1); },
                     C::quitado},
        CasoDeCambio{"Reordenados", lista({"a", "b", "c", "d"}), [](Json& l) { std::swap(l[1], l[2]); }, C::otro},
        CasoDeCambio{"DosCambiados", lista({"a", "b", "c", "d"}),
                     [](Json& l) {
                       l[0]["text"] = "uno";
                       l[3]["text"] = "dos";
                     },
                     C::otro},
        CasoDeCambio{"AlPrincipioYAlFinal", lista({"b"}),
                     [](Json& l) {
                       l.insert(l.begin(), mensaje("a"));
                       l.push_back(mensaje("c"));
                     },
                     C::otro}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(MensajesCompartidos, LaMismaListaEsLaMismaVersion) {
  MensajesCompartidos compartidos;
  const auto una = compartidos.de(chat(lista({"a", "b"})));
  // The list is built again from scratch, so it is equal content, not the same object, that gives
  // back the same version.
  EXPECT_EQ(compartidos.de(chat(lista({"a", "b"}))), una);
  EXPECT_EQ(una->cambio, CambioDeMensajes::otro);
  EXPECT_EQ(una->anterior, 0u);
}

TEST(MensajesCompartidos, UnaVersionNoCambiaConElChat) {
  MensajesCompartidos compartidos;
  Json c = chat(lista({"a", "b"}));
  const auto una = compartidos.de(c);
  // Edits the chat after its version was taken; una must still hold a and b with their first text.
  // An edit plus an added message are two differences, hence otro.
  c["messages"][0]["text"] = "editado";
  c["messages"].push_back(mensaje("c"));
  const auto otra = compartidos.de(c);
  EXPECT_EQ(una->mensajes, lista({"a", "b"}));
  EXPECT_EQ(otra->mensajes, c["messages"]);
  EXPECT_EQ(otra->cambio, CambioDeMensajes::otro);
}

TEST(MensajesCompartidos, GuardaPocosChats) {
  MensajesCompartidos compartidos(2);
  const auto a = compartidos.de({{"id", "a"}, {"messages", lista({"1"})}});
  compartidos.de({{"id", "b"}, {"messages", lista({"2"})}});
  EXPECT_EQ(compartidos.de({{"id", "a"}, {"messages", lista({"1"})}}), a);
  // There is room for two chats, so c and d push out a. When a returns it gets a new version with
  // no previous one, marked by 0.
  compartidos.de({{"id", "c"}, {"messages", lista({"3"})}});
  compartidos.de({{"id", "d"}, {"messages", lista({"4"})}});
  const auto otraVez = compartidos.de({{"id", "a"}, {"messages", lista({"1"})}});
  EXPECT_NE(otraVez, a);
  EXPECT_EQ(otraVez->anterior, 0u);
}

// Versions of one chat followed one after another, as a chat grows and pages back.
TEST(IndicesDeMensajes, SiguenVariasVersionesSeguidas) {
  MensajesCompartidos compartidos;
  IndicesDeMensajes indices;
  Json l = lista({"c", "d"});
  // The list goes from c, d to c, d, e, then b, c, d, e; c is edited, b is removed, and a second c
  // at the end leaves c, d, e, c.
  std::vector<std::function<void(Json&)>> pasos{
      [](Json& x) { x.push_back(mensaje("e")); },
      [](Json& x) { x.insert(x.begin(), mensaje("b")); },
      [](Json& x) { x[1]["text"] = "editado"; },
      [](Json& x) { quitarEn(x, 0); },
      [](Json& x) { x.push_back(mensaje("c")); },
  };
  // Only the address is kept. Holding the shared pointer would make this test a reader of the
  // index, and the next version would then get another one, as the last test here shows. The
  // pointer inside the loop is released on each turn for the same reason.
  const IndiceDeMensajes* primero = indices.para(*compartidos.de(chat(l))).get();
  for (const auto& paso : pasos) {
    paso(l);
    const auto version = compartidos.de(chat(l));
    const auto indice = indices.para(*version);
    EXPECT_EQ(indice.get(), primero) << "followed in place, not read again";
    const auto entero = std::make_shared<IndiceDeMensajes>(version->mensajes, version->version);
    EXPECT_EQ(leer(*indice, version, indice), leer(*entero, version, entero));
  }
}

TEST(IndicesDeMensajes, UnIndiceQueAlguienLeeNoCambia) {
  MensajesCompartidos compartidos;
  IndicesDeMensajes indices;
  const auto una = compartidos.de(chat(lista({"a", "b"})));
  const auto leido = indices.para(*una);
  const auto otra = compartidos.de(chat(lista({"a", "b", "c"})));
  // With leido still held, the index for the new version must be a different object, and the
  // reader keeps seeing a and b.
  const auto nuevo = indices.para(*otra);
  EXPECT_NE(nuevo, leido);
  EXPECT_EQ(leido->version(), una->version);
  EXPECT_EQ(leido->ids(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(nuevo->ids(), (std::vector<std::string>{"a", "b", "c"}));
  // Each chat keeps its own.
  EXPECT_EQ(indices.para(*una), leido);
}

}  // namespace
}  // namespace zavilo::feed
