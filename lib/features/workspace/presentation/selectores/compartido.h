#pragma once
// Items another application hands to this one, and the short summary the
// share page shows of them.

#include <string>
#include <vector>

namespace zavilo {

enum class TipoCompartido { texto, imagen, video, archivo };

// One shared item: its kind and its text or file path.
struct SharedItem {
  TipoCompartido tipo = TipoCompartido::texto;
  std::string valor;
};

// "" for none; "Texto", "<n> foto(s)" or "<n> video(s)" when all are of that
// kind; "<n> archivos" for a mix; "1 archivo" for one file.
std::string resumenCompartido(const std::vector<SharedItem>& items);

}  // namespace zavilo
