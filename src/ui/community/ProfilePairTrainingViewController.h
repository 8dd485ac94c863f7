#pragma once

#include "ui/community/ProfileBlockViewController.h"

class QLabel;

namespace qv {

class QVXRoundedButton;

// The partner-training block: invite the player, join his invitation or resume the deal under way.
class ProfilePairTrainingViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    static inline const QString kClassName = QStringLiteral("ProfilePairTrainingViewController");

    explicit ProfilePairTrainingViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    void updateBlock(const QVQuaPlayerPtr& player) override;
    // By the button's tag: 1 invite, 2 resume, 3 join.
    void onAction();

    QLabel* label() const { return m_label; }
    QVXRoundedButton* btn() const { return m_btn; }
    int btnTag() const { return m_tag; }

    QSize sizeHint() const override { return {940, 110}; }

protected:
    void initView() override;

private:
    QLabel* m_label = nullptr;
    QVXRoundedButton* m_btn = nullptr;
    int m_tag = 0;
};

} // namespace qv
