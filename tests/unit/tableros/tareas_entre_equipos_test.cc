/*
 * Checks which teams a task can be sent to, which one is proposed and which one asks, along with
 * the texts of a quoted message and of a task on another group's board. Most tests start from the
 * same six teams built by estado and pass them through equiposDestino, whose result
 * equipoPropuesto then takes as its input.
 */
#include <gtest/gtest.h>

#include "features/tableros/domain/tareas_entre_equipos.h"

namespace zavilo {
namespace {

Equipo equipo(std::string id, bool mio, std::optional<std::string> chat, bool reservado = false,
              std::vector<std::string> miembros = {}) {
  Equipo e;
  e.id = id;
  e.nombre = "Equipo " + id;
  e.soyMiembro = mio;
  e.chatId = std::move(chat);
  e.reservado = reservado;
  for (auto& m : miembros) e.miembros.push_back({m, false});
  return e;
}

// Own teams and others are interleaved on purpose, so that a result with the own ones first shows
// a reordering and not just the input order.
EquiposEstado estado(bool pedidos) {
  EquiposEstado s;
  s.habilitado = true;
  s.permitirPedidos = pedidos;
  s.equipos = {equipo("otro1", false, "c-o1"),         equipo("mio1", true, "c-m1", false, {"u-x", "u-a", "u-b"}),
               equipo("otro-sin-chat", false, std::nullopt), equipo("otro-reservado", false, std::nullopt, true),
               equipo("mio2", true, "c-m2"),          equipo("mio-sin-chat", true, std::nullopt)};
  return s;
}

std::vector<std::string> ids(const std::vector<EquipoDestino>& destinos) {
  std::vector<std::string> out;
  for (const auto& d : destinos) out.push_back(d.id);
  return out;
}

TEST(TareasEntreEquipos, EquiposOfrecidos) {
  struct Caso {
    const char* nombre;
    bool pedidos;
    std::vector<std::string> ofrecidos;
  };
  // An own team without a chat is not offered in either case. With requests on, another team
  // without a chat is offered only when it is reserved: "otro-reservado" is in and "otro-sin-chat"
  // is out.
  for (const Caso& caso : std::vector<Caso>{
           {"pedidos apagados: solo los mios con chat", false, {"mio1", "mio2"}},
           {"pedidos prendidos: los mios primero", true, {"mio1", "mio2", "otro1", "otro-reservado"}},
       }) {
    EXPECT_EQ(ids(equiposDestino(estado(caso.pedidos), {})), caso.ofrecidos) << caso.nombre;
  }
}

TEST(TareasEntreEquipos, SoloLaGenteConocidaEnElOrdenDelEquipo) {
  // "u-b" comes twice and its last name, "Bea", is the one kept. "u-x" is a member without a known
  // person and "u-z" a person outside the team, so both drop out.
  std::vector<AvailabilityPerson> personas{{"u-b", "Beto"}, {"u-a", "Ana"}, {"u-b", "Bea"}, {"u-z", "Zoe"}};
  const auto destinos = equiposDestino(estado(false), personas);
  ASSERT_EQ(destinos.front().id, "mio1");
  EXPECT_EQ(destinos.front().personas,
            (std::vector<PersonaDeEquipo>{{"u-a", "Ana"}, {"u-b", "Bea"}}));
  EXPECT_TRUE(destinos.front().esMio);
}

TEST(TareasEntreEquipos, EquipoPropuestoYEquipoQuePide) {
  const auto destinos = equiposDestino(estado(true), {});
  // The proposal is the first own team whose chat is not the current one, so from "c-m1" it skips
  // "mio1". With no other choice it falls back to that same team, and with no teams at all to an
  // empty id.
  EXPECT_EQ(equipoPropuesto(destinos, "c-m1"), "mio2");
  EXPECT_EQ(equipoPropuesto(destinos, "c-otro"), "mio1");
  EXPECT_EQ(equipoPropuesto({destinos.front()}, "c-m1"), "mio1");
  EXPECT_EQ(equipoPropuesto({}, "c-m1"), "");

  const EquiposEstado s = estado(true);
  struct Caso {
    const char* nombre;
    std::optional<Json> chat;
    std::optional<std::string> equipo;
  };
  // The chat's own id is matched first, even to a team that is not mine; then its "equipoId";
  // failing both, or without a chat, the first own team asks.
  for (const Caso& caso : std::vector<Caso>{
           {"por su chat", Json{{"id", "c-o1"}}, "otro1"},
           {"por su equipoId", Json{{"id", "c-visita"}, {"equipoId", "mio2"}}, "mio2"},
           {"el primero mio", Json{{"id", "c-nada"}}, "mio1"},
           {"sin chat", std::nullopt, "mio1"},
       }) {
    const auto ref = equipoDesdeElQuePido(s, caso.chat ? &*caso.chat : nullptr);
    EXPECT_EQ(ref ? std::optional(ref->id) : std::nullopt, caso.equipo) << caso.nombre;
  }
  EXPECT_FALSE(equipoDesdeElQuePido(EquiposEstado{}));
}

TEST(TareasEntreEquipos, MensajeCitadoYTareaAjena) {
  // "isMe" replaces the sender's name with "Vos"; without that flag the name stays as it came.
  const MensajeCitado mio = mensajeCitado(Json{{"isMe", true}, {"sender", "Ana"}, {"text", "Hola"}, {"time", "9:05"}},
                                          "General");
  EXPECT_EQ(mio.sender, "Vos");
  EXPECT_EQ(mio.texto, "Hola");
  EXPECT_EQ(mio.chat, "General");
  EXPECT_EQ(mio.hora, "9:05");
  EXPECT_EQ(mensajeCitado(Json{{"sender", "Luz"}}, "").sender, "Luz");
  EXPECT_EQ(textoDeTareaAjena(std::nullopt), "La tarea está en el tablero de otro grupo, y no estás en ese grupo.");
  EXPECT_EQ(textoDeTareaAjena("Soporte"), "La tarea está en el tablero de Soporte, y no estás en ese grupo.");
}

}  // namespace
}  // namespace zavilo
