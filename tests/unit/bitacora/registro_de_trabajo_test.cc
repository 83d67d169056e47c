// The work registration form's rules: sizes, counter and failure texts as
// tables, and the form's state across registrations that succeed, fail and
// are retried while the user keeps typing and attaching.

#include "features/tareas/domain/registro_de_trabajo.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/network/api_exception.h"

namespace zavilo {
namespace {

using Adjunto = FormularioDeTrabajo::Adjunto;

// Checks the registration form and the small text rules around it. The form collects text and
// attachments, empezar hands out a snapshot to send, and terminoBien or fallo ends that attempt.
// Attachments are shared pointers, so the form, the snapshot and a retry refer to the same
// objects, and comparing two lists compares identity, not content. That sharing is what lets a
// path stored during one attempt be seen in the next.
Adjunto adjunto(std::string nombre) {
  return std::make_shared<AdjuntoParaSubir>(AdjuntoParaSubir{{1, 2, 3}, std::move(nombre), "archivo", std::nullopt});
}

std::vector<Adjunto> varios(int cuantos) {
  std::vector<Adjunto> out;
  for (int i = 0; i < cuantos; ++i) out.push_back(adjunto("a" + std::to_string(i) + ".txt"));
  return out;
}

TEST(TamanoLegible, EscribeBytesKilosYMegas) {
  // The rows sit on both sides of each limit. Kilobytes are rounded: 1535 / 1024 is just under 1.5
  // and gives 1 KB, 1536 is exactly 1.5 and gives 2 KB, and 1048575 still reads 1024 KB. Megabytes
  // are the largest unit, and 5LL keeps the product from overflowing int.
  const std::pair<std::int64_t, const char*> casos[] = {
      {0, "0 B"},         {1023, "1023 B"},        {1024, "1 KB"},         {1535, "1 KB"},
      {1536, "2 KB"},     {1048575, "1024 KB"},    {1048576, "1.0 MB"},    {1572864, "1.5 MB"},
      {48213, "47 KB"},   {5LL * 1048576 * 1024, "5120.0 MB"}};
  for (const auto& [bytes, texto] : casos) EXPECT_EQ(tamanoLegible(bytes), texto) << bytes;
}

TEST(MensajeDeFallaAlRegistrar, DiceLoQueElUsuarioPuedeHacer) {
  const std::string generico = "No se pudo registrar. Revisá la conexión e intentá de nuevo.";
  // The errors are held as exception_ptr so that one table can carry an ApiException, a
  // logic_error, a plain int and no exception at all. The server's own words are shown only for a
  // 400 that has some; the 404 row has a message too and still gets the general text.
  const struct {
    const char* nombre;
    std::exception_ptr error;
    std::string texto;
  } casos[] = {
      {"400 con mensaje", std::make_exception_ptr(ApiException(400, "El texto está vacío")), "El texto está vacío"},
      {"400 sin mensaje", std::make_exception_ptr(ApiException(400, "")), generico},
      {"403", std::make_exception_ptr(ApiException(403, "x")), "No podés registrar trabajo en esta tarea."},
      {"409", std::make_exception_ptr(ApiException(409, "x")),
       "La tarea está cerrada: ya no se puede registrar trabajo."},
      {"413", std::make_exception_ptr(ApiException(413, "x")), "Un archivo es demasiado pesado para subirlo."},
      {"404", std::make_exception_ptr(ApiException(404, "No existe")), generico},
      {"sin estado", std::make_exception_ptr(ApiException(std::nullopt, "Error de red")), generico},
      {"sin servidor", std::make_exception_ptr(std::logic_error("Registrar trabajo necesita el server")), generico},
      {"otra cosa", std::make_exception_ptr(42), generico},
      {"nada", nullptr, generico},
  };
  for (const auto& caso : casos) EXPECT_EQ(mensajeDeFallaAlRegistrar(caso.error), caso.texto) << caso.nombre;
}

TEST(TipoDeArchivo, SigueLaExtension) {
  // The extension is compared without regard to case, as PNG, MOV and WAV show. An unlisted one
  // such as svg, or none, falls back to archivo.
  const std::pair<const char*, const char*> casos[] = {
      {"plano.PNG", "foto"},   {"x.jpeg", "foto"},    {"x.bmp", "foto"},    {"toma.MOV", "video"},
      {"clip.m4v", "video"},   {"nota.opus", "audio"}, {"nota.WAV", "audio"}, {"acta.pdf", "archivo"},
      {"sin-extension", "archivo"}, {"x.svg", "archivo"}};
  for (const auto& [nombre, tipo] : casos) EXPECT_EQ(tipoDeArchivo(nombre), tipo) << nombre;
}

TEST(ContadorDeTrabajo, AparecePasando3700UnidadesUtf16) {
  // The limit itself shows nothing; the counter starts one unit later. In the last check 3699
  // letters and an emoji of two UTF-16 units make 3701, whereas counting UTF-8 bytes would give
  // 3703.
  EXPECT_EQ(contadorDeTrabajo(std::string(3700, 'a')), std::nullopt);
  EXPECT_EQ(contadorDeTrabajo(std::string(3701, 'a')), "3701 / 4000");
  // An emoji outside the basic plane counts two units.
  EXPECT_EQ(contadorDeTrabajo(std::string(3699, 'a') + "😀"), "3701 / 4000");
}

TEST(NombreDeImagenPegada, LlevaElMomentoYLaExtension) {
  EXPECT_EQ(nombreDeImagenPegada(1718000000000, "png"), "imagen_1718000000000.png");
}

TEST(FormularioDeTrabajo, SinNadaNoRegistra) {
  FormularioDeTrabajo f;
  f.ponerTexto("  \n\t ");
  EXPECT_FALSE(f.hayAlgo());
  EXPECT_FALSE(f.empezar());
  EXPECT_FALSE(f.registrando());
  // The text is still only white space here, so this shows that one attachment is enough to
  // register.
  f.sumar(varios(1));
  EXPECT_TRUE(f.puedeRegistrar());
}

TEST(FormularioDeTrabajo, GuardaHastaDiezAdjuntos) {
  // Files are taken up to the limit and the rest dropped with a notice: 9 + 3 keeps one of the
  // three. Reaching exactly ten, or adding nothing to a full list, gives no notice.
  const struct {
    int antes, nuevos;
    std::size_t quedan;
    bool aviso;
  } casos[] = {{9, 3, 10, true}, {10, 0, 10, false}, {0, 10, 10, false}, {10, 1, 10, true}, {2, 3, 5, false}};
  for (const auto& caso : casos) {
    FormularioDeTrabajo f;
    f.sumar(varios(caso.antes));
    auto nuevos = varios(caso.nuevos);
    f.sumar(nuevos);
    EXPECT_EQ(f.pendientes().size(), caso.quedan) << caso.antes << "+" << caso.nuevos;
    EXPECT_EQ(f.error(), caso.aviso ? std::optional<std::string>("Hasta 10 adjuntos por entrada.") : std::nullopt);
    // The new files follow the old ones, so the first new one sits at index antes. The condition
    // keeps both lookups in range: 10 + 1 has no index 10, and 10 + 0 has no nuevos[0].
    if (caso.nuevos > 0 && caso.antes < 10) EXPECT_EQ(f.pendientes()[caso.antes], nuevos[0]) << "in order";
  }
}

TEST(FormularioDeTrabajo, ElExitoSacaSoloLoEnviado) {
  const struct {
    const char* nombre;
    std::string textoDurante;  // empty: untouched
    bool sumaDurante;
    std::string textoDespues;
    std::size_t pendientesDespues;
  } casos[] = {
      {"nada cambió", "", false, "", 0},
      {"escribió durante", "Probé el alta y algo más", false, "Probé el alta y algo más", 0},
      {"pegó una imagen durante", "", true, "", 1},
      {"ambas cosas", "otra cosa", true, "otra cosa", 1},
  };
  for (const auto& caso : casos) {
    FormularioDeTrabajo f;
    // The surrounding spaces matter: the snapshot carries the trimmed text while the field keeps
    // what was typed, and terminoBien must still see the two as the same and clear the field.
    f.ponerTexto("  Probé el alta ");
    f.sumar(varios(2));
    auto envio = f.empezar();
    ASSERT_TRUE(envio) << caso.nombre;
    EXPECT_EQ(envio->texto, "Probé el alta");
    EXPECT_EQ(envio->adjuntos, f.pendientes()) << "the very objects";
    if (!caso.textoDurante.empty()) f.ponerTexto(caso.textoDurante);
    // Created outside the condition so that the same pointer can be recognised in the list after
    // the registration ends.
    Adjunto tarde = adjunto("tarde.png");
    if (caso.sumaDurante) f.sumar({tarde});
    EXPECT_FALSE(f.empezar()) << "one registration at a time";
    // The snapshot tells the form what to take out: the two files sent go, and tarde, which was
    // added after empezar, stays. Text changed in the meantime stays whole, even when it begins
    // with the text sent.
    f.terminoBien(*envio);
    EXPECT_EQ(f.texto(), caso.textoDespues) << caso.nombre;
    ASSERT_EQ(f.pendientes().size(), caso.pendientesDespues) << caso.nombre;
    if (caso.sumaDurante) EXPECT_EQ(f.pendientes()[0], tarde);
    EXPECT_FALSE(f.registrando());
    EXPECT_EQ(f.progreso(), std::nullopt);
  }
}

TEST(FormularioDeTrabajo, UnaFallaGuardaTodoYElReintentoMandaLoMismo) {
  FormularioDeTrabajo f;
  f.ponerTexto("Probé el alta");
  f.sumar(varios(2));
  auto primero = f.empezar();
  ASSERT_TRUE(primero);
  f.avanzar(0.5);
  // Comparing doubles exactly works because 0.5 has an exact binary form and lies inside the
  // range, so it comes back unchanged.
  EXPECT_EQ(f.progreso(), 0.5);
  // The first file went up before the failure: the object keeps its path.
  primero->adjuntos[0]->mediaPath = "/media/uno.txt";
  f.fallo("No se pudo registrar. Revisá la conexión e intentá de nuevo.");
  EXPECT_FALSE(f.registrando());
  EXPECT_EQ(f.progreso(), std::nullopt);
  EXPECT_EQ(f.texto(), "Probé el alta");
  EXPECT_EQ(f.pendientes().size(), 2u);
  EXPECT_TRUE(f.error());

  auto reintento = f.empezar();
  ASSERT_TRUE(reintento);
  EXPECT_EQ(f.error(), std::nullopt) << "a new attempt clears the message";
  // Equal pointers mean that the retry carries the same objects, so the mediaPath set during the
  // first attempt is there to be reused.
  EXPECT_EQ(reintento->adjuntos, primero->adjuntos);
  EXPECT_EQ(reintento->adjuntos[0]->mediaPath, "/media/uno.txt");
}

TEST(FormularioDeTrabajo, ElAvanceQuedaEntreCeroYUno) {
  FormularioDeTrabajo f;
  f.sumar(varios(1));
  // Progress reported outside a registration is dropped, so a late report can't bring back a bar
  // once an attempt has ended.
  f.avanzar(0.3);
  EXPECT_EQ(f.progreso(), std::nullopt) << "nothing runs";
  ASSERT_TRUE(f.empezar());
  const std::pair<double, double> casos[] = {{-0.2, 0.0}, {0.25, 0.25}, {1.7, 1.0}};
  for (const auto& [dado, visto] : casos) {
    f.avanzar(dado);
    EXPECT_EQ(f.progreso(), visto) << dado;
  }
}

TEST(FormularioDeTrabajo, QuitarNoBorraElAvisoNiObraMientrasRegistra) {
  FormularioDeTrabajo f;
  f.sumar(varios(10));
  // The eleventh file is refused, which leaves ten in the list and sets the notice that the next
  // steps look at.
  f.sumar(varios(1));
  f.quitar(3);
  EXPECT_EQ(f.pendientes().size(), 9u);
  EXPECT_TRUE(f.error());
  // An index past the end is ignored. Later, index 0 is valid but a registration is running, so
  // the list must still hold nine.
  f.quitar(40);
  EXPECT_EQ(f.pendientes().size(), 9u);
  ASSERT_TRUE(f.empezar());
  f.quitar(0);
  EXPECT_EQ(f.pendientes().size(), 9u);
}

}  // namespace
}  // namespace zavilo
