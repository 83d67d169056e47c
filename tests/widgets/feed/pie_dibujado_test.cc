// The footer each bubble draws as one surface, in a real feed: every mix of
// a star, an edit and a send state shows its parts and its tick, reads them
// to a screen reader and paints the tick in its colour; the failed send
// that a tap retries keeps a real button beside it; and a row that served
// one message shows the footer of the next one alone.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/utils/zavilo_colors.h"
#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo {
namespace {

using testing::buscar;
using testing::Feed;
using testing::kInicio;

struct CasoDePie {
  const char* nombre;
  bool destacado;
  bool editado;
  bool propio;
  const char* estado;                   // the send state of an own message
  std::optional<std::string> glifo;     // the tick drawn
  std::optional<Argb> tinta;            // the tick's colour, light theme
  const char* descripcion;              // what follows the time for a screen reader
  bool botonQueReintenta;
};

const ZaviloColors& claro() { return ZaviloColors::light(); }

Json mensaje(const std::string& id, const CasoDePie& caso) {
  Json m{{"id", id},       {"type", "text"},        {"text", "hola"}, {"sender", "Ana"},
         {"senderId", "ana"}, {"isMe", caso.propio}, {"createdAtMs", kInicio}};
  if (caso.propio) m["status"] = caso.estado;
  if (caso.destacado) m["starred"] = true;
  if (caso.editado) m["edited"] = true;
  return m;
}

// Whether some pixel of the footer's last `ancho` columns is near `color`.
bool pintaCerca(Gtk::Widget& pie, int ancho, Argb color) {
  const auto canal = [](double valor, Argb c, int corrimiento) {
    return std::abs(valor - ((c >> corrimiento) & 0xFF) / 255.0) < 0.12;
  };
  for (int x = std::max(0, pie.get_allocated_width() - ancho); x < pie.get_allocated_width(); ++x)
    for (int y = 0; y < pie.get_allocated_height(); ++y) {
      const Gdk::RGBA c = testing::colorEn(pie, x, y);
      if (canal(c.get_red(), color, 16) && canal(c.get_green(), color, 8) && canal(c.get_blue(), color, 0)) return true;
    }
  return false;
}

class PieDeBurbuja : public Feed, public ::testing::WithParamInterface<CasoDePie> {
 protected:
  PieDibujado* pieDe(const std::string& id) {
    Gtk::Widget* fila = feed_.lista().filaDe(id);
    return fila ? dynamic_cast<PieDibujado*>(buscar(*fila, "pie-de-burbuja")) : nullptr;
  }
};

TEST_P(PieDeBurbuja, MuestraYLeeSusPartesYSuTilde) {
  const CasoDePie& caso = GetParam();
  // Beside it, the same message with neither star nor edit.
  CasoDePie solo = caso;
  solo.destacado = solo.editado = false;
  mostrar(entradas(Json::array({mensaje("p2", solo), mensaje("p1", caso)})));
  PieDibujado* pie = pieDe("p1");
  PieDibujado* comun = pieDe("p2");
  ASSERT_TRUE(pie && comun);
  EXPECT_TRUE(pie->get_mapped());
  const VistaDePie& v = pie->vista();
  EXPECT_EQ(v.destacado, caso.destacado);
  EXPECT_EQ(v.editado, caso.editado);
  EXPECT_EQ(PieDibujado::glifoDe(v), caso.glifo);
  EXPECT_FALSE(v.hora.empty());
  EXPECT_EQ(testing::nombreAccesible(*pie), v.hora);
  EXPECT_EQ(testing::descripcionAccesible(*pie), caso.descripcion);
  EXPECT_EQ(buscar(*feed_.lista().filaDe("p1"), "tick-reintentar") != nullptr, caso.botonQueReintenta);
  if (caso.tinta) EXPECT_TRUE(pintaCerca(*pie, 16, *caso.tinta)) << "el tilde en su color";
  // Each part takes its room.
  if (caso.destacado || caso.editado) EXPECT_GT(pie->get_allocated_width(), comun->get_allocated_width());
  else EXPECT_EQ(pie->get_allocated_width(), comun->get_allocated_width());
}

INSTANTIATE_TEST_SUITE_P(
    Combinaciones, PieDeBurbuja,
    ::testing::Values(
        CasoDePie{"ajeno", false, false, false, "", std::nullopt, std::nullopt, "", false},
        CasoDePie{"ajeno_destacado_editado", true, true, false, "", std::nullopt, std::nullopt, "editado. Destacado",
                  false},
        CasoDePie{"enviando", false, false, true, "pending", "\u25F7", claro().inkMuted, "Enviando", false},
        CasoDePie{"enviado_editado", false, true, true, "sent", "\u2713", claro().inkMuted, "editado. Enviado", false},
        CasoDePie{"entregado_destacado", true, false, true, "delivered", "\u2713\u2713", claro().inkMuted,
                  "Destacado. Entregado", false},
        CasoDePie{"leido_destacado_editado", true, true, true, "read", "\u2713\u2713", claro().blue,
                  "editado. Destacado. Leído", false},
        CasoDePie{"fallido_destacado", true, false, true, "failed", std::nullopt, std::nullopt, "Destacado", true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A row that served a starred, edited and read message, taken for another
// chat's plain one that is still sending, shows only the new one's footer.
TEST_F(Feed, UnaFilaReusadaMuestraElPieDeSuMensajeNuevo) {
  Json antes = Json::array();
  for (int i = 0; i < 6; ++i) {
    Json m = testing::texto(i, true);
    m["starred"] = true;
    m["edited"] = true;
    m["status"] = "read";
    antes.push_back(std::move(m));
  }
  mostrar(entradas(antes));
  std::set<Gtk::Widget*> filasDelAnterior;
  for (const auto& clave : feed_.lista().disposicion().claves())
    if (Gtk::Widget* fila = feed_.lista().filaDe(clave)) filasDelAnterior.insert(fila);

  Json despues = Json::array();
  for (int i = 100; i < 106; ++i) {
    Json m = testing::texto(i, true);
    m["status"] = "pending";
    despues.push_back(std::move(m));
  }
  mostrar(entradas(despues));
  int reusadas = 0;
  for (const Json& m : despues) {
    const std::string id = json::text(m, "id");
    Gtk::Widget* fila = feed_.lista().filaDe(id);
    ASSERT_TRUE(fila) << id;
    reusadas += filasDelAnterior.count(fila);
    auto* pie = dynamic_cast<PieDibujado*>(buscar(*fila, "pie-de-burbuja"));
    ASSERT_TRUE(pie) << id;
    EXPECT_FALSE(pie->vista().destacado) << id;
    EXPECT_FALSE(pie->vista().editado) << id;
    EXPECT_EQ(PieDibujado::glifoDe(pie->vista()), std::optional<std::string>("\u25F7")) << id;
    EXPECT_EQ(testing::descripcionAccesible(*pie), "Enviando") << id;
    int pies = 0;
    for (Gtk::Widget* w : testing::todos(*fila)) pies += dynamic_cast<PieDibujado*>(w) != nullptr;
    EXPECT_EQ(pies, 1) << id;
  }
  EXPECT_GT(reusadas, 0) << "ninguna fila se reusó";
}

}  // namespace
}  // namespace zavilo
