/*
 * Reads files through a background operation and compares the bytes or the errno with a table of
 * cases. Each case prepares a file, nothing or a folder in a temporary directory, awaits the read
 * in a small coroutine, and pumps the main loop until it ends. A failure has to arrive as a
 * std::system_error at the co_await.
 */
#include "core/runtime/lectura_de_archivos.h"

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "support/main_loop_pump.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

struct CasoDeLectura {
  const char* nombre;
  std::optional<std::size_t> bytes;  // the file made; none: nothing at the path
  bool carpeta;                      // the path is a folder
  std::optional<int> error;          // the errno of the failure, none when read
};

class LecturaDeArchivos : public ::testing::TestWithParam<CasoDeLectura> {};

TEST_P(LecturaDeArchivos, LeeTodoOFallaConSuCausa) {
  const CasoDeLectura& caso = GetParam();
  testing::TempDir carpeta;
  std::filesystem::path ruta = carpeta / "archivo.bin";
  std::string contenido;
  // Zero bytes still makes a file, an empty one; only nullopt leaves the path without anything.
  if (caso.bytes) {
    // The letters repeat every 26 bytes, and 64 KiB is 16 more than a multiple of 26, so
    // neighbouring pieces of that size differ and a swapped or repeated one would show.
    for (std::size_t i = 0; i < *caso.bytes; ++i) contenido.push_back(static_cast<char>('a' + i % 26));
    std::ofstream(ruta, std::ios::binary) << contenido;
  }
  if (caso.carpeta) ruta = carpeta.path();
  std::vector<std::uint8_t> leidos;
  std::optional<int> error;
  auto leer = [&]() -> Task<> {
    try {
      leidos = co_await leerArchivoEnSegundoPlano(ruta.string());
    } catch (const std::system_error& fallo) {
      error = fallo.code().value();
    }
  };
  auto tarea = leer();
  ASSERT_TRUE(testing::pumpUntil([&] { return tarea.isDone(); }));
  EXPECT_EQ(error, caso.error);
  // When the read fails both sides are empty, so this also checks that no bytes are handed over
  // with an error.
  EXPECT_EQ(std::string(leidos.begin(), leidos.end()), contenido);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, LecturaDeArchivos,
    ::testing::Values(CasoDeLectura{"Vacio", 0, false, std::nullopt},
                      CasoDeLectura{"UnBloque", 5, false, std::nullopt},
                      CasoDeLectura{"VariosBloquesYUnResto", 3 * 64 * 1024 + 17, false, std::nullopt},
                      CasoDeLectura{"QueNoEsta", std::nullopt, false, ENOENT},
                      CasoDeLectura{"UnaCarpeta", std::nullopt, true, EISDIR}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
