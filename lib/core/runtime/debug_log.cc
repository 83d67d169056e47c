/*
 * Joins tag and text into one line and hands it to the installed sink, or to stderr when there is
 * none; only the stderr path adds a newline.
 */
#include "core/runtime/debug_log.h"

#include <cstdio>
#include <string>

namespace zavilo {
namespace {

DebugLogSink& sink() {
  static DebugLogSink current;
  return current;
}

}  // namespace

void debugLog(std::string_view tag, std::string_view text) {
  std::string line;
  line.reserve(tag.size() + text.size() + 1);
  line.append(tag).append(text);
  if (sink()) {
    sink()(line);
    return;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void setDebugLogSink(DebugLogSink newSink) { sink() = std::move(newSink); }

}  // namespace zavilo
