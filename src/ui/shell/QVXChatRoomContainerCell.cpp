#include "ui/shell/QVXChatRoomContainerCell.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* plainLabel(QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

QVXChatRoomContainerCell::QVXChatRoomContainerCell(QWidget* parent)
    : QVXTableCellView(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(13, 3, 13, 3);
    column->setSpacing(2);
    // The date stands on the title line, so the message wraps over the row's whole width.
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    m_titleLabel = plainLabel(this, UIDefs::boldFontOfSize(16));
    top->addWidget(m_titleLabel, 1);
    m_dateLead = new QWidget(this);
    top->addWidget(m_dateLead);
    m_date = plainLabel(this, UIDefs::fontOfSize(14));
    top->addWidget(m_date);
    m_dateTrail = new QWidget(this);
    top->addWidget(m_dateTrail);
    m_badge = new QVXBadgeView(this);
    m_badge->setNumMax(kBadgeMax);
    m_badge->setColor(QVColors::red());
    top->addWidget(m_badge);
    column->addLayout(top);
    m_lastMessageLabel = plainLabel(this, UIDefs::fontOfSize(14));
    m_lastMessageLabel->setWordWrap(true);
    m_lastMessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_lastMessageLabel, 1);
}

QString QVXChatRoomContainerCell::dateText(const QDateTime& date, const QDateTime& now) {
    const QDateTime local = date.toLocalTime();
    const QLocale locale;
    if (local.date() == now.toLocalTime().date())
        return locale.toString(local.time(), QLocale::ShortFormat);
    return locale.toString(local.date(), QLocale::ShortFormat);
}

void QVXChatRoomContainerCell::setBackground(const QColor& color) {
    setAttribute(Qt::WA_StyledBackground, true);
    setObjectName(QStringLiteral("chatRoomCell"));
    setStyleSheet(QStringLiteral("#chatRoomCell { background: %1; }").arg(color.name()));
}

void QVXChatRoomContainerCell::fillWithChatroom(const ChatRoomPtr& room, const QDateTime& now) {
    m_chatroom = room;
    m_titleLabel->setText(room ? room->displayName().value_or(QString()) : QString());
    m_badge->setNumber(room ? room->nbUnreadMessages() : 0);
    const bool available = room && room->available();
    const QColor color = available ? QVColors::textOnBackground() : QVColors::outlineGrey();
    // A style sheet, so that the list holding the row cannot override the colour.
    for (QLabel* label : {m_titleLabel, m_lastMessageLabel, m_date}) {
        ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    }
    QString text;
    QString date;
    if (available && room->lastMessage()) {
        text = room->lastMessage()->body().value_or(QString());
        if (room->lastMessage()->date())
            date = dateText(*room->lastMessage()->date(), now);
    }
    m_lastMessageLabel->setText(text);
    m_date->setText(date);
    m_dateSpacing = date.isEmpty() ? 0 : 5;
    m_dateLead->setFixedWidth(m_dateSpacing);
    m_dateTrail->setFixedWidth(m_dateSpacing);
    // A room without message keeps its title line alone in its short row.
    m_lastMessageLabel->setVisible(!text.isEmpty());
}

} // namespace qv
