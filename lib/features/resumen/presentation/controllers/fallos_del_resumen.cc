#include "features/resumen/presentation/controllers/fallos_del_resumen.h"

#include "core/network/api_exception.h"

namespace zavilo {
namespace {

constexpr int kPrimerErrorDelServidor = 500;

}  // namespace

std::optional<int> estadoDelFallo(const std::exception_ptr& fallo) {
  try {
    std::rethrow_exception(fallo);
  } catch (const ApiException& error) {
    return error.statusCode;
  } catch (...) {
    return std::nullopt;
  }
}

std::string textoDeFalloDelServidor(const std::exception_ptr& fallo, const std::string& propio) {
  try {
    std::rethrow_exception(fallo);
  } catch (const ApiException& error) {
    if (error.statusCode && *error.statusCode < kPrimerErrorDelServidor) return error.message;
  } catch (...) {
  }
  return propio;
}

}  // namespace zavilo
