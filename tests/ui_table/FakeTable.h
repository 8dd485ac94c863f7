/*
 * Stands in for the game table and its window so that panels can be tested without either. Queries
 * answer from public fields that a test sets beforehand, or from fixed values, while most commands
 * append a line of text to a call list that the test compares afterwards. Each struct has its own
 * list, so order is kept within the table or within the shell, but not between the two.
 */
#pragma once

#include "ui/table/GameTableLink.h"
#include "ui/table/TableShell.h"

#include <QStringList>
#include <QWidget>

namespace qv::test {

// A game table that records what the panels ask of it.
struct FakeTable : GameTableLink {
    bool viewer = false;
    bool trial = false;
    // Null until a test assigns it, and deal() then hands out that null.
    DealPtr theDeal;
    TablePtr theTable;
    TournamentPtr theTournament;
    std::optional<qint64> partner;
    qint64 lev = 9;
    std::optional<double> viewResult;
    QStringList calls;
    QList<qint64> reportedTricks;

    bool isViewer() const override { return viewer; }
    bool displaySouthInLine() const override { return false; }
    double playedBidSize() const override { return 0; }
    DealPtr deal() const override { return theDeal; }
    TablePtr table() const override { return theTable; }
    // Matches the local player, South, that namedTable() seats under ID 12.
    qint64 playerID() const override { return 12; }
    bool invertDead() const override { return false; }
    bool isTrial() const override { return trial; }
    const TournamentPtr& tournament() const override { return theTournament; }
    std::optional<qint64> partnerPlayerID() const override { return partner; }
    QString duelOpponentPseudo() const override { return QStringLiteral("Rival"); }
    qint64 Lev() const override { return lev; }
    qint64 score() const override { return 420; }
    QString viewedPlayerPseudo() const override { return QStringLiteral("Camille"); }
    std::optional<double> tournamentViewResult() const override { return viewResult; }

    void endBids(const Contract& c) override { calls << QStringLiteral("endBids ") + c.toServerString(); }
    void loadNextScreen() override { calls << QStringLiteral("loadNextScreen"); }
    void restartReplay() override { calls << QStringLiteral("restartReplay"); }
    void close() override { calls << QStringLiteral("close"); }
    void forfaitDeal() override { calls << QStringLiteral("forfaitDeal"); }
    void forfaitTournoi() override { calls << QStringLiteral("forfaitTournoi"); }
    void restartDeal() override { calls << QStringLiteral("restartDeal"); }
    void replayDeal() override { calls << QStringLiteral("replayDeal"); }
    void didSelectBidOutside() override { calls << QStringLiteral("didSelectBidOutside"); }
    // The flag is dropped, so opening and closing the report leave the same entry.
    void setOpenedDealReport(bool) override { calls << QStringLiteral("openedReport"); }
    // Goes to its own list as a number, leaving no trace in calls.
    void reportDeal(const DealPtr&, qint64 nbTricks) override { reportedTricks << nbTricks; }
};

// A window that records popups, errors and bubbles.
struct FakeShell : TableShell {
    QStringList calls;
    bool tooltipAllowed = true;
    qint64 finished = 3;
    bool endPopup = false;
    void closePopup() override { calls << QStringLiteral("closePopup"); }
    ActivityToken holdActivity() override {
        calls << QStringLiteral("overlay on");
        // The callback holds a plain pointer to this shell, so the shell must outlive any token
        // that may still run it.
        return ActivityToken([this] { calls << QStringLiteral("overlay off"); });
    }
    void handleError(const QString& message) override { calls << QStringLiteral("error ") + message; }
    // Each bubble comes on screen at once.
    void addBubble(const QString& message, QWidget*, int edge, std::function<void()> shown) override {
        // Logged before shown runs, so whatever the callback records comes after it; message "Hi"
        // at edge 2 gives "bubble Hi 2".
        calls << QStringLiteral("bubble %1 %2").arg(message).arg(edge);
        if (shown)
            shown();
    }
    bool canShowTooltip(const QString&) const override { return tooltipAllowed; }
    // The key is ignored: one tooltip shown blocks every other until the test sets tooltipAllowed
    // again.
    void hasShownTooltip(const QString&) override { tooltipAllowed = false; }
    qint64 finishedDealNumber() const override { return finished; }
    void showSettingsPopup() override { calls << QStringLiteral("settings"); }
    bool partnerEndPopupIsCurrent() const override { return endPopup; }
};

} // namespace qv::test
