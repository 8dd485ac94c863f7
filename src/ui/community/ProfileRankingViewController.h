#pragma once

#include "ui/community/ProfileBlockViewController.h"

class QLabel;

namespace qv {

class DivisionViewX;
class QVXClickView;
class QVXRoundedButton;

// The rankings block: points, average performance and the team in the championship, whose line
// opens the team's page.
class ProfileRankingViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    static inline const QString kClassName = QStringLiteral("ProfileRankingViewController");

    explicit ProfileRankingViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    void updateBlock(const QVQuaPlayerPtr& player) override;
    // Only with a record, the session's team summary and a player in a team.
    void onTeam();

    QLabel* pqLabel1() const { return m_pqLabel1; }
    QLabel* pqLabel2() const { return m_pqLabel2; }
    QLabel* perfLabel1() const { return m_perfLabel1; }
    QLabel* perfLabel2() const { return m_perfLabel2; }
    QLabel* teamLabel1() const { return m_teamLabel1; }
    QLabel* teamLabel2() const { return m_teamLabel2; }
    QWidget* teamArrow() const { return m_teamArrow; }
    QVXClickView* teamView() const { return m_teamView; }
    DivisionViewX* divisionView() const { return m_divisionView; }
    // The picture shown in the division's place, or empty while the badge shows a division.
    QString divisionImage() const { return m_divisionImage; }
    QVXRoundedButton* avgPerfHelpButton() const { return m_avgPerfHelpButton; }

    QSize sizeHint() const override { return {460, 250}; }

protected:
    void initView() override;

private:
    QWidget* m_separator1 = nullptr;
    QWidget* m_separator2 = nullptr;
    QLabel* m_pqLabel1 = nullptr;
    QLabel* m_pqLabel2 = nullptr;
    QLabel* m_perfLabel1 = nullptr;
    QLabel* m_perfLabel2 = nullptr;
    QVXRoundedButton* m_avgPerfHelpButton = nullptr;
    QVXClickView* m_teamView = nullptr;
    DivisionViewX* m_divisionView = nullptr;
    QLabel* m_divisionPicture = nullptr;
    QString m_divisionImage;
    QLabel* m_teamLabel1 = nullptr;
    QLabel* m_teamLabel2 = nullptr;
    QLabel* m_teamArrow = nullptr;
};

} // namespace qv
