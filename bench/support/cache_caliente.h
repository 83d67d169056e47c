/*
 * Builds chats and messages from an index alone, so each run gets the same data, and writes them
 * through the local store. The store's calls are tasks, so seeding waits for each in turn: init,
 * chats, then messages. The two builders also work without a store, for filling a controller
 * directly.
 */
#pragma once
// A warm local cache for start-up benchmarks: 500 chats, and 200 messages in
// the newest one (the chat that opens first).

#include <filesystem>
#include <string>
#include <vector>

#include <glib.h>

#include "features/workspace/data/local/sqlite_local_store.h"

namespace zavilo::bench {

constexpr int kChats = 500;
constexpr int kMessages = 200;
constexpr std::int64_t kStartMs = 1'700'000'000'000;

// Sleeps between events of the default main context, so the task's end must wake that context.
inline void waitFor(Task<> task) {
  while (!task.isDone()) g_main_context_iteration(nullptr, TRUE);
}

// A higher index is a newer chat, one minute apart: 499 gives kStartMs + 29,940,000. The product
// is an int and overflows above index 35,791.
inline Json chatMap(int index) {
  return {{"id", "chat-" + std::to_string(index)},
          {"name", "Equipo de obra " + std::to_string(index)},
          {"isGroup", index % 3 == 0},
          {"unreadCount", index % 4},
          {"lastMessage", "Mañana paso por la obra a revisar el encofrado"},
          {"lastMessageTime", "10:32"},
          {"lastMessageAtMs", kStartMs + index * 60'000},
          {"lastMessageIsMine", index % 2 == 0},
          {"members", {{{"id", "u1"}, {"name", "Ana"}}, {{"id", "u2"}, {"name", "Beto"}}}},
          {"milestones", Json::array()},
          {"labels", Json::array()}};
}

// The id names no chat: filling two chats needs ids replaced by the caller, or both hold "m-0".
inline Json messageMap(int index) {
  return {{"id", "m-" + std::to_string(index)},
          {"sender", "Ana Lucía"},
          {"senderId", "u1"},
          {"text", "Revisé el tablero y dejé comentarios en la tarea " + std::to_string(index)},
          {"type", "user"},
          {"createdAtMs", kStartMs + index * 1'000},
          {"isMe", index % 3 == 0},
          {"status", "read"}};
}

// Replaces `file` with the warm cache.
inline void seedWarmCache(const std::filesystem::path& file) {
  std::filesystem::remove(file);
  SqliteLocalStore store(file);
  waitFor(store.init());
  std::vector<Json> chats;
  for (int i = 0; i < kChats; ++i) chats.push_back(chatMap(i));
  waitFor(store.upsertChats(std::move(chats)));
  std::vector<Json> messages;
  for (int i = 0; i < kMessages; ++i) messages.push_back(messageMap(i));
  // Index 499 has the latest lastMessageAtMs.
  waitFor(store.upsertMessages("chat-" + std::to_string(kChats - 1), std::move(messages)));
}

}  // namespace zavilo::bench
