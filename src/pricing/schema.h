#pragma once
// The layout of every price file, written once. The parser that fills the
// selectors, the page calculations, the comparison of two versions of a list
// and the pages all read it from here: a field that moves is moved here, and
// nowhere else.
//
// The record files (stravo.csv, webnest.csv, nodefarm.csv) hold one record per
// line, split by GetField. Field 0 is the record's kind, compared exactly; one
// field names the record, and its prices stand at fixed fields. Fields are
// counted from 0.
#include <span>
#include <string>
#include <vector>

#include "pricing/catalogue.h"

namespace pricora {

// One price of a record.
struct PriceField {
  int field;
  // The price's column on the page and in a price-change report: "Month".
  const char* title;
  // The pages take any text here (a plan's monthly price may be empty or a
  // word); anywhere else a price that is no number is a fault.
  bool may_be_text = false;
};

// One kind of record of a record file.
struct RecordKind {
  const char* kind;                    // field 0
  int name_field;                      // the field the pages look a record up by
  std::span<const PriceField> prices;  // in the page's column order
  const char* caption;                 // how reports name the kind: "Server size"
};

// ---- stravo.csv ----
//   serversize,<size>,<RAM>,<disk>,<month>,<quarter>,<semi annual>,<annual>
//   storagesize,<size>,<capacity>,<month>,<quarter>,<semi annual>,<annual>
//   addon,-,<name>,-,<server size needed>,<month>,<quarter>,<semi annual>,<annual>
//   integration,-,<name>,-,<storage size needed>,<month>,<quarter>,<semi annual>,<annual>
struct StravoSchema {
  RecordKind server_size;
  int server_ram_field;  // shown under the server selector with the disk
  int server_disk_field;
  RecordKind storage_size;
  int storage_capacity_field;  // shown under the storage selector
  RecordKind addon;            // needs a server size
  RecordKind integration;      // needs a storage size
  // The size an add-on or an integration needs at least, by name.
  int needed_size_field;
};

inline constexpr PriceField kStravoServerPrices[] = {
    {4, "Month"}, {5, "Quarter"}, {6, "Semi Annual"}, {7, "Annual"}};
inline constexpr PriceField kStravoStoragePrices[] = {
    {3, "Month"}, {4, "Quarter"}, {5, "Semi Annual"}, {6, "Annual"}};
inline constexpr PriceField kStravoItemPrices[] = {
    {5, "Month"}, {6, "Quarter"}, {7, "Semi Annual"}, {8, "Annual"}};

inline constexpr StravoSchema kStravoSchema{
    {"serversize", 1, kStravoServerPrices, "Server size"},   2, 3,
    {"storagesize", 1, kStravoStoragePrices, "Storage size"}, 2, {"addon", 2, kStravoItemPrices, "Add-on"},
    {"integration", 2, kStravoItemPrices, "Integration"},    4,
};

// ---- webnest.csv and nodefarm.csv ----
// Both lay out their plans and support plans alike:
//   <kind>,<name>,<annual>,<monthly>
// The calculation is the same for both, so the layout is one.
inline constexpr int kPlanNameField = 1;
inline constexpr PriceField kPlanPrices[] = {{2, "Annual"}, {3, "Monthly", true}};
inline constexpr int kPlanAnnual = 0;  // positions in kPlanPrices
inline constexpr int kPlanMonthly = 1;

struct PlanSchema {
  int list;  // catalogue index: the file's name and the list's display name
  RecordKind plan;
  RecordKind support;
};

inline constexpr PlanSchema kWebNestSchema{kWebNestList,
                                           {"plan", kPlanNameField, kPlanPrices, "Webnest plan"},
                                           {"websupport", kPlanNameField, kPlanPrices, "Webnest support plan"}};
inline constexpr PlanSchema kNodeFarmSchema{kNodeFarmList,
                                            {"server", kPlanNameField, kPlanPrices, "Nodefarm plan"},
                                            {"serversupport", kPlanNameField, kPlanPrices, "Nodefarm support plan"}};

// The record kinds of the catalogue list `key` in file order of the layout
// above; empty for a list that is not read record by record (dealerdesk,
// mailshift, and the lists no page reads).
std::vector<RecordKind> RecordKindsOf(const std::string& key);

// ---- mailshift.csv ----
// Two lines read by position, whatever their kinds say:
//   <kind>,<price per account, a whole number>
//   <kind>,<price per block>,<block size in MB, a whole number>
struct PricePlace {
  int line;
  int field;
  const char* item;   // what a price-change report calls it: "Accounts"
  const char* title;  // and its column: "price per account"
};

struct MailShiftSchema {
  PricePlace account_price;
  PricePlace block_price;
  PricePlace block_size;
};

inline constexpr MailShiftSchema kMailShiftSchema{
    {0, 1, "Accounts", "price per account"},
    {1, 1, "Data", "price per block"},
    {1, 2, "Data", "block size in MB"},
};

// ---- dealerdesk.csv and custpricelist.csv ----
// A CSV table: titles first, the plan titles in the first column, every other
// column found by its title (case and spaces aside). A row is priced from the
// six input columns.
enum DealerDeskInput : int {
  kMonthCostInput,
  kMonthsCostInput,
  kMonthSellInput,
  kMonthsSellInput,
  kDbInput,
  kClientsInput,
};
inline constexpr const char* DealerDeskInputTitles[6] = {
    "Month (Cost)", "Months (Cost)", "Month (Sell)", "Months (Sell)", "DB", "Clients"};

// ---- userdata.csv ----
// The reseller's sell prices, one line per row of the price table (the title
// row first): field i holds the input kUserDataInputs[i] of that row.
inline constexpr DealerDeskInput kUserDataInputs[2] = {kMonthSellInput, kMonthsSellInput};

}  // namespace pricora
