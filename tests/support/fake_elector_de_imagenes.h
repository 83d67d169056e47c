#pragma once
// A picker that answers for the user with what the test sets, and records
// what each pick asked for.

#include <optional>
#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/elector_de_imagenes.h"

namespace zavilo::testing {

class FakeElectorDeImagenes : public ElectorDeImagenes {
 public:
  // None: the user cancels.
  std::optional<ArchivoElegido> respuesta;
  std::vector<PedidoDeEleccion> imagenesPedidas;
  std::vector<std::vector<std::string>> archivosPedidos;

  Task<std::optional<ArchivoElegido>> elegirImagen(PedidoDeEleccion pedido) override {
    imagenesPedidas.push_back(pedido);
    co_return respuesta;
  }
  Task<std::optional<ArchivoElegido>> elegirArchivo(std::vector<std::string> extensiones) override {
    archivosPedidos.push_back(std::move(extensiones));
    co_return respuesta;
  }
};

}  // namespace zavilo::testing
