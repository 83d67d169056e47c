/*
 * Scrolls a feed to a message and lights it up for a time. Rows announce themselves with
 * `registrar` and `quitar`; `irA` jumps by the steps of `pasoHacia` until the wanted row has an
 * anchor, then centres it. `mostrar` moves just enough when the row is already there and falls
 * back to `irA` otherwise.
 */
#include "features/workspace/presentation/feed/feed_navigator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zavilo::feed {
namespace {

// Bounds the search to 80 frames, in case the row never registers.
constexpr int kPasosMaximos = 80;
constexpr std::chrono::milliseconds kCentrado(250);
constexpr std::chrono::milliseconds kRevelado(300);

}  // namespace

std::optional<double> pasoHacia(std::size_t objetivo, const std::vector<std::size_t>& construidos, double altoDeVista,
                                double desplazamiento, double minimo, double maximo) {
  if (construidos.empty()) return std::nullopt;
  const auto [lo, hi] = std::minmax_element(construidos.begin(), construidos.end());
  const double t = static_cast<double>(objetivo);
  const bool haciaAntiguos = t < static_cast<double>(*lo);
  const double distancia = haciaAntiguos ? static_cast<double>(*lo) - t : t - static_cast<double>(*hi);
  // Takes the built rows as roughly one view: 40 rows away with 10 built gives 3.2 view heights.
  // The floor of 0.8 keeps near jumps moving.
  const double factor = std::max(0.8, distancia * 0.8 / static_cast<double>(construidos.size()));
  const double paso = altoDeVista * factor * (haciaAntiguos ? 1.0 : -1.0);
  const double nuevo = std::clamp(desplazamiento + paso, minimo, std::max(minimo, maximo));
  // Already at the limit, so another step would change nothing; the caller gives up.
  if (nuevo == desplazamiento) return std::nullopt;
  return nuevo;
}

FeedNavigator::~FeedNavigator() {
  *vivo_ = false;
  // The callback captures `this`, so it must not fire after destruction.
  temporizador_.cancel();
}

ContextoDeFila FeedNavigator::registrar(const std::string& id, ContextoDeFila fila) {
  anclas_[id] = fila;
  return fila;
}

void FeedNavigator::quitar(const std::string& id, ContextoDeFila fila) {
  auto ancla = anclas_.find(id);
  // A rebuilt row may have registered under the same id before the old one leaves; comparing rows
  // keeps the newer anchor.
  if (ancla != anclas_.end() && ancla->second == fila) anclas_.erase(ancla);
}

std::optional<ContextoDeFila> FeedNavigator::anclaViva(const std::string& id) const {
  auto ancla = anclas_.find(id);
  if (ancla == anclas_.end() || !posicion_.vive(ancla->second)) return std::nullopt;
  return ancla->second;
}

void FeedNavigator::prender(const std::string& id, std::chrono::milliseconds duracion) {
  // Otherwise the timer of an earlier highlight would put this one out too soon.
  temporizador_.cancel();
  resaltado_ = id;
  notifyListeners();
  temporizador_ = clock_.startTimer(duracion, [this] {
    resaltado_.reset();
    notifyListeners();
  });
}

Task<bool> FeedNavigator::irA(std::string id, std::vector<std::string> ids, bool animar,
                              std::chrono::milliseconds duracion, bool resaltar) {
  auto objetivo = std::find(ids.begin(), ids.end(), id);
  if (objetivo == ids.end() || !posicion_.adjunta()) co_return false;
  const auto t = static_cast<std::size_t>(objetivo - ids.begin());
  std::unordered_map<std::string, std::size_t> indices;
  for (std::size_t i = 0; i < ids.size(); ++i) indices.emplace(ids[i], i);

  // Its own copy of the flag lets the coroutine learn, after a wait, that the navigator is gone
  // without touching a member.
  auto vivo = vivo_;
  for (int paso = 0; paso < kPasosMaximos && !anclas_.count(id); ++paso) {
    std::vector<std::size_t> construidos;
    for (const auto& [anclado, fila] : anclas_) {
      if (auto indice = indices.find(anclado); indice != indices.end()) construidos.push_back(indice->second);
    }
    // The list may have been detached while the last frame was awaited.
    if (!posicion_.adjunta()) co_return false;
    auto nuevo = pasoHacia(t, construidos, posicion_.altoDeVista(), posicion_.desplazamiento(), posicion_.minimo(),
                           posicion_.maximo());
    if (!nuevo) co_return false;
    posicion_.saltarA(*nuevo);
    co_await posicion_.despuesDelCuadro();
    if (!*vivo) co_return false;
  }

  auto fila = anclaViva(id);
  if (!fila) co_return false;
  if (resaltar) prender(id, duracion);
  if (auto centro = posicion_.centroPara(*fila)) {
    const double destino = std::clamp(*centro, posicion_.minimo(), std::max(posicion_.minimo(), posicion_.maximo()));
    if (animar) {
      co_await posicion_.animarA(destino, kCentrado);
    } else {
      posicion_.saltarA(destino);
    }
  }
  // Reads the local copy, since the navigator may have been destroyed during the animation.
  co_return *vivo;
}

Task<bool> FeedNavigator::mostrar(std::string id, std::vector<std::string> ids, bool animar) {
  auto fila = anclaViva(id);
  if (!fila) co_return co_await irA(std::move(id), std::move(ids), animar, std::chrono::milliseconds(1600), false);
  auto bordes = posicion_.bordesPara(*fila);
  if (!bordes || !posicion_.adjunta()) co_return false;
  const double actual = posicion_.desplazamiento();
  const auto [menor, mayor] = std::minmax(bordes->first, bordes->second);
  // Any offset between the two edges already shows the row, so the nearest one is taken: with
  // edges 300 and 700, 500 stays and 900 moves to 700.
  const double destino =
      std::clamp(std::clamp(actual, menor, mayor), posicion_.minimo(), std::max(posicion_.minimo(), posicion_.maximo()));
  if (std::abs(destino - actual) >= 1.0) {
    if (animar) {
      co_await posicion_.animarA(destino, kRevelado);
    } else {
      posicion_.saltarA(destino);
    }
  }
  co_return true;
}

}  // namespace zavilo::feed
