// Group creation, member changes and wallpapers end to end: the controller
// with the real repository and socket against the fake server over
// loopback, the other members' sockets hearing what the server announces,
// and a second controller on the same cache file.

#include <fstream>

#include <gtest/gtest.h>

#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/temp_dir.h"
#include "unit/acciones/oyente.h"

namespace zavilo::testing {
namespace {

// Runs the controller's group and wallpaper actions against a fake server and compares three views
// of the result: the controller's own list, the server's workspace and the envelopes other people
// receive. Each test opens a chat with conectar and then acts. Where announcements matter, the
// Oyente sockets are opened before the action, because they record what arrives from then on. An
// action answers nullopt when it worked and a text when it was refused. Negative and counting
// checks come after asentar, so that late announcements cannot change them.
class GruposDePuntaAPuntaTest : public EnvioTest {
 protected:
  // The pointer goes to the server's own entry, not to a copy, so look the chat up again after an
  // action that may change the list. An unknown id gives nullptr.
  const Json* chatEnElServidor(const std::string& id) {
    for (const Json& chat : server.workspace().chats) {
      if (json::text(chat, "id") == id) return &chat;
    }
    return nullptr;
  }
  // Counts the whole list instead of stopping at the first match, so a chat added twice shows as 2
  // and a missing one as 0.
  int vecesEnLaLista(const std::string& id) {
    int veces = 0;
    for (const Json* chat : controller_->chatsEnOrden()) veces += json::text(*chat, "id") == id ? 1 : 0;
    return veces;
  }
  // Keeps the order of the members, so comparing two results also compares their order.
  static std::vector<std::string> idsDeMiembros(const Json& chat) {
    std::vector<std::string> ids;
    for (const Json& m : json::list(chat, "members")) ids.push_back(json::text(m, "id"));
    return ids;
  }
};

TEST_F(GruposDePuntaAPuntaTest, ANewGroupReachesItsMembersAndIsListedOnce) {
  conectar("c-lucia");
  Oyente lucia(server, "u-lucia");
  Oyente valentina(server, "u-valentina");
  // The unknown id u-nadie does not make the creation fail: it is left out, and the creator is put
  // in front, which gives the three members expected below.
  EXPECT_EQ(await(controller_->createGroup("Lanzamiento", {"u-lucia", "u-martin", "u-nadie"}, "Ana Torres")),
            std::nullopt);
  const std::string id = controller_->activeChatId;
  const Json* creado = chatEnElServidor(id);
  ASSERT_NE(creado, nullptr);
  EXPECT_EQ(json::textList(*creado, "memberIds"), (std::vector<std::string>{"u-ana", "u-lucia", "u-martin"}));
  // The condition sees the payload alone, but the result is the whole envelope, hence the step
  // through "payload" below.
  auto aviso = lucia.esperar("chat.updated", [&](const Json& p) { return json::text(p, "id") == id; });
  ASSERT_TRUE(aviso);
  EXPECT_EQ((*aviso)["payload"]["name"], "Lanzamiento");
  // Its own announcement comes back to the creator too: still one entry.
  asentar();
  EXPECT_EQ(vecesEnLaLista(id), 1);
  EXPECT_FALSE(controller_->chatCerrado);
  EXPECT_TRUE(controller_->isActiveChatAdmin());
  // Only members hear of it.
  EXPECT_FALSE(valentina.recibido("chat.updated", [&](const Json& p) { return json::text(p, "id") == id; }));
}

TEST_F(GruposDePuntaAPuntaTest, MemberAndSettingChangesReachEveryoneAndTheServersCopyStays) {
  conectar("c-producto");
  Oyente sofia(server, "u-sofia");
  Oyente diego(server, "u-diego");
  // The member and setting actions take no chat id: they work on the active chat, here c-producto.
  EXPECT_EQ(await(controller_->addMember("u-diego", "Diego Herrera")), std::nullopt);
  // Diego was not a member before this step, so the announcement has to reach the membership as it
  // is after the addition.
  EXPECT_TRUE(diego.esperar("chat.updated", [](const Json& p) { return json::text(p, "id") == "c-producto"; }));
  EXPECT_EQ(await(controller_->setMemberAdmin("u-lucia", true)), std::nullopt);
  EXPECT_EQ(await(controller_->removeMember("u-sofia")), std::nullopt);
  // The person taken out is told as well, although no longer a member.
  EXPECT_TRUE(sofia.esperar("member.removed", [](const Json& p) { return json::text(p, "userId") == "u-sofia"; }));
  EXPECT_EQ(await(controller_->renameGroup("Producto 2027")), std::nullopt);
  EXPECT_TRUE(diego.esperar("chat.updated", [](const Json& p) { return json::text(p, "name") == "Producto 2027"; }));
  asentar();
  const Json& grupo = controller_->activeChat();
  // Comparing with the server shows that the announcements coming back neither doubled nor
  // reordered the local members. The literal list below then fixes the order that index 1,
  // u-lucia, relies on.
  EXPECT_EQ(idsDeMiembros(grupo), idsDeMiembros(*chatEnElServidor("c-producto")));
  EXPECT_EQ(idsDeMiembros(grupo), (std::vector<std::string>{"u-ana", "u-lucia", "u-martin", "u-diego"}));
  EXPECT_TRUE(json::flag(grupo["members"][1], "isAdmin"));
  EXPECT_EQ(json::text(grupo, "name"), "Producto 2027");
  EXPECT_EQ(await(controller_->setAgentesPermitidos(true)), std::nullopt);
  EXPECT_TRUE(diego.esperar("chat.updated", [](const Json& p) { return json::flag(p, "agentesPermitidos"); }));
  // A refusal of the server is undone here, with the server's reason.
  EXPECT_EQ(await(controller_->removeMember("u-nadie")), "No existe ese miembro");
  // The chat is asked for again instead of read through grupo, which was bound before the later
  // actions. Four members remain: the refused removal took nobody out.
  EXPECT_EQ(idsDeMiembros(controller_->activeChat()).size(), 4u);
}

TEST_F(GruposDePuntaAPuntaTest, LeavingAGroupTakesItOutOfTheListAndTellsTheOthers) {
  conectar("c-soporte");
  Oyente diego(server, "u-diego");
  EXPECT_EQ(await(controller_->leaveWorkspace()), std::nullopt);
  EXPECT_TRUE(diego.esperar("member.removed", [](const Json& p) { return json::text(p, "userId") == "u-ana"; }));
  asentar();
  EXPECT_EQ(vecesEnLaLista("c-soporte"), 0);
  EXPECT_TRUE(controller_->chatCerrado);
}

TEST_F(GruposDePuntaAPuntaTest, AWallpaperChangeIsSeenByASecondControllerOnTheSameCache) {
  TempDir dir;
  const auto archivo = dir / "zavilo_local.db";
  auto store = std::make_shared<SqliteLocalStore>(archivo);
  await(store->init());
  auto elector = std::make_shared<FakeElectorDeImagenes>();
  const std::string foto = (dir / "fondo.jpg").string();
  // The temporary stream is closed at the end of this statement, so the whole file is on disk
  // before the controller reads it.
  std::ofstream(foto, std::ios::binary) << "JPEG del fondo";
  elector->respuesta = ArchivoElegido{"fondo.jpg", foto};
  // Set before conectar, which builds the controller that will use this picker.
  elector_ = elector;
  conectar("c-lucia", store);
  // Gives c-martin a wallpaper of its own first, so the next step has something to replace:
  // choosing an image with true covers the other chats too.
  controller_->setChatWallpaper("c-martin", false, Json{{"type", "color"}, {"value", "verde"}});
  EXPECT_EQ(await(controller_->pickWallpaperImage("c-lucia", true)), std::nullopt);
  // A copy, because the controller it comes from is destroyed before the last comparisons.
  const Json fondo = *controller_->wallpaperFor("c-martin");
  EXPECT_EQ(json::text(fondo, "type"), "image");
  // The stored value is an address on the server, not the local path of the picked file, so the
  // image was uploaded.
  EXPECT_TRUE(json::text(fondo, "value").starts_with(server.baseUrl() + "/"));
  // The pick does not wait for the cache, so the write is polled for before the controller goes.
  // One row is left: the image for all chats has replaced the green of c-martin.
  EXPECT_TRUE(pumpUntil([&] { return await(store->loadAllWallpapers()).size() == 1; }));

  // Another start on this device, after the first one is gone.
  controller_.reset();
  auto otraCache = std::make_shared<SqliteLocalStore>(archivo);
  await(otraCache->init());
  conectar("c-martin", otraCache);
  EXPECT_EQ(controller_->activeWallpaper(), fondo);
  // This chat never had a wallpaper of its own and gets the same image, so the choice was restored
  // for all chats.
  EXPECT_EQ(controller_->wallpaperFor("c-producto"), fondo);
  EXPECT_EQ(controller_->chatWallpaperType(), "personalizado");
}

}  // namespace
}  // namespace zavilo::testing
