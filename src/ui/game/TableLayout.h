#pragma once

#include "model/Contract.h"
#include "platform/NotificationCenter.h"

#include <QObject>

namespace qv {

class CardTable;
class HandDisplay;
struct TableState;

// The felt's layout: the hands, the table centre, the deal number and the side bar, the cards of the trick at
// their places, after a resize, a change of settings or the end of the auction.
class TableLayout : public QObject {
    Q_OBJECT
public:
    TableLayout(CardTable& table, TableState& state, QObject* parent = nullptr);

    void createHands();
    void fillHands();
    void layoutHands(bool animated);
    void redrawTrickInProgress();
    qint64 southDisplayType() const;
    void windowDidResize();
    void contrastChanged(const Notification& notification);
    void settingsChanged();
    void applySettingsChange(bool invert, bool inLine, qint64 asked);
    void createSideBar();
    void createSideBarContent();
    void updateSideBarFrame();
    void addTableCenter();
    QString dealNumText() const;
    void updateDealNum();
    void placeDealNum();
    void updateFrames();
    void startCards();
    HandDisplay* recreateHand(qint64 seat, qint64 position, bool back);
    bool showBackForPlayerPosition(qint64 position) const;

private:
    CardTable& m_table;
    TableState& m_state;
};

} // namespace qv
