// A task of the overview opened as inside its group, over the demo
// workspace: the page sees the task's chat active and the task in it; once
// the page closes the chat the user had is back, a lent task is gone again,
// the overview reloads, and "Ir al chat" leads to the task's message.

#include <gtest/gtest.h>

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/pantalla/tarea_en_su_grupo.h"
#include "unit/tareas/tareas_fixture.h"

namespace zavilo::testing {
namespace {

// Drives TareaEnSuGrupo against fake page and chat callbacks, so each test decides when the page
// closes and can compare the workspace before, during and after. The page callback records the
// active chat and whether it holds the task, then waits on a completion that the test resolves or
// rejects. The chat callback only records what it was given, so it never moves the active chat
// itself. A counter in the overview's task source shows whether the overview reloaded.
class TareaEnSuGrupoTest : public TareasFixture {
 protected:
  TareaEnSuGrupoTest() {
    armar(false);
    MobileWorkspaceController::Opciones opciones;
    opciones.clock = &clock_;
    // Counts each load and yields no tasks, so the tasks under test reach the opener only through
    // the argument of abrir.
    opciones.demoTasks = [this] {
      ++cargas_;
      return std::vector<MobileTask>{};
    };
    resumen_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
    pantalla::TareaEnSuGrupo::Vista vista;
    vista.abrirPagina = [this](std::string taskId, std::function<void()> alIrAlChat) -> Task<> {
      // What the page finds when it opens.
      pagina_ = taskId;
      chatDeLaPagina_ = controller_->activeChatId;
      // Looked up while the page is opening, because a lent task is expected to be gone again once
      // it closes.
      tareaEnElChat_ = !tareaDe(controller_->activeChatId, taskId).is_null();
      alIrAlChat_ = std::move(alIrAlChat);
      return cierre_.task();
    };
    vista.abrirChat = [this](const std::string& chatId) {
      chatAbierto_ = chatId;
      // Taken inside the callback, so the message has to be pending before the chat is opened;
      // taking it later would not show that order.
      mensaje_ = resumen_->tomarMensajeAlAbrirChat();
    };
    abrir_ = std::make_unique<pantalla::TareaEnSuGrupo>(*controller_, *resumen_, std::move(vista));
  }
  ~TareaEnSuGrupoTest() override {
    // The opener holds references to both controllers, so it goes before the overview controller
    // is disposed.
    abrir_.reset();
    resumen_->dispose();
  }

  // An overview task of that map, titled when the map has no title.
  static MobileTask deResumen(Json mapa) {
    if (!mapa.contains("title")) mapa["title"] = "Tarea";
    return MobileTask::fromJson(mapa).value();
  }

  std::unique_ptr<MobileWorkspaceController> resumen_;
  std::unique_ptr<pantalla::TareaEnSuGrupo> abrir_;
  Completion<> cierre_;
  std::function<void()> alIrAlChat_;
  // Empty means the matching callback has not run; mensaje_ is also empty when the chat opened
  // with no message pending.
  std::optional<std::string> pagina_, chatDeLaPagina_, chatAbierto_, mensaje_;
  bool tareaEnElChat_ = false;
  int cargas_ = 0;
};

struct CasoDeApertura {
  const char* nombre;
  Json tarea;
  bool chatCerradoAntes;
  bool irAlChat;
  // The task stays in its chat's list after the page closed.
  bool quedaEnElChat;
};

class Apertura : public TareaEnSuGrupoTest, public ::testing::WithParamInterface<CasoDeApertura> {};

TEST_P(Apertura, ThePageSeesItsChatAndEverythingGoesBackAfter) {
  const CasoDeApertura& caso = GetParam();
  controller_->activeChatId = "d";
  if (caso.chatCerradoAntes) controller_->cerrarChat();
  const MobileTask tarea = deResumen(caso.tarea);
  auto abierta = watch(abrir_->abrir(tarea));
  // Nothing is pumped first, so the page must open within the call itself. The assertion stops the
  // test here because alIrAlChat_ is empty until then.
  ASSERT_EQ(pagina_, tarea.id);
  EXPECT_EQ(chatDeLaPagina_, tarea.chatId);
  EXPECT_TRUE(tareaEnElChat_);
  EXPECT_FALSE(abierta->done) << "ends when the page closes";

  if (caso.irAlChat) alIrAlChat_();
  cierre_.resolve();
  ASSERT_TRUE(pumpUntil([&] { return abierta->done; }));
  EXPECT_EQ(abierta->value, true);
  EXPECT_EQ(controller_->activeChatId, "d");
  EXPECT_EQ(controller_->chatCerrado, caso.chatCerradoAntes);
  // For example, t1 is still in "g" afterwards, while p9, lent to "s" for the page, is not.
  EXPECT_EQ(!tareaDe(tarea.chatId, tarea.id).is_null(), caso.quedaEnElChat);
  // The reload may finish after abrir does, hence the second wait.
  EXPECT_TRUE(pumpUntil([&] { return cargas_ == 1; })) << "the overview reloads";
  EXPECT_EQ(chatAbierto_, caso.irAlChat ? std::optional<std::string>(tarea.chatId) : std::nullopt);
  // With t1 and "Ir al chat" this is "g1"; without it neither callback value is set.
  EXPECT_EQ(mensaje_, caso.irAlChat ? tarea.messageId() : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Apertura,
    ::testing::Values(
        CasoDeApertura{"del_grupo_que_la_tiene", {{"id", "t1"}, {"chatId", "g"}, {"messageId", "g1"}}, false, false,
                       true},
        CasoDeApertura{"del_grupo_con_ir_al_chat", {{"id", "t1"}, {"chatId", "g"}, {"messageId", "g1"}}, false, true,
                       true},
        CasoDeApertura{"personal_prestada_y_devuelta",
                       {{"id", "p9"}, {"chatId", "s"}, {"personal", true}, {"title", "Llamar"}},
                       false,
                       false,
                       false},
        CasoDeApertura{"sin_chat_abierto_antes", {{"id", "t2"}, {"chatId", "g"}}, true, false, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(TareaEnSuGrupoTest, ATaskWhoseChatIsNotTheUsersOpensNoPage) {
  auto abierta = watch(abrir_->abrir(deResumen({{"id", "x1"}, {"chatId", "nadie"}})));
  ASSERT_TRUE(pumpUntil([&] { return abierta->done; }));
  EXPECT_EQ(abierta->value, false);
  EXPECT_FALSE(pagina_);
  // This test sets no active chat, so "g" is the one the fixture started with.
  EXPECT_EQ(controller_->activeChatId, "g");
  EXPECT_EQ(cargas_, 0);
}

TEST_F(TareaEnSuGrupoTest, AFailingPageStillGivesTheChatAndTheLentTaskBack) {
  controller_->activeChatId = "d";
  auto abierta = watch(abrir_->abrir(deResumen({{"id", "p9"}, {"chatId", "s"}, {"personal", true}})));
  ASSERT_TRUE(pagina_);
  // The failure must reach the caller as an error, yet only after the chat and the task list are
  // restored.
  cierre_.reject(std::make_exception_ptr(std::runtime_error("roto")));
  ASSERT_TRUE(pumpUntil([&] { return abierta->done; }));
  EXPECT_TRUE(abierta->error);
  EXPECT_EQ(controller_->activeChatId, "d");
  EXPECT_TRUE(tareaDe("s", "p9").is_null());
}

}  // namespace
}  // namespace zavilo::testing
