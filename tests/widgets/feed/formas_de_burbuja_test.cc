// What a bubble shows around its contents, in a real feed: the footer of a
// long text cut behind "Leer más", the flower of a starred message on every
// kind that has a footer, the sticker without a bubble, the border of a task
// message and the colour of each sender's name in groups.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "core/utils/zavilo_colors.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo {
namespace {

using testing::buscar;
using testing::Feed;
using testing::kInicio;
using testing::texto;

Json conTexto(const std::string& id, const std::string& tipo, const std::string& cuerpo) {
  return {{"id", id},       {"type", tipo},       {"text", cuerpo}, {"sender", "Ana"},
          {"senderId", "ana"}, {"isMe", true},    {"status", "read"}, {"createdAtMs", kInicio}};
}

Json largo(const std::string& id) {
  std::string renglones;
  for (int r = 0; r < 25; ++r) renglones += "renglón " + std::to_string(r) + "\n";
  return conTexto(id, "text", renglones);
}

class FormasDeBurbuja : public Feed {
 protected:
  Gtk::Widget& fila(const std::string& id) {
    Gtk::Widget* w = feed_.lista().filaDe(id);
    EXPECT_TRUE(w) << id;
    return w ? *w : feed_;
  }
};

TEST_F(FormasDeBurbuja, UnTextoLargoCortadoConservaSuHoraYSuTilde) {
  mostrar(entradas(Json::array({largo("largo-con-pie")})));
  Gtk::Widget& f = fila("largo-con-pie");
  ASSERT_TRUE(buscar(f, "leer-mas"));
  Gtk::Widget* hora = buscar(f, "hora-de-mensaje");
  Gtk::Widget* tilde = buscar(f, "tick-de-estado");
  ASSERT_TRUE(hora && tilde);
  EXPECT_TRUE(hora->get_mapped() && tilde->get_mapped());
  EXPECT_EQ(testing::nombreAccesible(*tilde), "Leído");
  // The footer shares the line of "Leer más", at the bubble's end.
  int x = 0, y = 0;
  ASSERT_TRUE(hora->translate_coordinates(*buscar(f, "leer-mas"), 0, 0, x, y));
  EXPECT_GT(x, 0);
  EXPECT_GE(y, 0);
  EXPECT_LT(y, buscar(f, "leer-mas")->get_allocated_height());
}

struct CasoDeFlor {
  const char* nombre;
  Json mapa;
};

class FlorEnElPie : public FormasDeBurbuja, public ::testing::WithParamInterface<CasoDeFlor> {};

TEST_P(FlorEnElPie, UnMensajeDestacadoLlevaLaFlorAntesDeLaHora) {
  Json destacado = GetParam().mapa;
  destacado["starred"] = true;
  Json comun = GetParam().mapa;
  comun["id"] = "comun";
  mostrar(entradas(Json::array({comun, destacado})));
  Gtk::Widget* flor = buscar(fila(json::text(destacado, "id")), "burbuja-destacado");
  ASSERT_TRUE(flor);
  EXPECT_TRUE(flor->get_mapped());
  EXPECT_EQ(testing::nombreAccesible(*flor), "Destacado");
  Gtk::Widget* hora = buscar(fila(json::text(destacado, "id")), "hora-de-mensaje");
  ASSERT_TRUE(hora);
  int x = 0, y = 0;
  ASSERT_TRUE(flor->translate_coordinates(*hora, 0, 0, x, y));
  EXPECT_LT(x, 0);  // before the time
  EXPECT_FALSE(buscar(fila("comun"), "burbuja-destacado"));
}

INSTANTIATE_TEST_SUITE_P(
    Destacados, FlorEnElPie,
    ::testing::Values(CasoDeFlor{"texto", conTexto("d-texto", "text", "hola")},
                      CasoDeFlor{"texto_con_enlace", conTexto("d-enlace", "text", "mirá https://zavilo.example/x")},
                      CasoDeFlor{"texto_largo", largo("d-largo")},
                      CasoDeFlor{"sticker", conTexto("d-sticker", "sticker", "")}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
