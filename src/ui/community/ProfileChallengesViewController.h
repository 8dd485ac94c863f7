/*
 * Declares a profile block that shows duel figures in two clickable sections, with three title and
 * value pairs in each, plus a status label and two buttons. The block hooks follow the page's
 * life: initView is for the widgets, setupBlock receives the page and updateBlock the player
 * record. The remaining public methods are the actions for the sections and buttons, taking a duel
 * by its string id and a player by a 64-bit id. The getters hand out the widgets themselves, not
 * copies of their texts.
 */
#pragma once

#include "server/ApiRequest.h"
#include "ui/community/ProfileBlockViewController.h"

#include <QPointer>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace qv {

class CountDownLabelX;
class QVXClickView;
class QVXRoundedButton;

// The duels block: the record between the signed-in player and this one with the state of their
// challenge and its buttons, and the player's totals. The own page keeps only the totals.
class ProfileChallengesViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    // Being inline, the constant has one definition shared by the sources that include this
    // header.
    static inline const QString kClassName = QStringLiteral("ProfileChallengesViewController");

    explicit ProfileChallengesViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    void updateBlock(const QVQuaPlayerPtr& player) override;

    void onOurChallenges();
    void onHisChallenges();
    void onPlay();
    void onChallenge();
    void acceptDuel();
    void refuseDuel();
    void sendDuelRequest(qint64 playerID);
    void sendDuelAnswer(bool accept, const QString& duelID, qint64 playerID);

    QVXClickView* ourChallengesView() const { return m_ourView; }
    QVXClickView* hisChallengesView() const { return m_hisView; }
    QLabel* hisChallengesTitle() const { return m_hisTitle; }
    // Victories, draws, defeats.
    QLabel* ourValue(int line) const { return m_ourValues[line]; }
    // The line must be 0, 1 or 2, as the index goes straight into a three-element array.
    // hisValue(2), for example, is the label for the defeats.
    QLabel* hisValue(int line) const { return m_hisValues[line]; }
    QLabel* hisLineTitle(int line) const { return m_hisTitles[line]; }
    QWidget* ourChallengesArrow() const { return m_ourArrow; }
    QWidget* hisChallengesArrow() const { return m_hisArrow; }
    QWidget* buttonsView() const { return m_buttonsView; }
    CountDownLabelX* statusLabel() const { return m_statusLabel; }
    QVXRoundedButton* button1() const { return m_button1; }
    QVXRoundedButton* button2() const { return m_button2; }
    // The status sits 5 above the bottom while no button shows.
    bool statusPinned() const { return m_statusPinned; }

    // The hint is a constant and does not follow the contents, so hiding the buttons does not
    // change it.
    QSize sizeHint() const override { return {460, 250}; }

protected:
    void initView() override;

private:
    // The parameters are references to the member pointers and to arrays of exactly three, so one
    // function can serve both the "our" and the "his" group. An array of another length would not
    // compile.
    QVXClickView* section(QLabel*& title, QLabel* (&titles)[3], QLabel* (&values)[3], QLabel*& arrow);
    void setTotalsTitles();
    void resetButtons();
    void setButtonsEnabled(bool enabled);
    void answered(const DuelHistoryPtr& history, const ErrorPtr& error);

    // The widget pointers start null, so the getters above return null until the widgets have been
    // made.
    QVBoxLayout* m_column = nullptr;
    QVXClickView* m_ourView = nullptr;
    QLabel* m_ourTitle = nullptr;
    QLabel* m_ourTitles[3] = {};
    QLabel* m_ourValues[3] = {};
    QLabel* m_ourArrow = nullptr;
    QWidget* m_separator1 = nullptr;
    QWidget* m_separator2 = nullptr;
    QVXClickView* m_hisView = nullptr;
    QLabel* m_hisTitle = nullptr;
    QLabel* m_hisTitles[3] = {};
    QLabel* m_hisValues[3] = {};
    QLabel* m_hisArrow = nullptr;
    QWidget* m_buttonsView = nullptr;
    QVBoxLayout* m_buttonsColumn = nullptr;
    QHBoxLayout* m_buttonsRow = nullptr;
    CountDownLabelX* m_statusLabel = nullptr;
    QVXRoundedButton* m_button1 = nullptr;
    QVXRoundedButton* m_button2 = nullptr;
    bool m_statusPinned = false;
};

} // namespace qv
