#pragma once
// A service page's inputs, as the page describes them: what a quote line is
// made from, enough to price it again from the price lists of another day.
#include <optional>
#include <string>
#include <vector>

#include "pricing/catalogue.h"

namespace pricora {

// A page's inputs as names and counts, never as positions in a list, so that a
// plan added above another cannot move a line onto the wrong plan. Only the
// fields of the line's service are read; the others keep their defaults.
struct LineSource {
  Service service = Service::kStravo;
  // Dealerdesk: the plan's row title in the price table. Webnest, Nodefarm: the plan.
  std::string plan;
  // Webnest, Nodefarm: the support plan; "None" or empty for none.
  std::string support;
  // Stravo: the server size and the storage size (empty: none chosen), and
  // the ticked add-ons and integrations in list order.
  std::string server_size;
  std::string storage_size;
  std::vector<std::string> addons;
  std::vector<std::string> integrations;
  int clients = 1;       // Dealerdesk
  int databases = 0;     // Dealerdesk
  int accounts = 1;      // Mailshift, Webnest, Nodefarm
  int megabytes = 1000;  // Mailshift

  bool operator==(const LineSource&) const = default;
};

// The inputs in words as the pages print them (their InputsInWords), one entry
// per line of a printed sheet; Dealerdesk starts with "Plan: <title>".
std::vector<std::string> SourceInWords(const LineSource& source);
// One line for a table cell: "Webnest: 3 accounts, plan Basic; Support plan: Gold".
std::string SourceDescription(const LineSource& source);

// The database's text of a source: a JSON object with the service's fields
// only, such as {"accounts":3,"plan":"Basic","support":"Gold"}. The service
// itself is kept beside it.
std::string SourceToJson(const LineSource& source);
// Reads what SourceToJson wrote for `service`; a missing field keeps its
// default. std::nullopt when `json` is no JSON object or a field has the wrong
// type.
std::optional<LineSource> SourceFromJson(Service service, const std::string& json);

}  // namespace pricora
