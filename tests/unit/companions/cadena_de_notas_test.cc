/*
 * Checks how one voice note leads to the next: finding the next playable note, reading the step to
 * it, playing a transition sound and then starting the note. The fixture stands in for the
 * controller, taking the step when a note ends, cutting the chain and then running the step as a
 * coroutine. Holding the fake sound open leaves that coroutine waiting, so tests can change the
 * chat, the list or the chain itself before it resumes. Most of what is verified is that a step
 * made stale in this way starts nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/cadena_de_notas.h"
#include "support/fake_sonido_de_transicion.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

using testing::FakeSonidoDeTransicion;

// Keys in extra replace the defaults, so a case can turn the duration of 7 into null or mark the
// note as deleted.
Json nota(const std::string& id, Json extra = Json::object()) {
  Json m = {{"id", id}, {"type", "audio"}, {"mediaUrl", "/uploads/" + id + ".m4a"}, {"duration", 7}};
  m.update(extra);
  return m;
}
Json texto(const std::string& id) { return {{"id", id}, {"type", "user"}, {"text", "hola"}}; }
Json sistema(const std::string& id) { return {{"id", id}, {"type", "system"}, {"text", "Ana se unió"}}; }
Json borrado(const std::string& id) { return {{"id", id}, {"type", "user"}, {"deleted", true}}; }

struct SiguienteCaso {
  const char* name;
  Json messages;
  int from;
  // No value means that the search must return a null pointer.
  std::optional<std::string> esperado;

  friend void PrintTo(const SiguienteCaso& caso, std::ostream* os) { *os << caso.name; }
};

class SiguienteNota : public ::testing::TestWithParam<SiguienteCaso> {};

TEST_P(SiguienteNota, GoesForwardAcrossNoticesAndDeletionsOnly) {
  const auto& caso = GetParam();
  const Json* siguiente = siguienteNotaEncadenable(caso.messages, caso.from);
  if (!caso.esperado) {
    EXPECT_EQ(siguiente, nullptr);
  } else {
    ASSERT_NE(siguiente, nullptr);
    EXPECT_EQ(json::text(*siguiente, "id"), *caso.esperado);
  }
}

// The search passes over system notices and deleted messages and stops at anything else that is
// not a playable note. From A, the list A, notice, deletion, B leads to B, while a text, a photo
// or a bare 42 in between ends the chain. A negative start or a value that is not a list also
// finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, SiguienteNota,
    ::testing::Values(
        SiguienteCaso{"RightAfter", Json::array({nota("A"), nota("B")}), 0, "B"},
        SiguienteCaso{"AcrossNoticeAndDeletion", Json::array({nota("A"), sistema("s"), borrado("d"), nota("B")}), 0,
                      "B"},
        SiguienteCaso{"TextStops", Json::array({nota("A"), texto("t"), nota("B")}), 0, std::nullopt},
        SiguienteCaso{"PhotoStops", Json::array({nota("A"), Json{{"id", "p"}, {"type", "image"}}, nota("B")}), 0,
                      std::nullopt},
        SiguienteCaso{"NonMapStops", Json::array({nota("A"), 42, nota("B")}), 0, std::nullopt},
        SiguienteCaso{"DeletedNoteIsSkipped", Json::array({nota("A"), nota("X", {{"deleted", true}}), nota("B")}), 0,
                      "B"},
        SiguienteCaso{"NothingAfter", Json::array({nota("A")}), 0, std::nullopt},
        SiguienteCaso{"NegativeFrom", Json::array({nota("A"), nota("B")}), -1, std::nullopt},
        SiguienteCaso{"NotAList", Json{{"id", "A"}}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NotaDeVoz, PlayableNeedsAudioNotDeletedAndASource) {
  EXPECT_TRUE(esNotaDeVozReproducible(nota("A")));
  // A local file is source enough, as for a note that has no mediaUrl.
  EXPECT_TRUE(esNotaDeVozReproducible(Json{{"type", "audio"}, {"localPath", "/x/voice_1.m4a"}}));
  EXPECT_FALSE(esNotaDeVozReproducible(Json{{"type", "audio"}, {"mediaUrl", ""}}));
  EXPECT_FALSE(esNotaDeVozReproducible(Json{{"type", "audio"}, {"mediaUrl", 5}}));
  EXPECT_FALSE(esNotaDeVozReproducible(nota("A", {{"deleted", true}})));
  // Only the boolean true marks a deletion; the text "true" is ignored and the note stays
  // playable.
  EXPECT_TRUE(esNotaDeVozReproducible(nota("A", {{"deleted", "true"}})));
  EXPECT_FALSE(esNotaDeVozReproducible(nota("A", {{"type", "video"}})));
  EXPECT_FALSE(esNotaDeVozReproducible(Json::array()));
}

// Fractions are cut off, not rounded, so 12.9 gives 12. A null or absent duration gives 10, and an
// id that is not text counts as no id.
TEST(PasoDeCadena, ReadsIdAndWholeSecondsWithTenByDefault) {
  EXPECT_EQ(PasoDeCadena("c", nota("B", {{"duration", 12.9}})).duracion, 12);
  EXPECT_EQ(PasoDeCadena("c", nota("B", {{"duration", nullptr}})).duracion, 10);
  EXPECT_EQ(PasoDeCadena("c", Json{{"type", "audio"}}).duracion, 10);
  EXPECT_EQ(PasoDeCadena("c", nota("B")).id, "B");
  EXPECT_EQ(PasoDeCadena("c", Json{{"id", 9}}).id, std::nullopt);
}

TEST(Ubicar, FindsTheSameMapFirstThenTheSameId) {
  const Json a = nota("A");
  Json messages = Json::array({texto("t"), a, nota("B")});
  EXPECT_EQ(CadenaDeNotas::ubicar(messages, a), 1);
  // A receipt changed the held copy: it is still found by its id.
  messages[1]["status"] = "read";
  EXPECT_EQ(CadenaDeNotas::ubicar(messages, a), 1);
  // Without an id there is no second way to find the note, so only an equal map in the list will
  // do.
  const Json sinId = {{"type", "audio"}, {"localPath", "/x/1.m4a"}};
  EXPECT_EQ(CadenaDeNotas::ubicar(messages, sinId), -1);
  messages.push_back(sinId);
  EXPECT_EQ(CadenaDeNotas::ubicar(messages, sinId), 3);
  EXPECT_EQ(CadenaDeNotas::ubicar(Json::array({texto("x")}), a), -1);
}

// Plays the chain as the controller does: a note starts through `empezo`, and
// the chain's step starts the next one the same way.
class CadenaTest : public ::testing::Test {
 protected:
  // The record is shared with the fake sound, so tests can still read and drive it after the chain
  // has dropped the sound. It is declared before the chain because the chain's initialiser uses
  // it.
  std::shared_ptr<FakeSonidoDeTransicion::Registro> sonido = std::make_shared<FakeSonidoDeTransicion::Registro>();
  CadenaDeNotas cadena{std::make_unique<FakeSonidoDeTransicion>(sonido)};
  std::string chatActivo = "chat-1";
  // Tests rely on these positions: A is 0, the notice 1, the deletion 2, B 3 and C 4. B has a null
  // duration, so the step to it reads 10.
  Json messages =
      Json::array({nota("A"), sistema("s"), borrado("d"), nota("B", {{"duration", nullptr}}), nota("C")});
  std::vector<std::string> empezadas;

  void tocar(int posicion) {
    cadena.empezo(chatActivo, messages[posicion]);
    empezadas.push_back(json::text(messages[posicion], "id"));
  }

  // The note ended by itself: chain on when there is a step.
  std::optional<PasoDeCadena> terminar() {
    // The step is taken before the cut, because a cut chain no longer leads anywhere until another
    // note starts.
    auto paso = cadena.alTerminarSola(chatActivo, messages);
    cadena.cortar();  // the controller stops playback before chaining
    if (paso) {
      // The callbacks read the list and the active chat when they are called, so changes made
      // during the transition count. With the sound held, the spawned step waits until
      // sonido->terminar().
      spawn(cadena.seguir(
                *paso, [this]() -> const Json& { return messages; },
                [this](int posicion, const PasoDeCadena&) { tocar(posicion); },
                [this](const std::string& chatId) { return chatId == chatActivo; }),
            "[test] ");
    }
    return paso;
  }
};

TEST_F(CadenaTest, AnEndedNotePlaysTheTransitionThenTheNextNote) {
  sonido->retener = true;
  tocar(0);
  const auto paso = terminar();
  ASSERT_TRUE(paso);
  EXPECT_EQ(paso->id, "B");
  EXPECT_EQ(paso->duracion, 10);
  EXPECT_EQ(sonido->reproducciones, 1);
  // The transition has begun but not ended, so B must not have started yet.
  EXPECT_EQ(empezadas, std::vector<std::string>{"A"});
  sonido->terminar();
  EXPECT_EQ(empezadas, (std::vector<std::string>{"A", "B"}));
  // Stopping A cut the chain; B's start took the cut back, so B leads to C.
  const auto despues = cadena.alTerminarSola(chatActivo, messages);
  ASSERT_TRUE(despues);
  EXPECT_EQ(despues->id, "C");
}

TEST_F(CadenaTest, ATextBetweenStopsTheChain) {
  messages = Json::array({nota("A"), texto("t"), nota("B")});
  tocar(0);
  EXPECT_FALSE(terminar());
}

struct SaltoCaso {
  double fraccion;
  bool sigue;

  friend void PrintTo(const SaltoCaso& caso, std::ostream* os) { *os << caso.fraccion; }
};

class CadenaSalto : public CadenaTest, public ::testing::WithParamInterface<SaltoCaso> {};

TEST_P(CadenaSalto, DraggingToTheEndMeansNoNextNote) {
  tocar(0);
  // Puts the chain in the dragged-to-the-end state first, so the cases of 0.96 and 0.0 prove that
  // dragging back lifts it. The limit includes 0.97.
  cadena.salto(0.99);
  cadena.salto(GetParam().fraccion);
  EXPECT_EQ(cadena.alTerminarSola(chatActivo, messages).has_value(), GetParam().sigue);
}

INSTANTIATE_TEST_SUITE_P(Fracciones, CadenaSalto,
                         ::testing::Values(SaltoCaso{0.97, false}, SaltoCaso{1.0, false}, SaltoCaso{0.96, true},
                                           SaltoCaso{0.0, true}));

TEST_F(CadenaTest, NothingFollowsForAnotherChatOrWithoutANote) {
  EXPECT_FALSE(cadena.alTerminarSola(chatActivo, messages));
  cadena.empezo(std::nullopt, Json());
  // Two absent chats do not count as the same chat, so nothing follows.
  EXPECT_FALSE(cadena.alTerminarSola(std::nullopt, messages));
  tocar(0);
  EXPECT_FALSE(cadena.alTerminarSola(std::string("chat-2"), messages));
  EXPECT_FALSE(cadena.alTerminarSola(std::nullopt, messages));
}

TEST_F(CadenaTest, OpeningAnotherChatDuringTheTransitionCancelsTheStep) {
  sonido->retener = true;
  tocar(0);
  terminar();
  cadena.cambioDeChat("chat-1");
  // Counting from here leaves out any stop made by the cut or by the call for the same chat, so
  // the one extra stop belongs to the move to chat-2.
  const int paradas = sonido->paradas;
  cadena.cambioDeChat("chat-2");
  EXPECT_EQ(sonido->paradas, paradas + 1);
  chatActivo = "chat-2";
  sonido->terminar();
  EXPECT_EQ(empezadas, std::vector<std::string>{"A"});
}

TEST_F(CadenaTest, AStepGivesUpWhenTheChatIsNoLongerShown) {
  sonido->retener = true;
  tocar(0);
  terminar();
  // The chain is not told about the change here, so the step can learn of it only by asking its
  // last callback after the sound ends.
  chatActivo = "otro";
  sonido->terminar();
  EXPECT_EQ(empezadas, std::vector<std::string>{"A"});
}

TEST_F(CadenaTest, ANoteStartedByTheUserDuringTheTransitionWins) {
  sonido->retener = true;
  tocar(0);
  terminar();
  // The user starts the very note the step was heading for. If the step went ahead as well, B
  // would be listed twice.
  tocar(3);
  sonido->terminar();
  EXPECT_EQ(empezadas, (std::vector<std::string>{"A", "B"}));
}

TEST_F(CadenaTest, AStepWhoseNoteVanishedStartsNothing) {
  sonido->retener = true;
  tocar(0);
  terminar();
  // Erasing B moves C into position 3. The step looks for its note again by id, so it must not
  // start whatever now sits in the old place.
  messages.erase(3);
  sonido->terminar();
  EXPECT_EQ(empezadas, std::vector<std::string>{"A"});
}

TEST_F(CadenaTest, AFailingStartStillEndsTheChainsOwnStart) {
  tocar(0);
  auto paso = cadena.alTerminarSola(chatActivo, messages);
  ASSERT_TRUE(paso);
  // The sound is not held, so the step runs through at once. The callback registers the start
  // before it throws, and the error must reach the task while the chain's own state is still
  // restored.
  const auto falla = testing::watch(cadena.seguir(
      *paso, [this]() -> const Json& { return messages; },
      [this](int posicion, const PasoDeCadena&) {
        tocar(posicion);
        throw std::runtime_error("sin audio");
      },
      [](const std::string&) { return true; }));
  ASSERT_TRUE(falla->done);
  EXPECT_TRUE(testing::errorAs<std::runtime_error>(falla->error));
  // The flag that marked the chain's own start is down again: a later start
  // by the user stops the transition sound as any outside start does.
  const int paradas = sonido->paradas;
  tocar(0);
  EXPECT_EQ(sonido->paradas, paradas + 1);
}

TEST_F(CadenaTest, DisposeDropsTheSoundAndWaitingStepsGiveUp) {
  sonido->retener = true;
  tocar(0);
  terminar();
  cadena.dispose();
  EXPECT_TRUE(sonido->disposed);
  // Ending the sound wakes the waiting step, which must notice the disposal and leave without
  // starting B.
  sonido->terminar();
  EXPECT_EQ(empezadas, std::vector<std::string>{"A"});
}

TEST_F(CadenaTest, AStepStillWaitingWhenTheChainIsDestroyedDoesNothing) {
  sonido->retener = true;
  // A chain owned by the test, so it can be destroyed halfway; it reports to the same sound record
  // as the fixture's chain.
  auto propia = std::make_unique<CadenaDeNotas>(std::make_unique<FakeSonidoDeTransicion>(sonido));
  propia->empezo(chatActivo, messages[0]);
  auto paso = propia->alTerminarSola(chatActivo, messages);
  ASSERT_TRUE(paso);
  int empezo = 0;
  spawn(propia->seguir(
            *paso, [this]() -> const Json& { return messages; }, [&](int, const PasoDeCadena&) { ++empezo; },
            [](const std::string&) { return true; }),
        "[test] ");
  // The step is still suspended when its chain goes away. On resuming it must learn this from
  // something that outlives the chain, before it touches a member.
  propia.reset();
  sonido->terminar();
  EXPECT_EQ(empezo, 0);
}

}  // namespace
}  // namespace zavilo
