#pragma once
// The Open dialog's listing as a tree: the latest revision of each quote on
// the top level, in the pages read so far, and under a quote with earlier
// revisions those revisions, newest first, read when it is first expanded.
#include <QAbstractItemModel>
#include <functional>
#include <string>
#include <vector>

#include "store/quotestore.h"

namespace pricora {

class QuoteListModel : public QAbstractItemModel {
 public:
  enum Column {
    kNumberCol,
    kStatusCol,
    kDateCol,
    kValidUntilCol,
    kCustomerCol,
    kReferenceCol,
    kLinesCol,
    kMonthlyCol,
    kYearlyCol,
    kOnceCol,
    kSavedByCol,
    kSavedAtCol,
    kColumnCount
  };

  // `read_revisions` asks for the earlier revisions of a quote's number when
  // its row is first expanded; RevisionsRead or RevisionsFailed answer.
  QuoteListModel(QObject* parent, std::function<void(const std::string&)> read_revisions);

  // The first page of a listing, its statuses shown as on `today`.
  void Reset(std::vector<QuoteSummary> quotes, std::string today);
  void Append(std::vector<QuoteSummary> quotes);
  void RevisionsRead(const std::string& root, std::vector<QuoteSummary> revisions);
  // The revisions could not be read: expanding the quote again asks again.
  void RevisionsFailed(const std::string& root);

  int TopCount() const { return static_cast<int>(rows_.size()); }
  // The quote the index shows, or null.
  const QuoteSummary* SummaryAt(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  bool hasChildren(const QModelIndex& parent) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  enum class Revisions { kNone, kUnread, kReading, kRead };
  struct Row {
    QuoteSummary quote;
    Revisions revisions = Revisions::kNone;
    std::vector<QuoteSummary> earlier;
  };
  static Row MakeRow(QuoteSummary quote);
  int RowOf(const std::string& root) const;
  QVariant Cell(const QuoteSummary& q, int column, bool tip) const;

  std::vector<Row> rows_;
  std::string today_;
  std::function<void(const std::string&)> read_revisions_;
};

}  // namespace pricora
