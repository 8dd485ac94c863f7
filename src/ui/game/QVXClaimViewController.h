#pragma once

#include "model/Deal.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

class QLabel;

namespace qv {

class GameViewControllerX;
class QVXRoundedButton;

// How many of the remaining tricks the user claims: one button per number, labelled with the
// contract and the result the claim would give, and Cancel. A choice goes to the game table.
class QVXClaimViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXClaimViewController");

    explicit QVXClaimViewController(QWidget* parent = nullptr);

    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {250, int(viewHeight())}; }

    qint64 numRemainingTrick() const { return m_numRemainingTrick; }
    void setNumRemainingTrick(qint64 n) { m_numRemainingTrick = n; }
    qint64 playerOnTable() const { return m_playerOnTable; }
    void setPlayerOnTable(qint64 seat) { m_playerOnTable = seat; }
    DealPtr deal() const { return m_deal; }
    void setDeal(DealPtr deal) { m_deal = std::move(deal); }
    GameViewControllerX* gameViewController() const;
    void setGameViewController(GameViewControllerX* table);

    // 40 x (n + 2) + 3 x (n + 2) + 50.
    qint64 viewHeight() const { return 43 * (m_numRemainingTrick + 2) + 50; }
    const QList<QVXRoundedButton*>& buttons() const { return m_buttons; }
    // The tricks a button claims: counted down from all for the declaring side, up otherwise.
    qint64 tricksForTag(qint64 tag) const;

    void buttonClicked(qint64 tag);
    void onCancel();

protected:
    void initView() override;

private:
    bool declaring() const;

    qint64 m_numRemainingTrick = 0;
    qint64 m_playerOnTable = -1;
    DealPtr m_deal;
    QPointer<GameViewControllerX> m_gameViewController;
    QLabel* m_title = nullptr;
    QList<QVXRoundedButton*> m_buttons;
};

} // namespace qv
