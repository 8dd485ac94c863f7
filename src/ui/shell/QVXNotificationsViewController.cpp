/*
 * Turns the message manager's notifications into list rows, one kind for messages with a web page
 * and another for the rest. A new list comes in through update() or a notification observer, is
 * kept in m_messages, and then passes through reloadData() and setMessageRead(). reloadData()
 * builds the rows anew, while fitRows() changes nothing but heights after a resize or when a page
 * reports its size. An unset m_messages means that no list is known, which differs from a known
 * but empty one; m_loading decides whether the placeholder may show in either case.
 */
#include "ui/shell/QVXNotificationsViewController.h"

#include "model/EnvInfo.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/Navigator.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/NoticeArt.h"
#include "ui/shell/NotifWebCell.h"
#include "ui/shell/TableViewCell.h"
#include "ui/shell/TransparentTableView.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace qv {

QVXNotificationsViewController::QVXNotificationsViewController(QWidget* parent)
    : QVXViewController(parent) {
    // Runs in this constructor's body, where virtual calls reach this class's overrides and never
    // those of a deriving class.
    loadViewIfNeeded();
}

QVXNotificationsViewController::~QVXNotificationsViewController() {
    // The observers' callbacks capture this, so they must be gone before the object is.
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
    // A rich body wins whenever it is set, even if it is empty; the plain body is used when there
    // is no rich one at all.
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

// Compares calendar days in local time, not elapsed hours: a message of 4 March 23:50 seen at
// 00:10 on 5 March already shows "Mar 04". The french flag sets the order of day and month, while
// the month's name comes from the system locale.
QString QVXNotificationsViewController::dateString(const QDateTime& date, const QDateTime& now, bool french) {
    const QDateTime local = date.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return local.toString(QStringLiteral("HH:mm"));
    return QLocale::system().toString(local, french ? QStringLiteral("dd MMM") : QStringLiteral("MMM dd"));
}

void QVXNotificationsViewController::initView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new TransparentTableView(this);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_table);
    connect(m_table, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { clickRow(m_table->row(item)); });

    m_placeholder = new NoResultViewX(this);
    m_placeholder->message()->setText(L(QStringLiteral("No messages...")));
    m_placeholder->setColor(QVColors::QVColorMainRedLight());
    m_placeholder->hide();

    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Updates for other conversations are ignored, as is one without an ID, which reads as 0. An
    // update for -1 that lacks its messages yields an empty list and so brings up the placeholder.
    center.addObserver(kNotifupdatedMessageForID, this, [this](const Notification& n) {
        if (n.userInfo.value(QStringLiteral("ID")).toLongLong() != -1)
            return;
        replaceMessages(n.userInfo.value(QStringLiteral("messages")).value<QList<QVMessagePtr>>());
    });
    center.addObserver(kNotifSystemMessageReceived, this, [this](const Notification&) {
        replaceMessages(QVMessageManager::sharedManager().notifications());
    });
    // The observers above are registered before update() runs, so a notification posted during its
    // request is not missed.
    shouldSetMessageRead = true;
    update();
}

// Requests the list when the manager holds none, then reads it again at once. If it is still
// unset, the screen counts as loading and stays blank until an observer delivers a list.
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
    // Loading ends even when the new value is unset, so the placeholder appears then.
    m_loading = false;
    reloadData();
    setMessageRead();
}

void QVXNotificationsViewController::setMessageRead() {
    // A hidden screen marks nothing read, which covers the update() made during construction.
    if (!shouldSetMessageRead || !isVisible() || !m_messages || m_messages->isEmpty())
        return;
    QVMessageManager::sharedManager().setNotificationsRead([](bool, const ErrorPtr&) {});
}

void QVXNotificationsViewController::reloadData() {
    if (!m_table)
        return;
    // Rows are thrown away and built again, so each call also loads the web pages anew; use
    // fitRows() when just the sizes change.
    m_table->clear();
    const bool empty = !m_messages || m_messages->isEmpty();
    m_placeholder->setVisible(empty && !m_loading);
    m_placeholder->setGeometry(rect());
    m_placeholder->raise();
    if (!m_messages)
        return;
    const int width = m_table->viewport()->width();
    // Taken once, so that all rows are dated against the same day even if midnight passes
    // meanwhile.
    const QDateTime now = QDateTime::currentDateTime();
    const bool french = EnvInfo::getCountryCode() == QLatin1String("FR");
    for (const QVMessagePtr& message : *m_messages) {
        if (!message)
            continue;
        const AttributedText text = textForMessage(*message);
        QPixmap icon;
        if (const auto named = message->icon(Navigator::current(), std::nullopt);
            named && !named->imageName.isEmpty())
            icon = NoticeArt::named(named->imageName, QSizeF(28, 28));
        const QString date =
            message->receptionDate() ? dateString(*message->receptionDate(), now, french) : QString();
        QWidget* row = nullptr;
        if (const auto page = webPageOf(*message)) {
            auto* cell = new NotifWebCell;
            cell->setText(text);
            cell->setBand(QVMessage::colorForCategory(message->category()));
            cell->setIcon(icon);
            cell->setDate(date);
            cell->load(*page);
            // The page's height is not known yet; the row starts at its text's height below and
            // grows when this signal arrives.
            connect(cell, &NotifWebCell::pageHeightChanged, this, &QVXNotificationsViewController::fitRows);
            row = cell;
        } else {
            auto* cell = new TableViewCell;
            cell->setText(text);
            std::optional<QColor> band;
            if (message->titleBackgroundColor())
                band = QVColors::fromHex(*message->titleBackgroundColor());
            // The message's own band colour goes first, and the category's colour fills in when
            // there is none.
            cell->setBand(band.value_or(QVMessage::colorForCategory(message->category())));
            cell->setIcon(icon);
            cell->setShowArrow(message->hasAction());
            cell->setDate(date);
            row = cell;
        }
        auto* item = new QListWidgetItem(m_table);
        item->setSizeHint(QSize(width, TableViewCell::heightFor(text, width)));
        m_table->setItemWidget(item, row);
    }
}

// An address with another scheme, such as mailto, gives no page, so reloadData() makes a plain
// text row for it.
std::optional<QUrl> QVXNotificationsViewController::webPageOf(const QVMessage& message) {
    const auto url = message.getShortURL();
    if (!url)
        return std::nullopt;
    const QString scheme = url->scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

void QVXNotificationsViewController::fitRows() {
    if (!m_table)
        return;
    // Heights follow the width; the rows themselves stay, so their pages are not loaded again.
    const int width = m_table->viewport()->width();
    for (int i = 0; i < m_table->count(); ++i) {
        QListWidgetItem* item = m_table->item(i);
        QWidget* row = m_table->itemWidget(item);
        const AttributedText* text = nullptr;
        int pageHeight = 0;
        if (auto* cell = qobject_cast<TableViewCell*>(row)) {
            text = &cell->text();
        } else if (auto* web = qobject_cast<NotifWebCell*>(row)) {
            text = &web->text();
            // The whole page, as far as the list has room: a longer one scrolls in its row.
            pageHeight = qMin(web->heightForPage(), m_table->viewport()->height());
        }
        // The taller of text and page wins. In a viewport 500 high, a text of 90 with a page of
        // 900 gives a row of 500; with a page of 60 the row keeps its 90.
        if (text)
            item->setSizeHint(QSize(width, qMax(TableViewCell::heightFor(*text, width), pageHeight)));
    }
    m_placeholder->setGeometry(rect());
}

void QVXNotificationsViewController::clickRow(int row) {
    if (!m_messages || row < 0 || row >= m_messages->size())
        return;
    // Copied out of the list, so the pointer used below does not refer into m_messages if the
    // action leads to a new list.
    const QVMessagePtr message = m_messages->at(row);
    Navigator* navigator = QVCore::sharedCore().navigator();
    if (message && navigator)
        message->performAction(*navigator);
}

void QVXNotificationsViewController::viewWillAppear() {
    // Rebuilding also renews the dates: a row that showed 18:30 yesterday now shows its day.
    reloadData();
}

void QVXNotificationsViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    fitRows();
}

} // namespace qv
