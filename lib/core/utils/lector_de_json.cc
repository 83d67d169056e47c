#include "core/utils/lector_de_json.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zavilo::json {
namespace {

// A map or list being read.
struct Nivel {
  bool esMapa = false;
  std::vector<std::pair<std::string, Json>> miembros;
  std::string clave;
  Json lista;
};

// Builds the value from the parser's events. A map's members wait in a list
// of their own, whose pairs move, and the map is made at its end with room
// for all of them. The lists of each depth are kept from one map to the
// next and, on each thread, from one text to the next, so frames alike
// allocate them once.
class Constructor {
 public:
  explicit Constructor(std::vector<Nivel>& niveles) : niveles_(niveles) {}

  bool null() { return poner(Json(nullptr)); }
  bool boolean(bool valor) { return poner(Json(valor)); }
  bool number_integer(Json::number_integer_t valor) { return poner(Json(valor)); }
  bool number_unsigned(Json::number_unsigned_t valor) { return poner(Json(valor)); }
  bool number_float(Json::number_float_t valor, const Json::string_t&) { return poner(Json(valor)); }
  bool string(Json::string_t& valor) { return poner(Json(valor)); }
  bool binary(Json::binary_t& valor) { return poner(Json::binary(std::move(valor))); }

  bool start_object(std::size_t) {
    abrir(true);
    return true;
  }
  bool key(Json::string_t& clave) {
    niveles_[profundidad_ - 1].clave = clave;
    return true;
  }
  bool end_object() {
    Nivel& nivel = niveles_[profundidad_ - 1];
    Json mapa(Json::value_t::object);
    auto& miembros = mapa.get_ref<Json::object_t&>();
    miembros.reserve(nivel.miembros.size());
    for (auto& [clave, valor] : nivel.miembros) {
      // A repeated key keeps its first place and takes the last value.
      const auto igual = std::find_if(miembros.begin(), miembros.end(),
                                      [&](const auto& miembro) { return miembro.first == clave; });
      if (igual != miembros.end()) igual->second = std::move(valor);
      else miembros.emplace_back(std::move(clave), std::move(valor));
    }
    nivel.miembros.clear();
    --profundidad_;
    return poner(std::move(mapa));
  }

  bool start_array(std::size_t) {
    abrir(false);
    return true;
  }
  bool end_array() {
    Json lista = std::move(niveles_[profundidad_ - 1].lista);
    --profundidad_;
    return poner(std::move(lista));
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  Json tomar() { return std::move(raiz_); }

 private:
  void abrir(bool esMapa) {
    if (profundidad_ == niveles_.size()) niveles_.emplace_back();
    Nivel& nivel = niveles_[profundidad_++];
    nivel.esMapa = esMapa;
    if (!esMapa) nivel.lista = Json::array();
  }

  bool poner(Json valor) {
    if (profundidad_ == 0) {
      raiz_ = std::move(valor);
      return true;
    }
    Nivel& nivel = niveles_[profundidad_ - 1];
    if (nivel.esMapa) nivel.miembros.emplace_back(std::move(nivel.clave), std::move(valor));
    else nivel.lista.get_ref<Json::array_t&>().push_back(std::move(valor));
    return true;
  }

  std::vector<Nivel>& niveles_;
  std::size_t profundidad_ = 0;
  Json raiz_;
};

}  // namespace

std::optional<Json> leer(std::string_view text) {
  thread_local std::vector<Nivel> niveles;
  Constructor constructor(niveles);
  const bool leido = Json::sax_parse(text, &constructor);
  // A text that stopped half way leaves members behind.
  if (!leido) {
    for (Nivel& nivel : niveles) nivel.miembros.clear();
    return std::nullopt;
  }
  return constructor.tomar();
}

}  // namespace zavilo::json
