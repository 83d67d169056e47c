/*
 * Groups board columns under the workflow states, reading them from the server's board list or
 * from a group's labels and flat order, and writes both forms back. `fromJson` and `deGrupo`
 * collect columns into a map by state and hand it to the constructor, where `conEntrada` restores
 * the rules on entry columns and empty states. Edits take the same road: `con` copies the lists,
 * lets the callback change them and builds a new board. Lookups such as `entrada` rely on those
 * rules and take the first column without checking for an empty list. Column names are compared in
 * a folded form.
 */
#include "features/workspace/domain/models/tablero_por_estado.h"

#include <glib.h>

#include <algorithm>
#include <set>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/strict_map_reader.h"
#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

constexpr std::string_view kStatus = "status:";
constexpr std::string_view kLabel = "label:";
constexpr std::string_view kBase = "base:";

// The result indexes an array of three lists, so the enum values must stay within 0 to 2.
std::size_t indexOf(TaskWorkflow estado) { return static_cast<std::size_t>(estado); }

ColumnaDeEstado columnaBase(TaskWorkflow estado) {
  return ColumnaDeEstado{idDeBase(estado), std::string(nombre(estado)), estado, true, false, std::nullopt};
}

// The key a label is known by in the flat order: its id as text.
std::string idDeEtiqueta(const Json& label) {
  // A numeric id 7 becomes "7", which is what lets the order key "label:7" find it. A missing id
  // and a null id both become "null".
  const Json* id = json::find(label, "id");
  return id ? textForm(*id) : "null";
}

// A label of a group as a column of its state; nothing for a label whose
// state or colour is not a text.
std::optional<ColumnaDeEstado> columnaDeEtiqueta(const Json& label) {
  StrictMapReader reader(label);
  ColumnaDeEstado columna;
  columna.id = idDeEtiqueta(label);
  columna.nombre = textFormOf(label, "name");
  columna.estado = estadoDeTexto(reader.text("estado"));
  columna.color = reader.text("color");
  // One check covers both text reads above. `base` and `entrada` keep their false defaults; the
  // board's constructor sets the entry later.
  if (!reader.ok()) return std::nullopt;
  return columna;
}

// Includes the no-break space (0xA0) and the byte order mark (0xFEFF), which a plain ASCII test
// would miss.
bool isJsWhiteSpace(gunichar c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::optional<ColumnaDeEstado> ColumnaDeEstado::fromJson(const Json& map) {
  StrictMapReader reader(map);
  ColumnaDeEstado columna;
  columna.id = textFormOf(map, "id", "null");
  columna.nombre = textFormOf(map, "nombre");
  columna.estado = estadoDeTexto(reader.text("estado"));
  columna.base = json::flag(map, "base");
  columna.entrada = json::flag(map, "entrada");
  columna.color = reader.text("color");
  if (!reader.ok()) return std::nullopt;
  return columna;
}

Json ColumnaDeEstado::toJson() const {
  Json out{{"id", id}, {"nombre", nombre}, {"estado", wireCode(estado)}, {"base", base}, {"entrada", entrada}};
  if (color) out["color"] = *color;
  return out;
}

ColumnaDeEstado ColumnaDeEstado::copyWith(std::optional<std::string> nombre_, std::optional<TaskWorkflow> estado_,
                                          std::optional<bool> entrada_) const {
  ColumnaDeEstado out = *this;
  if (nombre_) out.nombre = std::move(*nombre_);
  if (estado_) out.estado = *estado_;
  if (entrada_) out.entrada = *entrada_;
  return out;
}

std::string ColumnaDeEstado::debugText() const {
  return "Columna(" + id + ", " + nombre + ", " + std::string(wireCode(estado)) + (entrada ? ", entrada)" : ")");
}

bool ColumnaDeEstado::operator==(const ColumnaDeEstado& other) const {
  return id == other.id && nombre == other.nombre && estado == other.estado && base == other.base &&
         entrada == other.entrada;
}

std::ostream& operator<<(std::ostream& out, const ColumnaDeEstado& columna) { return out << columna.debugText(); }

TableroPorEstado::TableroPorEstado(const ColumnasPorEstado& porEstado) {
  // Walks the fixed list of states rather than the given map, so a state missing from the map is
  // treated like one with an empty list.
  for (TaskWorkflow estado : kTaskWorkflows) {
    auto it = porEstado.find(estado);
    porEstado_[indexOf(estado)] =
        conEntrada(it == porEstado.end() ? std::vector<ColumnaDeEstado>{} : it->second, estado);
  }
}

std::vector<ColumnaDeEstado> TableroPorEstado::conEntrada(std::vector<ColumnaDeEstado> columnas,
                                                          TaskWorkflow estado) {
  // Must come before the loop, so that a base column added here is also marked as the entry.
  if (columnas.empty()) columnas.push_back(columnaBase(estado));
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    columnas[i].estado = estado;
    // Overwrites whatever flag the column came with. Position alone decides the entry, so moving a
    // column to the front of its list is the way to make it the entry.
    columnas[i].entrada = i == 0;
  }
  return columnas;
}

std::optional<TableroPorEstado> TableroPorEstado::fromJson(const Json& list) {
  ColumnasPorEstado porEstado;
  // Anything but a list gives the default board of base columns, not a failure.
  if (!list.is_array()) return TableroPorEstado(porEstado);
  for (const Json& entry : list) {
    if (!entry.is_object()) continue;
    StrictMapReader reader(entry);
    const TaskWorkflow estado = estadoDeTexto(reader.text("estado"));
    std::vector<ColumnaDeEstado> columnas;
    if (const Json* items = reader.list("columnas")) {
      for (const Json& item : *items) {
        if (!item.is_object()) continue;
        auto columna = ColumnaDeEstado::fromJson(item);
        // One unreadable column rejects the whole board, while items that are not maps are just
        // skipped.
        if (!columna) return std::nullopt;
        columnas.push_back(std::move(*columna));
      }
    }
    if (!reader.ok()) return std::nullopt;
    // Replaces rather than appends: of two entries for the same state, the later one supplies the
    // columns.
    porEstado[estado] = std::move(columnas);
  }
  return TableroPorEstado(porEstado);
}

// Works in three passes: index the labels by id and position, place what the flat order names,
// then add the base columns and labels it left out. The maps hold pointers into `labels`, which
// stays unchanged throughout.
std::optional<TableroPorEstado> TableroPorEstado::deGrupo(const Json& labels, const Json& orden) {
  std::vector<const Json*> etiquetas;
  std::map<std::string, const Json*> porId;
  std::map<const Json*, std::int64_t> posicion;
  if (labels.is_array()) {
    for (const Json& label : labels) {
      if (!label.is_object()) continue;
      StrictMapReader reader(label);
      // A label without a position counts as 0 and so sorts ahead of those with positive
      // positions.
      posicion[&label] = reader.integer("position").value_or(0);
      if (!reader.ok()) return std::nullopt;
      etiquetas.push_back(&label);
      // `emplace` keeps the first label of a repeated id, so an order key always refers to that
      // one.
      porId.emplace(idDeEtiqueta(label), &label);
    }
  }
  std::stable_sort(etiquetas.begin(), etiquetas.end(),
                   [&](const Json* a, const Json* b) { return posicion[a] < posicion[b]; });

  ColumnasPorEstado listas;
  std::set<std::string> colocadas;
  // The label's own state picks the list; the flat order only settles the sequence within it. If
  // "label:7" precedes the status key of its state, label 7 becomes the entry column.
  auto agregarEtiqueta = [&](const Json& label) {
    auto columna = columnaDeEtiqueta(label);
    if (columna) listas[columna->estado].push_back(std::move(*columna));
    // Still true after the move above, because moving out the value leaves the optional engaged.
    return columna.has_value();
  };
  if (orden.is_array()) {
    for (const Json& item : orden) {
      if (!item.is_string()) continue;
      const std::string& key = item.get_ref<const std::string&>();
      // A repeated key keeps its first place; without this check its column would appear twice.
      if (colocadas.contains(key)) continue;
      if (key.starts_with(kStatus)) {
        auto estado = taskWorkflowFromWire(std::string_view(key).substr(kStatus.size()));
        if (!estado) continue;
        listas[*estado].push_back(columnaBase(*estado));
      } else if (key.starts_with(kLabel)) {
        auto label = porId.find(key.substr(kLabel.size()));
        if (label == porId.end()) continue;
        if (!agregarEtiqueta(*label->second)) return std::nullopt;
      } else {
        continue;
      }
      // Reached only by keys that placed a column. Unknown states and labels leave the loop body
      // earlier and are not recorded.
      colocadas.insert(key);
    }
  }
  for (TaskWorkflow estado : kTaskWorkflows) {
    if (colocadas.contains(std::string(kStatus) + std::string(wireCode(estado)))) continue;
    auto& lista = listas[estado];
    // A base column the order does not name goes to the front and becomes the entry. With labels a
    // and b in one state and an order of just "label:b", the result is base, b, a.
    lista.insert(lista.begin(), columnaBase(estado));
  }
  for (const Json* label : etiquetas) {
    // Compares by id, so a second label sharing the id of a placed one is left out too.
    if (colocadas.contains(std::string(kLabel) + idDeEtiqueta(*label))) continue;
    if (!agregarEtiqueta(*label)) return std::nullopt;
  }
  return TableroPorEstado(listas);
}

Json TableroPorEstado::toJson() const {
  Json out = Json::array();
  for (TaskWorkflow estado : kTaskWorkflows) {
    Json columnas = Json::array();
    for (const ColumnaDeEstado& columna : de(estado)) columnas.push_back(columna.toJson());
    out.push_back(Json{{"estado", wireCode(estado)}, {"nombre", nombre(estado)}, {"columnas", std::move(columnas)}});
  }
  return out;
}

const std::vector<ColumnaDeEstado>& TableroPorEstado::de(TaskWorkflow estado) const {
  return porEstado_[indexOf(estado)];
}

const ColumnaDeEstado& TableroPorEstado::entrada(TaskWorkflow estado) const { return de(estado).front(); }

const ColumnaDeEstado& TableroPorEstado::base(TaskWorkflow estado) const {
  const auto& columnas = de(estado);
  auto it = std::find_if(columnas.begin(), columnas.end(), [](const ColumnaDeEstado& c) { return c.base; });
  // The fallback needs a list that is not empty, which the constructor provides.
  return it == columnas.end() ? columnas.front() : *it;
}

std::optional<ColumnaDeEstado> TableroPorEstado::columna(std::optional<std::string_view> id) const {
  if (!id) return std::nullopt;
  // If an id occurs more than once, the first column in state order is returned.
  for (const auto& columnas : porEstado_)
    for (const ColumnaDeEstado& columna : columnas)
      if (columna.id == *id) return columna;
  return std::nullopt;
}

std::vector<ColumnaDeEstado> TableroPorEstado::todas() const {
  std::vector<ColumnaDeEstado> out;
  for (const auto& columnas : porEstado_) out.insert(out.end(), columnas.begin(), columnas.end());
  return out;
}

std::vector<std::string> TableroPorEstado::ordenPlano() const {
  std::vector<std::string> out;
  // Keys come out grouped by state, so an order that interleaved states is not reproduced
  // literally, though the sequence within each state is kept.
  for (const auto& columnas : porEstado_)
    for (const ColumnaDeEstado& columna : columnas)
      out.push_back(columna.base ? std::string(kStatus) + std::string(wireCode(columna.estado))
                                 : std::string(kLabel) + columna.id);
  return out;
}

std::size_t TableroPorEstado::cantidad() const {
  std::size_t total = 0;
  for (const auto& columnas : porEstado_) total += columnas.size();
  return total;
}

// The callback works on copies, and this board stays as it is. Emptying a state's list, or erasing
// the state from the map, brings back its base column.
TableroPorEstado TableroPorEstado::con(const std::function<void(ColumnasPorEstado&)>& cambio) const {
  ColumnasPorEstado listas;
  for (TaskWorkflow estado : kTaskWorkflows) listas[estado] = de(estado);
  cambio(listas);
  return TableroPorEstado(listas);
}

TaskWorkflow estadoDeTexto(std::optional<std::string_view> text) { return parseTaskWorkflow(text); }

std::string idDeBase(TaskWorkflow estado) { return std::string(kBase) + std::string(wireCode(estado)); }

std::optional<TaskWorkflow> estadoDeIdDeBase(std::string_view id) {
  if (!id.starts_with(kBase)) return std::nullopt;
  return taskWorkflowFromWire(id.substr(kBase.size()));
}

// Folds a name for comparison: "  Revisión   FINAL " becomes "revision final". Lowering the case
// first lets the accent table hold small letters only.
std::string normalizarNombre(std::string_view text) {
  // Both lists hold 21 characters, compared position by position.
  static const std::u32string kFrom = U"áàäâéèëêíìïîóòöôúùüûñ";
  static const std::u32string kTo = U"aaaaeeeeiiiioooouuuun";
  const std::string lower = reading::lowerCase(trim(utf16::sanearUtf16(text)));
  std::string out;
  bool inSpace = false;
  for (const char* p = lower.c_str(); *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (isJsWhiteSpace(c)) {
      if (!inSpace) out += ' ';
      inSpace = true;
      continue;
    }
    inSpace = false;
    // The index found in `kFrom` is used directly in `kTo`: é is at 4, where `kTo` has e. A new
    // letter must be added to both at the same position.
    if (auto at = kFrom.find(static_cast<char32_t>(c)); at != std::u32string::npos) c = kTo[at];
    // `g_unichar_to_utf8` writes up to six bytes and no terminator, so the returned length sets
    // how much is appended.
    char buffer[6];
    out.append(buffer, static_cast<std::size_t>(g_unichar_to_utf8(c, buffer)));
  }
  return out;
}

bool mismoNombre(std::string_view a, std::string_view b) { return normalizarNombre(a) == normalizarNombre(b); }

}  // namespace zavilo

// Leaves out the colour just as `operator==` does; hashing it would let equal columns get
// different hashes.
std::size_t std::hash<zavilo::ColumnaDeEstado>::operator()(const zavilo::ColumnaDeEstado& c) const noexcept {
  std::size_t h = std::hash<std::string>{}(c.id);
  for (std::size_t part : {std::hash<std::string>{}(c.nombre), static_cast<std::size_t>(c.estado),
                           static_cast<std::size_t>(c.base), static_cast<std::size_t>(c.entrada)})
    h = h * 31 + part;
  return h;
}
