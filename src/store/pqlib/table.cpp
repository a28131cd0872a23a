// The table the libpq module hands out: its one exported symbol, of the type
// the loader calls it through (LoadModuleTable).
#include "store/pqapi.h"

// Fills one static table with the addresses of the libpq functions the program uses and returns a
// pointer to it. The lambda runs once, on the first call, and C++ makes calls from other threads
// wait for it. A function added to PqApi needs its line here too, or its pointer stays null; size
// lets the loading side notice a table of another layout.
extern "C" __attribute__((visibility("default"))) const void* pricora_pq_api() {
  static const pricora::PqApi table = [] {
    pricora::PqApi t;
    t.size = sizeof(pricora::PqApi);
    t.connectdb_params = &PQconnectdbParams;
    t.status = &PQstatus;
    t.error_message = &PQerrorMessage;
    t.finish = &PQfinish;
    t.exec = &PQexec;
    t.exec_params = &PQexecParams;
    t.result_status = &PQresultStatus;
    t.result_error_field = &PQresultErrorField;
    t.result_error_message = &PQresultErrorMessage;
    t.clear = &PQclear;
    t.ntuples = &PQntuples;
    t.getvalue = &PQgetvalue;
    t.getisnull = &PQgetisnull;
    t.getlength = &PQgetlength;
    t.cmd_tuples = &PQcmdTuples;
    t.consume_input = &PQconsumeInput;
    t.notifies = &PQnotifies;
    t.freemem = &PQfreemem;
    t.backend_pid = &PQbackendPID;
    t.transaction_status = &PQtransactionStatus;
    t.conninfo_parse = &PQconninfoParse;
    t.conninfo_free = &PQconninfoFree;
    t.set_notice_processor = &PQsetNoticeProcessor;
    t.get_cancel = &PQgetCancel;
    t.cancel = &PQcancel;
    t.free_cancel = &PQfreeCancel;
    return t;
  }();
  return &table;
}
