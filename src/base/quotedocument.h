#pragma once
// A quote's sheet as paper shows it, from top to bottom: the letterhead, who
// the quote is for, the tables with the totals under each, and the closing
// blocks. Plain texts only, every amount already written: whoever paints the
// sheet lays these out and computes nothing.
#include <string>
#include <utility>
#include <vector>

#include "base/textgrid.h"

namespace pricora {

// A total under a table: "Net per month", "70.00".
struct DocumentTotal {
  std::string label;
  std::string amount;
  // The figure a reader looks for (the total to pay): set apart in bold.
  bool strong = false;
};

// One part of the sheet's body: a heading, the lines as a table (the column
// kinds say which stand right-aligned) and its totals.
struct DocumentSection {
  std::string heading;  // "Billed monthly"
  std::string caption;  // what the part is, under its heading
  // Printed before the heading, apart: "or" between two choices.
  std::string lead_in;
  TextGrid table;
  std::vector<DocumentTotal> totals;
  // Under the totals, set off: "Yearly billing saves 57.00 a year (8 %)".
  std::vector<std::string> remarks;
};

// A block of text closing the sheet: "Notes" and its lines.
struct DocumentBlock {
  std::string heading;
  std::vector<std::string> lines;
};

struct QuoteDocument {
  // The letterhead: the logo's bytes (PNG, JPEG or SVG; empty for none), the
  // company's name, its address, and its VAT ID, phone, e-mail and web site,
  // one line each. All empty: no letterhead.
  std::string logo;
  std::string company;
  std::vector<std::string> company_address;
  std::vector<std::string> company_contacts;

  std::string title;             // "Quote Q-2026-0007"
  std::string customer_caption;  // "Quote for"
  std::string customer;
  std::vector<std::string> customer_lines;  // contact, address, VAT ID
  // Name and value: "Quote number", "Q-2026-0007"; "Date"; "Valid until".
  std::vector<std::pair<std::string, std::string>> facts;
  // Before the tables: the currency and the VAT the amounts are in.
  std::vector<std::string> prices;

  std::vector<DocumentSection> sections;
  std::vector<DocumentBlock> closing;

  // "Accepted for Acme Ltd" over a line to sign on for each of `sign_fields`;
  // empty: no acceptance block.
  std::string acceptance;
  std::vector<std::string> sign_fields;

  // Every page's footer begins with this: "Q-2026-0007 · Page 1 of 2".
  std::string footer;
  // The PDF's title and author.
  std::string pdf_title;
  std::string author;
  // Wide tables (the internal sheet) are set across the page.
  bool landscape = false;
};

}  // namespace pricora
