#pragma once
// A connected controller against the fake workspace server over real
// loopback sockets (REST, uploads and the realtime socket), logged in as the
// seeded main user (`EspacioEnServidor`), with every client and server timer
// on one manual clock.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "core/runtime/debug_log.h"
#include "fake_server/fallas_de_envio.h"
#include "fake_server/realtime_events.h"
#include "support/espacio_en_servidor.h"
#include "support/fake_audio_service.h"
#include "support/main_loop_pump.h"
#include "support/task_outcome.h"

namespace zavilo::testing {

class EnvioTest : public ::testing::Test, public EspacioEnServidor {
 protected:
  EnvioTest() {
    fake::registerRealtimeFrames(server);
    setDebugLogSink([this](std::string_view line) {
      lineas_.emplace_back(line);
      if (std::getenv("ENVIO_LOG")) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });
  }
  ~EnvioTest() override {
    controller_.reset();
    setDebugLogSink(nullptr);
  }

  // A controller that has loaded the workspace and connected its socket,
  // with `chatId` open; `store` is its cache (none keeps nothing).
  WorkspaceController& conectar(const std::string& chatId = "c-lucia", std::shared_ptr<LocalStore> store = nullptr) {
    crear(std::move(store));
    await(controller_->loadFromBackend());
    EXPECT_TRUE(pumpUntil([&] { return controller_->isConnected; }));
    abrir(chatId);
    return *controller_;
  }
  // The controller, before it loads anything.
  WorkspaceController& crear(std::shared_ptr<LocalStore> store = nullptr) {
    WorkspaceController::Opciones opciones = opcionesDeController();
    opciones.localStore = std::move(store);
    opciones.elector = elector_;
    auto audio = std::make_unique<FakeAudioService>();
    audio_ = audio.get();
    opciones.audio = std::move(audio);
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    controller_->explicarFallo = [this](const std::string&, const std::string& id, const std::string& frase) {
      avisos_.push_back({id, frase});
    };
    controller_->envio().consultarInternet = [this]() -> Task<std::optional<bool>> { co_return hayInternet_; };
    return *controller_;
  }

  // Opens a chat and waits for its history.
  void abrir(const std::string& chatId) {
    controller_->openChat(chatId);
    EXPECT_TRUE(pumpUntil([&] { return !json::list(controller_->activeChat(), "messages").empty(); }));
  }

  // Turns the loop until it stays idle for a moment: what loopback sockets
  // and GIO's worker threads (file reads of uploads) do takes real time,
  // if very little.
  static void asentar() {
    for (int quietos = 0, vueltas = 0; quietos < 2 && vueltas < 400; ++vueltas) {
      pumpPending();
      if (g_main_context_pending(nullptr)) {
        quietos = 0;
        continue;
      }
      ++quietos;
      g_usleep(250);
    }
  }
  // Moves the clock in steps of at most 100 ms, letting the sockets carry
  // what each step set off, as a real network would within that time.
  void avanzar(Millis ms) {
    for (Millis resto = ms; resto.count() > 0;) {
      const Millis paso = std::min(resto, Millis(100));
      asentar();
      clock.advance(paso);
      asentar();
      resto -= paso;
    }
  }
  // Moves the clock in steps of 100 ms until `hecho`, for at most `tope`.
  bool esperar(const std::function<bool()>& hecho, Millis tope = Millis(60'000)) {
    for (Millis pasado{0}; !hecho(); pasado += Millis(100)) {
      if (pasado > tope) return false;
      avanzar(Millis(100));
    }
    return true;
  }

  // The message map with `id` in a chat of the controller, or null.
  const Json* mensaje(const std::string& chatId, const std::string& id) const {
    for (const Json* chat : controller_->chatsEnOrden()) {
      if (json::text(*chat, "id") != chatId) continue;
      for (const Json& message : json::list(*chat, "messages"))
        if (json::text(message, "id") == id) return &message;
    }
    return nullptr;
  }
  // The last message of a chat in the controller.
  const Json& ultimo(const std::string& chatId) const {
    for (const Json* chat : controller_->chatsEnOrden()) {
      const Json& messages = json::list(*chat, "messages");
      if (json::text(*chat, "id") == chatId && !messages.empty()) return messages.back();
    }
    throw std::logic_error("no messages in " + chatId);
  }
  std::string status(const std::string& chatId, const std::string& id) const {
    const Json* message = mensaje(chatId, id);
    return message ? json::text(*message, "status") : "(gone)";
  }

  // The "message.send" envelopes the server received, in order.
  std::vector<Json> envios() {
    std::vector<Json> out;
    for (const Json& frame : server.sockets().receivedFrames())
      if (json::text(frame, "type") == "message.send") out.push_back(frame);
    return out;
  }
  // The texts of a chat's messages on the server, oldest first.
  std::vector<std::string> textosEnElServidor(const std::string& chatId) {
    std::vector<std::string> out;
    for (const Json& message : server.workspace().messages[chatId]) out.push_back(json::text(message, "text"));
    return out;
  }

  struct Aviso {
    std::string id;
    std::string frase;
  };

  // The user's picks; none cancels them all.
  std::shared_ptr<ElectorDeImagenes> elector_;
  std::unique_ptr<WorkspaceController> controller_;
  FakeAudioService* audio_ = nullptr;
  std::optional<bool> hayInternet_;
  std::vector<Aviso> avisos_;
  std::vector<std::string> lineas_;
};

}  // namespace zavilo::testing
