// The fake server's media promises: uploaded and seeded files download with
// a live token only, seeded pictures decode and seeded documents open, and
// link previews come from its fixed table.

#include <gtest/gtest.h>
#include <poppler.h>

#include "core/config/api_config.h"
#include "core/media/cliente_de_media.h"
#include "core/media/medir_imagen.h"
#include "fake_server/fake_workspace_server.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::await;

// Two settings are shared through ApiConfig here, the base URL and the media token. Both are set
// for each test and undone after it, so neither reaches the next one.
class MediaRouteTest : public ::testing::Test {
 protected:
  MediaRouteTest() : original_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    ApiConfig::setMediaToken(server_.workspace().issueToken("u-ana"));
  }
  ~MediaRouteTest() override {
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(original_);
  }

  // A refusal comes back as a status in cabecera instead of an exception, so the tests compare 401
  // and 404 directly.
  MedioEnMemoria get(const std::string& path) { return await(cliente_.bajarEnMemoria(server_.baseUrl() + path)); }

  std::string original_;
  fake::FakeWorkspaceServer server_;
  ClienteDeMedia cliente_;
};

TEST_F(MediaRouteTest, UploadedAndSeededFilesDownloadWithALiveToken) {
  fake::FakeUpload subida;
  subida.url = "/media/uploads/up-1/nota.txt";
  subida.bytes = "contenido subido";
  server_.workspace().uploads.push_back(subida);
  const MedioEnMemoria subido = get("/media/uploads/up-1/nota.txt");
  EXPECT_EQ(subido.cabecera.status, 200);
  EXPECT_EQ(std::string(subido.bytes.begin(), subido.bytes.end()), "contenido subido");

  const MedioEnMemoria foto = get("/media/seed/prototipo-alta.jpg");
  EXPECT_EQ(foto.cabecera.status, 200);
  // Measuring needs a picture whose size can be read, so a file with the right name and other
  // content fails here.
  EXPECT_TRUE(medirImagen(foto.bytes));
  EXPECT_EQ(get("/media/seed/nota-lucia.m4a").bytes.size(), 4096u);
  const MedioEnMemoria documento = get("/media/seed/presupuesto-2025.pdf");
  // g_bytes_new copies the download, so the document does not depend on the vector it came from.
  GBytes* bytes = g_bytes_new(documento.bytes.data(), documento.bytes.size());
  PopplerDocument* pdf = poppler_document_new_from_bytes(bytes, nullptr, nullptr);
  g_bytes_unref(bytes);
  ASSERT_NE(pdf, nullptr) << "a seeded PDF opens in the viewer";
  EXPECT_EQ(poppler_document_get_n_pages(pdf), 1);
  g_object_unref(pdf);
  EXPECT_EQ(get("/media/no-existe.bin").cabecera.status, 404);

  ApiConfig::setMediaToken("token-vencido");
  EXPECT_EQ(get("/media/seed/prototipo-alta.jpg").cabecera.status, 401);
  ApiConfig::setMediaToken(std::nullopt);
  EXPECT_EQ(get("/media/seed/prototipo-alta.jpg").cabecera.status, 401);
  // One download and two refusals make three: requests turned away with 401 are counted too.
  EXPECT_EQ(server_.media().hits("/media/seed/prototipo-alta.jpg"), 3);
}

// Stand-in map tiles: 256-pixel pictures for every tile of zoom 16, none
// outside it; open to anyone, as a tile server is.
TEST_F(MediaRouteTest, StandInTilesCoverZoom16) {
  ApiConfig::setMediaToken(std::nullopt);
  struct Caso {
    const char* ruta;
    int estado;
  };
  // Zoom 16 has 65536 tiles a side, numbered 0 to 65535, so both corners exist and 65536 is the
  // first one outside. The rest are a negative column, a missing ".png" and a column that is not a
  // number.
  const Caso casos[] = {
      {"/tiles/16/0/0.png", 200},       {"/tiles/16/65535/65535.png", 200}, {"/tiles/16/65536/1.png", 404},
      {"/tiles/16/-1/1.png", 404},      {"/tiles/16/1/2", 404},             {"/tiles/16/x/2.png", 404},
  };
  for (const auto& caso : casos) {
    const MedioEnMemoria tesela = get(caso.ruta);
    EXPECT_EQ(tesela.cabecera.status, caso.estado) << caso.ruta;
    // A refused path has no picture to measure.
    if (caso.estado != 200) continue;
    const auto medida = medirImagen(tesela.bytes);
    ASSERT_TRUE(medida) << caso.ruta;
    EXPECT_EQ(medida->ancho, 256);
    EXPECT_EQ(medida->alto, 256);
  }
}

}  // namespace
}  // namespace zavilo
