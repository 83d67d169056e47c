// The sticker collection and the chat wallpapers kept on this device.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Covers the collection through the controller's stickers() and the wallpapers through the
// controller itself, with a scripted repository, file picker and sticker maker. Marking a
// favourite shows at once and is undone if the call fails, while adopting and removing reload the
// list once the server agrees. Wallpapers change in memory at once and reach the store later, so
// tests wait with pumpUntil before judging what was saved. In the store, "*" is the key of the
// wallpaper for all chats.
class StickersTest : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }

  // The scripted list also answers later loads. The load is forced, so it asks even when a
  // collection is already there.
  void cargar(Json lista) {
    repo_->responderSiempre("stickers", std::move(lista));
    terminar(controller_->stickers().loadStickers(true));
  }
  // Reads the store and not the controller, to see what was really saved.
  std::map<std::string, Json> fondosGuardados() { return *terminar(store_->loadAllWallpapers())->value; }
};

// Five entries give three stickers: the one without a mediaUrl and the one with an empty one are
// dropped, even though the former is marked favourite and animated. The others keep the server's
// order.
TEST_F(StickersTest, TheCollectionKeepsPathsFavouritesAndAnimatedAsTheServerSays) {
  cargar(Json::array({{{"mediaUrl", "/s/a.png"}, {"favorite", true}},
                      {{"favorite", true}, {"animated", true}},
                      {{"mediaUrl", ""}},
                      {{"mediaUrl", "/s/b.webp"}, {"animated", true}},
                      {{"mediaUrl", "/s/c.png"}}}));
  EXPECT_EQ(controller_->stickers().misStickers(), (std::vector<std::string>{"/s/a.png", "/s/b.webp", "/s/c.png"}));
  EXPECT_EQ(controller_->stickers().stickersFavoritos(), (std::vector<std::string>{"/s/a.png"}));
  EXPECT_TRUE(controller_->stickers().esStickerAnimado("/s/b.webp"));
  EXPECT_FALSE(controller_->stickers().esStickerAnimado("/s/c.png"));
  EXPECT_FALSE(controller_->stickers().tengoSticker(std::nullopt));
  EXPECT_FALSE(controller_->stickers().esStickerFavorito(""));
  // Loaded once: only a forced load asks again.
  terminar(controller_->stickers().loadStickers());
  // The single request is the one made by cargar; the plain load before this line adds none.
  EXPECT_EQ(repo_->cuantas("stickers"), 1);
}

TEST_F(StickersTest, AFailedLoadLeavesTheCollectionNotLoaded) {
  repo_->fallarSiempre("stickers", 500, "caído");
  terminar(controller_->stickers().loadStickers());
  EXPECT_FALSE(controller_->stickers().stickersCargados());
  EXPECT_EQ(lineas_.back(), "[stickers] no pude traer la colección: ApiException(500): caído");
  terminar(controller_->stickers().loadStickers());
  // The failure did not count as loaded, so a plain load asked a second time without being forced.
  EXPECT_EQ(repo_->cuantas("stickers"), 2);
}

struct CasoDeAnimado {
  const char* ruta;
  bool animado;
};

class AnimadoTest : public StickersTest, public ::testing::WithParamInterface<CasoDeAnimado> {};

// No collection is loaded here, so the path alone decides. A .webp, by contrast, needs the
// server's animated mark.
TEST_P(AnimadoTest, AGifIsAnimatedWhateverItsCase) {
  EXPECT_EQ(controller_->stickers().esStickerAnimado(GetParam().ruta), GetParam().animado);
}

// Only a .gif ending counts, in any case: "/s/gif.png" has the letters elsewhere and "gif" has no
// dot, so both are still images.
INSTANTIATE_TEST_SUITE_P(Casos, AnimadoTest,
                         ::testing::Values(CasoDeAnimado{"/s/x.GIF", true}, CasoDeAnimado{"/s/x.gif", true},
                                           CasoDeAnimado{"/s/x.Gif", true}, CasoDeAnimado{"/s/gif.png", false},
                                           CasoDeAnimado{"gif", false}, CasoDeAnimado{"", false}));

TEST_F(StickersTest, AFavouriteOutsideTheCollectionGoesFirstAndARefusalTakesItAway) {
  cargar(Json::array({{{"mediaUrl", "/s/a.png"}}}));
  // Held so that the list can be seen with the new sticker in it before the refusal comes.
  repo_->retenidos = {"addSticker"};
  auto outcome = watch(controller_->stickers().marcarStickerFavorito("/s/nuevo.png", true));
  EXPECT_EQ(controller_->stickers().misStickers(), (std::vector<std::string>{"/s/nuevo.png", "/s/a.png"}));
  EXPECT_TRUE(controller_->stickers().esStickerFavorito("/s/nuevo.png"));
  auto llamada = repo_->esperando("addSticker").at(0);
  EXPECT_EQ(llamada->args, (std::vector<std::string>{"/s/nuevo.png", "true"}));
  llamada->fallar(500, "caído");
  EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_FALSE(*outcome->value);
  // The sticker was not in the collection before, so undoing removes its path as well as its
  // favourite mark.
  EXPECT_EQ(controller_->stickers().misStickers(), (std::vector<std::string>{"/s/a.png"}));
  EXPECT_FALSE(controller_->stickers().esStickerFavorito("/s/nuevo.png"));
}

TEST_F(StickersTest, UnmarkingKeepsTheStickerAndEmptyPathsAreRefused) {
  cargar(Json::array({{{"mediaUrl", "/s/a.png"}, {"favorite", true}}}));
  EXPECT_TRUE(*terminar(controller_->stickers().marcarStickerFavorito("/s/a.png", false))->value);
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"/s/a.png", "false"}));
  EXPECT_TRUE(controller_->stickers().tengoSticker("/s/a.png"));
  EXPECT_FALSE(controller_->stickers().esStickerFavorito("/s/a.png"));
  // Forgets the earlier unmarking, so that the empty record at the end speaks for the two empty
  // paths alone.
  repo_->llamadas.clear();
  EXPECT_FALSE(*terminar(controller_->stickers().marcarStickerFavorito("", true))->value);
  EXPECT_FALSE(*terminar(controller_->stickers().adoptSticker(""))->value);
  EXPECT_TRUE(repo_->llamadas.empty());
}

// hecho is what the sticker maker gives back, with nothing meaning that it could not make one.
// ruta is the expected result and fabricados the number of times the maker is called.
struct CasoDeSubida {
  const char* nombre;
  std::optional<StickerCreado> hecho;
  bool conectado;
  std::optional<std::string> ruta;
  const char* nombreDeArchivo;  // "" when nothing is uploaded
  int fabricados;
};

class SubidaDeStickerTest : public StickersTest, public ::testing::WithParamInterface<CasoDeSubida> {};

TEST_P(SubidaDeStickerTest, MakesTheStickerUploadsItAndAddsItToTheCollection) {
  const CasoDeSubida& caso = GetParam();
  armar(caso.conectado);
  fabrica_->resultado = caso.hecho;
  repo_->responderSiempre("uploadBytesRelative", "/s/nuevo");
  // The bytes given and the bytes made are both three long, so the size could not tell them apart.
  // The recorded content "GIF" proves that the made sticker was uploaded and not the input.
  auto ruta = terminar(controller_->stickers().uploadSticker({1, 2, 3}, RecorteDeSticker{0.1, 0.2, 0.5, 0.5}));
  EXPECT_EQ(*ruta->value, caso.ruta);
  EXPECT_EQ(fabrica_->recortes.size(), static_cast<std::size_t>(caso.fabricados));
  // With no upload there is no call to look at, so the case ends before the indexing below.
  if (std::string(caso.nombreDeArchivo).empty()) {
    EXPECT_EQ(repo_->cuantas("uploadBytesRelative"), 0);
    return;
  }
  EXPECT_EQ(fabrica_->recortes[0]->x, 0.1);
  EXPECT_EQ(repo_->llamadas[0]->args, (std::vector<std::string>{caso.nombreDeArchivo, "3", "GIF"}));
  // Adding comes after the upload because it needs the path that the upload returned. "-" shows
  // that no favourite choice was passed.
  EXPECT_EQ(repo_->llamadas[1]->args, (std::vector<std::string>{"/s/nuevo", "-"}));
  EXPECT_EQ(repo_->cuantas("stickers"), 1);
}

// Both uploads carry the same bytes, so the file's ending must follow the animated flag: .gif for
// true and .png for false. Without a connection the maker is not called at all, although a result
// is ready for it.
INSTANTIATE_TEST_SUITE_P(
    Casos, SubidaDeStickerTest,
    ::testing::Values(
        CasoDeSubida{"animado", StickerCreado{{'G', 'I', 'F'}, true}, true, "/s/nuevo", "sticker.gif", 1},
        CasoDeSubida{"quieto", StickerCreado{{'G', 'I', 'F'}, false}, true, "/s/nuevo", "sticker.png", 1},
        CasoDeSubida{"no_se_decodifica", std::nullopt, true, std::nullopt, "", 1},
        CasoDeSubida{"demo_no_fabrica", StickerCreado{{'G', 'I', 'F'}, true}, false, std::nullopt, "", 0}),
    [](const ::testing::TestParamInfo<CasoDeSubida>& info) { return std::string(info.param.nombre); });

TEST_F(StickersTest, AdoptingAndRemovingReloadOnlyWhenTheServerAgreed) {
  EXPECT_TRUE(*terminar(controller_->stickers().adoptSticker("/s/visto.png"))->value);
  EXPECT_EQ(repo_->llamadas[0]->args, (std::vector<std::string>{"/s/visto.png", "-"}));
  repo_->fallarSiempre("removeSticker", 404, "No está");
  terminar(controller_->stickers().removeSticker("/s/visto.png"));
  // This one reload belongs to the adoption; the refused removal adds none.
  EXPECT_EQ(repo_->cuantas("stickers"), 1);
  EXPECT_EQ(lineas_.back(), "[stickers] no pude quitarlo: ApiException(404): No está");
}

// --- wallpapers ---

TEST_F(StickersTest, OneWallpaperForAllChatsReplacesEveryChatsOwnInTheCacheToo) {
  const Json azul{{"type", "color"}, {"value", "azul"}};
  controller_->setChatWallpaper("d", false, Json{{"type", "color"}, {"value", "verde"}});
  controller_->setChatWallpaper("g", false, Json{{"type", "image"}, {"value", "https://x/f.jpg"}});
  // Both chats must be saved first, or the check for a lone "*" entry later would not prove that
  // their rows were removed.
  EXPECT_TRUE(pumpUntil([&] { return fondosGuardados().size() == 2; }));
  // The true makes it count for all chats, whichever chat id is given.
  controller_->setChatWallpaper("d", true, azul);
  EXPECT_EQ(controller_->wallpaperFor("d"), azul);
  EXPECT_EQ(controller_->wallpaperFor("g"), azul);
  EXPECT_EQ(controller_->chatWallpaperType(), "azul");
  EXPECT_TRUE(pumpUntil([&] { return fondosGuardados() == std::map<std::string, Json>{{"*", azul}}; }));
  // "predeterminado" for all leaves no wallpaper at all.
  controller_->setChatWallpaper("d", true, std::nullopt);
  EXPECT_EQ(controller_->activeWallpaper(), std::nullopt);
  EXPECT_EQ(controller_->chatWallpaperType(), "predeterminado");
  EXPECT_TRUE(pumpUntil([&] { return fondosGuardados().empty(); }));
}

struct CasoDeTipo {
  const char* nombre;
  Json todos;  // null: no wallpaper for all chats
  const char* tipo;
};

class TipoDeFondoTest : public StickersTest, public ::testing::WithParamInterface<CasoDeTipo> {};

TEST_P(TipoDeFondoTest, DescribesTheWallpaperOfAllChats) {
  // A chat's own colour is always present, so the case without one for all must still give
  // "predeterminado" and not "verde".
  controller_->setChatWallpaper("d", false, Json{{"type", "color"}, {"value", "verde"}});
  if (!GetParam().todos.is_null()) controller_->setChatWallpaper("", true, GetParam().todos);
  EXPECT_EQ(controller_->chatWallpaperType(), GetParam().tipo);
}

// A colour is described by its own value and an image by one fixed word. A colour without a value
// falls back to the same text as no wallpaper.
INSTANTIATE_TEST_SUITE_P(
    Casos, TipoDeFondoTest,
    ::testing::Values(CasoDeTipo{"ninguno", nullptr, "predeterminado"},
                      CasoDeTipo{"imagen", Json{{"type", "image"}, {"value", "https://x/f.jpg"}}, "personalizado"},
                      CasoDeTipo{"color", Json{{"type", "color"}, {"value", "violeta"}}, "violeta"},
                      CasoDeTipo{"color_sin_valor", Json{{"type", "color"}}, "predeterminado"}),
    [](const ::testing::TestParamInfo<CasoDeTipo>& info) { return std::string(info.param.nombre); });

TEST_F(StickersTest, AChatsOwnWallpaperWinsOverTheOneForAll) {
  const Json verde{{"type", "color"}, {"value", "verde"}};
  const Json oscuro{{"type", "color"}, {"value", "oscuro"}};
  // The one for all goes first, because setting it afterwards would wipe the chat's own.
  controller_->setChatWallpaper("", true, oscuro);
  controller_->setChatWallpaper("d", false, verde);
  EXPECT_EQ(controller_->activeWallpaper(), verde);
  EXPECT_EQ(controller_->wallpaperFor("g"), oscuro);
}

TEST_F(StickersTest, AnImageWallpaperIsUploadedThenSet) {
  elector_->respuesta = ArchivoElegido{"fondo.jpg", "/fotos/fondo.jpg"};
  repo_->responderSiempre("uploadFile", "https://servidor/media/fondo.jpg");
  EXPECT_EQ(resultado(terminar(controller_->pickWallpaperImage("g", false))), std::nullopt);
  EXPECT_EQ(elector_->imagenesPedidas.at(0).anchoMaximo, 1440);
  EXPECT_EQ(controller_->wallpaperFor("g"), (Json{{"type", "image"}, {"value", "https://servidor/media/fondo.jpg"}}));
  repo_->fallarSiempre("uploadFile", 413, "Muy grande");
  EXPECT_EQ(resultado(terminar(controller_->pickWallpaperImage("g", true))), "Muy grande");
  // An error that is not the server's gives a general text, so "disco" is not shown, whereas the
  // 413 before it shows its own message.
  repo_->respuestas["uploadFile"] = []() -> Json { throw std::runtime_error("disco"); };
  EXPECT_EQ(resultado(terminar(controller_->pickWallpaperImage("g", true))), "No se pudo subir el fondo");
  // The upload that worked was for g alone and both for all chats failed, so nothing is set for
  // all.
  EXPECT_EQ(controller_->chatWallpaperType(), "predeterminado");
}

}  // namespace
}  // namespace zavilo::testing
