/*
 * Declares the block that names a player's two convention profiles, each on a line with a caption
 * label and a value label.
 */
#pragma once

#include "ui/community/ProfileBlockViewController.h"

class QLabel;

namespace qv {

// The conventions block: the names of the player's bidding and card-play profiles from the
// client's catalogue.
class ProfileConventionViewController : public ProfileBlockViewController {
    Q_OBJECT
public:
    static inline const QString kClassName = QStringLiteral("ProfileConventionViewController");

    explicit ProfileConventionViewController(QWidget* parent = nullptr);

    void setupBlock(QVXPlayerProfileViewController* page) override;
    void updateBlock(const QVQuaPlayerPtr& player) override;

    // In both pairs label 1 is the fixed caption, set in setupBlock, and label 2 is the value,
    // written by updateBlock.
    QLabel* bidsConventionsLabel1() const { return m_bidsLabel1; }
    QLabel* bidsConventionsLabel2() const { return m_bidsLabel2; }
    QLabel* cardsConventionsLabel1() const { return m_cardsLabel1; }
    QLabel* cardsConventionsLabel2() const { return m_cardsLabel2; }

    QSize sizeHint() const override { return {460, 180}; }

protected:
    void initView() override;

private:
    // These are created in initView and are null before it; the getters return them as they are.
    QWidget* m_separator1 = nullptr;
    QLabel* m_bidsLabel1 = nullptr;
    QLabel* m_bidsLabel2 = nullptr;
    QLabel* m_cardsLabel1 = nullptr;
    QLabel* m_cardsLabel2 = nullptr;
};

} // namespace qv
