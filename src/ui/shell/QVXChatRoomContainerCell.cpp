#include "ui/shell/QVXChatRoomContainerCell.h"

#include "chat/QVChatController.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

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
    // The title has its line to itself but for the badge: in the narrow list beside the menu a
    // room's name and a time do not both fit on one line.
    m_titleLine = new QHBoxLayout;
    m_titleLine->setSpacing(0);
    m_titleLabel = new ElidedLabel(this);
    m_titleLabel->setFont(UIDefs::boldFontOfSize(16));
    m_titleLine->addWidget(m_titleLabel, 1);
    m_badge = new QVXBadgeView(this);
    m_badge->setNumMax(kBadgeMax);
    m_badge->setColor(QVColors::red());
    m_titleLine->addWidget(m_badge);
    column->addLayout(m_titleLine);
    m_messageLine = new QHBoxLayout;
    m_messageLine->setSpacing(0);
    m_lastMessageLabel = plainLabel(this, UIDefs::fontOfSize(14));
    m_lastMessageLabel->setWordWrap(true);
    m_lastMessageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageLine->addWidget(m_lastMessageLabel, 1);
    column->addLayout(m_messageLine, 1);
    m_dateLead = new QWidget(this);
    m_date = plainLabel(this, dateFont());
    m_dateTrail = new QWidget(this);
    placeDate(m_messageLine);
}

QFont QVXChatRoomContainerCell::dateFont() {
    return UIDefs::fontOfSize(14);
}

QString QVXChatRoomContainerCell::shownDate(const ChatRoom& room, const QDateTime& now) {
    if (!room.available() || !room.lastMessage() || !room.lastMessage()->date())
        return {};
    return dateText(*room.lastMessage()->date(), now);
}

qreal QVXChatRoomContainerCell::dateRoomBesideMessage(const ChatRoom& room, const QDateTime& now) {
    const QString date = shownDate(room, now);
    if (date.isEmpty() || !room.lastMessage()->body() || room.lastMessage()->body()->isEmpty())
        return 0;
    return dateWidth(date) + 2 * kDateSpacing;
}

int QVXChatRoomContainerCell::dateWidth(const QString& date) {
    // A point more than the advance, so that the last figure's edge is never cut.
    return date.isEmpty() ? 0 : QFontMetrics(dateFont()).horizontalAdvance(date) + 1;
}

void QVXChatRoomContainerCell::placeDate(QHBoxLayout* line) {
    for (QWidget* piece : {m_dateLead, static_cast<QWidget*>(m_date), m_dateTrail}) {
        m_titleLine->removeWidget(piece);
        m_messageLine->removeWidget(piece);
    }
    // Beside the message, or before the badge when there is no message line.
    const bool title = line == m_titleLine;
    m_date->setAlignment(Qt::AlignRight | (title ? Qt::AlignVCenter : Qt::AlignTop));
    const int at = title ? 1 : line->count();
    line->insertWidget(at, m_dateTrail);
    line->insertWidget(at, m_date);
    line->insertWidget(at, m_dateLead);
}

QString QVXChatRoomContainerCell::dateText(const QDateTime& date, const QDateTime& now) {
    const QDateTime local = date.toLocalTime();
    const QLocale locale;
    if (local.date() == now.toLocalTime().date())
        return QVChatController::timeText(local.time(), locale);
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
    for (QLabel* label : {static_cast<QLabel*>(m_titleLabel), m_lastMessageLabel, m_date}) {
        ViewUtils::setPaletteColor(label, QPalette::WindowText, color);
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    }
    QString text;
    if (available && room->lastMessage())
        text = room->lastMessage()->body().value_or(QString());
    const QString date = room ? shownDate(*room, now) : QString();
    m_messageText = text;
    m_lastMessageLabel->setText(text);
    m_date->setText(date);
    // The width the row's height was worked out with.
    m_date->setFixedWidth(dateWidth(date));
    m_dateSpacing = date.isEmpty() ? 0 : kDateSpacing;
    m_dateLead->setFixedWidth(m_dateSpacing);
    m_dateTrail->setFixedWidth(m_dateSpacing);
    // A room without message keeps its title line alone in its short row, a date beside it.
    m_lastMessageLabel->setVisible(!text.isEmpty());
    placeDate(text.isEmpty() ? m_titleLine : m_messageLine);
    fitMessage();
}

void QVXChatRoomContainerCell::resizeEvent(QResizeEvent* event) {
    QVXTableCellView::resizeEvent(event);
    fitMessage();
}

void QVXChatRoomContainerCell::showEvent(QShowEvent* event) {
    QVXTableCellView::showEvent(event);
    fitMessage();
}

void QVXChatRoomContainerCell::fitMessage() {
    // A row not on screen has no width to fit to yet; it fits once shown.
    if (m_messageText.isEmpty() || !isVisible())
        return;
    layout()->activate();
    // The row is no higher than its rule allows: a message longer than that ends its last whole
    // line in an ellipsis instead of showing half a line.
    const QFontMetrics metrics(m_lastMessageLabel->font());
    const int width = m_lastMessageLabel->contentsRect().width();
    const int room = height() - layout()->contentsMargins().bottom() - m_lastMessageLabel->y();
    const int lines = std::max(1, room / metrics.lineSpacing());
    QString shown = m_messageText;
    QTextLayout text(m_messageText, m_lastMessageLabel->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setTextOption(option);
    text.beginLayout();
    for (int n = 1;; ++n) {
        QTextLine line = text.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (n == lines) {
            const qsizetype start = line.textStart();
            if (start + line.textLength() < m_messageText.size())
                shown = m_messageText.left(start) +
                        metrics.elidedText(m_messageText.mid(start), Qt::ElideRight, width);
            break;
        }
    }
    text.endLayout();
    if (m_lastMessageLabel->text() != shown)
        m_lastMessageLabel->setText(shown);
}

} // namespace qv
