#pragma once

#include "records/FederalTournament.h"
#include "records/PEData.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace qv {

class QVXMasterPointsViewController;
class QVXRoundedButton;

// A row of the federation tournaments screen: the instant tournament, a scheduled one, or a
// cancelled one. It registers, unregisters and plays through its own button.
class QVXMPTournamentCell : public QWidget {
    Q_OBJECT
public:
    enum class Kind { instant, scheduled, cancelled };

    QVXMPTournamentCell(Kind kind, QVXMasterPointsViewController* screen, qint64 categoryID,
                        QWidget* parent = nullptr);

    void updateWithTournament(const FederalTournamentPtr& tournament);

    QVXRoundedButton* button() const { return m_button; }
    QLabel* countLabel() const { return m_count; }
    QLabel* badge() const { return m_badge; }
    QLabel* band() const { return m_band; }
    const FederalTournamentPtr& tournament() const { return m_tournament; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Screen = QPointer<QVXMasterPointsViewController>;

    void onButton();
    void onRegister();
    void onBand();
    // The row is only told the tournament when it is still shown; the play goes on either way.
    static void getTournamentAndPlay(const Screen& screen, qint64 categoryID,
                                     const QPointer<QVXMPTournamentCell>& row);
    static void registering(const Screen& screen, qint64 categoryID, const FederalTournamentPtr& tournament,
                            bool flag);
    static void onPlay(const Screen& screen, qint64 categoryID, const FederalTournamentPtr& tournament);
    static void onSee(qint64 categoryID, const FederalTournamentPtr& tournament);
    static void openDealResult(qint64 categoryID, const FederalTournamentPtr& tournament, bool fromSee);
    static void play(const Screen& screen, qint64 categoryID, const FederalTournamentPtr& tournament);
    // Cancel, register anyway, the federation's site, or the number's editor.
    static void askForMembership(const Screen& screen, std::function<void()> registerAnyway);

    Kind m_kind;
    QPointer<QVXMasterPointsViewController> m_screen;
    qint64 m_categoryID;
    FederalTournamentPtr m_tournament;
    QLabel* m_day = nullptr;
    QLabel* m_period = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_band = nullptr;
    QVXRoundedButton* m_button = nullptr;
};

} // namespace qv
