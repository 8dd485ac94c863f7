#pragma once

#include "server/Error.h"

#include <QObject>
#include <QString>

#include <functional>

namespace qv {

class TableServices;
struct TableState;

// The end of the deal: the counters of a finished deal, the prompts, the screen that follows and the expiry
// of a tournament.
class DealEndNavigator : public QObject {
    Q_OBJECT
public:
    // What the end of a deal needs of its table.
    class Table {
    public:
        virtual ~Table() = default;
        virtual void close() = 0;
        // Nothing moves on the table any more: no event is handled, no timer or animation runs.
        virtual void stopTimersAndAnimations() = 0;
        // The events wait until the next screen is chosen.
        virtual void holdEvents() = 0;
        // A claimed deal: every card shows, and the table waits for the user.
        virtual void showClaimedDeal() = 0;
        virtual void showInfoPopup(const QString& title, const QString& message, const QString& button,
                                   std::function<void()> handler) = 0;
        // The table as the replay result screen knows it.
        virtual QObject* tableObject() = 0;
    };

    DealEndNavigator(Table& table, TableState& state, const TableServices& services,
                     QObject* parent = nullptr);

    void tournamentFinished();
    void endGame(qint64 score);
    void finishedDeal();
    void goToNextScreen();
    void loadNextScreen();
    void openNextScreen();
    // The partner-training end-of-deal screen over the partner's profile, the table closed.
    void openPartnerEndOfDeal();
    bool checkTournamentExpired(const ErrorPtr& error);

    // The author's comment on a commented tournament's deal, in place of the table.
    void openDealComment(const QString& dealID);
    // A practice deal of the lesson course: recorded as finished, then its comment with Close only.
    void openLessonComment(const QString& dealID);

private:
    Table& m_table;
    TableState& m_state;
    const TableServices& m_services;
};

} // namespace qv
