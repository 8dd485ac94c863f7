/*
 * Draws a single column of a ranking row. The constructor builds the widgets that the identifier
 * calls for and leaves the other pointers null; configureWithPlayer and setRowSelected then test
 * those pointers to know what to fill or recolour. The selection colour, the two colouring flags
 * and the viewer must be set before configureWithPlayer, because that call turns them into
 * m_highlight, which paintEvent fills behind the widgets.
 */
#include "ui/results/QVXRankingCell.h"

#include "model/NumberFormat.h"
#include "ui/kit/FlagViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/QVXUtils.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace qv {

namespace {

QString groupedOrEmpty(qint64 value) {
    return formatGroupedNumber(value);
}

} // namespace

QVXRankingCell::QVXRankingCell(const QString& identifier, QWidget* parent)
    : QWidget(parent)
    , m_identifier(identifier) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(8);
    if (identifier == kRank) {
        m_rank = makeLabel(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_rank);
    } else if (identifier == kAvatar) {
        m_avatar = new QVXURLAvatarView(QRect(0, 0, 36, 36), this);
        m_avatar->setFixedSize(36, 36);
        m_avatar->setDisplayIcons(false);
        layout->addWidget(m_avatar, 0, Qt::AlignCenter);
    } else if (identifier == kPseudo) {
        // A long pseudo ends in an ellipsis; the row, not the name, opens the player.
        auto* pseudo = new QVXPlayerPseudo(this);
        pseudo->setClickable(false);
        m_pseudo = makeLabel(Qt::AlignLeft | Qt::AlignVCenter, pseudo);
        layout->addWidget(m_pseudo);
    } else if (identifier == kNumber) {
        m_number = makeLabel(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_number);
    } else if (identifier == kPerf) {
        m_perf = makeLabel(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_perf);
    } else if (identifier == kNbPlayer) {
        m_nbPlayer = makeLabel(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(m_nbPlayer);
    } else if (identifier == kSerie) {
        // The series badge: the code in a rounded tag.
        m_serie = new QLabel(this);
        m_serie->setTextFormat(Qt::PlainText);
        m_serie->setAlignment(Qt::AlignCenter);
        m_serie->setFont(UIDefs::semiBoldFontOfSize(12));
        m_serie->setFixedSize(44, 22);
        m_serie->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 4px; }")
                                   .arg(QVColors::QVColorMainDarkBlueMedium().name()));
        // The stretch takes the free width, which pushes the fixed 44 by 22 badge to the right
        // edge of the column.
        layout->addStretch();
        layout->addWidget(m_serie, 0, Qt::AlignVCenter);
    } else if (identifier == kCountry) {
        m_flag = new FlagViewX(this);
        m_flag->setBorder(true);
        m_flag->setFixedSize(28, 20);
        m_country = makeLabel(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(m_flag, 0, Qt::AlignVCenter);
        layout->addWidget(m_country, 1);
    }
}

// A caller may pass a QLabel subclass, as the pseudo column does, to give it the same look. The
// text colour goes through the palette so that setRowSelected can later change it alone.
QLabel* QVXRankingCell::makeLabel(Qt::Alignment alignment, QLabel* label) {
    if (!label)
        label = new QLabel(this);
    // Pseudos and every other text from the server stay plain.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setFont(UIDefs::fontOfSize(14));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(pal);
    // Without this, a QLabel asks for at least the width of its text, and a long name would stop
    // the column from shrinking.
    label->setMinimumWidth(1);
    return label;
}

void QVXRankingCell::configureWithPlayer(const MainRankingPlayerPtr& player, QVRankings type, bool fullRow) {
    if (!player)
        return;
    if (m_rank) {
        // In the DUEL ranking, the row with player id -2 shows a blank rank instead of a number.
        const bool robotDuel = !fullRow && type == QVRankings::DUEL && player->playerID() == -2;
        m_rank->setText(robotDuel ? QString() : groupedOrEmpty(player->rank()));
    }
    if (m_pseudo)
        m_pseudo->setText(player->playerPseudo().value_or(QString()));
    if (m_avatar) {
        m_avatar->setPlayer(player->playerID(), player->avatarPresent());
        m_avatar->setConnected(player->connected());
        m_avatar->setCountryCode(player->countryCode());
    }
    if (fullRow) {
        if (m_serie) {
            m_serie->setText(player->serie().value_or(QString()));
            // Hiding the badge when there is no series avoids painting an empty coloured tag.
            m_serie->setVisible(player->serie().has_value());
        }
        if (m_flag)
            m_flag->setFlag(player->countryCode().value_or(QStringLiteral("00")));
        // The localized name comes first, then the raw code if no name is found, then an empty
        // text if the row has no code.
        if (m_country)
            m_country->setText(player->countryCode()
                                   ? QVXUtils::localizedCountryNameWithCountryCode(player->countryCode())
                                         .value_or(*player->countryCode())
                                   : QString());
        if (m_nbPlayer)
            m_nbPlayer->setText(groupedOrEmpty(player->nbPlayer()));
    } else if (m_number) {
        // Stays empty when the row has no value, so a reused cell does not keep the previous
        // number.
        QString text;
        if (const auto value = player->value()) {
            if (type == QVRankings::PERFORMANCE)
                text = formatPercent2(*value);
            else if (type == QVRankings::TBF || type == QVRankings::PBU || type == QVRankings::ACBL)
                text = formatGroupedDecimal2(*value);
            else
                text = formatGroupedNumber(*value);
        }
        m_number->setText(text);
    }
    // Stands outside the fullRow branches because both COUNTRY, a full row, and PERFORMANCE, a
    // plain one, use this column.
    if (m_perf)
        m_perf->setText(player->value() ? formatPercent2(*player->value()) : QString());

    // A reused cell must not keep the previous row's highlight.
    m_highlight.reset();
    if (m_viewer.playerID) {
        // The player test wins when both flags are on, so the country test needs
        // m_colorWithPlayerID off.
        if (m_colorWithPlayerID) {
            if (*m_viewer.playerID == player->playerID())
                m_highlight = m_selectionColor;
        } else if (m_colorWithCountryCode) {
            if (player->countryCode() && *player->countryCode() == m_viewer.countryCode)
                m_highlight = m_selectionColor;
        }
    }
    update();
}

void QVXRankingCell::setRowSelected(bool selected) {
    const QColor color = selected ? QColor(Qt::white) : QVColors::textOnBackground();
    // The series badge is left out: its stylesheet already gives it white text on its own
    // background.
    for (QLabel* label : {m_rank, m_pseudo, m_number, m_country, m_nbPlayer, m_perf}) {
        if (!label)
            continue;
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, color);
        label->setPalette(pal);
    }
}

void QVXRankingCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Filled first, so that the separator line stays visible on a highlighted row.
    if (m_highlight)
        p.fillRect(rect(), *m_highlight);
    p.setPen(QVColors::QVColorLightGrey());
    p.drawLine(rect().bottomLeft(), rect().bottomRight());
}

QSize QVXRankingCell::sizeHint() const {
    // The height of 50 matches the default row height that the rankings screen gives its table.
    return {m_identifier == kCountry ? 200 : 80, 50};
}

} // namespace qv
