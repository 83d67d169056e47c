// Link previews: one request per URL, 300 answers kept, failures forgotten,
// "no preview" remembered; and the real request against the fake server's
// fixed table over loopback.

#include <map>

#include "core/auth/session_store.h"
#include "core/media/vistas_previas.h"
#include "core/network/api_client.h"
#include "core/utils/utf16.h"
#include "support/memory_token_storage.h"
#include "support/odd_json.h"
#include "unit/media_stores/medios_fixture.h"

namespace zavilo::testing {
namespace {

// A fetcher whose answers the test gives, one pending request per URL.
class BuscadorGuionado {
 public:
  // The returned function captures this, so the object must be alive whenever a preview is asked
  // for. The count and the stored copy of the completion are in place before the coroutine
  // suspends, and resolving that copy wakes the coroutine waiting on the original.
  VistasPrevias::Buscador buscador() {
    return [this](std::string url) -> Task<std::optional<Json>> {
      ++pedidos[url];
      Completion<std::optional<Json>> respuesta;
      pendientes_.emplace(url, respuesta);
      co_return co_await respuesta.task();
    };
  }
  void responder(const std::string& url, std::optional<Json> mapa) { tomar(url).resolve(std::move(mapa)); }
  void fallar(const std::string& url) { tomar(url).reject(std::make_exception_ptr(std::runtime_error("sin red"))); }

  std::map<std::string, int> pedidos;

 private:
  // Takes the request out of the pending list before the caller resolves it, so code resumed by
  // the answer can ask for the same URL again without meeting the old entry. The completion is
  // copied first because erase destroys the stored one.
  Completion<std::optional<Json>> tomar(const std::string& url) {
    auto found = pendientes_.find(url);
    EXPECT_NE(found, pendientes_.end()) << url;
    auto respuesta = found->second;
    pendientes_.erase(found);
    return respuesta;
  }
  // A multimap, so a second request for a URL still pending would be kept as well, where a map
  // would drop it.
  std::multimap<std::string, Completion<std::optional<Json>>> pendientes_;
};

// The title has spaces around it and the ratio is an integer, so reading it also exercises
// trimming and number conversion.
const Json kNovedades = {{"url", "https://z/n"}, {"dominio", "z"}, {"titulo", "  Hola "}, {"proporcion", 2}};

TEST(VistasPrevias, CardsOfOneLinkShareOneRequestAndItsAnswer) {
  VistasPrevias vistas;
  BuscadorGuionado servidor;
  vistas.ponerBuscador(servidor.buscador());
  auto a = watch(vistas.de("https://z/n"));
  auto b = watch(vistas.de("https://z/n"));
  EXPECT_EQ(servidor.pedidos["https://z/n"], 1);
  // A request under way does not count as known; that takes an answer.
  EXPECT_FALSE(vistas.yaSabe("https://z/n"));
  servidor.responder("https://z/n", kNovedades);
  // No main loop is pumped here: resolving the completion carries the answer through to both
  // callers at once.
  ASSERT_TRUE(a->done && b->done);
  ASSERT_TRUE(a->value && *a->value);
  EXPECT_EQ((*a->value)->titulo, "Hola");
  EXPECT_EQ(*a->value, *b->value);
  EXPECT_EQ(vistas.lista("https://z/n"), *a->value);
  auto c = watch(vistas.de("https://z/n"));
  EXPECT_TRUE(c->done);
  EXPECT_EQ(servidor.pedidos["https://z/n"], 1);
}

TEST(VistasPrevias, AFailureIsForgottenAndNoPreviewIsRemembered) {
  VistasPrevias vistas;
  BuscadorGuionado servidor;
  vistas.ponerBuscador(servidor.buscador());
  auto fallida = watch(vistas.de("https://z/f"));
  servidor.fallar("https://z/f");
  ASSERT_TRUE(fallida->done && fallida->value);
  // The fetcher's exception is turned into "no preview" for the caller. A failure and a real "no
  // preview" look the same here, and yaSabe is what separates them.
  EXPECT_EQ(*fallida->value, std::nullopt);
  EXPECT_FALSE(vistas.yaSabe("https://z/f"));
  pumpPending();
  auto otra = watch(vistas.de("https://z/f"));
  EXPECT_EQ(servidor.pedidos["https://z/f"], 2);
  // This time the server answers that there is no preview, which is kept, so the third call
  // finishes at once and the count stays at 2.
  servidor.responder("https://z/f", std::nullopt);
  EXPECT_TRUE(vistas.yaSabe("https://z/f"));
  EXPECT_EQ(vistas.lista("https://z/f"), std::nullopt);
  auto recordada = watch(vistas.de("https://z/f"));
  EXPECT_TRUE(recordada->done);
  EXPECT_EQ(servidor.pedidos["https://z/f"], 2);
  // An answer that cannot be read counts as a failure.
  auto rara = watch(vistas.de("https://z/r"));
  // The ratio is text, so the object can't be read as a preview, and the URL stays unknown as
  // after a network failure.
  servidor.responder("https://z/r", Json{{"proporcion", "ancha"}});
  EXPECT_TRUE(rara->done);
  EXPECT_FALSE(vistas.yaSabe("https://z/r"));
}

TEST(VistasPrevias, The301stAnswerEvictsTheOldest) {
  VistasPrevias vistas;
  BuscadorGuionado servidor;
  vistas.ponerBuscador(servidor.buscador());
  // Runs from 0 to 300 inclusive, which is 301 answers against room for 300. Each request is
  // answered before the next is made, so age follows the number: 0 must go and 1 must stay.
  for (int i = 0; i <= 300; ++i) {
    const std::string url = "https://z/" + std::to_string(i);
    auto vista = watch(vistas.de(url));
    servidor.responder(url, Json{{"url", url}});
  }
  EXPECT_FALSE(vistas.yaSabe("https://z/0"));
  EXPECT_TRUE(vistas.yaSabe("https://z/1"));
  EXPECT_TRUE(vistas.yaSabe("https://z/300"));
  auto otraVez = watch(vistas.de("https://z/0"));
  EXPECT_EQ(servidor.pedidos["https://z/0"], 2);
  // Answers the repeated request so that no coroutine is left suspended when the test ends.
  servidor.responder("https://z/0", std::nullopt);
}

TEST(VistasPrevias, WithoutAFetcherNothingIsAskedOrKept) {
  VistasPrevias vistas;
  auto vista = watch(vistas.de("https://z/n"));
  ASSERT_TRUE(vista->done);
  EXPECT_EQ(*vista->value, std::nullopt);
  EXPECT_FALSE(vistas.yaSabe("https://z/n"));
}

TEST(VistaPrevia, ReadsTheServersObjectTolerantly) {
  // A missing url becomes an empty string, a blank title becomes no title, and the number 7
  // becomes the text "7". Only a value that is not an object is refused here.
  const VistaPrevia sinUrl = VistaPrevia::desdeMapa(Json{{"titulo", "   "}, {"dominio", 7}});
  EXPECT_EQ(sinUrl.url, "");
  EXPECT_EQ(sinUrl.titulo, std::nullopt);
  EXPECT_EQ(sinUrl.dominio, "7");
  EXPECT_EQ(sinUrl.urlDeImagen(), std::nullopt);
  EXPECT_THROW(VistaPrevia::desdeMapa(Json::array()), std::invalid_argument);
}

TEST(VistaPrevia, OddAnswersGiveAPreviewOrAClearFailureNeverACrash) {
  Json respuesta = {{"url", "https://z/n"}, {"dominio", "z"}, {"titulo", "T"}, {"descripcion", "D"},
                    {"imagen", "https://z/i.png"}, {"proporcion", 1.5}};
  // Reads many variants of a valid answer with odd values put in. Each must give a preview with
  // well-formed text or throw std::invalid_argument; another exception type would escape the
  // lambda and fail the test.
  const int lecturas = mutateEachValue(respuesta, oddJsonValues(), 3, [](const Json& mapa) {
    try {
      const VistaPrevia vista = VistaPrevia::desdeMapa(mapa);
      if (vista.titulo) EXPECT_FALSE(vista.titulo->empty());
      EXPECT_TRUE(utf16::isValid(vista.dominio) && utf16::isValid(vista.descripcion.value_or("")));
      if (vista.proporcion) EXPECT_TRUE(mapa.at("proporcion").is_number());
      (void)vista.urlDeImagen();
    } catch (const std::invalid_argument&) {
      // A refusal is acceptable only when the whole value is not an object or its ratio is absent
      // or not a number. Odd values in the other fields must be tolerated.
      EXPECT_FALSE(mapa.is_object() && mapa.contains("proporcion") && mapa.at("proporcion").is_number());
    }
  });
  // Guards against an empty pass, should the mutator produce few or no variants.
  EXPECT_GT(lecturas, 50);
}

TEST_F(MediosTest, PreviewsComeFromTheServerAndTheirPicturesThroughIt) {
  SessionStore session(std::make_unique<MemoryTokenStorage>());
  await(session.save(server_.workspace().issueToken("u-ana"), "u-ana"));
  ApiClient api(session, clock_);
  conectarVistasPrevias(api);
  // The shared instance outlives this test, unlike the session and client declared above.
  VistasPrevias& vistas = VistasPrevias::compartidas();
  auto vista = await(vistas.de("https://zavilo.com/novedades"));
  ASSERT_TRUE(vista);
  EXPECT_EQ(vista->dominio, "zavilo.com");
  EXPECT_EQ(vista->proporcion, 1.91);
  EXPECT_EQ(server_.lastRequest("GET", "/api/link-preview")->query.at("url"), "https://zavilo.com/novedades");
  // The picture's own address travels as a percent-encoded query value, with ":" as %3A and "/" as
  // %2F, so the download goes to the API's server.
  EXPECT_EQ(vista->urlDeImagen(),
            server_.baseUrl() + "/uploads/_vista-previa?url=https%3A%2F%2Fzavilo.com%2Fimg%2Fnovedades.png");
  EXPECT_EQ(await(vistas.de("https://ejemplo.org/sin-vista")), std::nullopt);
  EXPECT_TRUE(vistas.yaSabe("https://ejemplo.org/sin-vista"));
  auto imagen = await(cliente_.bajarEnMemoria(*vista->urlDeImagen()));
  EXPECT_EQ(imagen.cabecera.status, 200);
  EXPECT_FALSE(imagen.bytes.empty());
  // Removes the fetcher from the shared instance before the local api it relies on is destroyed.
  vistas.ponerBuscador({});
}

}  // namespace
}  // namespace zavilo::testing
