// What a bubble shows around its contents, in a real feed: the footer of a
// long text cut behind "Leer más", the flower of a starred message on every
// kind that has a footer, the sticker without a bubble, the border of a task
// message and the colour of each sender's name in groups.

#include <gtest/gtest.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/color_del_tema.h"
#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "features/workspace/presentation/widgets/remitente_dibujado.h"
#include "widgets/feed/feed_fixture.h"

namespace zavilo {
namespace {

using testing::buscar;
using testing::Feed;
using testing::kInicio;
using testing::texto;

// Builds a complete message from Ana, marked as the user's own and as read, so its footer has a
// send state to show. The tests change single fields of the returned JSON (sender, time, star)
// instead of writing whole messages, so a new default here reaches all of them.
Json conTexto(const std::string& id, const std::string& tipo, const std::string& cuerpo) {
  return {{"id", id},       {"type", tipo},       {"text", cuerpo}, {"sender", "Ana"},
          {"senderId", "ana"}, {"isMe", true},    {"status", "read"}, {"createdAtMs", kInicio}};
}

// Writes "renglón 0" to "renglón 24", one per line. The count has to stay above the length at
// which the feed cuts a text; the first test fails on its "leer-mas" lookup if it no longer does.
Json largo(const std::string& id) {
  std::string renglones;
  for (int r = 0; r < 25; ++r) renglones += "renglón " + std::to_string(r) + "\n";
  return conTexto(id, "text", renglones);
}

// Compares a painted pixel with a theme colour channel by channel, leaving room for blending at
// the edges. The shifts 16, 8 and 0 pick red, green and blue out of the packed value: a channel of
// 0x80 is 128/255, about 0.50, so anything between roughly 0.42 and 0.58 passes. The alpha byte of
// `esperado` is not looked at; instead the pixel itself must be nearly opaque, so an unpainted one
// can't match.
bool cerca(const Gdk::RGBA& color, Argb esperado) {
  auto canal = [&](double valor, int corrimiento) {
    return std::abs(valor - ((esperado >> corrimiento) & 0xFF) / 255.0) < 0.08;
  };
  return color.get_alpha() > 0.9 && canal(color.get_red(), 16) && canal(color.get_green(), 8) &&
         canal(color.get_blue(), 0);
}

// The first widget below `raiz` (itself included) with the style class.
Gtk::Widget* conClase(Gtk::Widget& raiz, const char* clase) {
  for (Gtk::Widget* w : testing::todos(raiz))
    if (w->get_style_context()->has_class(clase)) return w;
  return nullptr;
}

class FormasDeBurbuja : public Feed {
 protected:
  // Returns a reference so lookups can be chained. It uses EXPECT because ASSERT can't be used in
  // a function that returns a value. When the row is missing the failure is recorded and the whole
  // feed is returned, so later lookups may find a widget of another row; read the first failure,
  // not the ones after it.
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
  Gtk::Widget* pie = buscar(f, "pie-de-burbuja");
  ASSERT_TRUE(pie);
  EXPECT_TRUE(pie->get_mapped());
  EXPECT_EQ(testing::descripcionAccesible(*pie), "Leído");
  // The footer shares the line of "Leer más", at the bubble's end.
  int x = 0, y = 0;
  // Gives the footer's top left corner in the coordinates of "Leer más". The checks then ask for a
  // corner to the right of that widget's left edge and, vertically, from 0 up to but not including
  // its height, which is what puts both on one line.
  ASSERT_TRUE(pie->translate_coordinates(*buscar(f, "leer-mas"), 0, 0, x, y));
  EXPECT_GT(x, 0);
  EXPECT_GE(y, 0);
  EXPECT_LT(y, buscar(f, "leer-mas")->get_allocated_height());
}

// One kind of message that can carry the star. `nombre` becomes the suffix of the generated test's
// name, so it must be unique in the list and hold just letters, digits and underscores.
struct CasoDeFlor {
  const char* nombre;
  Json mapa;
};

class FlorEnElPie : public FormasDeBurbuja, public ::testing::WithParamInterface<CasoDeFlor> {};

// Shows the same message twice, plain and starred, so the plain one proves that the flower comes
// from the `starred` field and not from the kind of message. The plain copy gets the id "comun"
// because rows are looked up by id and two equal ones could not be told apart. Searching with
// rfind from position 0 matches at the very start of the text alone, so "Destacado" has to be read
// first.
TEST_P(FlorEnElPie, UnMensajeDestacadoLlevaLaFlorAntesDeLaHora) {
  Json destacado = GetParam().mapa;
  destacado["starred"] = true;
  Json comun = GetParam().mapa;
  comun["id"] = "comun";
  mostrar(entradas(Json::array({comun, destacado})));
  auto* pie = dynamic_cast<PieDibujado*>(buscar(fila(json::text(destacado, "id")), "pie-de-burbuja"));
  ASSERT_TRUE(pie);
  EXPECT_TRUE(pie->get_mapped());
  EXPECT_TRUE(pie->vista().destacado);
  // Read before the time's tick, as drawn.
  EXPECT_EQ(testing::descripcionAccesible(*pie).rfind("Destacado", 0), 0u);
  auto* sinFlor = dynamic_cast<PieDibujado*>(buscar(fila("comun"), "pie-de-burbuja"));
  ASSERT_TRUE(sinFlor);
  EXPECT_FALSE(sinFlor->vista().destacado);
  EXPECT_EQ(testing::descripcionAccesible(*sinFlor).find("Destacado"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Destacados, FlorEnElPie,
    ::testing::Values(CasoDeFlor{"texto", conTexto("d-texto", "text", "hola")},
                      CasoDeFlor{"texto_con_enlace", conTexto("d-enlace", "text", "mirá https://zavilo.example/x")},
                      CasoDeFlor{"texto_largo", largo("d-largo")},
                      CasoDeFlor{"sticker", conTexto("d-sticker", "sticker", "")}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The sticker comes from someone else and has one reaction, so the picture, the footer and the
// pill are all in the row at once and their places can be compared.
TEST_F(FormasDeBurbuja, UnStickerNoTieneFondoDeBurbujaYLlevaSuPieDebajo) {
  Json sticker = conTexto("s1", "sticker", "");
  sticker["isMe"] = false;
  sticker["reactions"] = Json::array({{{"emoji", "👍"}, {"count", 1}, {"userIds", {"luis"}}}});
  mostrar(entradas(Json::array({sticker})));
  Gtk::Widget& f = fila("s1");
  Gtk::Widget* imagen = buscar(f, "burbuja-sticker");
  ASSERT_TRUE(imagen);
  EXPECT_FALSE(conClase(f, "zavilo-burbuja")) << "un sticker va sin burbuja";
  Gtk::Widget* hora = buscar(f, "pie-de-burbuja");
  ASSERT_TRUE(hora && hora->get_mapped());
  int x = 0, y = 0;
  // y is the footer's top measured from the picture's top, so a value equal to the picture's
  // height already means it starts right below it. The same two variables are filled again for the
  // pill, and x is not checked in either case.
  ASSERT_TRUE(hora->translate_coordinates(*imagen, 0, 0, x, y));
  EXPECT_GE(y, imagen->get_allocated_height()) << "el pie va debajo de la imagen";
  // The reactions pill sits in the column, not over the picture.
  Gtk::Widget* pastilla = buscar(f, "pastilla-de-reacciones");
  ASSERT_TRUE(pastilla);
  ASSERT_TRUE(pastilla->translate_coordinates(*imagen, 0, 0, x, y));
  EXPECT_GE(y, imagen->get_allocated_height());
}

TEST_F(FormasDeBurbuja, UnaTareaLlevaSuBordeDeAcentoOAzulSiEstaCerrada) {
  auto e = entradas(Json::array({texto(1), texto(2), texto(3)}));
  // The closed task "m2" is in both sets, and the closed colour must win over the accent. "m3" is
  // in neither and serves as the control: its edge has the bubble's own colour.
  e.messageIdsConHito = {"m1", "m2"};
  e.messageIdsConHitoCerrado = {"m2"};
  mostrar(std::move(e));
  const ZaviloColors& claro = ZaviloColors::light();
  auto bordeDe = [&](const std::string& id) {
    Gtk::Widget* burbuja = conClase(fila(id), "zavilo-burbuja");
    EXPECT_TRUE(burbuja) << id;
    // Column 0 is the bubble's left edge, where the border is painted, and half the height keeps
    // the sample far from the corners. A missing bubble has already been recorded as a failure by
    // the line above.
    return burbuja ? testing::colorEn(*burbuja, 0, burbuja->get_allocated_height() / 2) : Gdk::RGBA();
  };
  EXPECT_TRUE(cerca(bordeDe("m1"), claro.primary)) << bordeDe("m1").to_string();
  EXPECT_TRUE(cerca(bordeDe("m2"), claro.blue)) << bordeDe("m2").to_string();
  EXPECT_TRUE(cerca(bordeDe("m3"), claro.bubble)) << bordeDe("m3").to_string();
}

TEST_F(FormasDeBurbuja, EnUnGrupoCadaAutorTieneSuColor) {
  auto de = [](const std::string& id, const std::string& quien) {
    Json m = conTexto(id, "text", "hola de " + quien);
    m["isMe"] = false;
    m["sender"] = quien;
    // The id differs from the visible name on purpose: the expected colours below are worked out
    // from "u-ana" and "u-luis", so a colour chosen by name would not be accepted in its place.
    m["senderId"] = "u-" + quien;
    return m;
  };
  const Json lista = Json::array({de("a1", "ana"), de("l1", "luis")});
  // An empty result can mean a missing name widget or a name without a colour of its own. The
  // EXPECT_TRUE tells them apart, which matters for the last check of the test, where an empty
  // result is the expected answer.
  auto colorDelNombre = [&](const std::string& id) -> std::optional<std::string> {
    auto* nombre = dynamic_cast<RemitenteDibujado*>(buscar(fila(id), "burbuja-remitente"));
    EXPECT_TRUE(nombre) << id;
    if (!nombre || !nombre->color()) return std::nullopt;
    return hexDe(*nombre->color());
  };
  auto grupo = entradas(lista);
  grupo.isGroup = true;
  mostrar(std::move(grupo));
  const ZaviloColors& claro = ZaviloColors::light();
  EXPECT_EQ(colorDelNombre("a1"), hexDe(ColoresDeAutor::de(claro, "u-ana")));
  EXPECT_EQ(colorDelNombre("l1"), hexDe(ColoresDeAutor::de(claro, "u-luis")));
  EXPECT_EQ(testing::nombreAccesible(*buscar(fila("l1"), "burbuja-remitente")), "luis");
  // Outside groups the name keeps the accent.
  mostrar(entradas(Json::array({de("a2", "ana")})));
  EXPECT_EQ(colorDelNombre("a2"), std::nullopt);
}

// A group's feed with every form of this file, selected below a day chip, at
// the three widths of the layouts, as PNGs in the folder ZAVILO_CAPTURAS
// names, for review by eye; without it the test only builds them.
TEST_F(FormasDeBurbuja, VistaDeLasFormasParaRevisar) {
  gchar* png = nullptr;
  gsize largoDelPng = 0;
  // Makes a plain square picture and encodes it as PNG in memory, so the sticker needs no file on
  // disk. The fill value has its alpha in the last byte, unlike the Argb colours used elsewhere in
  // this test file.
  auto dibujo = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 90, 90);
  dibujo->fill(0xF7C948FF);
  gdk_pixbuf_save_to_buffer(dibujo->gobj(), &png, &largoDelPng, "png", nullptr, nullptr);
  // The encoder hands over a buffer that the caller must release with g_free, so the bytes are
  // copied into the vector before it is freed.
  const std::vector<std::uint8_t> bytes(png, png + largoDelPng);
  g_free(png);
  auto de = [](const std::string& id, const std::string& quien, const std::string& cuerpo, int minuto) {
    Json m = conTexto(id, "text", cuerpo);
    m["isMe"] = false;
    m["sender"] = quien;
    m["senderId"] = "u-" + quien;
    m["createdAtMs"] = kInicio + minuto * 60'000;
    return m;
  };
  Json lista = Json::array({de("v1", "Ana Torres", "¿Quién toma la retro?", 0),
                            de("v2", "Luis Pérez", "Yo la armo: va como tarea.", 1),
                            de("v3", "Sofía Díaz", "La del viernes ya quedó cerrada.", 2)});
  Json sticker = conTexto("v4", "sticker", "");
  sticker["bytes"] = Json::binary(bytes);
  sticker["createdAtMs"] = kInicio + 3 * 60'000;
  sticker["starred"] = true;
  lista.push_back(sticker);
  Json destacado = conTexto("v5", "text", "Guardo esto para después");
  destacado["starred"] = true;
  destacado["createdAtMs"] = kInicio + 4 * 60'000;
  lista.push_back(destacado);
  Json texto = largo("v6");
  // A full day after the first message: 24 × 3,600,000 = 86,400,000 ms. This puts "v6" on another
  // date, which brings up the day chip above it; "v7" follows one minute later, at minute 1441.
  texto["createdAtMs"] = kInicio + 24 * 3'600'000;
  lista.push_back(texto);
  lista.push_back(de("v7", "Ana Torres", "Mañana lo vemos.", 24 * 60 + 1));
  const struct {
    int ancho, alto;
  } tamanos[] = {{1280, 800}, {800, 700}, {560, 800}};
  for (const auto& t : tamanos) {
    ventana_.redimensionar(t.ancho, t.alto);
    // The entries are built again for each size because mostrar takes them by move, and the window
    // is resized first so the feed is laid out at the width being drawn.
    auto e = entradas(lista);
    e.isGroup = true;
    e.messageIdsConHito = {"v2", "v3"};
    e.messageIdsConHitoCerrado = {"v3"};
    // The three functions have to agree with one another: selection is on, "v6" is the one
    // selected message, and the count is 1.
    e.seleccion.activa = [] { return true; };
    e.seleccion.contiene = [](const std::string& id) { return id == "v6"; };
    e.seleccion.cantidad = [] { return std::size_t{1}; };
    mostrar(std::move(e));
    testing::retratar(feed_, "formas-" + std::to_string(t.ancho) + "x" + std::to_string(t.alto) + ".png");
    EXPECT_TRUE(tenida("v6", "zavilo-seleccionada"));
  }
}

}  // namespace
}  // namespace zavilo
