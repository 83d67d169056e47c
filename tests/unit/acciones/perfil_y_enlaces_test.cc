// The user's profile and account, and the access links and agents of a chat.

#include <gtest/gtest.h>

#include "core/config/api_config.h"
#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

using Texto = std::optional<std::string>;

// Checks how the controller turns profile, account, link and agent actions into repository calls,
// and the answers into its own state. A test scripts the fake repository with responderSiempre or
// fallarSiempre, runs the action, and reads the calls recorded in llamadas and the controller's
// fields. Most texts an action answers are errors, with nullopt for success. Tests that arm with
// false repeat actions without a server, where some work locally and others refuse. The link tests
// open chat g first, since those actions take their chat from activeChatId.
class PerfilTest : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }
};

// A reply to patchMe and the profile it must leave. Keys missing from user are the point of most
// cases; foto is optional because no photo differs from an empty text.
struct CasoDeRespuesta {
  const char* nombre;
  Json user;
  const char* nombreVisible;
  const char* telefono;
  const char* usuario;
  Texto foto;
  const char* letra;
};

class RespuestaDePerfilTest : public PerfilTest, public ::testing::WithParamInterface<CasoDeRespuesta> {};

TEST_P(RespuestaDePerfilTest, TheServersUserReplacesTheProfile) {
  const CasoDeRespuesta& caso = GetParam();
  // These old values differ from what the replies carry, so a kept field can be told from a
  // replaced one.
  controller_->profileName = "Antes";
  controller_->profilePhone = "111";
  controller_->profileUsername = "antes";
  controller_->profileAvatarUrl = "/vieja.png";
  repo_->responderSiempre("patchMe", caso.user);
  // The given name does not decide the result. In the case sin_nombre the reply has no name, and
  // the profile keeps "Antes" rather than taking "Ana".
  EXPECT_EQ(resultado(terminar(controller_->updateProfileInfo("Ana"))), std::nullopt);
  EXPECT_EQ(controller_->profileName, caso.nombreVisible);
  EXPECT_EQ(controller_->profilePhone, caso.telefono);
  EXPECT_EQ(controller_->profileUsername, caso.usuario);
  EXPECT_EQ(controller_->profileAvatarUrl, caso.foto);
  EXPECT_EQ(controller_->profileAvatarChar, caso.letra);
  EXPECT_FALSE(controller_->guardandoPerfil);
}

// A missing field is not treated alike everywhere: the phone becomes empty and the photo goes, but
// the username stays. A missing name falls back to the username in the reply, then to the old
// name. The letter is the reply's avatarChar if it is not empty, otherwise the first letter of the
// trimmed name in upper case, so "  ávila" gives "Á", and a blank name gives "?".
INSTANTIATE_TEST_SUITE_P(
    Casos, RespuestaDePerfilTest,
    ::testing::Values(
        CasoDeRespuesta{"completo",
                        Json{{"name", "Ana"}, {"phone", "222"}, {"username", "ana"}, {"avatarUrl", "/a.png"},
                             {"avatarChar", "Z"}},
                        "Ana", "222", "ana", "/a.png", "Z"},
        CasoDeRespuesta{"sin_telefono_ni_foto", Json{{"name", "Ana"}}, "Ana", "", "antes", std::nullopt, "A"},
        CasoDeRespuesta{"letra_vacia_y_acento", Json{{"name", "  ávila"}, {"avatarChar", ""}}, "  ávila", "", "antes",
                        std::nullopt, "Á"},
        CasoDeRespuesta{"usuario_como_nombre", Json{{"username", "anita"}}, "anita", "", "anita", std::nullopt, "A"},
        CasoDeRespuesta{"sin_nombre", Json{{"phone", "333"}}, "Antes", "333", "antes", std::nullopt, "A"},
        CasoDeRespuesta{"nombre_en_blanco", Json{{"name", "  "}}, "  ", "", "antes", std::nullopt, "?"}),
    [](const ::testing::TestParamInfo<CasoDeRespuesta>& info) { return std::string(info.param.nombre); });

// What is given to updateProfileInfo, what is sent, and what the profile holds afterwards. A
// nullopt means the field was not given, which differs from a blank text.
struct CasoDeGuardado {
  const char* nombre;
  Texto nombreDado;
  Texto telefonoDado;
  bool conectado;
  std::vector<std::string> enviado;  // patchMe's name, phone and photo; "-" for absent
  const char* nombreDespues;
  const char* telefonoDespues;
};

class GuardadoTest : public PerfilTest, public ::testing::WithParamInterface<CasoDeGuardado> {};

TEST_P(GuardadoTest, TrimsWhatIsGivenAndLeavesTheRest) {
  const CasoDeGuardado& caso = GetParam();
  // Arms again with the connection the case asks for, so the profile and the scripted reply have
  // to be set after this.
  armar(caso.conectado);
  controller_->profileName = "Antes";
  controller_->profilePhone = "111";
  // The reply repeats the old values in every case. Connected cases therefore end with "Antes" and
  // "111" whatever was sent, which shows that the reply wins over the input.
  repo_->responderSiempre("patchMe", Json{{"name", "Antes"}, {"phone", "111"}});
  EXPECT_EQ(resultado(terminar(controller_->updateProfileInfo(caso.nombreDado, caso.telefonoDado))), std::nullopt);
  if (caso.conectado) {
    // Stops the test here if nothing was sent, since front() needs a recorded call.
    ASSERT_EQ(repo_->cuantas("patchMe"), 1);
    EXPECT_EQ(repo_->llamadas.front()->args, caso.enviado);
  } else {
    EXPECT_TRUE(repo_->llamadas.empty());
  }
  EXPECT_EQ(controller_->profileName, caso.nombreDespues);
  EXPECT_EQ(controller_->profilePhone, caso.telefonoDespues);
}

// Both modes trim, but treat blanks differently. Connected, a blank name is sent as an empty text
// and the answer is left to the server. In the demo a blank name is ignored, while a blank phone
// is stored as empty, which is how a phone is cleared.
INSTANTIATE_TEST_SUITE_P(
    Casos, GuardadoTest,
    ::testing::Values(
        CasoDeGuardado{"nombre_recortado", " Ana ", std::nullopt, true, {"Ana", "-", "-"}, "Antes", "111"},
        CasoDeGuardado{"nombre_en_blanco_se_envia_vacio", "   ", std::nullopt, true, {"", "-", "-"}, "Antes", "111"},
        CasoDeGuardado{"solo_telefono", std::nullopt, " 999 ", true, {"-", "999", "-"}, "Antes", "111"},
        CasoDeGuardado{"demo_nombre_en_blanco_se_queda", "   ", std::nullopt, false, {}, "Antes", "111"},
        CasoDeGuardado{"demo_telefono_vacio_se_guarda", " Ana ", "  ", false, {}, "Ana", ""}),
    [](const ::testing::TestParamInfo<CasoDeGuardado>& info) { return std::string(info.param.nombre); });

TEST_F(PerfilTest, AFailureOnlyLowersTheBusyFlag) {
  // Holds the request unanswered, so the busy flag can be seen while it is under way.
  repo_->retenidos = {"patchMe"};
  auto outcome = watch(controller_->removeAvatar());
  EXPECT_TRUE(controller_->guardandoPerfil);
  ASSERT_EQ(repo_->esperando("patchMe").size(), 1u);
  // An empty photo is what the request sends as null.
  EXPECT_EQ(repo_->llamadas.front()->args, (std::vector<std::string>{"-", "-", ""}));
  // Changed while the request waits, so the check after the failure shows that the photo was
  // neither removed nor put back to an earlier value.
  controller_->profileAvatarUrl = "/a.png";
  // Not an ApiException, so its text is not shown and the action answers with its own general
  // sentence. The 422 further down carries a reason of the server, which is shown as it is.
  repo_->esperando("patchMe")[0]->fin.reject(std::make_exception_ptr(std::runtime_error("sin red")));
  EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_EQ(*outcome->value, "No se pudo quitar la foto");
  EXPECT_FALSE(controller_->guardandoPerfil);
  EXPECT_EQ(controller_->profileAvatarUrl, "/a.png");
  // Without this the next patchMe would be held as well and never finish.
  repo_->retenidos.clear();
  repo_->fallarSiempre("patchMe", 422, "Teléfono inválido");
  EXPECT_EQ(resultado(terminar(controller_->updateProfileInfo(std::nullopt, "x"))), "Teléfono inválido");
}

TEST_F(PerfilTest, TheNewPhotoIsKeptAsAPathOfThisServer) {
  elector_->respuesta = ArchivoElegido{"yo.jpg", "/fotos/yo.jpg"};
  // The upload answers with a full address, but the path alone is sent to patchMe and kept. The
  // base address is put in front again when the photo is shown.
  repo_->responderSiempre("uploadFile", ApiConfig::baseUrl() + "/media/yo.jpg");
  repo_->responderSiempre("patchMe", Json{{"name", "Ana"}, {"avatarUrl", "/media/yo.jpg"}});
  EXPECT_EQ(resultado(terminar(controller_->pickAndUploadAvatar(true))), std::nullopt);
  // The true passed to pickAndUploadAvatar asks for the camera.
  EXPECT_EQ(elector_->imagenesPedidas.at(0).origen, OrigenDeImagen::camara);
  EXPECT_EQ(elector_->imagenesPedidas.at(0).altoMaximo, 1024);
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"-", "-", "/media/yo.jpg"}));
  EXPECT_EQ(controller_->profileAvatarFullUrl(), ApiConfig::baseUrl() + "/media/yo.jpg");
  // A cancelled pick changes nothing and sends nothing.
  elector_->respuesta.reset();
  // Emptied so that the check below sees only calls made by the cancelled pick.
  repo_->llamadas.clear();
  EXPECT_EQ(resultado(terminar(controller_->pickAndUploadAvatar(false))), std::nullopt);
  EXPECT_TRUE(repo_->llamadas.empty());
  // With the upload refused, its reason is the answer of the whole action.
  repo_->fallarSiempre("uploadFile", 413, "Muy grande");
  elector_->respuesta = ArchivoElegido{"yo.jpg", "/fotos/yo.jpg"};
  EXPECT_EQ(resultado(terminar(controller_->pickAndUploadAvatar(false))), "Muy grande");
}

struct CasoDeUrl {
  const char* nombre;
  Texto guardada;
  Texto esperada;  // "<base>" stands for the API base URL
};

class UrlDeFotoTest : public PerfilTest, public ::testing::WithParamInterface<CasoDeUrl> {};

TEST_P(UrlDeFotoTest, MakesThePhotoAbsolute) {
  const CasoDeUrl& caso = GetParam();
  controller_->profileAvatarUrl = caso.guardada;
  Texto esperada = caso.esperada;
  // The mark is six characters long, so substr(6) leaves the path. It is replaced here and not in
  // the table, whose values are built before the test body runs.
  if (esperada && esperada->starts_with("<base>")) esperada = ApiConfig::baseUrl() + esperada->substr(6);
  EXPECT_EQ(controller_->profileAvatarFullUrl(), esperada);
}

// A relative path gets the base address and an absolute one stays as it is. An empty text counts
// as no photo, so it does not turn into the bare base address.
INSTANTIATE_TEST_SUITE_P(Casos, UrlDeFotoTest,
                         ::testing::Values(CasoDeUrl{"relativa", "/media/a.png", "<base>/media/a.png"},
                                           CasoDeUrl{"absoluta", "https://cdn.example/a.png", "https://cdn.example/a.png"},
                                           CasoDeUrl{"vacia", "", std::nullopt},
                                           CasoDeUrl{"ninguna", std::nullopt, std::nullopt}),
                         [](const ::testing::TestParamInfo<CasoDeUrl>& info) { return std::string(info.param.nombre); });

TEST_F(PerfilTest, DeletingTheAccountNeedsTheServer) {
  repo_->fallarSiempre("deleteAccount", 409, "Tenés grupos a cargo");
  EXPECT_EQ(resultado(terminar(controller_->eliminarMiCuenta())), "Tenés grupos a cargo");
  // Arming again also starts with an empty record of calls: the refused deletion above is no
  // longer in llamadas.
  armar(false);
  EXPECT_EQ(resultado(terminar(controller_->eliminarMiCuenta())), "Sin conexión con el servidor");
  EXPECT_TRUE(repo_->llamadas.empty());
  // Unlike deleting the account, removing the photo works without a server, on the local profile.
  EXPECT_EQ(resultado(terminar(controller_->removeAvatar())), std::nullopt);
  EXPECT_EQ(controller_->profileAvatarUrl, std::nullopt);
}

// --- access links and agents ---

class EnlacesTest : public AccionesFixture {
 protected:
  void SetUp() override {
    armar();
    controller_->activeChatId = "g";
  }
};

// A link as the chat lists it, the repository call that must take it out, and whether the action
// reports success.
struct CasoDeAgente {
  const char* nombre;
  Json enlace;
  const char* metodo;  // "" when nothing is sent
  std::vector<std::string> args;
  bool resultado;
};

class SacarAgenteTest : public EnlacesTest, public ::testing::WithParamInterface<CasoDeAgente> {};

TEST_P(SacarAgenteTest, RevokesWithinTheChatUnlessItIsTheUsersOwnLink) {
  const CasoDeAgente& caso = GetParam();
  EXPECT_EQ(*terminar(controller_->sacarAgenteDelGrupo(caso.enlace))->value, caso.resultado);
  // Nothing was sent in these cases, so the checks on front() below would read an empty list.
  if (std::string(caso.metodo).empty()) {
    EXPECT_TRUE(repo_->llamadas.empty());
    return;
  }
  // The revocation has to be the first call; the reload of the chat's links comes after it.
  EXPECT_EQ(repo_->llamadas.front()->metodo, caso.metodo);
  EXPECT_EQ(repo_->llamadas.front()->args, caso.args);
  EXPECT_EQ(repo_->cuantas("fetchChatLinks"), 1);
}

// Only a link that is the user's own and not an assistant is revoked by its id alone. An assistant
// goes through the chat even when it is the user's, and so does somebody else's link. An id that
// is missing or is not a text, such as the number 7, answers false with nothing sent.
INSTANTIATE_TEST_SUITE_P(
    Casos, SacarAgenteTest,
    ::testing::Values(
        CasoDeAgente{"asistente_propio", Json{{"id", "l1"}, {"tipo", "asistente"}, {"mine", true}}, "revokeChatLink",
                     {"g", "l1"}, true},
        CasoDeAgente{"link_propio", Json{{"id", "l1"}, {"mine", true}}, "revocarEnlace", {"l1"}, true},
        CasoDeAgente{"link_ajeno", Json{{"id", "l1"}}, "revokeChatLink", {"g", "l1"}, true},
        CasoDeAgente{"sin_id", Json{{"tipo", "asistente"}}, "", {}, false},
        CasoDeAgente{"id_que_no_es_texto", Json{{"id", 7}}, "", {}, false}),
    [](const ::testing::TestParamInfo<CasoDeAgente>& info) { return std::string(info.param.nombre); });

TEST_F(EnlacesTest, TheUsersOwnAccessesAnswerTheWholeErrorAndNeedTheServer) {
  repo_->fallarSiempre("revocarEnlace", 404, "No existe");
  repo_->fallarSiempre("reasignarEnlace", 403, "No es tuyo");
  // These actions answer the exception's full text, with its type and status, where the profile
  // actions give the bare reason.
  EXPECT_EQ(resultado(terminar(controller_->revocarEnlace("l1"))), "ApiException(404): No existe");
  EXPECT_EQ(resultado(terminar(controller_->reasignarEnlace("l1", "d"))), "ApiException(403): No es tuyo");
  EXPECT_EQ(resultado(terminar(controller_->cancelarAcceso("c1"))), std::nullopt);
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"c1"}));
  armar(false);
  EXPECT_EQ(resultado(terminar(controller_->revocarEnlace("l1"))), "Sin conexión");
  EXPECT_EQ(resultado(terminar(controller_->reasignarEnlace("l1", "d"))), "Sin conexión");
  EXPECT_EQ(resultado(terminar(controller_->cancelarAcceso("c1"))), "Sin conexión");
  // This action and the next have no room for a text: the lack of a connection shows as false and
  // as nullopt.
  EXPECT_FALSE(*terminar(controller_->revokeChatLink("l1"))->value);
  EXPECT_EQ(*terminar(controller_->rotarEnlace("l1"))->value, std::nullopt);
  EXPECT_TRUE(repo_->llamadas.empty());
}

TEST_F(EnlacesTest, ARefusalToAcceptAssistantsPutsBackTheAbsentValue) {
  repo_->fallarSiempre("permitirAsistentes", 403, "Solo administradores");
  EXPECT_EQ(resultado(terminar(controller_->setAgentesPermitidos(true))), "Solo administradores");
  // The key was absent before the action, so undoing means erasing it. Leaving false there would
  // be a different state from never having been set.
  EXPECT_FALSE(Access::chat(*controller_, "g")->contains("agentesPermitidos"));
  // Takes the scripted refusal away, so the next call is accepted.
  repo_->respuestas.erase("permitirAsistentes");
  EXPECT_EQ(resultado(terminar(controller_->setAgentesPermitidos(false))), std::nullopt);
  EXPECT_EQ((*Access::chat(*controller_, "g"))["agentesPermitidos"], false);
  // Two attempts but one reload: the links are fetched again only after the accepted change.
  EXPECT_EQ(repo_->cuantas("fetchChatLinks"), 1);
}

TEST_F(EnlacesTest, CreatingLinks) {
  repo_->responderSiempre("createChatLink", Json{{"id", "l9"}, {"label", "Cliente"}});
  auto creado = terminar(controller_->createChatAccessLink("Cliente"));
  // Two steps of unwrapping: the finished task's value, then the optional link inside it.
  EXPECT_EQ((**creado->value)["id"], "l9");
  EXPECT_EQ(repo_->llamadas.front()->args, (std::vector<std::string>{"g", "Cliente"}));
  // The creation does not wait for the reload of the links, so it is polled for.
  EXPECT_TRUE(pumpUntil([&] { return repo_->cuantas("fetchChatLinks") == 1; }));
  repo_->fallarSiempre("createChatLink", 500, "caído");
  EXPECT_EQ(*terminar(controller_->createChatAccessLink("Cliente"))->value, std::nullopt);
  repo_->fallarSiempre("createSoloLink", 429, "Demasiados links");
  EXPECT_EQ(*terminar(controller_->createSoloAccessLink("Mara", "Mara"))->value, std::nullopt);
  // The action answers just nullopt on failure, so the server's reason is left in loadError for
  // the screen to show.
  EXPECT_EQ(controller_->loadError, "Demasiados links");
}

TEST_F(EnlacesTest, ANewCredentialIsHandedBackButNeverLogged) {
  repo_->responderSiempre("rotarEnlace", "secreto-123");
  EXPECT_EQ(*terminar(controller_->rotarEnlace("l1"))->value, "secreto-123");
  // Goes through all the lines logged so far, whichever step wrote them.
  for (const std::string& linea : lineas_) EXPECT_EQ(linea.find("secreto-123"), std::string::npos);
  repo_->fallarSiempre("rotarEnlace", 404, "No existe");
  EXPECT_EQ(*terminar(controller_->rotarEnlace("l1"))->value, std::nullopt);
  EXPECT_EQ(lineas_.back(), "[enlaces] no pude re-acuñar: ApiException(404): No existe");
}

TEST_F(EnlacesTest, AgentsAndMyLinksGiveNothingOnAFailure) {
  repo_->responderSiempre("fetchAgents", Json::array({{{"id", "a1"}}}));
  EXPECT_EQ(terminar(controller_->fetchAvailableAgents())->value->size(), 1u);
  repo_->fallarSiempre("fetchAgents", 500, "caído");
  // A failure gives an empty list here, which looks the same as having no agents. cargarMisEnlaces
  // below answers nullopt instead, so its caller can tell a failure from an empty list.
  EXPECT_TRUE(terminar(controller_->fetchAvailableAgents())->value->empty());
  repo_->fallarSiempre("misEnlaces", 500, "caído");
  EXPECT_EQ(*terminar(controller_->cargarMisEnlaces())->value, std::nullopt);
  EXPECT_EQ(lineas_.back(), "[enlaces] no pude traerlos: ApiException(500): caído");
}

}  // namespace
}  // namespace zavilo::testing
