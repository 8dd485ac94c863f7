#pragma once

#include "ui/community/ProfileBlockViewController.h"

class QLabel;
class QTextEdit;

namespace qv {

// The more-information block: member since, friends and followers, and the player's own
// description. Titles in the regular face and values in bold, the other way round from the rest.
class ProfileInformationsViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    static inline const QString kClassName = QStringLiteral("ProfileInformationsViewController");

    explicit ProfileInformationsViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    // A record without profile shows the counts only: the date stays and the description empties.
    void updateBlock(const QVQuaPlayerPtr& player) override;

    QLabel* memberSinceTitle() const { return m_memberSinceTitle; }
    QLabel* memberSinceValue() const { return m_memberSinceValue; }
    QLabel* friendsTitle() const { return m_friendsTitle; }
    QLabel* friendsValue() const { return m_friendsValue; }
    QLabel* followedTitle() const { return m_followedTitle; }
    QLabel* followedValue() const { return m_followedValue; }
    QTextEdit* descriptionTextView() const { return m_description; }

    QSize sizeHint() const override { return {460, 250}; }

protected:
    void initView() override;

private:
    QLabel* m_memberSinceTitle = nullptr;
    QLabel* m_memberSinceValue = nullptr;
    QLabel* m_friendsTitle = nullptr;
    QLabel* m_friendsValue = nullptr;
    QLabel* m_followedTitle = nullptr;
    QLabel* m_followedValue = nullptr;
    QTextEdit* m_description = nullptr;
};

} // namespace qv
