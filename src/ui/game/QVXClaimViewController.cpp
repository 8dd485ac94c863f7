/*
 * Builds the claim dialog, a title over one button for each number of tricks from 0 to the
 * remaining ones and a red Cancel at the bottom, and turns a click into a claim at the game table.
 * The setters must run before initView, which computes the rows, the labels and the fixed height
 * once from their values. A claim of all tricks goes to the table at once, a smaller one after a
 * confirmation.
 */
#include "ui/game/QVXClaimViewController.h"

#include "platform/Localization.h"
#include "shell/ClaimText.h"
#include "ui/game/GameViewControllerX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/table/HandDisplay.h"

#include <QLabel>

namespace qv {

QVXClaimViewController::QVXClaimViewController(QWidget* parent)
    : QVXViewController(parent) {}

GameViewControllerX* QVXClaimViewController::gameViewController() const {
    return m_gameViewController;
}

void QVXClaimViewController::setGameViewController(GameViewControllerX* table) {
    m_gameViewController = table;
}

// Without a deal this is false, and the buttons then count up from 0.
bool QVXClaimViewController::declaring() const {
    return m_deal && m_deal->playerIsInDeclaringTeam(m_playerOnTable);
}

// With 5 tricks left, tag 0 claims 5 and tag 5 claims 0 for the declaring side; for the other side
// the tag is the number itself.
qint64 QVXClaimViewController::tricksForTag(qint64 tag) const {
    return declaring() ? m_numRemainingTrick - tag : tag;
}

void QVXClaimViewController::initView() {
    const int n = int(m_numRemainingTrick);
    const int height = int(viewHeight());
    setFixedSize(250, height);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    // The frames are the dialog's own numbers, counted from the top.
    m_title = new QLabel(L(QStringLiteral("HowManyTrickToClaim")), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(UIDefs::fontOfSize(18));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_title->setPalette(titlePalette);
    m_title->setGeometry(3, 3, 244, 50);

    // Rows 0 to n claim and row n + 1 cancels. With n = 3 Cancel is row 4, from y = 222 to 262,
    // inside the view height of 43 x 5 + 50 = 265.
    for (int i = 0; i <= n + 1; ++i) {
        auto* button = new QVXRoundedButton(this);
        button->setCommon(true);
        button->setTitleColor(Qt::white);
        button->setFont(UIDefs::fontOfSize(16));
        button->setGeometry(3, 50 + 43 * i, 244, 40);
        if (i == n + 1) {
            button->setTitle(L(QStringLiteral("Cancel")));
            button->setColor(QVColors::red());
            connect(button, &QAbstractButton::clicked, this, [this] { onCancel(); });
        } else {
            button->setTitle(ClaimText::stringForClaimTrick(tricksForTag(i), m_deal, declaring()));
            button->setColor(QVColors::orange());
            connect(button, &QAbstractButton::clicked, this, [this, i] { buttonClicked(i); });
        }
        m_buttons.append(button);
    }
}

void QVXClaimViewController::buttonClicked(qint64 tag) {
    // The deal is asked again at the click, and the tag is converted with its answer.
    const qint64 remaining = m_deal ? m_deal->numberOfRemainingTrick() : 0;
    const qint64 tricks = declaring() ? remaining - tag : tag;
    // Held weakly, because the answer to the question below comes later and the table may have
    // gone by then.
    QPointer<GameViewControllerX> table = m_gameViewController;
    // With 5 left on the declaring side, tag 0 claims 5 and needs no question, while tag 2 claims
    // 3 and asks first.
    if (tricks >= remaining) {
        if (table)
            table->claimTricks(tricks);
        return;
    }
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), Localization::format(L(QStringLiteral("claimConfirm")), {tricks}),
        L(QStringLiteral("Yes")), L(QStringLiteral("No")),
        [table, tricks] {
            if (table)
                table->claimTricks(tricks);
        },
        {});
}

void QVXClaimViewController::onCancel() {
    QVXPopupManager::sharedManager().closePopup();
}

} // namespace qv
