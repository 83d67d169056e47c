#pragma once
// Polls: the poll a "poll" message carries under "poll", the poll being
// created, and the pure operations the vote action, sending and forwarding
// work through. Every operation builds a new record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/utils/json.h"

namespace zavilo {

// One voter of one option.
struct VotoDeEncuesta {
  std::string userId;
  std::string name;
  std::optional<std::string> avatarUrl;
  std::optional<std::int64_t> votedAtMs;

  // Nothing when a key holds a value of the wrong kind.
  static std::optional<VotoDeEncuesta> fromMap(const Json& map);
  // "userId", "name", "avatarUrl" (null when absent), "votedAtMs" when known.
  Json toMap() const;
};

// One option of a poll, in display order.
struct OpcionDeEncuesta {
  std::string id;  // the server's id, or "local-<n>" before the server answered
  std::string text;
  std::int64_t count = 0;
  std::vector<VotoDeEncuesta> voters;

  static std::optional<OpcionDeEncuesta> fromMap(const Json& map);
  Json toMap() const;  // "id", "text", "count", "voters"
};

// A poll as the server describes it.
struct Encuesta {
  std::string question;
  bool multiple = false;
  bool hideVoters = false;
  std::optional<std::int64_t> closesAtMs;
  bool closed = false;
  std::vector<OpcionDeEncuesta> options;
  std::vector<std::string> myVotes;  // ids of the options I chose
  std::int64_t totalVoters = 0;

  // Nothing when a list, number or avatar key holds a value of the wrong kind;
  // the message record then treats the poll as absent.
  static std::optional<Encuesta> fromMap(const Json& map);
  // Exactly "question", "multiple", "hideVoters", "closesAtMs" (null when
  // absent), "closed", "options", "myVotes", "totalVoters".
  Json toMap() const;

  // The poll as it looks once my choice became `seleccion`: the optimistic
  // copy shown before the server confirms the vote.
  Encuesta conMiSeleccion(const std::vector<std::string>& seleccion,
                          const std::optional<std::string>& miAvatarUrl, const std::string& miUserId,
                          const std::string& miNombre, const Clock& reloj = Clock::system()) const;
  // My selection after tapping one option.
  std::vector<std::string> seleccionAlTocar(const std::string& optionId) const;
  // Closed by hand, or its closing time (to the millisecond) has come.
  bool cerrada(const Clock& reloj = Clock::system()) const;
  // Share of voters that chose the option, 0 to 100, halves rounded up.
  int porcentaje(const OpcionDeEncuesta& option) const;
};

// A poll being created or edited, before it is sent.
struct NuevaEncuesta {
  // Trims the question and the options and drops options left empty.
  NuevaEncuesta(const std::string& question, const std::vector<std::string>& options,
                bool multiple, bool hideVoters, std::optional<std::int64_t> cierra = std::nullopt);

  // A new poll with the texts, flags and closing time of an existing one.
  static NuevaEncuesta desde(const Encuesta& encuesta);

  std::string question;
  std::vector<std::string> options;
  bool multiple;
  bool hideVoters;
  std::optional<std::int64_t> cierra;  // closing time, epoch milliseconds

  // Question 1 to 255 UTF-16 units, 2 to 12 options of at most 100 each.
  bool valida() const;
  // "question", "options", "multiple", "hideVoters" and, with `cierra`,
  // "closesAtMs". Callers check `valida` first.
  Json aPayload() const;
  // The poll shown in the chat before the server has answered.
  Encuesta comoEncuestaLocal() const;
};

// "📊 Encuesta: " and the question as given.
std::string vistaPreviaDeEncuesta(const std::string& question);

}  // namespace zavilo
