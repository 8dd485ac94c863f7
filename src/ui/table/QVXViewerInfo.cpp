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

namespace qv {

QVXViewerInfo::QVXViewerInfo(QWidget* parent)
    : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(8);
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
    m_convention->setVisible(false);
    if (deal && deal->contract()) {
        m_contract->displayContract(*deal->contract());
        m_resultLine->setText(resultLine(deal->contract()->declarant(),
                                         BridgeHelper::GetStringForNbLev(link.Lev(), *deal->contract()),
                                         link.score()));
    }
    const std::optional<double> result = link.tournamentViewResult();
    m_result->setVisible(result.has_value());
    if (result) {
        const qint64 type = link.tournament() ? link.tournament()->RankingType() : 0;
        QTextCharFormat format;
        format.setFont(m_result->font());
        format.setForeground(QVColors::textOnBackground());
        const AttributedText text = QVXHelper::attrStringForResult(*result, type, format, resultRatio(type));
        m_result->setText(text.text());
    }
}

} // namespace qv
