/*
 * Shows the player being viewed and the state of the deal: avatar, name, contract, a line with
 * declarer, tricks and score, and the tournament result if there is one. fill() copies all of it
 * from a GameTableLink and keeps no reference, so it has to be called again when the table
 * changes. setCompact() switches to a tighter form without the avatar, and heightFor() works out
 * the height either form needs from the items currently in use.
 */
#include "ui/table/QVXViewerInfo.h"

#include "model/BridgeHelper.h"
#include "model/BridgeUtils.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/GameTableLink.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

// The layout and heightFor() both take their margins and spacing from these constants, which keeps
// the computed height equal to what the layout uses.
constexpr QMargins kWholeMargins(12, 16, 12, 16);
constexpr QMargins kCompactMargins(12, 4, 12, 4);
constexpr int kWholeSpacing = 8;
constexpr int kCompactSpacing = 2;

} // namespace

QVXViewerInfo::QVXViewerInfo(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    m_column = column;
    column->setContentsMargins(kWholeMargins);
    column->setSpacing(kWholeSpacing);
    m_avatar = new QVXURLAvatarView(this);
    m_avatar->setFixedSize(72, 72);
    m_avatar->setClickable(false);
    m_avatar->setDisplayIcons(false);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    const auto label = [this, column] {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(UIDefs::fontOfSize(16));
        column->addWidget(l);
        return l;
    };
    // Each call also adds the label to the column, so the order of these statements is the order
    // on screen.
    m_pseudo = label();
    m_convention = label();
    m_contract = new BidViewX(this);
    m_contract->setFixedSize(48, 48);
    m_contract->setFlat(true);
    column->addWidget(m_contract, 0, Qt::AlignHCenter);
    m_resultLine = label();
    m_result = label();
    column->addStretch();
}

void QVXViewerInfo::setCompact(bool compact) {
    // Asking for the current mode again changes nothing, and the minimum height is not recomputed
    // either.
    if (m_compact == compact)
        return;
    m_compact = compact;
    m_avatar->setVisible(!compact);
    m_column->setContentsMargins(compact ? kCompactMargins : kWholeMargins);
    m_column->setSpacing(compact ? kCompactSpacing : kWholeSpacing);
    setMinimumHeight(heightFor(compact));
    updateGeometry();
}

// With the convention hidden and three labels 20 high, the whole form needs 32 for margins, 72 +
// 48 + 60 for the items and 4 * 8 between them, 244 in all. The compact form drops the avatar: 8 +
// 48 + 60 + 3 * 2 = 122.
int QVXViewerInfo::heightFor(bool compact) const {
    const QMargins margins = compact ? kCompactMargins : kWholeMargins;
    int height = margins.top() + margins.bottom();
    int items = 0;
    for (QWidget* item : {static_cast<QWidget*>(m_avatar), static_cast<QWidget*>(m_pseudo),
                          static_cast<QWidget*>(m_convention), static_cast<QWidget*>(m_contract),
                          static_cast<QWidget*>(m_resultLine), static_cast<QWidget*>(m_result)}) {
        // isHidden() tells whether the item itself was hidden, not whether it is on screen, so the
        // sum also works before the panel is shown. The avatar is exempt because setCompact()
        // hides it: the whole form's height must count it even while the panel is compact.
        if (item->isHidden() && item != m_avatar)
            continue;
        if (item == m_avatar && compact)
            continue;
        // A fixed size stands above the hint, as the layout takes it.
        height += std::max(item->sizeHint().height(), item->minimumHeight());
        ++items;
    }
    return height + std::max(0, items - 1) * (compact ? kCompactSpacing : kWholeSpacing);
}

// A declarer without a letter leaves its place blank; tricks and score still follow.
QString QVXViewerInfo::resultLine(qint64 declarer, const QString& tricks, qint64 score) {
    return Localization::format(
        QStringLiteral("%@   %@    %@"),
        {BridgeUtils::letterForPlayer(declarer).value_or(QString()), tricks, formatIntWithSign(score)});
}

void QVXViewerInfo::fill(const GameTableLink& link) {
    m_avatar->setPlayer(link.viewedPlayerID(), link.viewedPlayerHasAvatar());
    m_avatar->setConnected(link.viewedPlayerConnected());
    m_pseudo->setText(link.viewedPlayerPseudo());
    const DealPtr deal = link.deal();
    // Hidden on every fill, which also takes the row out of heightFor().
    m_convention->setVisible(false);
    // Without a deal or a contract, the picture and the line below it are left as they were.
    if (deal && deal->contract()) {
        m_contract->displayContract(*deal->contract());
        m_resultLine->setText(resultLine(deal->contract()->declarant(),
                                         BridgeHelper::GetStringForNbLev(link.Lev(), *deal->contract()),
                                         link.score()));
    }
    const std::optional<double> result = link.tournamentViewResult();
    m_result->setVisible(result.has_value());
    if (result) {
        // Without a tournament the ranking type falls back to 0.
        const qint64 type = link.tournament() ? link.tournament()->RankingType() : 0;
        QTextCharFormat format;
        format.setFont(m_result->font());
        format.setForeground(QVColors::textOnBackground());
        const AttributedText text = QVXHelper::attrStringForResult(*result, type, format, resultRatio(type));
        // Only the characters are used: font and colour on screen come from the label, not from
        // the format passed above.
        m_result->setText(text.text());
    }
}

} // namespace qv
