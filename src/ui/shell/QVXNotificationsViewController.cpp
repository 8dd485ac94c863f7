#include "ui/shell/QVXNotificationsViewController.h"

#include "model/EnvInfo.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/Navigator.h"
#include "session/QVMessageManager.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/ShellArt.h"
#include "ui/shell/TableViewCell.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

QVXNotificationsViewController::QVXNotificationsViewController(QWidget* parent)
    : QVXViewController(parent) {
    loadViewIfNeeded();
}

QVXNotificationsViewController::~QVXNotificationsViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

QFont QVXNotificationsViewController::messageTitleFont() {
    return UIDefs::boldFontOfSize(18);
}

QFont QVXNotificationsViewController::messageFont() {
    return UIDefs::fontOfSize(14);
}

AttributedText QVXNotificationsViewController::textForMessage(const QVMessage& message) {
    const QColor color = QVColors::textOnBackground();
    AttributedText text;
    if (message.title()) {
        QTextCharFormat title;
        title.setFont(messageTitleFont());
        title.setForeground(color);
        text.append(*message.title() + QStringLiteral("\n\n"), title);
    }
    QString body = message.richBody().value_or(message.body().value_or(QString()));
    if (message.actionText() && !message.actionText()->isEmpty())
        body += QLatin1Char('\n') + *message.actionText();
    // Server markup is read by the kit into formats only; nothing of it is loaded or run.
    if (!body.isEmpty())
        text.append(AttributedText::fromNotifString(body, messageFont().pixelSize(), color));
    QTextCharFormat foreground;
    foreground.setForeground(color);
    text.addFormat(foreground);
    return text;
}

QString QVXNotificationsViewController::dateString(const QDateTime& date, const QDateTime& now, bool french) {
    const QDateTime local = date.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return local.toString(QStringLiteral("HH:mm"));
    return QLocale::system().toString(local, french ? QStringLiteral("dd MMM") : QStringLiteral("MMM dd"));
}

void QVXNotificationsViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QListWidget(this);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
    layout->addWidget(m_table);
    connect(m_table, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { clickRow(m_table->row(item)); });

    m_placeholder = new NoResultViewX(this);
    m_placeholder->message()->setText(L(QStringLiteral("No messages...")));
    m_placeholder->setColor(QVColors::QVColorMainRedLight());
    m_placeholder->hide();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(QStringLiteral("kNotifupdatedMessageForID"), this, [this](const Notification& n) {
        if (n.userInfo.value(QStringLiteral("ID")).toLongLong() != -1)
            return;
        replaceMessages(n.userInfo.value(QStringLiteral("messages")).value<QList<QVMessagePtr>>());
    });
    center.addObserver(QStringLiteral("kNotifSystemMessageReceived"), this, [this](const Notification&) {
        replaceMessages(QVMessageManager::sharedManager().notifications());
    });
    shouldSetMessageRead = true;
    update();
}

void QVXNotificationsViewController::update() {
    QVMessageManager& manager = QVMessageManager::sharedManager();
    if (!manager.notifications())
        manager.updateNotifications();
    m_messages = manager.notifications();
    m_loading = !m_messages.has_value();
    reloadData();
    setMessageRead();
}

void QVXNotificationsViewController::replaceMessages(const std::optional<QList<QVMessagePtr>>& messages) {
    m_messages = messages;
    m_loading = false;
    reloadData();
    setMessageRead();
}

void QVXNotificationsViewController::setMessageRead() {
    if (!shouldSetMessageRead || !isVisible() || !m_messages || m_messages->isEmpty())
        return;
    QVMessageManager::sharedManager().setNotificationsRead([](bool, const ErrorPtr&) {});
}

void QVXNotificationsViewController::reloadData() {
    if (!m_table)
        return;
    m_table->clear();
    const bool empty = !m_messages || m_messages->isEmpty();
    m_placeholder->setVisible(empty && !m_loading);
    m_placeholder->setGeometry(rect());
    m_placeholder->raise();
    if (!m_messages)
        return;
    const int width = m_table->viewport()->width();
    const QDateTime now = QDateTime::currentDateTime();
    const bool french = EnvInfo::getCountryCode() == QLatin1String("FR");
    for (const QVMessagePtr& message : *m_messages) {
        if (!message)
            continue;
        auto* cell = new TableViewCell;
        const AttributedText text = textForMessage(*message);
        cell->setText(text);
        std::optional<QColor> band;
        if (message->titleBackgroundColor())
            band = QVColors::fromHex(*message->titleBackgroundColor());
        cell->setBand(band.value_or(QVMessage::colorForCategory(message->category())));
        if (const auto icon = message->icon(Navigator::current()); icon && !icon->imageName.isEmpty())
            cell->setIcon(ShellArt::named(icon->imageName, QSizeF(28, 28)));
        cell->setShowArrow(message->hasAction());
        if (message->receptionDate())
            cell->setDate(dateString(*message->receptionDate(), now, french));
        auto* item = new QListWidgetItem(m_table);
        item->setSizeHint(QSize(width, TableViewCell::heightFor(text, width)));
        m_table->setItemWidget(item, cell);
    }
}

void QVXNotificationsViewController::clickRow(int row) {
    if (!m_messages || row < 0 || row >= m_messages->size())
        return;
    const QVMessagePtr message = m_messages->at(row);
    if (message)
        message->performAction();
}

void QVXNotificationsViewController::viewWillAppear() {
    reloadData();
}

void QVXNotificationsViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    reloadData();
}

} // namespace qv
