// The picture the send-image dialog shows of the photo being prepared: it is
// decoded by the operation given (the image worker in the application), never
// on the caller's turn, and follows the newest bytes only.

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/imagen_a_enviar.h"
#include "core/media/recorte_imagen.h"
#include "support/main_loop_pump.h"
#include "unit/media_edicion/pixeles.h"

namespace zavilo {
namespace {

using Bytes = EdicionDeImagenAEnviar::Bytes;

// 400 pixels wide, against crops of 200 and 100 further down, so the width alone tells which
// picture is on show.
const Bytes kFoto = testing::lisa(400, 300, 0x3366ccff, "jpeg");

// These operations finish without suspending, which leaves the decode as the one step a test can
// hold back.
Task<std::optional<TamanoDeImagen>> medirYa(Bytes b) { co_return medirImagen(b); }
Task<Bytes> ajustarYa(Bytes b, AjusteDeImagen a) { co_return aplicarAjuste(b, a); }
// No test here marks the photo, so an empty result is enough.
Task<Bytes> marcarYa(Bytes, std::vector<Anotacion>) { co_return Bytes{}; }

GObjectPtr<GdkPixbuf> decodificar(const Bytes& b) {
  auto d = decodificarATamano(b, EdicionDeImagenAEnviar::kLadoDeVista, EdicionDeImagenAEnviar::kLadoDeVista);
  return d ? std::move(d->imagen) : nullptr;
}

// Decodes held until the test lets each one end, in the order asked.
struct VistasRetenidas {
  struct Pedido {
    Bytes bytes;
    Completion<GObjectPtr<GdkPixbuf>> fin;
  };
  std::deque<Pedido> pedidos;

  EdicionDeImagenAEnviar::Operaciones operaciones() {
    return {medirYa, ajustarYa, marcarYa, [this](Bytes b) {
              pedidos.push_back({std::move(b), {}});
              // The task handed out belongs to the Completion just queued, so this decode stays
              // pending until terminarPrimero resolves it.
              return pedidos.back().fin.task();
            }};
  }
  void terminarPrimero() {
    // The order leaves the queue before it is resolved: resolving can run the waiting code at
    // once, and that code may queue another picture.
    Pedido pedido = std::move(pedidos.front());
    pedidos.pop_front();
    pedido.fin.resolve(decodificar(pedido.bytes));
  }
};

// A missing picture counts as width 0, so a comparison fails plainly when there is none.
int anchoDe(GdkPixbuf* imagen) { return imagen ? gdk_pixbuf_get_width(imagen) : 0; }

TEST(VistaDeImagenAEnviar, NoPictureIsDecodedOnTheCallersTurn) {
  VistasRetenidas vistas;
  EdicionDeImagenAEnviar e(kFoto, vistas.operaciones());
  int cambios = 0;
  e.alCambiar = [&] { ++cambios; };
  // The constructor itself asks for the first decode, before alCambiar is set; the single change
  // counted below comes from the picture's arrival.
  ASSERT_EQ(vistas.pedidos.size(), 1u);
  EXPECT_EQ(vistas.pedidos.front().bytes, kFoto);
  EXPECT_EQ(e.vista(), nullptr);
  vistas.terminarPrimero();
  EXPECT_EQ(anchoDe(e.vista()), 400);
  EXPECT_EQ(cambios, 1) << "the dialog hears of the picture";
}

TEST(VistaDeImagenAEnviar, AnEditKeepsThePictureUntilItsOwnIsReadyAndAnOlderOneIsDropped) {
  VistasRetenidas vistas;
  EdicionDeImagenAEnviar e(kFoto, vistas.operaciones());
  vistas.terminarPrimero();
  // With operations that do not suspend, each of these steps has ended when spawn returns. The
  // next line can read ajusteAplicado() without pumping a main loop.
  spawn(e.abrirRecorte(), "");
  spawn(e.aplicarRecorte(e.ajusteAplicado()->conRecorte({0, 0, 200, 150})), "");
  spawn(e.abrirRecorte(), "");
  spawn(e.aplicarRecorte(e.ajusteAplicado()->conRecorte({0, 0, 100, 75})), "");
  ASSERT_EQ(vistas.pedidos.size(), 2u);
  EXPECT_FALSE(e.ocupado()) << "sending does not wait for the picture";
  EXPECT_EQ(anchoDe(e.vista()), 400);
  // The queue now holds the 200-pixel crop and then the 100-pixel one. The first to end is already
  // outdated, so the 400-pixel photo has to stay.
  vistas.terminarPrimero();
  EXPECT_EQ(anchoDe(e.vista()), 400) << "the 200-pixel crop was already replaced";
  vistas.terminarPrimero();
  EXPECT_EQ(anchoDe(e.vista()), 100);
}

TEST(VistaDeImagenAEnviar, APictureEndingAfterTheDialogClosedTouchesNothing) {
  VistasRetenidas vistas;
  auto e = std::make_unique<EdicionDeImagenAEnviar>(kFoto, vistas.operaciones());
  int cambios = 0;
  e->alCambiar = [&] { ++cambios; };
  e.reset();
  // The decode ends with its owner destroyed. The result must be dropped without reaching the
  // object or its callback.
  vistas.terminarPrimero();
  EXPECT_EQ(cambios, 0);
}

TEST(VistaDeImagenAEnviar, TheImageWorkerDecodesItNoLargerThanTheScreenNeeds) {
  const Bytes grande = testing::lisa(4000, 3000, 0x3366ccff, "jpeg");
  // Without operations of its own the object uses the real worker, whose result arrives through
  // the main loop; hence the null view first and the pumping after it.
  EdicionDeImagenAEnviar e(grande);
  EXPECT_EQ(e.vista(), nullptr);
  ASSERT_TRUE(testing::pumpUntil([&] { return e.vista() != nullptr; }));
  // For a 4000 x 3000 photo it is the shorter side that comes down to kLadoDeVista; the width
  // stays about a third larger.
  EXPECT_EQ(gdk_pixbuf_get_height(e.vista()), EdicionDeImagenAEnviar::kLadoDeVista);
  EXPECT_LT(gdk_pixbuf_get_width(e.vista()), 4000);
}

}  // namespace
}  // namespace zavilo
