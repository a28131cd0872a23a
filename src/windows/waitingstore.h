#pragma once
// A shared quote store as a window uses it: every call runs on a worker
// thread while the window's event loop goes on, so a slow or silent server
// never freezes a window. After a moment a progress window names the server,
// and its Cancel asks the server to stop the statement (a connection being
// made cannot be stopped: it gives up after its own timeout). The window's
// code calls the store as it calls this computer's: the call returns when
// the worker has finished.
//
// Calls do not overlap: one made while another waits (from an event of the
// running loop) fails at once as busy, and DataVersion then gives the last
// number it read.
#include <QString>
#include <memory>

#include "store/quotestore.h"
#include "store/storelocation.h"

class QWidget;

namespace pricora {

class WorkProgressDialog;

// How long a call runs before the progress window shows.
inline constexpr int kStoreProgressDelayMs = 300;

// Opens the store at `location` for a window: this computer's database
// directly (a local file), a shared server on a worker, wrapped so that every
// later call runs there too. `parent` owns the progress window.
QuoteStore::Opened OpenStoreForWindow(const StoreLocation& location,
                                      const std::string& sqlite_path, QWidget* parent);

// Runs `work` on a worker thread while the calling (window) thread's event
// loop goes on; shows `progress` with `label` when it takes longer than
// kStoreProgressDelayMs, and calls `cancel` (from the window thread) when the
// user cancels. Returns when `work` has ended.
void RunWhileWaiting(const std::function<void()>& work, WorkProgressDialog* progress,
                     const QString& label, const std::function<void()>& cancel);

}  // namespace pricora
