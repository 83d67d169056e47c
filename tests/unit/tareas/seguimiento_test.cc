// The work log over a real loopback socket against the fake server: uploads
// one after another with progress by bytes, a retry that uploads only what
// is missing, the history pages, and who may log work.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/network/api_exception.h"
#include "unit/repositories/repository_fixture.h"
#include "features/workspace/presentation/controllers/tareas/seguimiento_de_tareas.h"

namespace zavilo::testing {
namespace {

// The tests log work through SeguimientoDeTareas with a real repository and then look at the
// requests the fake server received. registrarTrabajo uploads the attachments that have no
// mediaPath, stores the resulting path in each of them and posts the entry once they are all up.
// Since the attachments are shared pointers, those paths survive a failed attempt, and calling
// again with the same objects resumes the work. Without a repository, writing throws and the
// history is an empty page. The right to log is decided from the chat maps alone.
class Seguimiento : public RepositoryTest {
 protected:
  // Passing a mediaPath makes an attachment that counts as already uploaded.
  static std::shared_ptr<AdjuntoParaSubir> adjunto(std::size_t bytes, std::string nombre,
                                                   std::optional<std::string> mediaPath = std::nullopt) {
    return std::make_shared<AdjuntoParaSubir>(
        AdjuntoParaSubir{std::vector<std::uint8_t>(bytes, 7), std::move(nombre), "archivo", std::move(mediaPath)});
  }
  // Counts by path alone, without looking at the answer, so tests with earlier uploads compare
  // against a count taken before.
  int subidas() const {
    return static_cast<int>(std::count_if(server_.requests().begin(), server_.requests().end(),
                                          [](const fake::FakeRequest& r) { return r.path == "/api/upload"; }));
  }

  std::shared_ptr<WorkspaceRepository> repo_ = std::make_shared<WorkspaceRepository>(api_, clock_);
  // Must be declared after repo_, because members are initialised in that order and this one
  // copies the pointer.
  SeguimientoDeTareas seguimiento_{repo_};
  std::vector<double> avances_;
  std::function<void(double)> anotar_ = [this](double f) { avances_.push_back(f); };
};

TEST_F(Seguimiento, SinAdjuntosNoHayAvance) {
  EntradaDeHistorial entrada = await(seguimiento_.registrarTrabajo("t-101", {}, anotar_, "Probé el alta"));
  EXPECT_EQ(entrada.text, "Probé el alta");
  EXPECT_EQ(entrada.kind, "trabajo");
  EXPECT_TRUE(avances_.empty());
  // The list is sent empty; it is not left out.
  EXPECT_EQ(server_.lastRequest("POST", "/api/milestones/t-101/trabajo")->json["adjuntos"], Json::array());
}

TEST_F(Seguimiento, SoloSubeLoQueFaltaYElAvanceVaDeUnCuartoAUno) {
  // The 100 bytes already uploaded count towards the total of 400, so progress starts at 100 / 400
  // = 0.25.
  auto ya = adjunto(100, "ya.pdf", "/media/ya.pdf");
  auto nuevo = adjunto(300, "nuevo.pdf");
  await(seguimiento_.registrarTrabajo("t-101", {ya, nuevo}, anotar_, "x"));
  EXPECT_EQ(subidas(), 1);
  ASSERT_FALSE(avances_.empty());
  EXPECT_DOUBLE_EQ(avances_.back(), 1.0);
  for (double avance : avances_) {
    EXPECT_GE(avance, 0.25);
    EXPECT_LE(avance, 1.0);
  }
  EXPECT_TRUE(std::is_sorted(avances_.begin(), avances_.end()));
  const Json enviados = server_.lastRequest("POST", "/api/milestones/t-101/trabajo")->json["adjuntos"];
  EXPECT_EQ(enviados[0], (Json{{"mediaUrl", "/media/ya.pdf"}, {"name", "ya.pdf"}, {"type", "archivo"}, {"size", 100}}));
  // The path obtained by the upload is written back into the attachment and is the one posted.
  EXPECT_EQ(enviados[1]["mediaUrl"], *nuevo->mediaPath);
}

TEST_F(Seguimiento, BytesEnCeroSeSubenSinAvance) {
  // With a total of 0 bytes there is no fraction to report, yet both files still have to be
  // uploaded.
  await(seguimiento_.registrarTrabajo("t-101", {adjunto(0, "a.txt"), adjunto(0, "b.txt")}, anotar_, "x"));
  EXPECT_EQ(subidas(), 2);
  EXPECT_TRUE(avances_.empty());
}

TEST_F(Seguimiento, ElReintentoSubeSoloLosQueFaltan) {
  auto a = adjunto(10, "a.pdf");
  auto b = adjunto(10, "b.pdf");
  auto c = adjunto(10, "c.pdf");
  // Uploaded by hand to stand in for an earlier attempt that got this far.
  a->mediaPath = await(repo_->uploadBytesRelative(a->bytes, a->nombre));
  // Added after the upload of a, so that it hits b; the retry then finds it used up.
  server_.addFault("POST", "/api/upload", fake::Fault::failWith(500, "lleno"), 1);
  // a is already up; b fails, c is never tried.
  EXPECT_THROW(await(seguimiento_.registrarTrabajo("t-101", {a, b, c}, anotar_, "x")), ApiException);
  // A failed upload must leave no path, or the retry would skip the file.
  EXPECT_FALSE(b->mediaPath);
  const int antes = subidas();
  await(seguimiento_.registrarTrabajo("t-101", {a, b, c}, anotar_, "x"));
  // The two uploads are b and c; a has its path and is not sent again.
  EXPECT_EQ(subidas() - antes, 2);
  EXPECT_TRUE(b->mediaPath && c->mediaPath);
}

TEST_F(Seguimiento, HistorialEditarYBorrar) {
  PaginaDeHistorial pagina = await(seguimiento_.cargarHistorial("t-101"));
  // Without other arguments the first page asks for 30 entries.
  EXPECT_EQ(server_.lastRequest("GET", "/api/milestones/t-101/historial")->rawQuery, "limite=30");
  ASSERT_FALSE(pagina.entradas.empty());
  EntradaDeHistorial mia = await(seguimiento_.registrarTrabajo("t-101", {}, anotar_, "uno"));
  EXPECT_EQ(await(seguimiento_.editarTrabajo("t-101", mia.id, "dos")).text, "dos");
  // Returns nothing to compare; an error would throw and fail the test.
  await(seguimiento_.borrarTrabajo("t-101", mia.id));
}

TEST(SeguimientoSinServidor, ErroresDeEstadoYPaginaVacia) {
  // A null repository is a valid state: reading still works, but writing is a logic error.
  SeguimientoDeTareas demo{nullptr};
  EXPECT_THROW(await(demo.registrarTrabajo("t", {}, {}, "x")), std::logic_error);
  EXPECT_THROW(await(demo.editarTrabajo("t", "e", "x")), std::logic_error);
  EXPECT_THROW(await(demo.borrarTrabajo("t", "e")), std::logic_error);
  PaginaDeHistorial pagina = await(demo.cargarHistorial("t"));
  EXPECT_TRUE(pagina.entradas.empty());
  EXPECT_FALSE(pagina.hayMas);
}

struct CasoDeDerecho {
  const char* nombre;
  std::optional<std::string> miId;
  const char* taskId;
  bool puede;
};

class Derecho : public ::testing::TestWithParam<CasoDeDerecho> {};

TEST_P(Derecho, ARegistrar) {
  // g has yo as a member with an open and a closed task, h belongs to someone else, and s has no
  // member list, which does not bar anyone. The text among the tasks of s must be skipped without
  // ending the search.
  const std::vector<Json> chats{
      {{"id", "g"},
       {"members", Json::array({{{"id", "yo"}}})},
       {"milestones", Json::array({{{"id", "t1"}}, {{"id", "t2"}, {"closed", true}}})}},
      {{"id", "h"}, {"members", Json::array({{{"id", "otro"}}})}, {"milestones", Json::array({{{"id", "t3"}}})}},
      {{"id", "s"}, {"milestones", Json::array({"no es un mapa", {{"id", "t4"}}})}}};
  EXPECT_EQ(SeguimientoDeTareas::puedeRegistrarEnTarea(chats, GetParam().miId, GetParam().taskId), GetParam().puede);
  // t4 comes after the text element, so finding it proves the skip in every case.
  EXPECT_EQ(SeguimientoDeTareas::tareaPorId(chats, "t4").has_value(), true);
}

INSTANTIATE_TEST_SUITE_P(Tareas, Derecho,
                         ::testing::Values(CasoDeDerecho{"miembro", "yo", "t1", true},
                                           CasoDeDerecho{"sinMiId", std::nullopt, "t1", false},
                                           CasoDeDerecho{"cerrada", "yo", "t2", false},
                                           CasoDeDerecho{"noMiembro", "yo", "t3", false},
                                           CasoDeDerecho{"sinListaDeMiembros", "yo", "t4", true},
                                           CasoDeDerecho{"inexistente", "yo", "zz", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
