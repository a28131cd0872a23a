#pragma once
// The layout of a shared quote store on PostgreSQL: the tables and columns of
// the quotes database on this computer (schema.h), with the same layout
// number, kept in the same schema_version table.
#include <optional>

#include "store/pgconnection.h"
#include "store/quotestore.h"

namespace pricora {

// Makes the layout in an empty database, or brings an older one up to date,
// in one transaction, under a lock so that two programs connecting at once do
// not both make it. Nothing is written to a database of a newer layout or one
// that holds other quotes tables; the error then says why (kNewerSchema,
// kDamaged). Throws PgError when the server fails.
std::optional<StoreError> PreparePgSchema(const PgConnection& db);

}  // namespace pricora
