#pragma once
// What the quote commands share: the quote store the window's settings name
// (or --store, or PRICORA_QUOTE_STORE), read-only unless a command writes;
// the name the window would keep with what is written; and how a quote's
// status reads in JSON.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/commands.h"
#include "store/quotestore.h"

namespace pricora {

// The store chosen; nothing for this computer when there is no database yet
// (no quote was ever saved): a command never makes one. This computer's
// database is opened read-only unless `for_writing`, so that reading leaves
// even SQLite's own bookkeeping of the file alone. A store that cannot be
// used ends the command.
std::unique_ptr<QuoteStore> OpenStore(const CommandContext& ctx, bool for_writing = false);

// The quote of this number in `store` (none: this computer has no database),
// the case of its letters ignored. A number that is not there ends the
// command, naming the store.
Quote LoadByNumber(const CommandContext& ctx, const QuoteStore* store, const std::string& number);

// Who the command works as: the Settings window's "Your name", else the
// login name, as the window keeps it with what it writes.
std::string UserName(const CommandContext& ctx);

// A quote's life as JSON, on the day `today`: "status" (the kept key: draft,
// sent, accepted, declined), "shown_status" (ShownStatusName: Expired and
// Superseded worked out), "revision", "valid_until", "expired", "status_on".
nlohmann::json StatusJson(const QuoteHeader& header, const std::string& today);
// One change of its history: {status, by, at, on, accepted_by, reason, note}.
nlohmann::json ChangeJson(const StatusChange& change);

}  // namespace pricora
