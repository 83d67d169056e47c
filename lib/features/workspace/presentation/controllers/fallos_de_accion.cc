/*
 * Reads a captured exception by throwing it again and letting the catch clauses choose the case.
 * `error` must hold an exception, since rethrowing a null pointer is undefined.
 */
#include "features/workspace/presentation/controllers/fallos_de_accion.h"

#include "core/network/api_exception.h"
#include "core/utils/utf16.h"

namespace zavilo {

std::string textoDelError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& api) {
    return api.toString();
  } catch (const std::exception& other) {
    return other.what();
  } catch (...) {
    return "error desconocido";
  }
}

std::string textoParaMostrar(const std::exception_ptr& error, std::string_view fijo) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& api) {
    return api.message;
  } catch (...) {
    return std::string(fijo);
  }
}

std::string motivoConReintento(const std::exception_ptr& error, std::string_view base) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& api) {
    // A missing status or a blank message leaves the block without returning and reaches the text
    // below, just as other exceptions do through the empty catch.
    if (api.statusCode && !trim(api.message).empty()) return api.message;
  } catch (...) {
  }
  return std::string(base) + ". Revisá la conexión y probá de nuevo.";
}

std::optional<int> estadoDelError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& api) {
    return api.statusCode;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace zavilo
