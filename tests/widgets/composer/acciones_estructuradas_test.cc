#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_estructuradas.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "compositor_fixture.h"
#include "core/utils/links.h"
#include "features/multimedia/services/apertura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo::testing {
namespace {

using contenidos::AccionDeEvento;

class AccionesEstructuradasTest : public CompositorTest {
 protected:
  AccionesEstructuradasTest() : abrirAntes_(AbrirArchivo::actual()) {
    AbrirArchivo::actual().abrirBytes = [this](const BytesDeArchivo& bytes, const std::string& nombre,
                                               const std::string& clave) {
      abiertos_.push_back({std::string(bytes.begin(), bytes.end()), nombre, clave});
      return ResultadoDeApertura::abierto;
    };
    ponerAbridorDeLinks([this](const std::string& url) { links_.push_back(url); });
  }
  ~AccionesEstructuradasTest() override {
    acciones_.reset();
    AbrirArchivo::actual() = abrirAntes_;
    ponerAbridorDeLinks(nullptr);
  }
  AccionesEstructuradas& preparar(const std::string& chatId) {
    montar(chatId);
    acciones_ = std::make_unique<AccionesEstructuradas>(*controller_, *compositor_);
    return *acciones_;
  }
  Json deChat(const std::string& chatId, const std::string& tipo) {
    for (const Json* chat : controller_->chatsEnOrden())
      if (json::text(*chat, "id") == chatId)
        for (const Json& m : json::list(*chat, "messages"))
          if (json::text(m, "type") == tipo) return m;
    ADD_FAILURE() << "sin " << tipo;
    return Json::object();
  }

  struct Abierto {
    std::string bytes, nombre, clave;
  };
  AbrirArchivo abrirAntes_;
  std::vector<Abierto> abiertos_;
  std::vector<std::string> links_;
  std::unique_ptr<AccionesEstructuradas> acciones_;
};

TEST_F(AccionesEstructuradasTest, UnVotoRechazadoAvisa) {
  preparar("c-producto");
  const std::string id = json::text(deChat("c-producto", "poll"), "id");
  const std::string ruta = "/api/chats/c-producto/messages/" + id + "/poll/vote";
  server.addFault("POST", ruta, fake::Fault::failWith(500, "caído"));
  correr(acciones_->votarEncuesta(id, "op-2"));
  EXPECT_EQ(toast(), "No se pudo registrar el voto | Revisá la conexión y probá de nuevo.");
}

TEST_F(AccionesEstructuradasTest, ResponderYCancelarUnEvento) {
  preparar("c-producto");
  const Json evento = deChat("c-producto", "event");
  const std::string id = json::text(evento, "id");
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::talVez));
  ASSERT_TRUE(esperar([&] { return server.lastRequest("POST", "/api/chats/c-producto/messages/" + id + "/event/rsvp"); }));

  const std::string cambio = "/api/chats/c-producto/messages/" + id + "/event";
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::cancelar));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-cancelar-evento"); }));
  elegir("cancelar-evento-no");
  EXPECT_EQ(server.lastRequest("PATCH", cambio), nullptr);

  // Someone else's event: the refusal comes back as an error toast.
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::cancelar));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-cancelar-evento"); }));
  elegir("cancelar-evento-si");
  EXPECT_NE(toast(), "(sin toast)");
}

TEST_F(AccionesEstructuradasTest, LaAsistenciaDeUnEventoPendienteNoDejaResponder) {
  preparar("c-producto");
  Json evento = deChat("c-producto", "event");
  std::optional<AccionesEstructuradas::Asistencia> abierta;
  acciones_->mostrarAsistencia = [&](AccionesEstructuradas::Asistencia a) -> Task<> {
    abierta = std::move(a);
    co_return;
  };
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::verAsistencia));
  ASSERT_TRUE(abierta.has_value());
  EXPECT_TRUE(abierta->puedeResponder);
  EXPECT_TRUE(abierta->evento().has_value());
  evento["status"] = "pending";
  correr(acciones_->accionDeEvento(evento, AccionDeEvento::verAsistencia));
  EXPECT_FALSE(abierta->puedeResponder);
}

TEST_F(AccionesEstructuradasTest, AlCalendarioConElIdOConElInicio) {
  preparar("c-producto");
  Json evento = deChat("c-producto", "event");
  acciones_->agregarEventoAlCalendario(evento);
  ASSERT_EQ(abiertos_.size(), 1u);
  EXPECT_EQ(abiertos_[0].clave, "evento-" + json::text(evento, "id"));
  EXPECT_NE(abiertos_[0].bytes.find("BEGIN:VCALENDAR"), std::string::npos);
  evento.erase("id");
  acciones_->agregarEventoAlCalendario(evento);
  ASSERT_EQ(abiertos_.size(), 2u);
  EXPECT_EQ(abiertos_[1].clave, "evento-" + std::to_string(Evento::deMensaje(evento)->startsAt));
}

TEST_F(AccionesEstructuradasTest, EscribirleAUnContactoAbreElChatYAUnoMismoNada) {
  preparar("c-martin");
  int abiertos = 0;
  acciones_->alAbrirChatDirecto = [&] { ++abiertos; };
  Json contacto = deChat("c-martin", "contact");
  Json yo = contacto;
  yo["contact"]["isMe"] = true;
  correr(acciones_->escribirleAContacto(yo));
  EXPECT_EQ(abiertos, 0);
  correr(acciones_->escribirleAContacto(contacto));
  ASSERT_TRUE(esperar([&] { return abiertos == 1; }));
  EXPECT_EQ(controller_->chatNameById(controller_->activeChatId), "Diego Herrera");
}

TEST_F(AccionesEstructuradasTest, UnaUbicacionSeAbreEnElMapa) {
  preparar("c-martin");
  acciones_->abrirUbicacion(deChat("c-martin", "location"));
  ASSERT_EQ(links_.size(), 1u);
  EXPECT_NE(links_[0].find("-34.6037"), std::string::npos);
  acciones_->abrirUbicacion(Json{{"type", "user"}, {"text", "hola"}});
  EXPECT_EQ(links_.size(), 1u);
}

}  // namespace
}  // namespace zavilo::testing
