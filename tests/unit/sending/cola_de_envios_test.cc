// The per-chat ordered send queue on its own: reservations hold back what
// was written after them, in their chat only.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/envio/cola_de_envios.h"

namespace zavilo {
namespace {

// Keeps the order of the ready entries, because that order is what the tests compare.
std::vector<std::string> ids(const std::vector<ColaDeEnvios::Listo>& listos) {
  std::vector<std::string> out;
  for (const auto& listo : listos) out.push_back(listo.id);
  return out;
}

Json sobre(const std::string& id) { return Json{{"clientTempId", id}}; }

TEST(ColaDeEnvios, ATextWaitsBehindAnUploadInItsChatButNotInAnother) {
  ColaDeEnvios cola;
  // A reservation takes its place in the order before its content exists, as an upload does while
  // it runs.
  cola.reservar("c1", "foto");
  cola.llenar("c1", "texto", sobre("texto"));
  cola.llenar("c2", "otro", sobre("otro"));
  // The text is filled, but the unfilled photo ahead of it blocks the chat, so nothing can be
  // taken yet.
  EXPECT_TRUE(cola.tomarListos("c1").empty());
  EXPECT_EQ(ids(cola.tomarListos("c2")), std::vector<std::string>{"otro"});

  cola.llenar("c1", "foto", sobre("foto"));
  const auto listos = cola.tomarListos("c1");
  EXPECT_EQ(ids(listos), (std::vector<std::string>{"foto", "texto"}));
  EXPECT_EQ(listos[0].sobre, sobre("foto"));
  // Taking the last ready entry also removes the chat, so drained chats do not pile up in the
  // queue.
  EXPECT_EQ(cola.chats(), 0u);
}

TEST(ColaDeEnvios, ALaterAttachmentFinishingFirstWaitsForTheEarlierOne) {
  ColaDeEnvios cola;
  cola.reservar("c", "A");
  cola.reservar("c", "B");
  cola.llenar("c", "B", sobre("B"));
  // B is complete, yet it may not overtake A, whose place was reserved earlier.
  EXPECT_TRUE(cola.tomarListos("c").empty());
  cola.soltar("c", "A");  // A's upload failed
  EXPECT_EQ(ids(cola.tomarListos("c")), std::vector<std::string>{"B"});
}

TEST(ColaDeEnvios, AReleasedReservationLetsTheRestGoAndAnEmptyChatLeaves) {
  ColaDeEnvios cola;
  cola.reservar("c", "A");
  cola.llenar("c", "B", sobre("B"));
  cola.soltar("c", "A");
  // Releasing A removes its place entirely, leaving only the one held by B.
  EXPECT_EQ(cola.lugares("c"), 1u);
  EXPECT_EQ(ids(cola.tomarListos("c")), std::vector<std::string>{"B"});
  EXPECT_EQ(cola.chats(), 0u);
  cola.soltar("c", "A");  // nothing left: does nothing
  cola.soltar("c", "nada");
  EXPECT_EQ(cola.chats(), 0u);
}

TEST(ColaDeEnvios, AMessageKeepsItsOnePlaceWhenReservedOrFilledAgain) {
  ColaDeEnvios cola;
  cola.reservar("c", "A");
  cola.llenar("c", "B", sobre("B"));
  // Reserving again neither moves A behind B nor gives it a second place.
  cola.reservar("c", "A");
  cola.llenar("c", "A", sobre("A1"));
  cola.llenar("c", "A", sobre("A2"));
  const auto listos = cola.tomarListos("c");
  EXPECT_EQ(ids(listos), (std::vector<std::string>{"A", "B"}));
  // Filling a place twice replaces its content, so the last envelope is the one sent.
  EXPECT_EQ(listos[0].sobre, sobre("A2"));
}

TEST(ColaDeEnvios, AFilledPlaceWithoutReservationGoesToTheEnd) {
  ColaDeEnvios cola;
  cola.llenar("c", "1", sobre("1"));
  cola.reservar("c", "2");
  cola.llenar("c", "3", sobre("3"));
  // Taking stops at the first unfilled place: "1" leaves, while "3" stays behind the reservation
  // for "2". Both keep their places, hence the count of 2.
  EXPECT_EQ(ids(cola.tomarListos("c")), std::vector<std::string>{"1"});
  EXPECT_EQ(cola.lugares("c"), 2u);
}

}  // namespace
}  // namespace zavilo
