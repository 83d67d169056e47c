#include "features/workspace/data/local/json_rows.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace zavilo {
namespace {

// Below this many rows per thread, starting a thread costs more than it saves.
constexpr std::size_t kRowsPerThread = 64;
constexpr std::size_t kMaxThreads = 4;

// Runs `work(i)` for every i below `count`, in contiguous slices over up to
// kMaxThreads threads (the calling one included). The first failure is
// rethrown once every slice has finished.
template <typename Work>
void forEachRow(std::size_t count, const Work& work) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t slices = std::min({kMaxThreads, cores, count / kRowsPerThread});
  if (slices <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::vector<std::exception_ptr> failures(slices);
  auto runSlice = [&](std::size_t slice) {
    try {
      const std::size_t end = count * (slice + 1) / slices;
      for (std::size_t i = count * slice / slices; i < end; ++i) work(i);
    } catch (...) {
      failures[slice] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (std::size_t slice = 1; slice < slices; ++slice) {
      try {
        helpers.emplace_back(runSlice, slice);
      } catch (const std::system_error&) {
        runSlice(slice);  // no thread to be had: this one does the slice
      }
    }
    runSlice(0);
  }
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace

std::vector<std::string> encodeRows(std::span<const Json> maps, std::string_view omittedKey) {
  std::vector<std::string> texts;
  texts.reserve(maps.size());
  for (const auto& map : maps) {
    if (omittedKey.empty() || !json::find(map, omittedKey)) {
      texts.push_back(json::dump(map));
      continue;
    }
    // Written key by key rather than from a copy of the map: the key left
    // out is usually the big one (a chat's messages).
    std::string text = "{";
    for (const auto& [name, value] : map.items()) {
      if (name == omittedKey) continue;
      if (text.size() > 1) text += ',';
      text += json::dump(Json(name));
      text += ':';
      text += json::dump(value);
    }
    text += '}';
    texts.push_back(std::move(text));
  }
  return texts;
}

Json decodeRow(std::string_view text) {
  auto value = json::parse(text);
  if (!value || !value->is_object()) {
    throw std::runtime_error("la base local tiene una fila que no es un mapa JSON");
  }
  return std::move(*value);
}

std::vector<Json> decodeRows(const std::vector<std::string>& texts) {
  std::vector<Json> maps(texts.size());
  forEachRow(texts.size(), [&](std::size_t i) { maps[i] = decodeRow(texts[i]); });
  return maps;
}

}  // namespace zavilo
