// Availability and presence in the demo workspace: what is shown for a
// person and a chat, from the list and the online set.

#include <gtest/gtest.h>

#include "support/manual_clock.h"
#include "unit/controller/controller_access.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo {
namespace {

using Access = WorkspaceControllerTestAccess;

// The id doubles as the name. updatedAt tells whether the person ever chose the option: the
// default 1 means chosen, and nullopt means unset.
AvailabilityOption opcion(std::string id, std::string color, std::optional<std::int64_t> updatedAt = 1) {
  return AvailabilityOption{id, id, std::move(color), false, updatedAt};
}

// An empty online value means that the list says nothing about presence, which is not the same as
// false.
AvailabilityPerson persona(std::string userId, AvailabilityOption availability, std::optional<bool> online = {},
                           bool isSelf = false) {
  AvailabilityPerson p;
  p.userId = std::move(userId);
  p.name = p.userId;
  p.availability = std::move(availability);
  p.online = online;
  p.isSelf = isSelf;
  return p;
}

class DisponibilidadTest : public ::testing::Test {
 protected:
  // No repository is given, which leaves the controller in its demo workspace; the clock and the
  // sockets are still under the control of the test.
  DisponibilidadTest() {
    WorkspaceController::Opciones opciones;
    opciones.clock = &clock_;
    opciones.crearCliente = sockets_.fabrica();
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
  }

  // The controller keeps a pointer to the clock. Members are destroyed in reverse order, so the
  // clock and the sockets must stay declared before it to outlive it.
  testing::ManualClock clock_;
  testing::SocketsDePrueba sockets_{clock_};
  std::unique_ptr<WorkspaceController> controller_;
};

// Both people have the same unset "offline" option, and presence alone decides: "u1" is online and
// shows "Disponible" with its own opaque colour, not #777777, while "u2" keeps "offline". An
// unknown id and no id both give nullopt.
TEST_F(DisponibilidadTest, AnUnsetOptionShowsAvailableOnlyWhileOnline) {
  controller_->updateAvailabilityPeople({persona("u1", opcion("offline", "#777777", std::nullopt), true),
                                         persona("u2", opcion("offline", "#777777", std::nullopt), false)});
  ASSERT_TRUE(controller_->availabilityOf("u1"));
  EXPECT_EQ(controller_->availabilityOf("u1")->name, "Disponible");
  EXPECT_EQ(controller_->availabilityColorOf("u1"), 0xFF53F745u);
  EXPECT_EQ(controller_->availabilityOf("u2")->id, "offline");
  EXPECT_EQ(controller_->availabilityOf("nadie"), std::nullopt);
  EXPECT_EQ(controller_->availabilityOf(std::nullopt), std::nullopt);
}

// The row marked isSelf also supplies the user id. It has no online value, so the person's own
// presence comes from the connection: "offline" until the socket is accepted, available
// afterwards.
TEST_F(DisponibilidadTest, MyOwnUnsetOptionFollowsTheSocket) {
  controller_->updateAvailabilityPeople({persona("yo", opcion("offline", "#777777", std::nullopt), {}, true)});
  EXPECT_EQ(controller_->myUserId(), "yo");
  EXPECT_EQ(controller_->myAvailability()->id, "offline");
  sockets_.aceptar();
  EXPECT_EQ(controller_->myAvailability()->name, "Disponible");
}

// The online set is replaced as soon as one row carries an online value. In the second list only
// "u2" has one, and it is false, so "u1" drops out although its own row says nothing.
TEST_F(DisponibilidadTest, AListWithoutOnlineValuesKeepsTheOnlineSet) {
  Access::ponerEnLinea(*controller_, "u1");
  controller_->updateAvailabilityPeople({persona("u1", opcion("offline", "#777777", std::nullopt))});
  EXPECT_EQ(controller_->availabilityOf("u1")->name, "Disponible");
  controller_->updateAvailabilityPeople(
      {persona("u1", opcion("offline", "#777777", std::nullopt)), persona("u2", opcion("x", "#000000"), false)});
  EXPECT_EQ(controller_->availabilityOf("u1")->id, "offline");
}

// The text "rojo" cannot be read as a colour. That gives no colour instead of an error, and the
// rest of the option stays usable.
TEST_F(DisponibilidadTest, AColourNotOfTheFormRRGGBBHasNoColourButKeepsItsName) {
  controller_->updateAvailabilityPeople({persona("u1", opcion("Reunión", "rojo"))});
  EXPECT_EQ(controller_->availabilityOf("u1")->name, "Reunión");
  EXPECT_EQ(controller_->availabilityColorOf("u1"), std::nullopt);
}

struct CasoDeChat {
  const char* nombre;
  Json chat;
  std::optional<std::string> persona;
};

class PersonaDelChat : public DisponibilidadTest, public ::testing::WithParamInterface<CasoDeChat> {};

TEST_P(PersonaDelChat, IsWhomADirectChatIsWith) {
  // The "propio" case resolves to the user's own id, which the controller learns from this isSelf
  // row.
  controller_->updateAvailabilityPeople({persona("yo", opcion("x", "#000000"), {}, true)});
  EXPECT_EQ(controller_->_availabilityUserIdForChat(GetParam().chat), GetParam().persona);
}

// The order of the checks shows in the mixed cases: a group gives nobody even with a peerUserId,
// and a peerUserId comes before the members. Among the members, "x" is no object and the id 3 is
// no text, so both are skipped and "u2" is the first that counts.
INSTANTIATE_TEST_SUITE_P(
    Casos, PersonaDelChat,
    ::testing::Values(
        CasoDeChat{"grupo", {{"isGroup", true}, {"peerUserId", "u1"}}, std::nullopt},
        CasoDeChat{"difusion", {{"isBroadcast", true}}, std::nullopt},
        CasoDeChat{"con_peer", {{"peerUserId", "u1"}, {"members", {{{"id", "u2"}}}}}, "u1"},
        CasoDeChat{"propio", {{"isSelf", true}}, "yo"},
        CasoDeChat{"primer_miembro", {{"members", {"x", {{"id", 3}}, {{"id", "u2"}}, {{"id", "u3"}}}}}, "u2"},
        CasoDeChat{"sin_miembros", Json::object(), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// No list was loaded, so the answer rests on the person passed in: online true turns the unset
// option into "Disponible", and without a value it stays "offline".
TEST_F(DisponibilidadTest, ShownAvailabilityUsesThePersonsOwnOnlineValue) {
  EXPECT_EQ(controller_->shownAvailability(persona("u1", opcion("offline", "#777777", std::nullopt), true)).name,
            "Disponible");
  EXPECT_EQ(controller_->shownAvailability(persona("u1", opcion("offline", "#777777", std::nullopt))).id, "offline");
}

}  // namespace
}  // namespace zavilo
