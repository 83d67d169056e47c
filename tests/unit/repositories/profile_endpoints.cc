// Rows of the profile, blocking, contacts, filters, links, agents and
// stickers operations.

#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

// Null stands for a task without a result and also for an optional that came back empty, as in
// fetchChatFilterOrderWithoutOne.
void nothingReturned(const Json& result, fake::FakeWorkspace&) { EXPECT_TRUE(result.is_null()); }

// Shared by the rows that care about how many entries came back.
void sizeIs(const Json& list, std::size_t size) {
  // Needed because size also answers for other kinds of Json: null has size 0 and would pass for
  // an empty list, and an object counts its keys.
  ASSERT_TRUE(list.is_array());
  EXPECT_EQ(list.size(), size);
}

}  // namespace

// Several rows pin down how arguments map to keys. In patchMe an absent value leaves its key out,
// while an empty avatar is sent as null. addSticker sends favorite when it is given and omits it
// otherwise. A body of {} is not the same as no body: rotarEnlaceReadsTheCredential expects those
// two characters and a JSON content type, while deleteAccount expects an empty body and no content
// type. deleteAccount also looks past the answer, at the fake workspace, to see that the last
// device was revoked.
std::vector<Endpoint> profileEndpoints() {
  return {
      {"fetchMeAddsPoliciesAndCapabilities", [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchMe()); },
       "GET", "/api/me", "", std::nullopt,
       [](const Json& me, fake::FakeWorkspace&) {
         EXPECT_EQ(me["id"], "u-ana");
         // A single character, the capital initial, is expected here.
         EXPECT_EQ(me["avatarChar"], "A");
         // The product is 104,857,600, which fits in an int, so the multiplication does not
         // overflow.
         EXPECT_EQ(me["policies"]["maxUploadBytes"], 100 * 1024 * 1024);
         // This is the number 1, not a boolean; Json does not treat 1 and true as equal.
         EXPECT_EQ(me["capacidades"]["registrarTrabajo"], 1);
       }},
      {"patchMeWithOnlyAnEmptyAvatar",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.patchMe(std::nullopt, std::nullopt, "")); }, "PATCH",
       "/api/me", "", R"({"avatarUrl":null})",
       [](const Json& user, fake::FakeWorkspace&) { EXPECT_TRUE(user["avatarUrl"].is_null()); }},
      {"patchMeNameAndPhone",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.patchMe("Ana T.", "+54 11 5555-0000")); }, "PATCH",
       "/api/me", "", R"({"name":"Ana T.","phone":"+54 11 5555-0000"})",
       [](const Json& user, fake::FakeWorkspace&) { EXPECT_EQ(user["phone"], "+54 11 5555-0000"); }},
      {"deleteAccount", [](Repositories& r, const Ids&) { return asJson(r.workspace.deleteAccount()); }, "DELETE",
       "/api/me", "", std::nullopt,
       [](const Json&, fake::FakeWorkspace& workspace) { EXPECT_TRUE(workspace.devices.back().revoked); }},
      {"blockedUsers", [](Repositories& r, const Ids&) { return asJson(r.workspace.blockedUsers()); }, "GET",
       "/api/me/blocks", "", std::nullopt, [](const Json& list, fake::FakeWorkspace&) { sizeIs(list, 0); }},
      {"blockUser", [](Repositories& r, const Ids& id) { return asJson(r.workspace.blockUser(id.user.raw)); }, "POST",
       "/api/users/{user}/block", "", std::nullopt, nothingReturned},
      {"unblockUser", [](Repositories& r, const Ids& id) { return asJson(r.workspace.unblockUser(id.user.raw)); },
       "DELETE", "/api/users/{user}/block", "", std::nullopt, nothingReturned},
      {"fetchContactsAsTexts", [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchContacts()); }, "GET",
       "/api/contacts", "", std::nullopt,
       [](const Json& contacts, fake::FakeWorkspace&) {
         // The remaining lines look at the first contact, so they depend on the order of the list
         // as well as on its size.
         sizeIs(contacts, 5);
         // Empty text is expected, so a null would fail.
         EXPECT_EQ(contacts[0]["avatarUrl"], "");
         // Quoted on purpose: the time must arrive as text, and the number 1699999700000 would not
         // compare equal.
         EXPECT_EQ(contacts[0]["lastSeenAt"], "1699999700000");
         // The word false as text, again not a boolean. Code that reads this value has to compare
         // strings, since a non-empty string is not false.
         EXPECT_EQ(contacts[0]["blocked"], "false");
       }},
      {"searchUsersKeepsTheBlanks",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.searchUsers(" mar ")); }, "GET",
       "/api/contacts/search", "q=%20mar%20", std::nullopt,
       [](const Json& found, fake::FakeWorkspace&) {
         // The query must be q=%20mar%20: the blanks are neither trimmed nor written as plus
         // signs. One match is still expected with them in place.
         sizeIs(found, 1);
         EXPECT_EQ(found[0]["id"], "u-martin");
       }},
      {"fetchAgents", [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchAgents()); }, "GET",
       "/api/agents", "", std::nullopt, [](const Json& list, fake::FakeWorkspace&) { sizeIs(list, 2); }},

      {"fetchChatFilters", [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchChatFilters()); }, "GET",
       "/api/me/chat-filters", "", std::nullopt, [](const Json& list, fake::FakeWorkspace&) { sizeIs(list, 2); }},
      {"fetchChatFilterOrderWithoutOne",
       [](Repositories& r, const Ids&) {
         // An optional list of strings has no asJson overload, so the row renders it itself.
         return rendered(r.workspace.fetchChatFilterOrder(), [](const std::optional<std::vector<std::string>>& orden) {
           // Keeps no saved order apart from an empty one: the first becomes null, which
           // nothingReturned accepts, and the second would become [] and fail.
           return orden ? Json(*orden) : Json();
         });
       },
       "GET", "/api/me/chat-filters/orden", "", std::nullopt, nothingReturned},
      {"createChatFilter",
       [](Repositories& r, const Ids&) {
         // Body text is compared exactly, so the members must be sent in the order given, after
         // the name.
         return asJson(r.workspace.createChatFilter("Soporte", {"u-diego", "u-valentina"}));
       },
       "POST", "/api/me/chat-filters", "", R"({"name":"Soporte","memberIds":["u-diego","u-valentina"]})",
       [](const Json& filter, fake::FakeWorkspace&) { EXPECT_EQ(filter["name"], "Soporte"); }},
      {"updateChatFilter",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.updateChatFilter(id.filter.raw, "Diseño", {"u-lucia"}));
       },
       "PATCH", "/api/me/chat-filters/{filter}", "", R"({"name":"Diseño","memberIds":["u-lucia"]})",
       [](const Json& filter, fake::FakeWorkspace&) { EXPECT_EQ(filter["id"], "f-producto"); }},
      {"deleteChatFilter",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.deleteChatFilter(id.filter.raw)); }, "DELETE",
       "/api/me/chat-filters/{filter}", "", std::nullopt, nothingReturned},
      {"saveChatFilterOrder",
       [](Repositories& r, const Ids&) {
         // The entries are fixed text, f-producto included, so this body is the same in both
         // passes. It is sent as an object with one key, not as a bare array.
         return asJson(r.workspace.saveChatFilterOrder({"todos", "f-producto", "no-leidos"}));
       },
       "PUT", "/api/me/chat-filters/orden", "", R"({"orden":["todos","f-producto","no-leidos"]})", nothingReturned},

      {"fetchChatLinksAsksForAssistants",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.fetchChatLinks(id.chat.raw)); }, "GET",
       "/api/chats/{chat}/links", "asistentes=1", std::nullopt,
       [](const Json& links, fake::FakeWorkspace&) {
         // The count belongs to the query asistentes=1, which the repository adds by itself; the
         // call passes just the chat.
         sizeIs(links, 4);
         // Compared as a boolean, so a 1 or the text true would fail.
         EXPECT_EQ(links[0]["online"], true);
         // The key must be absent altogether, since contains is also true for a key that holds
         // null.
         EXPECT_FALSE(links[0].contains("credential"));
       }},
      {"createChatLink",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.createChatLink(id.chat.raw, "Bot de guardia")); },
       "POST", "/api/chats/{chat}/links", "", R"({"label":"Bot de guardia"})",
       [](const Json& link, fake::FakeWorkspace&) { EXPECT_EQ(link["label"], "Bot de guardia"); }},
      {"revokeChatLink",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.revokeChatLink(id.chat.raw, id.link.raw)); },
       "DELETE", "/api/chats/{chat}/links/{link}", "", std::nullopt, nothingReturned},
      {"createSoloLink",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.createSoloLink("Asistente", "Consultas")); }, "POST",
       "/api/links", "", R"({"label":"Asistente","chatName":"Consultas"})",
       [](const Json& answer, fake::FakeWorkspace&) { EXPECT_EQ(answer["chat"]["name"], "Consultas"); }},
      {"misEnlaces", [](Repositories& r, const Ids&) { return asJson(r.workspace.misEnlaces()); }, "GET",
       "/api/links/mine", "", std::nullopt,
       [](const Json& answer, fake::FakeWorkspace&) {
         // The answer is an object with two lists, so they are counted separately: links first,
         // then pendientes.
         sizeIs(answer["links"], 3);
         sizeIs(answer["pendientes"], 1);
       }},
      {"revocarEnlace", [](Repositories& r, const Ids& id) { return asJson(r.workspace.revocarEnlace(id.link.raw)); },
       "DELETE", "/api/links/{link}", "", std::nullopt, nothingReturned},
      {"reasignarEnlace",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.reasignarEnlace(id.link.raw, "c-soporte")); },
       "POST", "/api/links/{link}/reasignar", "", R"({"chatId":"c-soporte"})", nothingReturned},
      {"rotarEnlaceReadsTheCredential",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.rotarEnlace(id.link.raw)); }, "POST",
       "/api/links/{link}/rotate", "", "{}",
       [](const Json& credential, fake::FakeWorkspace&) {
         // The result is the credential itself, a string and not the whole answer; get throws if
         // it is another type. Only the prefix is checked, so the rest of the value may vary.
         EXPECT_TRUE(credential.get<std::string>().starts_with("cred-"));
         // cred-soporte-1 starts with cred- as well, so the prefix check alone would accept it.
         // This line requires a different value after the rotation.
         EXPECT_NE(credential, "cred-soporte-1");
       }},
      {"cancelarAcceso",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.cancelarAcceso(id.claim.raw)); }, "DELETE",
       "/api/links/claims/{claim}", "", std::nullopt, nothingReturned},

      {"stickers", [](Repositories& r, const Ids&) { return asJson(r.workspace.stickers()); }, "GET", "/api/stickers",
       "", std::nullopt, [](const Json& list, fake::FakeWorkspace&) { sizeIs(list, 2); }},
      {"addStickerWithoutFavorite",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.addSticker("/media/uploads/up-3/gato.png")); },
       "POST", "/api/stickers", "", R"({"mediaUrl":"/media/uploads/up-3/gato.png"})", nothingReturned},
      {"addStickerAsFavorite",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.addSticker("/media/uploads/up-3/gato.png", true)); },
       "POST", "/api/stickers", "", R"({"mediaUrl":"/media/uploads/up-3/gato.png","favorite":true})", nothingReturned},
      {"removeStickerCarriesABody",
       [](Repositories& r, const Ids&) { return asJson(r.workspace.removeSticker("/media/stickers/fiesta.png")); },
       "DELETE", "/api/stickers", "", R"({"mediaUrl":"/media/stickers/fiesta.png"})", nothingReturned},
  };
}

}  // namespace zavilo::testing
