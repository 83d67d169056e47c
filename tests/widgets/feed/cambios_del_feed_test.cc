/*
 * Shows a chat of twelve messages in a feed, changes the list in one way per case and shows it
 * again, then holds the feed against rows worked out afresh from the changed list. The same feed
 * lives through both showings, so a stale key or a row left with another message's text comes out
 * as a difference.
 */
#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/widgets/chat_feed.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo {
namespace {

using testing::buscar;
using testing::Feed;
using testing::mensajes;
using testing::texto;

struct CasoDeCambio {
  const char* nombre;
  std::function<void(Json&)> cambiar;
};

// gtest finds this overload by argument-dependent lookup and prints the case's name; a struct that
// holds a std::function would otherwise be printed as raw bytes.
void PrintTo(const CasoDeCambio& caso, std::ostream* os) { *os << caso.nombre; }

// The newest messages' rows, which are in view at the bottom of the feed.
constexpr std::size_t kFilasAbajo = 6;

class CambiosDelFeed : public Feed, public ::testing::WithParamInterface<CasoDeCambio> {
 protected:
  // The text the row of each key shows ("-" for no row).
  std::vector<std::string> filasDe(const std::vector<std::string>& claves) {
    std::vector<std::string> filas;
    for (const auto& clave : claves) {
      Gtk::Widget* fila = feed_.lista().filaDe(clave);
      // A key without a row and a row without a message label both read "-", so either one shows
      // up as a mismatch in the comparison and not as a null dereference.
      auto* etiqueta = fila ? dynamic_cast<Gtk::Label*>(buscar(*fila, "texto-de-mensaje")) : nullptr;
      filas.push_back(clave + ": " + (etiqueta ? std::string(etiqueta->get_text()) : "-"));
    }
    return filas;
  }
};

// A chat's list changing under the feed shows what a feed built for the
// new list alone shows: the same keys, and each row its own message's text.
TEST_P(CambiosDelFeed, MuestraLoQueUnFeedNuevo) {
  Json lista = mensajes(0, 12);
  mostrar(entradas(lista));
  GetParam().cambiar(lista);
  mostrar(entradas(lista));

  const feed::FilasDelFeed nuevas(lista, std::nullopt);
  const auto claves = nuevas.clavesDeFilas(false);
  EXPECT_EQ(feed_.lista().disposicion().claves(), claves);
  // Row 0 is the typing row and has no message, so the six compared rows start at 1. The list must
  // keep at least six messages; the cases that remove one leave eleven.
  const std::vector<std::string> abajo(claves.begin() + 1, claves.begin() + 1 + kFilasAbajo);
  std::vector<std::string> esperadas;
  for (std::size_t fila = 1; fila <= kFilasAbajo; ++fila) {
    esperadas.push_back(claves[fila] + ": " + json::text(lista[*nuevas.posicionDeFila(fila)], "text"));
  }
  EXPECT_EQ(filasDe(abajo), esperadas);
}

void quitarEn(Json& l, std::size_t p) { l.erase(l.begin() + static_cast<std::ptrdiff_t>(p)); }

INSTANTIATE_TEST_SUITE_P(
    Casos, CambiosDelFeed,
    ::testing::Values(CasoDeCambio{"UnoNuevo", [](Json& l) { l.push_back(texto(12)); }},
                      CasoDeCambio{"PaginaAnterior",
                                   [](Json& l) {
                                     // Counting down from -1 while inserting at the front leaves
                                     // the page in order: -5 to -1, then message 0.
                                     for (int i = -1; i >= -5; --i) l.insert(l.begin(), texto(i));
                                   }},
                      CasoDeCambio{"Editado", [](Json& l) { l[10]["text"] = "Texto editado"; }},
                      CasoDeCambio{"ConfirmadoConOtroId", [](Json& l) { l[11]["id"] = "m-servidor"; }},
                      CasoDeCambio{"Borrado", [](Json& l) { quitarEn(l, 10); }},
                      CasoDeCambio{"ElMasNuevoSeVa", [](Json& l) { quitarEn(l, 11); }},
                      CasoDeCambio{"Reordenados", [](Json& l) { std::swap(l[10], l[11]); }},
                      CasoDeCambio{"IdRepetido", [](Json& l) { l[9]["id"] = "m11"; }}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
