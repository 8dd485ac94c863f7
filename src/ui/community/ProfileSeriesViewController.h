/*
 * Declares a profile block that shows a player's current and best series. The accessors hand out
 * raw pointers that are null until initView has created the widgets. setupBlock and updateBlock
 * both call their base version first and then use those pointers unchecked, so the view has to be
 * built by then.
 */
#pragma once

#include "ui/community/ProfileBlockViewController.h"

class QLabel;
class QPushButton;

namespace qv {

class QVXSerieView;

// The series block: the current series with result and rank, the best series reached, and the
// button that opens the history strip.
class ProfileSeriesViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    static inline const QString kClassName = QStringLiteral("ProfileSeriesViewController");

    explicit ProfileSeriesViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    void updateBlock(const QVQuaPlayerPtr& player) override;
    // Runs on a click of the history button, but needs no click and no player to be called.
    void onHistory();

    QVXSerieView* currentResultIcon() const { return m_currentResultIcon; }
    QLabel* currentResultLabel1() const { return m_currentResultLabel1; }
    QLabel* currentResultLabel2() const { return m_currentResultLabel2; }
    QVXSerieView* bestResultIcon() const { return m_bestResultIcon; }
    QLabel* bestResultLabel1() const { return m_bestResultLabel1; }
    QLabel* bestResultLabel2() const { return m_bestResultLabel2; }
    QPushButton* historyBtn() const { return m_historyBtn; }

    QSize sizeHint() const override { return {460, 220}; }

protected:
    void initView() override;

private:
    // Qt's parent-child tree owns the widgets that initView creates, so the class needs no
    // destructor for them.
    QWidget* m_separator1 = nullptr;
    QVXSerieView* m_currentResultIcon = nullptr;
    QLabel* m_currentResultLabel1 = nullptr;
    QLabel* m_currentResultLabel2 = nullptr;
    QVXSerieView* m_bestResultIcon = nullptr;
    QLabel* m_bestResultLabel1 = nullptr;
    QLabel* m_bestResultLabel2 = nullptr;
    QPushButton* m_historyBtn = nullptr;
};

} // namespace qv
