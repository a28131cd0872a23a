/*
 * Turns the inputs behind a priced line into words for people and into JSON for storage, and reads
 * that JSON back. The service decides which fields count in each direction, so the writer and the
 * reader must agree on the key names and on the fields of each service. The service itself is not
 * written to the JSON; the caller has to keep it and pass it in when reading.
 */
#include "pricing/linesource.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "pricing/catalogue.h"
#include "pricing/sheetcontent.h"

namespace pricora {

namespace {

bool IsPlanService(Service service) {
  return service == Service::kWebnest || service == Service::kNodefarm;
}

}  // namespace

std::vector<std::string> SourceInWords(const LineSource& s) {
  switch (s.service) {
    case Service::kDealerdesk: {
      std::vector<std::string> words{"Plan: " + s.plan};
      for (std::string& w : DealerDeskInputsInWords(s.clients, s.databases)) {
        words.push_back(std::move(w));
      }
      return words;
    }
    case Service::kStravo:
      return StravoInputsInWords(s.server_size, s.storage_size, s.addons, s.integrations);
    case Service::kMailshift:
      return MailShiftInputsInWords(s.accounts, s.megabytes);
    case Service::kWebnest:
    case Service::kNodefarm:
      // Both plan services leave the switch to share the return below.
      break;
  }
  return PlanInputsInWords(s.plan, s.accounts, s.support);
}

std::string SourceDescription(const LineSource& source) {
  std::string text = std::string(ServiceName(source.service)) + ": ";
  // The separator goes before every entry but the first, so two entries read "<service>: a; b"
  // with nothing trailing.
  bool first = true;
  for (const std::string& words : SourceInWords(source)) {
    if (!first) text += "; ";
    text += words;
    first = false;
  }
  return text;
}

// Only the fields of the line's own service are written. A key renamed here must be renamed in
// SourceFromJson too, where an unknown key is ignored and the field would silently keep its
// default.
std::string SourceToJson(const LineSource& s) {
  nlohmann::json j = nlohmann::json::object();
  switch (s.service) {
    case Service::kDealerdesk:
      j["plan"] = s.plan;
      j["clients"] = s.clients;
      j["databases"] = s.databases;
      break;
    case Service::kStravo:
      j["server_size"] = s.server_size;
      j["storage_size"] = s.storage_size;
      j["addons"] = s.addons;
      j["integrations"] = s.integrations;
      break;
    case Service::kMailshift:
      j["accounts"] = s.accounts;
      j["megabytes"] = s.megabytes;
      break;
    case Service::kWebnest:
    case Service::kNodefarm:
      j["plan"] = s.plan;
      j["support"] = s.support;
      j["accounts"] = s.accounts;
      break;
  }
  // A name that is no UTF-8 (a price file in another encoding) cannot stand in
  // JSON as it is; its bad bytes become U+FFFD, and re-pricing then reports
  // the name as no longer listed rather than failing the save.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<LineSource> SourceFromJson(Service service, const std::string& json) {
  // With exceptions turned off, text that does not parse gives a discarded value, which is no
  // object and so ends in the same empty result as a JSON array or number.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  LineSource s;
  s.service = service;
  bool ok = true;
  // These three readers share one rule: an absent key leaves the field at its default, while a key
  // of the wrong type clears `ok`.
  auto text = [&](const char* name, std::string& field) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if (it->is_string()) {
      field = it->get<std::string>();
    } else {
      ok = false;
    }
  };
  auto number = [&](const char* name, int& field) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    // An unsigned value is bounded as unsigned: the library compares it with
    // a signed bound through a signed cast, which lets 2^64 - 1 pass as -1.
    const bool fits =
        it->is_number_unsigned()
            ? it->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
            : it->is_number_integer() && it->get<int64_t>() >= INT32_MIN &&
                  it->get<int64_t>() <= INT32_MAX;
    if (fits) {
      // The cast cannot lose anything after the check: 2147483647 is kept, 2147483648 has already
      // been refused, and so has a fraction such as 1.5.
      field = static_cast<int>(it->get<int64_t>());
    } else {
      ok = false;
    }
  };
  auto names = [&](const char* name, std::vector<std::string>& field) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_array()) {
      ok = false;
      return;
    }
    for (const auto& item : *it) {
      if (!item.is_string()) {
        ok = false;
        return;
      }
      // Names read before a bad item stay in the field, which does no harm because `ok` is then
      // false and the whole source is dropped.
      field.push_back(item.get<std::string>());
    }
  };
  if (service == Service::kDealerdesk || IsPlanService(service)) text("plan", s.plan);
  if (IsPlanService(service)) text("support", s.support);
  if (service == Service::kStravo) {
    text("server_size", s.server_size);
    text("storage_size", s.storage_size);
    names("addons", s.addons);
    names("integrations", s.integrations);
  }
  if (service == Service::kDealerdesk) {
    number("clients", s.clients);
    number("databases", s.databases);
  }
  // This leaves the mail service and the two plan services, the ones for which SourceToJson writes
  // "accounts".
  if (service != Service::kDealerdesk && service != Service::kStravo)
    number("accounts", s.accounts);
  if (service == Service::kMailshift) number("megabytes", s.megabytes);
  // One bad field rejects the whole source, so a caller never gets a half-read one.
  if (!ok) return std::nullopt;
  return s;
}

}  // namespace pricora
