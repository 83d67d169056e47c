#pragma once
// The licences of assets shipped with the application, as the about page
// lists them.

#include <string>
#include <vector>

namespace zavilo {

struct EntradaDeLicencia {
  std::string paquete;
  std::string texto;  // paragraphs separated by blank lines
};

// Every entry registered so far, in order.
const std::vector<EntradaDeLicencia>& licenciasRegistradas();
void registrarLicencia(EntradaDeLicencia entrada);

// Registers the sticker art's entry; a second call does nothing.
void registrarLicenciasDeAssets();

}  // namespace zavilo
