#include "core/widgets/lista_bajo_demanda.h"

#include "core/navegacion/navegador.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace zavilo {

ListaBajoDemanda::ListaBajoDemanda(Fabrica fabrica, double alturaEstimada, bool invertida, double margen)
    : fabrica_(std::move(fabrica)), margen_(margen), disposicion_(alturaEstimada, invertida) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  capa_.set_name("lista-contenido");
  capa_.show();
  add(capa_);
  get_vadjustment()->signal_value_changed().connect([this] {
    if (!ocupada_) actualizar();
  });
  capa_.signal_size_allocate().connect([this](Gtk::Allocation& area) {
    if (area.get_width() != ancho_ && !ocupada_) actualizar();
  });
}

Gtk::Widget* ListaBajoDemanda::filaDe(const std::string& clave) const {
  auto it = vivas_.find(clave);
  return it == vivas_.end() ? nullptr : it->second;
}

bool ListaBajoDemanda::enElBorde() const {
  auto ajuste = const_cast<ListaBajoDemanda*>(this)->get_vadjustment();
  if (!disposicion_.invertida()) return ajuste->get_value() <= 0.5;
  return ajuste->get_value() + ajuste->get_page_size() >= disposicion_.total() - 0.5;
}

void ListaBajoDemanda::ponerClaves(std::vector<std::string> claves) {
  auto ajuste = get_vadjustment();
  const double vista = ajuste->get_page_size();
  const bool borde = sinMostrar_ || disposicion_.claves().empty() || enElBorde();
  const auto ancla = disposicion_.ancla(ajuste->get_value(), vista);
  disposicion_.ponerClaves(std::move(claves));
  ocupada_ = true;
  ajustarContenido();
  if (borde) irAlBorde();
  else if (auto valor = ancla ? disposicion_.desplazamientoPara(*ancla, vista) : std::nullopt) ajuste->set_value(*valor);
  ocupada_ = false;
  actualizar();
}

void ListaBajoDemanda::irAlBorde() {
  auto ajuste = get_vadjustment();
  const double valor = disposicion_.invertida() ? disposicion_.total() - ajuste->get_page_size() : 0;
  desplazarA(valor);
}

void ListaBajoDemanda::desplazarA(double valor) {
  auto ajuste = get_vadjustment();
  const bool antes = ocupada_;
  ocupada_ = true;
  ajuste->set_value(std::clamp(valor, 0.0, std::max(0.0, disposicion_.total() - ajuste->get_page_size())));
  ocupada_ = antes;
  if (!ocupada_) actualizar();
}

void ListaBajoDemanda::ajustarContenido() {
  capa_.set_size(std::max(ancho_, 1), static_cast<guint>(std::ceil(disposicion_.total())));
}

Gtk::Widget& ListaBajoDemanda::crear(const std::string& clave) {
  Gtk::Widget& fila = fabrica_(clave);
  fila.set_size_request(ancho_, -1);
  fila.show();
  capa_.put(fila, 0, 0);
  vivas_.emplace(clave, &fila);
  if (ancho_ > 0 && !disposicion_.medida(clave)) {
    int minimo = 0, natural = 0;
    fila.get_preferred_height_for_width(ancho_, minimo, natural);
    disposicion_.medir(clave, minimo);
  }
  return fila;
}

void ListaBajoDemanda::actualizar() {
  if (ocupada_) return;
  ocupada_ = true;
  auto ajuste = get_vadjustment();
  const int ancho = capa_.get_allocated_width();
  if (ancho > 1 && ancho != ancho_) {
    // Heights depend on the width: measure again, around the same row.
    const auto ancla = disposicion_.ancla(ajuste->get_value(), ajuste->get_page_size());
    ancho_ = ancho;
    disposicion_.olvidarMedidas();
    for (auto& [clave, fila] : vivas_) fila->set_size_request(ancho_, -1);
    ajustarContenido();
    if (ancla) {
      if (auto valor = disposicion_.desplazamientoPara(*ancla, ajuste->get_page_size())) ajuste->set_value(*valor);
    }
  }
  poblar();
  ocupada_ = false;
  if (get_mapped()) sinMostrar_ = false;
}

void ListaBajoDemanda::poblar() {
  auto ajuste = get_vadjustment();
  // New rows may turn out taller or shorter than estimated; a couple of
  // passes settle the rows in view around the same anchor.
  for (int pasada = 0; pasada < 3; ++pasada) {
    const double vista = ajuste->get_page_size();
    const bool borde = sinMostrar_ || enElBorde();
    const auto ancla = disposicion_.ancla(ajuste->get_value(), vista);
    const double valor = ajuste->get_value();
    const auto indices = disposicion_.enRango(valor - margen_, valor + vista + margen_);
    std::unordered_set<std::string> quedan;
    quedan.reserve(indices.size());
    for (std::size_t i : indices) quedan.insert(disposicion_.claves()[i]);
    for (auto it = vivas_.begin(); it != vivas_.end();) {
      if (quedan.count(it->first)) {
        ++it;
        continue;
      }
      capa_.remove(*it->second);
      destruirLuego(*it->second);
      it = vivas_.erase(it);
    }
    const double totalAntes = disposicion_.total();
    for (std::size_t i : indices) {
      const std::string& clave = disposicion_.claves()[i];
      if (!vivas_.count(clave)) crear(clave);
    }
    const bool cambio = disposicion_.total() != totalAntes;
    if (cambio) {
      ajustarContenido();
      if (borde) {
        const double nuevo = disposicion_.invertida() ? disposicion_.total() - vista : 0;
        ajuste->set_value(std::max(0.0, nuevo));
      } else if (ancla) {
        if (auto nuevo = disposicion_.desplazamientoPara(*ancla, vista)) ajuste->set_value(std::max(0.0, *nuevo));
      }
    }
    for (std::size_t i : indices) {
      Gtk::Widget* fila = vivas_.at(disposicion_.claves()[i]);
      capa_.move(*fila, 0, static_cast<int>(std::lround(disposicion_.arriba(i))));
    }
    if (!cambio || std::abs(ajuste->get_value() - valor) < 0.5) break;
  }
}

}  // namespace zavilo
