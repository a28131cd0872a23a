#pragma once
// The shared quote store's door to libpq, PostgreSQL's client library. libpq
// and the libraries it brings (TLS, Kerberos, LDAP) live in a module of their
// own that is loaded when the first shared store is opened: a reseller who
// keeps quotes on this computer never maps them. PgConnection is the way in;
// nothing else calls this table.
//
// Unlike SQLite's, the table is never linked in directly: the command-line
// program loads the module too, since only its quote commands on a shared
// store need libpq and the dozen libraries it brings.
#include <libpq-fe.h>

#include <cstddef>
#include <string>

namespace pricora {

struct PqApi {
  // sizeof(PqApi) of the build that made the table: a module from another
  // build is not used.
  std::size_t size = 0;
  decltype(&PQconnectdbParams) connectdb_params = nullptr;
  decltype(&PQstatus) status = nullptr;
  decltype(&PQerrorMessage) error_message = nullptr;
  decltype(&PQfinish) finish = nullptr;
  decltype(&PQexec) exec = nullptr;
  decltype(&PQexecParams) exec_params = nullptr;
  decltype(&PQresultStatus) result_status = nullptr;
  decltype(&PQresultErrorField) result_error_field = nullptr;
  decltype(&PQresultErrorMessage) result_error_message = nullptr;
  decltype(&PQclear) clear = nullptr;
  decltype(&PQntuples) ntuples = nullptr;
  decltype(&PQgetvalue) getvalue = nullptr;
  decltype(&PQgetisnull) getisnull = nullptr;
  decltype(&PQgetlength) getlength = nullptr;
  decltype(&PQcmdTuples) cmd_tuples = nullptr;
  decltype(&PQconsumeInput) consume_input = nullptr;
  decltype(&PQnotifies) notifies = nullptr;
  decltype(&PQfreemem) freemem = nullptr;
  decltype(&PQbackendPID) backend_pid = nullptr;
  decltype(&PQtransactionStatus) transaction_status = nullptr;
  decltype(&PQconninfoParse) conninfo_parse = nullptr;
  decltype(&PQconninfoFree) conninfo_free = nullptr;
  decltype(&PQsetNoticeProcessor) set_notice_processor = nullptr;
  decltype(&PQgetCancel) get_cancel = nullptr;
  decltype(&PQcancel) cancel = nullptr;
  decltype(&PQfreeCancel) free_cancel = nullptr;
};

// The table, the module loaded on the first call (from any thread); nullptr
// when it cannot be loaded, the reason then in PqApiError().
const PqApi* GetPqApi();
std::string PqApiError();

// The module's file name and the one symbol it exports.
inline constexpr char kPqModule[] = "libpricora-pq.so";
inline constexpr char kPqEntry[] = "pricora_pq_api";

}  // namespace pricora
