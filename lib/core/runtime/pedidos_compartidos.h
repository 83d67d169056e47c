#pragma once
// One running operation per key, shared by everyone who asks for that key
// while it runs: the second caller waits for the first one's result (or
// failure) instead of starting the work again. Main loop only.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

template <typename T>
class PedidosCompartidos {
 public:
  // The result of the operation running for `clave`, or of `empezar()`,
  // started now and shared until it ends.
  Task<T> pedir(const std::string& clave, std::function<Task<T>()> empezar) {
    Completion<T> mio;
    auto& esperando = enCurso_[clave];
    const bool primero = !esperando;
    if (primero) esperando = std::make_shared<std::vector<Completion<T>>>();
    esperando->push_back(mio);
    if (primero) spawn(correr(clave, std::move(empezar), esperando), "[pedidos] ");
    return mio.task();
  }

  bool enCurso(const std::string& clave) const { return enCurso_.contains(clave); }

 private:
  using Esperando = std::shared_ptr<std::vector<Completion<T>>>;

  Task<> correr(std::string clave, std::function<Task<T>()> empezar, Esperando esperando) {
    std::exception_ptr fallo;
    std::optional<T> valor;
    try {
      valor.emplace(co_await empezar());
    } catch (...) {
      fallo = std::current_exception();
    }
    enCurso_.erase(clave);
    for (const auto& uno : *esperando) {
      if (fallo) {
        uno.reject(fallo);
      } else {
        uno.resolve(*valor);
      }
    }
  }

  std::map<std::string, Esperando> enCurso_;
};

}  // namespace zavilo
