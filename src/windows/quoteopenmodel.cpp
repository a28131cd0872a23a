/*
 * Presents quotes to a Qt view as a tree of two levels, with rows_ as its one source. Reset and
 * Append fill the top level. Expanding a quote leads through hasChildren and canFetchMore to
 * fetchMore, which calls read_revisions_; RevisionsRead or RevisionsFailed then settles that row.
 * A row's Revisions state decides which of these steps may happen, so a read is neither started
 * twice nor answered twice. Both data and SummaryAt turn an index back into its quote through the
 * internal id that index() put there.
 */
#include "windows/quoteopenmodel.h"

#include <utility>

#include "quotes/lifecycle.h"
#include "widgets/plaintext.h"

namespace pricora {

namespace {

// Each index says where it lies in its internal id: 0 on the top level, the
// row of its quote plus one under that quote.
constexpr quintptr kTopLevel = 0;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The status with what it rests on, for the tooltip.
std::string StatusTip(const QuoteSummary& q, ShownStatus shown) {
  const std::string name = ShownStatusName(shown);
  switch (shown) {
    case ShownStatus::kDraft:
      return name + ": not sent yet";
    case ShownStatus::kExpired:
      return name + ": valid until " + q.valid_until;
    case ShownStatus::kSuperseded:
      return name + ": a later revision was sent";
    default:
      return q.status_on.empty() ? name : name + " on " + q.status_on;
  }
}

}  // namespace

QuoteListModel::QuoteListModel(QObject* parent,
                               std::function<void(const std::string&)> read_revisions)
    : QAbstractItemModel(parent), read_revisions_(std::move(read_revisions)) {}

// A revision above 1 means earlier ones may exist, so the row starts as kUnread; revision 1 starts
// as kNone and never shows an expander. The root number is filled in while number and revision are
// still in place, before the move, because RowOf finds rows by it.
QuoteListModel::Row QuoteListModel::MakeRow(QuoteSummary quote) {
  Row row;
  row.revisions = quote.revision > 1 ? Revisions::kUnread : Revisions::kNone;
  if (quote.root_number.empty()) quote.root_number = RootNumber(quote.number, quote.revision);
  row.quote = std::move(quote);
  return row;
}

// Every row is built anew, so reads under way lose their kReading state: an answer that arrives
// after a reset finds its row unread, or gone, and RevisionsRead drops it.
void QuoteListModel::Reset(std::vector<QuoteSummary> quotes, std::string today) {
  beginResetModel();
  today_ = std::move(today);
  rows_.clear();
  rows_.reserve(quotes.size());
  for (QuoteSummary& quote : quotes) rows_.push_back(MakeRow(std::move(quote)));
  endResetModel();
}

void QuoteListModel::Append(std::vector<QuoteSummary> quotes) {
  // An empty page must stop here, since the range below would end before it begins. With 50 rows
  // shown and 20 added, the range is 50 to 69.
  if (quotes.empty()) return;
  const int first = TopCount();
  beginInsertRows({}, first, first + static_cast<int>(quotes.size()) - 1);
  for (QuoteSummary& quote : quotes) rows_.push_back(MakeRow(std::move(quote)));
  endInsertRows();
}

int QuoteListModel::RowOf(const std::string& root) const {
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (rows_[r].quote.root_number == root) return static_cast<int>(r);
  }
  return -1;
}

void QuoteListModel::RevisionsRead(const std::string& root, std::vector<QuoteSummary> revisions) {
  const int r = RowOf(root);
  // Takes an answer only while the row waits for one. A root that is no longer listed, a second
  // answer, or one from before a reset changes nothing.
  if (r < 0 || rows_[static_cast<size_t>(r)].revisions != Revisions::kReading) return;
  Row& row = rows_[static_cast<size_t>(r)];
  if (revisions.empty()) {
    // Its earlier revisions were deleted: the row loses its expander.
    emit layoutAboutToBeChanged();
    // No rows come or go here, so the layout signals are what make a view ask hasChildren again;
    // kRead with an empty list answers false.
    row.revisions = Revisions::kRead;
    emit layoutChanged();
    return;
  }
  // Announced before `earlier` is filled, because Qt requires the old row count to hold until the
  // insertion has begun.
  beginInsertRows(index(r, 0, {}), 0, static_cast<int>(revisions.size()) - 1);
  row.earlier = std::move(revisions);
  row.revisions = Revisions::kRead;
  endInsertRows();
}

void QuoteListModel::RevisionsFailed(const std::string& root) {
  const int r = RowOf(root);
  if (r >= 0 && rows_[static_cast<size_t>(r)].revisions == Revisions::kReading) {
    // Back to kUnread, so canFetchMore is true again and the expander stays.
    rows_[static_cast<size_t>(r)].revisions = Revisions::kUnread;
  }
}

// The pointer leads into rows_ or a row's `earlier`, so it must not be kept across Reset, Append
// or RevisionsRead, which may move or destroy the quotes.
const QuoteSummary* QuoteListModel::SummaryAt(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return nullptr;
  if (index.internalId() == kTopLevel) {
    return index.row() < TopCount() ? &rows_[static_cast<size_t>(index.row())].quote : nullptr;
  }
  // Undoes the plus one of index(): internal id 4 means a revision under top row 3.
  const size_t top = index.internalId() - 1;
  if (top >= rows_.size()) return nullptr;
  const std::vector<QuoteSummary>& earlier = rows_[top].earlier;
  return index.row() < static_cast<int>(earlier.size()) ? &earlier[static_cast<size_t>(index.row())]
                                                        : nullptr;
}

QModelIndex QuoteListModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= kColumnCount) return {};
  if (!parent.isValid()) return row < TopCount() ? createIndex(row, column, kTopLevel) : QModelIndex();
  // Revisions have none of their own.
  if (parent.internalId() != kTopLevel || parent.row() >= TopCount()) return {};
  const Row& top = rows_[static_cast<size_t>(parent.row())];
  if (row >= static_cast<int>(top.earlier.size())) return {};
  // The id carries the parent's row, not the revision's own: all revisions under top row 3 get id
  // 4, and `row` tells them apart. The plus one keeps top row 0 from looking like kTopLevel.
  return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex QuoteListModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kTopLevel) return {};
  // A parent is given in column 0, the one column for which rowCount and hasChildren report
  // children.
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kTopLevel);
}

int QuoteListModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return TopCount();
  if (parent.internalId() != kTopLevel || parent.column() != 0 || parent.row() >= TopCount()) {
    return 0;
  }
  return static_cast<int>(rows_[static_cast<size_t>(parent.row())].earlier.size());
}

int QuoteListModel::columnCount(const QModelIndex&) const { return kColumnCount; }

// Can differ from rowCount on purpose: an unread row has a row count of 0 but must answer true, or
// the view would draw no expander and nobody could start the read.
bool QuoteListModel::hasChildren(const QModelIndex& parent) const {
  if (!parent.isValid()) return !rows_.empty();
  if (parent.internalId() != kTopLevel || parent.column() != 0 || parent.row() >= TopCount()) {
    return false;
  }
  const Row& row = rows_[static_cast<size_t>(parent.row())];
  // A later revision has earlier ones until reading them finds none.
  return row.revisions == Revisions::kRead ? !row.earlier.empty()
                                           : row.revisions != Revisions::kNone;
}

// The top level is paged by the dialog, which follows the scroll bar: a tree
// view would ask for the next page at every layout.
bool QuoteListModel::canFetchMore(const QModelIndex& parent) const {
  if (!parent.isValid() || parent.internalId() != kTopLevel || parent.row() >= TopCount()) {
    return false;
  }
  return rows_[static_cast<size_t>(parent.row())].revisions == Revisions::kUnread;
}

void QuoteListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  Row& row = rows_[static_cast<size_t>(parent.row())];
  // Set before the call, so that an answer given from inside read_revisions_ is accepted, and a
  // second fetchMore meanwhile finds nothing to fetch.
  row.revisions = Revisions::kReading;
  read_revisions_(row.quote.root_number);
}

QVariant QuoteListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount) {
    return QAbstractItemModel::headerData(section, orientation, role);
  }
  // In the order of Column, since the section number is the index; a new column needs its title at
  // the same place.
  static const char* const kTitles[kColumnCount] = {
      "Number",      "Status",     "Date",         "Valid until", "Customer", "Reference",
      "Lines",       "Monthly net", "Yearly net", "One-time net", "Saved by", "Saved at"};
  return QString(kTitles[section]);
}

QVariant QuoteListModel::data(const QModelIndex& index, int role) const {
  const QuoteSummary* q = SummaryAt(index);
  if (q == nullptr) return {};
  if (role == Qt::TextAlignmentRole) {
    const int c = index.column();
    // Relies on the lines and the three amounts standing next to each other in Column.
    return c >= kLinesCol && c <= kOnceCol ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                           : QVariant();
  }
  if (role == Qt::DisplayRole) return Cell(*q, index.column(), false);
  // Tooltips take a text with a "<" for rich text; names are shown as
  // they were typed.
  if (role == Qt::ToolTipRole) return PlainToolTip(Cell(*q, index.column(), true).toString());
  return {};
}

// Gives both the cell and its tooltip, so the two cannot drift apart; `tip` asks for the longer
// wording. The status is worked out at each call against today_, the day handed to Reset.
QVariant QuoteListModel::Cell(const QuoteSummary& q, int column, bool tip) const {
  // Each amount with its currency: quotes in several currencies share the list.
  auto money = [&q](Period p) { return Text(MoneyText(q.net[p]) + " " + q.currency); };
  switch (column) {
    case kNumberCol:
      if (!tip) return Text(q.number);
      // Number Q7 at revision 2 with 3 lines reads "Q7, revision 2, 3 lines"; revision 1 is left
      // out.
      return Text(q.number + (q.revision > 1 ? ", revision " + std::to_string(q.revision) : "") +
                  (q.line_count == 1 ? ", 1 line" : ", " + std::to_string(q.line_count) + " lines"));
    case kStatusCol: {
      const ShownStatus shown = ShownStatusOf(q.status, q.valid_until, q.superseded, today_);
      return tip ? Text(StatusTip(q, shown)) : QString(ShownStatusName(shown));
    }
    case kDateCol:
      return Text(q.date);
    case kValidUntilCol:
      return Text(q.valid_until);
    case kCustomerCol:
      return Text(q.customer);
    case kReferenceCol:
      return Text(q.reference);
    case kLinesCol:
      return q.line_count;
    case kMonthlyCol:
      return money(kMonthly);
    case kYearlyCol:
      return money(kYearly);
    case kOnceCol:
      return money(kOnce);
    case kSavedByCol:
      // With both parts known the tooltip reads "Ann at" and the time; if one is missing, the
      // other stands alone.
      if (!tip || q.saved_at.empty()) return Text(q.saved_by);
      return Text(q.saved_by.empty() ? "Saved at " + q.saved_at
                                     : q.saved_by + " at " + q.saved_at);
    // Serves kSavedAtCol. The first 10 characters of an ISO time are its day: "2025-03-14 09:30"
    // shows as "2025-03-14". A shorter or empty text is shown whole.
    default:
      // The day, which leaves the customer room at 1024 x 768; the
      // tooltip has the time.
      return Text(tip ? q.saved_at : q.saved_at.substr(0, 10));
  }
}

}  // namespace pricora
