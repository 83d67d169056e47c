/*
 * Turns the registered parts into one JSON object and back, with the uploads' bytes in files of
 * their own. keepIn loads a folder first and calls save last; after that, each save compares a
 * fresh snapshot with the text last written to decide if the disk needs touching. An upload is
 * tied to its file only by its position in the workspace's list, so that list may grow at its end
 * but must not be reordered.
 */
#include "fake_server/kept_state.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "fake_server/fake_workspace.h"

namespace zavilo::fake {
namespace {

constexpr const char* kStateFile = "estado.json";
constexpr const char* kUploadsFolder = "subidas";

std::filesystem::path uploadFile(const std::filesystem::path& folder, std::size_t index) {
  return folder / kUploadsFolder / std::to_string(index);
}

std::string readFile(const std::filesystem::path& file) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(file.c_str(), &contents, &length, &error)) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(text);
  }
  // The length is passed so that zero bytes inside an upload survive.
  std::string bytes(contents, length);
  g_free(contents);
  return bytes;
}

void makeFolder(const std::filesystem::path& folder) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    throw std::runtime_error("no se pudo crear la carpeta " + folder.string() + ": " + std::strerror(errno));
}

// To a temporary name, flushed to the disk, then renamed over the old file.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  GError* error = nullptr;
  if (!g_file_set_contents_full(file.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
                                static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                   G_FILE_SET_CONTENTS_DURABLE),
                                0600, &error)) {
    std::string text = error->message;
    g_error_free(error);
    throw std::runtime_error(text);
  }
}

}  // namespace

KeptState::KeptState(FakeWorkspace& workspace) : workspace_(workspace) {}

void KeptState::keep(std::string part, std::vector<Field> fields) {
  parts_.push_back({std::move(part), std::move(fields)});
}

Json KeptState::snapshot() const {
  Json state = Json::object();
  for (const Part& part : parts_) {
    Json& saved = state[part.name] = Json::object();
    for (const Field& field : part.fields) saved[field.key] = field.save();
  }
  return state;
}

void KeptState::restore(const Json& state) {
  for (const Part& part : parts_) {
    const Json* saved = json::find(state, part.name);
    if (!saved) continue;
    for (const Field& field : part.fields) {
      // A key that the saved part lacks leaves the member's present value, so a newly added field
      // does not break older states.
      if (const Json* value = json::find(*saved, field.key)) field.restore(*value);
    }
  }
}

void KeptState::keepIn(const std::filesystem::path& folder, bool forget) {
  makeFolder(folder);
  std::error_code ignored;
  // Without this, files numbered past the new uploads would stay behind. The old state file
  // remains until save replaces it.
  if (forget) std::filesystem::remove_all(folder / kUploadsFolder, ignored);
  makeFolder(folder / kUploadsFolder);
  const std::filesystem::path file = folder / kStateFile;
  if (!forget && std::filesystem::exists(file, ignored)) {
    try {
      std::optional<Json> state = json::parse(readFile(file));
      if (!state || !state->is_object()) throw std::runtime_error("no es un estado del servidor");
      restore(*state);
      for (std::size_t i = 0; i < workspace_.uploads.size(); ++i)
        workspace_.uploads[i].bytes = readFile(uploadFile(folder, i));
      uploadsWritten_ = workspace_.uploads.size();
    } catch (const std::exception& e) {
      throw std::runtime_error("no se pudo leer el estado guardado en " + folder.string() + ": " + e.what() +
                               " (con --olvidar el servidor empieza de nuevo desde el principio)");
    }
  }
  // Set only once loading has succeeded: after a throw above, save still returns early and the
  // folder's state is not overwritten.
  folder_ = folder;
  save();
}

void KeptState::save() {
  if (!folder_) return;
  std::string state = json::dump(snapshot());
  if (state == written_ && uploadsWritten_ == workspace_.uploads.size()) return;
  try {
    // The count moves on only after a write returns. With 2 on disk and 4 in memory, a failure on
    // file 3 leaves it at 3; written_ is unchanged too, so the next save starts again at file 3.
    for (; uploadsWritten_ < workspace_.uploads.size(); ++uploadsWritten_)
      writeFile(uploadFile(*folder_, uploadsWritten_), workspace_.uploads[uploadsWritten_].bytes);
    writeFile(*folder_ / kStateFile, state);
    written_ = std::move(state);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "No se pudo guardar el estado: %s\n", e.what());
  }
}

}  // namespace zavilo::fake
