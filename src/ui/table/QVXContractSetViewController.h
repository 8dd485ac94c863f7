#pragma once

#include "model/Contract.h"
#include "shell/UnansweredRelease.h"

#include <QWidget>

class QLabel;

namespace qv {

class BidViewX;
class GameTableLink;
class QVXRoundedButton;

// The panel shown when the auction ends: the contract, who plays it, the warning that North and
// South are about to be swapped, and up to three buttons whose actions go back to the game table.
// A hidden button, picture or message takes no room.
class QVXContractSetViewController : public QWidget {
    Q_OBJECT
public:
    enum class Action { Play, LoadNextScreen, RestartReplay, Close, ForfaitDeal };

    explicit QVXContractSetViewController(QWidget* parent = nullptr);

    // The owner clears it when it goes away.
    void setGameViewController(GameTableLink* link) { m_link = link; }
    GameTableLink* gameViewController() const { return m_link; }

    void setContract(const Contract& contract, qint64 dealer, QChar vulnerability, bool willInvertNS,
                     bool isReplay);
    // Title (a localisation key) and action of a button; buttons 1 and 2 are the game table's.
    void configureButton(QVXRoundedButton* button, const QString& titleKey, Action action);

    // What the table waits on while the panel is up, run once should the panel go for good before
    // one of its buttons was pressed (another popup took its place, the window closed it).
    void setUnansweredHandler(std::function<void()> release) { m_unanswered.set(std::move(release)); }

    void play();
    void loadNextScreen();
    void restartReplay();
    void close();
    void forfaitDeal();

    const Contract& contract() const { return m_contract; }
    QLabel* titleLabel() const { return m_title; }
    BidViewX* contractView() const { return m_contractView; }
    QWidget* invertImage() const { return m_invertImage; }
    QLabel* messageText() const { return m_message; }
    QVXRoundedButton* button1() const { return m_buttons[0]; }
    QVXRoundedButton* button2() const { return m_buttons[1]; }
    QVXRoundedButton* button3() const { return m_buttons[2]; }
    // The space a button takes: gone when collapsed.
    QWidget* buttonRow(int index) const { return m_rows[index]; }
    const QList<QLabel*>& seatLetters() const { return m_letters; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initialize();
    void run(Action action);

    GameTableLink* m_link = nullptr;
    Contract m_contract;
    bool m_button1Collapsed = false;
    QLabel* m_title = nullptr;
    BidViewX* m_contractView = nullptr;
    QWidget* m_invertBlock = nullptr;
    QWidget* m_invertImage = nullptr;
    QLabel* m_message = nullptr;
    QList<QLabel*> m_letters;
    QVXRoundedButton* m_buttons[3] = {};
    QWidget* m_rows[3] = {};
    UnansweredRelease m_unanswered;
};

} // namespace qv
