#pragma once

#include <QString>
#include <QtGlobal>

namespace qv {

class LiveViewerCore;
class QVXTVBarViewController;

// What the live bar and its panels ask of the viewer that holds them. The viewer implements it and
// gives it to the bar before the bar's view loads; the bar passes it on to every panel it makes.
class LiveBarHost {
public:
    virtual ~LiveBarHost() = default;

    // The engine: event, match, table, shown deal, video switch. Never null while the host lives.
    virtual LiveViewerCore* core() const = 0;
    // The bar the panels re-enable after each load.
    virtual QVXTVBarViewController* bar() const = 0;

    // Follows another table of the match at that deal (a results row).
    virtual void loadTable(const QString& tableID, qint64 dealIndex) = 0;
    // Shows one deal of the followed table (a deal list row).
    virtual void showDeal(qint64 dealIndex) = 0;
    virtual void toggleVideo() = 0;
    virtual void switchToOtherTable() = 0;
    // Empties the board's auction grid before another deal is shown.
    virtual void clearBids() = 0;
    // Lets the commentary's chat room container go once the comments panel has closed.
    virtual void clearChatRoomContainer() = 0;
};

} // namespace qv
