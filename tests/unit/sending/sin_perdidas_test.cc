// No message lost, end to end: 500 sends of mixed kinds across 5 chats over
// simulated time, against the fake server with its faults on (lost,
// refused and delayed sends, dropped sockets, stalled uploads). Every
// message ends confirmed once on the server, in its chat's order, or shown
// failed with a cause; retried with the server healthy, every message is on
// the server exactly once and nothing stays pending or failed.

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "support/temp_dir.h"
#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {
namespace {

using Falla = fake::FallasDeEnvio::Falla;

constexpr int kMensajes = 500;
const std::vector<std::string> kChats{"c-lucia", "c-producto", "c-soporte", "c-notas", "c-avisos"};

struct Enviado {
  int numero;
  std::string chatId;
  std::string tempId;
};

// "n-007" for message 7: every send carries its own token in its text.
std::string ficha(int numero) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "n-%03d", numero);
  return texto;
}

class SinPerdidasTest : public EnvioTest {
 protected:
  // Sends message `numero` of a kind chosen by `tirada` (0..99) in the open chat.
  void enviar(int numero, int tirada) {
    const std::string token = ficha(numero);
    if (tirada < 55) {
      controller_->envio().sendMessage(token + " hola");
    } else if (tirada < 62) {
      controller_->envio().sendPoll(NuevaEncuesta(token + " ¿vamos?", {"Sí", "No"}, false, false));
    } else if (tirada < 68) {
      controller_->envio().enviarUbicacion(Ubicacion(-34.6, -58.38, 5.0, token + " Plaza"));
    } else if (tirada < 73) {
      controller_->envio().compartirContactos({{{"id", "u-martin"}, {"name", token + " Martín"}}});
    } else if (tirada < 88) {
      controller_->envio().sendFileMessage(token + ".txt", "1 KB", std::vector<std::uint8_t>(900, 'x'));
    } else if (tirada < 94) {
      const auto path = dir_ / (token + ".m4a");
      std::ofstream(path) << std::string(700, 'a');
      spawn(controller_->envio().enviarArchivoDeAudio(token + ".m4a", path.string(), 3), "[test] ");
    } else {
      controller_->envio().forwardMessageTo(controller_->activeChatId, Json{{"text", token + " reenviado"}, {"type", "user"}});
    }
  }

  // The tokens of a chat on the server, oldest first (a token may repeat).
  std::vector<int> numerosEnElServidor(const std::string& chatId) {
    static const std::regex kFicha("n-(\\d{3})");
    std::vector<int> out;
    for (const std::string& texto : textosEnElServidor(chatId)) {
      std::smatch encontrada;
      if (std::regex_search(texto, encontrada, kFicha)) out.push_back(std::stoi(encontrada[1]));
    }
    return out;
  }

  // The client's message of a send: its pending copy, or the server's copy
  // that replaced it.
  const Json* enElCliente(const Enviado& enviado) const {
    if (const Json* copia = mensaje(enviado.chatId, enviado.tempId)) return copia;
    for (const Json* chat : controller_->chatsEnOrden()) {
      if (json::text(*chat, "id") != enviado.chatId) continue;
      for (const Json& message : json::list(*chat, "messages"))
        if (json::text(message, "text").find(ficha(enviado.numero)) != std::string::npos) return &message;
    }
    return nullptr;
  }

  bool algunoPendiente(const std::vector<Enviado>& enviados) const {
    return std::any_of(enviados.begin(), enviados.end(), [&](const Enviado& enviado) {
      const Json* message = enElCliente(enviado);
      return message && json::text(*message, "status") == "pending";
    });
  }

  TempDir dir_;
};

TEST_F(SinPerdidasTest, EveryMessageIsConfirmedOnceInOrderOrFailsWithACauseAndARetryLosesNothing) {
  conectar(kChats[0]);
  std::mt19937 azar(20261217);
  std::vector<Enviado> enviados;
  {
    fake::FallasDeEnvio fallas(server);
    fallas.demora = Millis(15'000);
    fallas.decidir = [&](const Json&) {
      const int tirada = static_cast<int>(azar() % 100);
      return tirada < 4 ? Falla::perder : tirada < 7 ? Falla::rechazar : tirada < 9 ? Falla::demorar : Falla::ninguna;
    };
    for (int numero = 0; numero < kMensajes; ++numero) {
      const std::string& chatId = kChats[azar() % kChats.size()];
      if (chatId != controller_->activeChatId) abrir(chatId);
      if (azar() % 80 == 0) server.addFault("POST", "/api/upload", fake::Fault::silent());
      enviar(numero, static_cast<int>(azar() % 100));
      enviados.push_back({numero, chatId, json::text(ultimo(chatId), "id")});
      if (azar() % 60 == 0) server.sockets().dropAll();
      avanzar(Millis(50 + azar() % 300));
    }
    // Everything ends within a few minutes of simulated time.
    ASSERT_TRUE(esperar([&] { return !algunoPendiente(enviados) && fallas.enEspera() == 0; }, Millis(300'000)));
    EXPECT_GT(fallas.perdidos() + fallas.rechazados(), 0u);
  }

  // Confirmed ones are on the server once and in order; the rest failed
  // with a cause. Nothing was sent twice.
  std::map<std::string, std::vector<int>> confirmadosPorChat;
  int fallidos = 0;
  for (const Enviado& enviado : enviados) {
    const Json* message = enElCliente(enviado);
    ASSERT_NE(message, nullptr) << ficha(enviado.numero);
    const std::string status = json::text(*message, "status");
    if (status == "failed") {
      ++fallidos;
      EXPECT_FALSE(json::text(*message, "falloCausa").empty()) << ficha(enviado.numero);
    } else {
      confirmadosPorChat[enviado.chatId].push_back(enviado.numero);
    }
  }
  EXPECT_GT(fallidos, 0);
  for (const std::string& chatId : kChats) {
    std::vector<int> enServidor;
    for (int numero : numerosEnElServidor(chatId)) {
      const auto& confirmados = confirmadosPorChat[chatId];
      if (std::find(confirmados.begin(), confirmados.end(), numero) != confirmados.end()) enServidor.push_back(numero);
    }
    EXPECT_EQ(enServidor, confirmadosPorChat[chatId]) << chatId;
  }

  // With the server healthy, every failed message is retried in its chat.
  server.clearFaults();
  ASSERT_TRUE(esperar([&] { return controller_->isConnected; }));
  for (const std::string& chatId : kChats) {
    abrir(chatId);
    std::vector<Enviado> delChat;
    for (const Enviado& enviado : enviados) {
      if (enviado.chatId != chatId) continue;
      delChat.push_back(enviado);
      const Json* message = enElCliente(enviado);
      if (message && json::text(*message, "status") == "failed") controller_->envio().reintentarOExplicar(enviado.tempId);
    }
    ASSERT_TRUE(esperar([&] { return !algunoPendiente(delChat); }, Millis(120'000))) << chatId;
  }
  for (const Enviado& enviado : enviados) {
    const Json* message = enElCliente(enviado);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(json::text(*message, "status"), "failed") << ficha(enviado.numero);
    EXPECT_NE(json::text(*message, "status"), "pending") << ficha(enviado.numero);
  }
  std::map<int, int> veces;
  for (const std::string& chatId : kChats)
    for (int numero : numerosEnElServidor(chatId)) ++veces[numero];
  for (const Enviado& enviado : enviados) EXPECT_EQ(veces[enviado.numero], 1) << ficha(enviado.numero);
}

}  // namespace
}  // namespace zavilo::testing
