#pragma once
// Brings a message of the feed into view by id, and highlights it for a
// while. The feed builds only the rows near the screen, so a far message has
// no known position: the navigator jumps towards it by steps sized from the
// rows that are built (their anchors), one frame at a time, until its row
// exists, then centres it. It works against an abstract scroll position so
// that its rules run without a display.

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"

namespace zavilo::feed {

// The row of a message while it is built, as the scroll position knows it.
using ContextoDeFila = const void*;

// The feed's scroll position as the navigator uses it. The list is reversed:
// offset 0 shows the newest message, larger offsets older ones.
class PosicionDeDesplazamiento {
 public:
  virtual ~PosicionDeDesplazamiento() = default;
  virtual bool adjunta() const = 0;  // a list is attached
  virtual double desplazamiento() const = 0;
  virtual double altoDeVista() const = 0;
  virtual double minimo() const = 0;
  virtual double maximo() const = 0;
  virtual void saltarA(double desplazamiento) = 0;
  // Completes after the next frame, when the rows there are built.
  virtual Task<> despuesDelCuadro() = 0;
  // Whether the row is still built and laid out.
  virtual bool vive(ContextoDeFila fila) const = 0;
  // The offsets that put the row at the leading and at the trailing edge
  // (none when it has no viewport), and the one that centres it.
  virtual std::optional<std::pair<double, double>> bordesPara(ContextoDeFila fila) const = 0;
  virtual std::optional<double> centroPara(ContextoDeFila fila) const = 0;
  // Moves to an offset over `duracion` with an ease-out curve.
  virtual Task<> animarA(double desplazamiento, std::chrono::milliseconds duracion) = 0;
};

// The next offset of a jump towards the message at index `objetivo`, given
// the indexes of the built rows: none when nothing is built or the list
// cannot move further.
std::optional<double> pasoHacia(std::size_t objetivo, const std::vector<std::size_t>& construidos, double altoDeVista,
                                double desplazamiento, double minimo, double maximo);

class FeedNavigator : public Notifier {
 public:
  FeedNavigator(PosicionDeDesplazamiento& posicion, Clock& clock) : posicion_(posicion), clock_(clock) {}
  ~FeedNavigator() override;

  ContextoDeFila registrar(const std::string& id, ContextoDeFila fila);
  void quitar(const std::string& id, ContextoDeFila fila);
  bool tieneAncla(const std::string& id) const { return anclas_.count(id) > 0; }

  // The highlighted message id, if any.
  const std::optional<std::string>& resaltado() const { return resaltado_; }

  Task<bool> irA(std::string id, std::vector<std::string> ids, bool animar = true,
                 std::chrono::milliseconds duracion = std::chrono::milliseconds(1600), bool resaltar = true);
  Task<bool> mostrar(std::string id, std::vector<std::string> ids, bool animar);

 private:
  void prender(const std::string& id, std::chrono::milliseconds duracion);
  std::optional<ContextoDeFila> anclaViva(const std::string& id) const;

  PosicionDeDesplazamiento& posicion_;
  Clock& clock_;
  std::unordered_map<std::string, ContextoDeFila> anclas_;
  std::optional<std::string> resaltado_;
  Timer temporizador_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace zavilo::feed
