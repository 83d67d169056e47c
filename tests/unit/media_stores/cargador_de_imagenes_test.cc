// The picture loader with a decoder of its own, as the SVG avatars use it,
// against the fake server on loopback: one drawing per source and size
// however many ask at once, the least recently used dropped past the
// memory's bound, failures kept by nobody.

#include <algorithm>
#include <atomic>
#include <string_view>

#include "features/multimedia/services/cargador_de_imagenes.h"
#include "unit/media_stores/medios_fixture.h"

namespace zavilo::testing {
namespace {

constexpr Millis kDia{24LL * 60 * 60 * 1000};

struct Pedido {
  const char* archivo;  // under /media/a/; "roto" does not decode
  int lado;
};

struct CasoDeMemoria {
  const char* nombre;
  std::size_t bytes;                        // the memory's bound
  std::vector<std::vector<Pedido>> rondas;  // each round asked at once, then awaited
  int dibujos;                              // the decoder's runs
};

// 32 x 32 RGBA pictures cost 4096 bytes each.
const CasoDeMemoria kCasosDeMemoria[] = {
    {"AsksAtOnceShareOneDrawing", 1 << 20, {{{"logo", 32}, {"logo", 32}, {"logo", 32}}}, 1},
    {"AHeldPictureIsNotDrawnAgain", 1 << 20, {{{"logo", 32}}, {{"logo", 32}}, {{"logo", 32}}}, 1},
    {"AnotherSizeIsAnotherDrawing", 1 << 20, {{{"logo", 32}, {"logo", 64}}, {{"logo", 64}}}, 2},
    {"TheLeastRecentlyUsedGoesFirst",
     10'000,
     {{{"a", 32}}, {{"b", 32}}, {{"a", 32}}, {{"c", 32}}, {{"a", 32}}, {{"b", 32}}},
     4},
    {"AFailureIsKeptByNobody", 1 << 20, {{{"roto", 32}, {"roto", 32}}, {{"roto", 32}}}, 2},
};

class MemoriaConDecodificador : public MediosTest, public ::testing::WithParamInterface<CasoDeMemoria> {
 protected:
  MemoriaConDecodificador() {
    for (const char* nombre : {"logo", "a", "b", "c", "roto"})
      server_.media().put(std::string("/media/a/") + nombre, nombre, "image/svg+xml");
  }
  std::atomic<int> dibujos_{0};
};

TEST_P(MemoriaConDecodificador, DrawsEachSourceAndSizeOnceWhileItIsHeld) {
  const CasoDeMemoria& caso = GetParam();
  AlmacenDeImagenes almacen{{"zavilo_prueba", 10, kDia}, carpeta_.path(), cliente_, clock_};
  MemoriaDeImagenes memoria(caso.bytes);
  OriginalesDeImagenes originales;
  CargadorDeImagenes cargador(memoria, originales,
                              [this](std::span<const std::uint8_t> bytes, int ancho, std::optional<int> alto) {
                                ++dibujos_;
                                std::optional<ImagenDecodificada> dibujo;
                                if (std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()) ==
                                    "roto")
                                  return dibujo;
                                dibujo.emplace();
                                dibujo->imagen = adoptGObject(
                                    gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, ancho, alto.value_or(ancho)));
                                return dibujo;
                              });
  for (const auto& ronda : caso.rondas) {
    std::vector<std::shared_ptr<Outcome<ImagenCompartida>>> respuestas;
    for (const Pedido& p : ronda) {
      respuestas.push_back(watch(cargador.cargar(
          PedidoDeImagen{url(std::string("/media/a/") + p.archivo), &almacen, {}, p.lado, p.lado})));
    }
    ASSERT_TRUE(pumpUntil([&] {
      return std::all_of(respuestas.begin(), respuestas.end(), [](const auto& r) { return r->done; });
    }));
    for (std::size_t i = 0; i < ronda.size(); ++i) {
      const bool roto = std::string_view(ronda[i].archivo) == "roto";
      EXPECT_EQ(respuestas[i]->value.has_value(), !roto) << ronda[i].archivo;
      if (roto) continue;
      EXPECT_EQ(gdk_pixbuf_get_width(respuestas[i]->value->get()), ronda[i].lado);
      // Asks of one source at one size share one picture.
      for (std::size_t j = 0; j < i; ++j)
        if (std::string_view(ronda[j].archivo) == ronda[i].archivo && ronda[j].lado == ronda[i].lado)
          EXPECT_EQ(respuestas[j]->value->get(), respuestas[i]->value->get());
    }
  }
  EXPECT_EQ(dibujos_.load(), caso.dibujos);
  EXPECT_LE(memoria.bytes(), caso.bytes);
}

INSTANTIATE_TEST_SUITE_P(Casos, MemoriaConDecodificador, ::testing::ValuesIn(kCasosDeMemoria),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
