// The downloaded-media folder against the fake server on loopback: one
// download for concurrent callers, whole files only, stalls cut on the
// manual clock, progress once per whole percent.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "features/multimedia/services/media_cache.h"
#include "unit/media_stores/medios_fixture.h"

namespace zavilo::testing {
namespace {

namespace fs = std::filesystem;

// Opens in binary so the bytes come back unchanged. A file that can't be opened reads as an empty
// string, so a wrong path shows up as a content mismatch.
std::string contenido(const fs::path& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CacheDeMediosTest : public MediosTest {
 protected:
  // Runs after the base constructor has started server_. The body is 300 * 1024 = 307,200 bytes,
  // large enough for a download to be cut or stalled part of the way through.
  CacheDeMediosTest() { server_.media().put("/media/a/nota.m4a", std::string(300 * 1024, 'n'), "audio/mp4"); }

  // Meant for polling while a download runs. The listing takes an error_code, so a folder that
  // can't be opened gives false instead of throwing.
  bool parcialCon(std::uintmax_t bytes) const {
    std::error_code error;
    for (const auto& entrada : fs::directory_iterator(carpeta_.path(), error))
      if (entrada.path().extension() == ".part" && fs::file_size(entrada.path(), error) >= bytes) return true;
    return false;
  }

  // Unlike parcialCon, this listing throws if the folder can't be opened, so an unreadable folder
  // can't pass for one without partial files.
  bool sinParciales() const {
    for (const auto& entrada : fs::directory_iterator(carpeta_.path()))
      if (entrada.path().extension() == ".part") return false;
    return true;
  }

  // Built from the base fixture's folder and client, which are constructed before it and destroyed
  // after it.
  CacheDeMedios cache_{carpeta_.path(), cliente_};
};

TEST_F(CacheDeMediosTest, ConcurrentCallsShareOneDownloadAndItsProgress) {
  std::vector<double> primera, segunda;
  auto a = watch(cache_.cachedMediaPath(url("/media/a/nota.m4a"), [&](double f) { primera.push_back(f); }));
  // Asked before the main loop runs again, so the first download is still under way and this call
  // has to join it.
  auto b = watch(cache_.cachedMediaPath(url("/media/a/nota.m4a"), [&](double f) { segunda.push_back(f); }));
  ASSERT_TRUE(pumpUntil([&] { return a->done && b->done; }));
  // Two layers of optional: the outer one says the task finished with a value, the inner one is
  // empty when no file was obtained.
  ASSERT_TRUE(a->value && *a->value && b->value);
  EXPECT_EQ(*a->value, *b->value);
  EXPECT_EQ(server_.media().hits("/media/a/nota.m4a"), 1);
  EXPECT_EQ(contenido(**a->value), std::string(300 * 1024, 'n'));
  ASSERT_FALSE(segunda.empty());
  EXPECT_EQ(primera, segunda);
  EXPECT_TRUE(std::is_sorted(primera.begin(), primera.end()));
  // Sorted and without equal neighbours means strictly increasing, so no fraction was reported
  // twice.
  EXPECT_EQ(std::adjacent_find(primera.begin(), primera.end()), primera.end());
  EXPECT_DOUBLE_EQ(primera.back(), 1.0);

  // Present now: served without a request.
  auto otra = await(cache_.cachedMediaPath(url("/media/a/nota.m4a")));
  EXPECT_EQ(otra, *a->value);
  EXPECT_EQ(server_.media().hits("/media/a/nota.m4a"), 1);
}

// Both URLs end in nota.m4a, so a cache name built from the last segment alone would make the
// second call return the first file.
TEST_F(CacheDeMediosTest, SameFileNameOnAnotherPathIsAnotherFile) {
  server_.media().put("/media/b/nota.m4a", "otra nota", "audio/mp4");
  auto a = await(cache_.cachedMediaPath(url("/media/a/nota.m4a")));
  auto b = await(cache_.cachedMediaPath(url("/media/b/nota.m4a")));
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(contenido(*b), "otra nota");
  EXPECT_EQ(b->extension(), ".m4a");
  EXPECT_TRUE(b->filename().string().starts_with("med_"));
}

// One way for a body to fail, with the log fragment that tells it apart from the others.
struct CasoDeFallo {
  const char* nombre;
  fake::MediaFault falla;
  const char* linea;
};

class FallosDeDescarga : public CacheDeMediosTest, public ::testing::WithParamInterface<CasoDeFallo> {};

TEST_P(FallosDeDescarga, LeaveNoFileAndGiveNone) {
  server_.media().fault("/media/a/nota.m4a", GetParam().falla);
  auto ruta = watch(cache_.cachedMediaPath(url("/media/a/nota.m4a")));
  // A stalled body waits, with its first bytes written, until the silence limit.
  if (GetParam().falla.stallAfter) {
    // The clock may move only once the first 1000 bytes are on disk; otherwise the silence being
    // measured would not be that of a stalled body.
    ASSERT_TRUE(pumpUntil([&] { return parcialCon(1000); }));
    clock_.advance(Millis{29'999});
    // Gives a cut that came too early the chance to show. The limit is 29,999 + 1 = 30,000 ms, and
    // at 29,999 the call must still be waiting.
    pumpPending();
    EXPECT_FALSE(ruta->done);
    clock_.advance(Millis{1});
  }
  ASSERT_TRUE(pumpUntil([&] { return ruta->done; }));
  // Failure arrives as a finished task holding no path, not as an exception.
  EXPECT_TRUE(ruta->value && !*ruta->value);
  EXPECT_TRUE(sinParciales());
  EXPECT_TRUE(logged(GetParam().linea)) << GetParam().linea;
}

INSTANTIATE_TEST_SUITE_P(
    Medios, FallosDeDescarga,
    ::testing::Values(CasoDeFallo{"short", {.cutAfter = 1000}, "no se pudo bajar"},
                      CasoDeFallo{"stalled", {.stallAfter = 1000}, "la descarga dejó de avanzar"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CacheDeMediosTest, ABodyWithoutLengthIsAcceptedWithoutProgress) {
  server_.media().fault("/media/a/nota.m4a", {.withoutLength = true});
  std::vector<double> avances;
  auto ruta = await(cache_.cachedMediaPath(url("/media/a/nota.m4a"), [&](double f) { avances.push_back(f); }));
  ASSERT_TRUE(ruta);
  EXPECT_EQ(fs::file_size(*ruta), 300u * 1024);
  // Without a total there is no fraction to compute, so not even a final 1.0 is reported.
  EXPECT_TRUE(avances.empty());
}

TEST_F(CacheDeMediosTest, AnErrorStatusIsLoggedWithItsKey) {
  auto ruta = await(cache_.cachedMediaPath(url("/media/no-esta.m4a")));
  EXPECT_FALSE(ruta);
  EXPECT_TRUE(logged(CacheDeMedios::claveDe(url("/media/no-esta.m4a")) + " → HTTP 404"));
}

TEST_F(CacheDeMediosTest, TheTokenGoesOnlyToTheApiOrigin) {
  // Undoes the token set by the fixture. The 401 shows that this route does ask for a bearer,
  // which gives the later checks their meaning.
  ApiConfig::setMediaToken(std::nullopt);
  EXPECT_FALSE(await(cache_.cachedMediaPath(url("/media/a/nota.m4a"))));
  EXPECT_TRUE(logged("HTTP 401"));

  fake::FakeWorkspaceServer otro(clock_);
  otro.start();
  const std::string token = otro.workspace().issueToken("u-ana");
  // The token in force is one that otro itself issued, so the failure below comes from its not
  // being sent, not from its being unknown there.
  ApiConfig::setMediaToken(token);
  otro.media().put("/media/x.bin", "x");
  EXPECT_FALSE(await(cache_.cachedMediaPath(otro.baseUrl() + "/media/x.bin")));  // another origin: no bearer
  // The request did reach the other server, so the empty bearer that follows is a real
  // observation.
  EXPECT_EQ(otro.media().hits("/media/x.bin"), 1);
  EXPECT_EQ(otro.media().lastBearer("/media/x.bin"), std::nullopt);

  // Nor does a redirect from the API's origin carry it elsewhere.
  const std::string nuestro = server_.workspace().issueToken("u-ana");
  ApiConfig::setMediaToken(nuestro);
  server_.media().fault("/media/a/nota.m4a", {.redirectTo = otro.baseUrl() + "/media/x.bin"});
  EXPECT_FALSE(await(cache_.cachedMediaPath(url("/media/a/nota.m4a"))));
  EXPECT_EQ(server_.media().lastBearer("/media/a/nota.m4a"), nuestro);
  // One hit from the direct call and one from the redirect, so the bearer checked next belongs to
  // the redirected request.
  EXPECT_EQ(otro.media().hits("/media/x.bin"), 2);
  EXPECT_EQ(otro.media().lastBearer("/media/x.bin"), std::nullopt);
}

}  // namespace
}  // namespace zavilo::testing
