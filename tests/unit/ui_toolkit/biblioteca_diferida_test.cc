/*
 * Checks that a deferred part is loaded once however many callers wait for it, and that a failed
 * load can be tried again. CargadorManual hands the test control over when a load ends, and
 * esperar turns each ending into a counter, so the tests can look at the state between the steps.
 * The last tests run the application's own parts through the preload and register the sticker
 * licence.
 */
#include "core/carga/biblioteca_diferida.h"
#include "core/carga/licencias.h"
#include "core/media/motor_pdf.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/task_outcome.h"

namespace zavilo {
namespace {

// A loader whose loads the test finishes by hand.
struct CargadorManual {
  // Counts the loads that were started, not the ones that finished, so a shared load shows up as 1
  // with two callers waiting.
  int cargas = 0;
  std::vector<Completion<>> pendientes;
  // The loader captures this, so each test declares its CargadorManual before the
  // BibliotecaDiferida that uses it.
  BibliotecaDiferida::Cargador cargador() {
    return [this]() -> Task<> {
      ++cargas;
      Completion<> fin;
      // The stored copy and the one awaited below stand for the same completion; resolving the
      // copy is what wakes the load.
      pendientes.push_back(fin);
      co_await fin.task();
    };
  }
};

// The counters are taken by reference and written after the wait, so they must outlive the spawned
// task. Catching the exception here keeps an expected failure out of spawn.
Task<> esperar(BibliotecaDiferida& biblioteca, int& listos, int& fallidos) {
  try {
    co_await biblioteca.cargar();
    ++listos;
  } catch (const std::exception&) {
    ++fallidos;
  }
}

TEST(BibliotecaDiferida, DosEsperasCompartenUnaCarga) {
  CargadorManual manual;
  BibliotecaDiferida biblioteca(manual.cargador());
  int listos = 0, fallidos = 0;
  spawn(esperar(biblioteca, listos, fallidos), "[test] ");
  spawn(esperar(biblioteca, listos, fallidos), "[test] ");
  EXPECT_EQ(manual.cargas, 1);
  manual.pendientes.back().resolve();
  EXPECT_EQ(listos, 2);
  EXPECT_TRUE(biblioteca.cargada());
  spawn(esperar(biblioteca, listos, fallidos), "[test] ");
  EXPECT_EQ(listos, 3) << "a loaded part answers at once";
  EXPECT_EQ(manual.cargas, 1);
}

// A failure must not be remembered as the result: the second call starts a new load, so cargas
// goes to 2.
TEST(BibliotecaDiferida, UnFalloSeReintentaConLaProximaLlamada) {
  CargadorManual manual;
  BibliotecaDiferida biblioteca(manual.cargador());
  int listos = 0, fallidos = 0;
  spawn(esperar(biblioteca, listos, fallidos), "[test] ");
  manual.pendientes.back().reject(std::make_exception_ptr(std::runtime_error("sin red")));
  EXPECT_EQ(fallidos, 1);
  EXPECT_FALSE(biblioteca.cargada());
  spawn(esperar(biblioteca, listos, fallidos), "[test] ");
  EXPECT_EQ(manual.cargas, 2);
  manual.pendientes.back().resolve();
  EXPECT_EQ(listos, 1);
  EXPECT_TRUE(biblioteca.cargada());
}

// Needs the real parts and the PDF library on disk. The linked parts are ready when the preload
// returns; the PDF one ends on another thread, so the test has to pump until it does.
TEST(BibliotecaDiferida, LaPrecargaDejaTodoCargado) {
  precargarBibliotecasDiferidas();
  for (BibliotecaDiferida* b : {&bibSelectorDeEmojis(), &bibReproductorDeVideo(), &bibLectorDeQr(), &bibEditorDeImagen(),
                                &bibVistaPreviaDeVideo(), &bibStickerImage(), &bibAvatarSvg()}) {
    EXPECT_TRUE(b->cargada()) << "linked in: loaded at once";
  }
  // The PDF library is opened from disk on the PDF worker.
  ASSERT_TRUE(testing::pumpUntil([] { return bibVisorPdf().cargada(); }));
  const MotorPdf& motor = motorPdf();
  EXPECT_TRUE(motor.abrir && motor.dibujar && motor.cerrar);
}

// Registering twice must leave one entry, so calling it again is harmless.
TEST(Licencias, LaEntradaDeLosStickersSeRegistraUnaVez) {
  registrarLicenciasDeAssets();
  registrarLicenciasDeAssets();
  ASSERT_EQ(licenciasRegistradas().size(), 1u);
  EXPECT_EQ(licenciasRegistradas()[0].paquete, "Twemoji (stickers de Zavilo)");
  EXPECT_EQ(licenciasRegistradas()[0].texto.rfind("Los stickers del pack semilla de Zavilo derivan de Twemoji.\n\n", 0), 0u);
}

}  // namespace
}  // namespace zavilo
