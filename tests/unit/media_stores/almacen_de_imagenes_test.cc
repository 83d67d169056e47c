// The persistent picture stores against the fake server on loopback: files
// kept and served without a request, the object and age limits, photos
// shrunk before they are kept, and the decoded picture at its shown size.

#include <filesystem>
#include <fstream>

#include "core/media/medir_imagen.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/multimedia/services/cargador_de_imagenes.h"
#include "unit/media_stores/medios_fixture.h"

namespace zavilo::testing {
namespace {

namespace fs = std::filesystem;

constexpr Millis kDia{24LL * 60 * 60 * 1000};

class AlmacenTest : public MediosTest {
 protected:
  AlmacenTest() {
    for (const char* nombre : {"a", "b", "c"})
      server_.media().put(std::string("/media/i/") + nombre + ".png", picture(40, 30, "png"), "image/png");
  }

  // Room for two objects, each good for seven days without use. The server offers three pictures,
  // so fetching them all must push one out.
  AlmacenDeImagenes almacen_{{"zavilo_prueba", 2, kDia * 7}, carpeta_.path(), cliente_, clock_};
};

TEST_F(AlmacenTest, KeepsAFileAndServesItWithoutARequest) {
  const fs::path ruta = await(almacen_.archivo(url("/media/i/a.png")));
  EXPECT_TRUE(fs::exists(ruta));
  EXPECT_EQ(await(almacen_.archivo(url("/media/i/a.png"))), ruta);
  EXPECT_EQ(server_.media().hits("/media/i/a.png"), 1);
}

TEST_F(AlmacenTest, KeepsAtMostItsNumberOfObjectsDroppingTheLeastRecentlyUsed) {
  await(almacen_.archivo(url("/media/i/a.png")));
  // The clock is manual and stands still between calls. Without these steps the uses would share
  // one time and there would be no oldest entry to tell apart.
  clock_.advance(Millis{1});
  await(almacen_.archivo(url("/media/i/b.png")));
  clock_.advance(Millis{1});
  await(almacen_.archivo(url("/media/i/a.png")));  // used again: b is now the oldest
  clock_.advance(Millis{1});
  await(almacen_.archivo(url("/media/i/c.png")));
  EXPECT_EQ(await(almacen_.cuenta()), 2u);
  EXPECT_TRUE(await(almacen_.buscar(url("/media/i/a.png"))));
  // buscar reports a miss without fetching; if it downloaded, b would be found again here.
  EXPECT_FALSE(await(almacen_.buscar(url("/media/i/b.png"))));
  std::size_t archivos = 0;
  // Counts files on disk apart from the index: an eviction that removed just the index entry would
  // leave three. The extension filter skips the index, which lives in the same folder.
  for (const auto& entrada : fs::directory_iterator(almacen_.carpeta()))
    archivos += entrada.path().extension() == ".png";
  EXPECT_EQ(archivos, 2u);
}

TEST_F(AlmacenTest, AnEntryUnusedPastItsAgeIsFetchedAgain) {
  await(almacen_.archivo(url("/media/i/a.png")));
  clock_.advance(kDia * 6);
  await(almacen_.archivo(url("/media/i/a.png")));  // fresh: used again, its age starts over
  // Twelve days have passed since the download, more than the limit of seven, but six since the
  // last use, so there is still a single request.
  clock_.advance(kDia * 6);
  await(almacen_.archivo(url("/media/i/a.png")));
  EXPECT_EQ(server_.media().hits("/media/i/a.png"), 1);
  clock_.advance(kDia * 7 + Millis{1});
  await(almacen_.archivo(url("/media/i/a.png")));
  EXPECT_EQ(server_.media().hits("/media/i/a.png"), 2);
}

TEST_F(AlmacenTest, FailuresKeepNothing) {
  // The server cuts this body after 20 bytes. The other address below was never given to the
  // server, so the two failures are a partial file and a missing one.
  server_.media().fault("/media/i/a.png", {.cutAfter = 20});
  auto corto = watch(almacen_.archivo(url("/media/i/a.png")));
  ASSERT_TRUE(pumpUntil([&] { return corto->done; }));
  EXPECT_TRUE(corto->error);
  auto ausente = watch(almacen_.archivo(url("/media/i/nada.png")));
  ASSERT_TRUE(pumpUntil([&] { return ausente->done; }));
  EXPECT_TRUE(ausente->error);
  // Neither failure may leave an entry behind, or a later ask could be served a broken file.
  EXPECT_EQ(await(almacen_.cuenta()), 0u);
}

TEST_F(AlmacenTest, FetchesAtMostTenAtATime) {
  std::vector<std::shared_ptr<Outcome<fs::path>>> pedidos;
  auto llegados = [&] {
    int n = 0;
    for (int i = 0; i < 12; ++i) n += server_.media().hits("/media/lenta/" + std::to_string(i) + ".png");
    return n;
  };
  for (int i = 0; i < 12; ++i) {
    const std::string path = "/media/lenta/" + std::to_string(i) + ".png";
    server_.media().put(path, picture(10, 10, "png"), "image/png");
    // Each body stops after 5 bytes, so no fetch can finish and free its place for another.
    server_.media().fault(path, {.stallAfter = 5});
    pedidos.push_back(watch(almacen_.archivo(url(path))));
  }
  ASSERT_TRUE(pumpUntil([&] { return llegados() == 10; }));
  // A condition that is never true makes this a plain 50 ms of running the loop. An eleventh
  // request sent by mistake gets time to arrive before the count is checked again.
  pumpUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(llegados(), 10);
  // Cleared before the clock moves, so that the two fetches still waiting get whole files once the
  // stalled ones fail.
  server_.media().clearFaults();
  clock_.advance(Millis{30'000});  // the ten stalled fetches give up; the last two go
  ASSERT_TRUE(pumpUntil([&] {
    return std::all_of(pedidos.begin(), pedidos.end(), [](const auto& p) { return p->done; });
  }));
  EXPECT_EQ(llegados(), 12);
  EXPECT_TRUE(pedidos[0]->error);
  // The last one asked had to wait for a place and still succeeds: a failed fetch gives its place
  // back.
  EXPECT_TRUE(pedidos[11]->value);
}

TEST_F(MediosTest, WarmingOpensEachIndexAndGoesOnPastABrokenStore) {
  // A plain file stands where the second store needs a folder, so that store cannot open its
  // index.
  std::ofstream(carpeta_ / "no-es-carpeta") << "x";
  AlmacenDeImagenes primero({"zavilo_a", 10, kDia}, carpeta_.path(), cliente_, clock_);
  AlmacenDeImagenes roto({"zavilo_b", 10, kDia}, carpeta_ / "no-es-carpeta", cliente_, clock_);
  AlmacenDeImagenes ultimo({"zavilo_c", 10, kDia}, carpeta_.path(), cliente_, clock_);
  // The broken store sits between two good ones; the third index exists only if the loop goes on
  // after the failure.
  await(MediaCache::precalentarAlmacenes({&primero, &roto, &ultimo}));
  EXPECT_TRUE(fs::exists(carpeta_ / "zavilo_a" / "indice.sqlite"));
  EXPECT_TRUE(fs::exists(carpeta_ / "zavilo_c" / "indice.sqlite"));
  EXPECT_TRUE(logged("[media] no se pudo precalentar la caché: "));
}

TEST_F(MediosTest, BubblePhotosAreKeptAtMost1280Wide) {
  AlmacenDeImagenes fotos({"zavilo_fotos", 10, kDia, true}, carpeta_.path(), cliente_, clock_);
  server_.media().put("/media/f/grande.jpg", picture(1281, 700, "jpeg"), "image/jpeg");
  server_.media().put("/media/f/justa.jpg", picture(1280, 700, "jpeg"), "image/jpeg");
  auto leer = [](const fs::path& ruta) {
    gchar* data = nullptr;
    gsize size = 0;
    g_file_get_contents(ruta.c_str(), &data, &size, nullptr);
    std::vector<std::uint8_t> bytes(data, data + size);
    g_free(data);
    return bytes;
  };
  // One pixel over the limit is enough to shrink. The exact height would be 700 * 1280 / 1281,
  // about 699.45, and the size expected has 700.
  EXPECT_EQ(medirImagen(leer(await(fotos.archivo(url("/media/f/grande.jpg"))))),
            (TamanoDeImagen{.alto = 700, .ancho = 1280}));
  const auto justa = leer(await(fotos.archivo(url("/media/f/justa.jpg"))));
  // At exactly 1280 the photo is kept byte for byte, not encoded again.
  EXPECT_EQ(std::string(justa.begin(), justa.end()), *server_.media().bytesOf("/media/f/justa.jpg"));
}

TEST_F(AlmacenTest, PicturesAreDecodedAtTheirShownSizeAndShared) {
  server_.media().put("/media/i/ancha.jpg", picture(1600, 400, "jpeg"), "image/jpeg");
  MemoriaDeImagenes memoria;
  OriginalesDeImagenes originales;
  CargadorDeImagenes cargador(memoria, originales);
  PedidoDeImagen pedido{url("/media/i/ancha.jpg"), &almacen_, "", 128, 128};
  auto a = watch(cargador.cargar(pedido));
  auto b = watch(cargador.cargar(pedido));
  // The key is known as soon as the picture is asked for, before anything is decoded.
  EXPECT_TRUE(memoria.conoce(pedido.clave()));
  ASSERT_TRUE(pumpUntil([&] { return a->done && b->done; }));
  ASSERT_TRUE(a->value && *a->value);
  // The same pointer, not an equal picture: both asks share one decoded pixbuf.
  EXPECT_EQ(a->value->get(), b->value->get());
  EXPECT_EQ(gdk_pixbuf_get_height(a->value->get()), 128);
  // The picture covers the 128 x 128 box instead of fitting inside it: the scale is 128 / 400 =
  // 0.32, and 1600 * 0.32 = 512.
  EXPECT_EQ(gdk_pixbuf_get_width(a->value->get()), 512);
  // The decoded pixbuf no longer tells the source's size, so that is remembered apart, under the
  // same key.
  EXPECT_EQ(originales.de(pedido.clave()), (TamanoOriginal{1600, 400}));
  EXPECT_TRUE(cargador.enMemoria(pedido));
  EXPECT_EQ(server_.media().hits("/media/i/ancha.jpg"), 1);
}

}  // namespace
}  // namespace zavilo::testing
