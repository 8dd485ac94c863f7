/*
 * Builds the side menu as a list of typed rows and turns a click into a call on the main screen. A
 * selected row goes through the check for unsaved team changes, then its handler runs, and the
 * list drops its selection while m_selectedRowIndex keeps the mark. The cells hold no state of
 * their own: session notifications queue a rebuild that reads names, counts and the mark afresh.
 * Type 0 stands for a section header, and the other types are the numbers callers pass to select
 * or mark a row.
 */
#include "ui/shell/QVXMainMenuViewController.h"

#include "model/NumberFormat.h"
#include "platform/AppInfo.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/TableTournament.h"
#include "server/CoreServer.h"
#include "server/QVPrivileges.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "session/QVMessageManager.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXBadgeView.h"
#include "ui/kit/QVXURLAvatarView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/UINotifications.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXMenuTableCellView.h"
#include "ui/shell/QVXMenuTableHeaderCellView.h"
#include "ui/shell/ShellArt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr QSize kMenuClickArea(230, 70);

// The main screen holding the menu, else the window's.
QVXMainViewController* mainFor(const QWidget* widget) {
    // The search starts at the parent, so the widget itself is not considered. The result can be
    // null when neither the parents nor the window give a main screen, and callers test for it.
    for (QObject* o = widget ? widget->parent() : nullptr; o; o = o->parent())
        if (auto* main = qobject_cast<QVXMainViewController*>(o))
            return main;
    return qobject_cast<QVXMainViewController*>(QVXMainWindowController::vController());
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

QVXMainMenuViewController::QVXMainMenuViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The observers added in viewWillAppear capture this, so they must be gone before the object is.
QVXMainMenuViewController::~QVXMainMenuViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QVXMainMenuViewController::initView() {
    m_selectedRowIndex = -1;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);

    auto* title = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(title);
    titleLayout->setContentsMargins(20, 22, 20, 12);
    m_menuLabel = new QLabel(L(QStringLiteral("Menu")), title);
    m_menuLabel->setFont(UIDefs::fontOfSize(22));
    setTextColor(m_menuLabel, Qt::white);
    titleLayout->addWidget(m_menuLabel);
    layout->addWidget(title);
    // The developer pages open from a click on the title line.
    m_clickView = new QVXClickView(title);
    // The click view is in no layout, so it needs this explicit size and stays at the top left of
    // the title line. It gets a handler only with the serverChange privilege.
    m_clickView->resize(kMenuClickArea);

    m_table = new QListWidget(this);
    m_table->setTabKeyNavigation(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without focus the list takes no key presses, so arrow keys cannot change the row and start
    // its action.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; border: none; }"
                       "QListWidget::item { padding: 0px; border: none; }"
                       "QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 50);"
                       " border-radius: 3px; min-height: 30px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // The list and its viewport stay transparent so that the dark fill from paintEvent shows
    // behind the rows.
    m_table->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_table, 1);

    m_versionLabel = new QLabel(this);
    m_versionLabel->setFont(UIDefs::fontOfSize(12));
    m_versionLabel->setTextFormat(Qt::PlainText);
    m_versionLabel->setContentsMargins(20, 6, 10, 0);
    setTextColor(m_versionLabel, QVColors::lightBackground());
    m_serverLabel = new QLabel(this);
    m_serverLabel->setFont(UIDefs::fontOfSize(10));
    m_serverLabel->setTextFormat(Qt::PlainText);
    m_serverLabel->setContentsMargins(20, 2, 10, 0);
    setTextColor(m_serverLabel, Qt::white);
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_serverLabel);

    const QString version = AppInfo::shortVersion();
    if (QVPrivileges::sharedPrivileges().serverChange()) {
        m_clickView->setHandler([] { QVXMainWindowController::wController().showAdmin(); });
        // "<version>.<build> - <name>", each part only when the bundle has it.
        const QString build = AppInfo::value(QStringLiteral("QVBuildNumber")).toString();
        const QString name = AppInfo::value(QStringLiteral("QVName")).toString();
        // For example version 4.2, build 17 and name Test give "4.2.17 - Test"; without a build it
        // is "4.2 - Test".
        QString text = version;
        if (!build.isEmpty())
            text += u'.' + build;
        if (!name.isEmpty())
            text += QStringLiteral(" - ") + name;
        m_versionLabel->setText(text);
        updateServer();
    } else {
        m_versionLabel->setText(version);
        m_serverLabel->clear();
    }

    heightCell = 55;
    heightSection = 65;
    separatorLeftMargin = 0;
    separatorRightMargin = 0;
    // The items must exist before reloadData, which makes one list row for each of them.
    buildItems();
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            &QVXMainMenuViewController::tableViewSelectionDidChange);
    reloadData();
}

void QVXMainMenuViewController::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QVColors::darkBackground());
}

void QVXMainMenuViewController::buildItems() {
    m_items.clear();
    const QPointer<QVXMainMenuViewController> self(this);
    // The main screen is looked up when the row is run, not when the menu is built, so a menu that
    // was moved to another parent still finds the right one. If the menu or the main screen is
    // gone, the action does nothing.
    const auto onMain = [self](std::function<void(QVXMainViewController&)> action) {
        return [self, action] {
            if (QVXMainViewController* main = self ? mainFor(self) : nullptr)
                action(*main);
        };
    };
    const auto item = [this](int type, const char* key, const char* image, std::function<void()> handler,
                             std::function<qint64()> badge = {}) {
        m_items.append(
            {type, L(QLatin1String(key)), QLatin1String(image), std::move(handler), std::move(badge)});
    };
    item(1, "Home", "mac_home", onMain([](QVXMainViewController& m) { m.showHome(false); }));
    item(3, "Community", "mac_communaute", onMain([](QVXMainViewController& m) { m.showCommunity(); }));
    // Type 0 makes a header, which has neither image nor handler.
    item(0, "myQuavindel", "", {});
    item(6, "MyAccount", "mac_cpt-profil", onMain([](QVXMainViewController& m) { m.showAccount(); }));
    // A negative request count is raised to 0, which hides the badge.
    item(2, "friends", "mac_amis", onMain([](QVXMainViewController& m) { m.showFriends(); }),
         [] { return qMax<qint64>(0, QVCore::sharedCore().players().numberOfFriendRequest()); });
    item(4, "push message", "mac_messages", onMain([](QVXMainViewController& m) { m.showChat(); }), [] {
        // There may be no context yet; the count is then 0 and no badge shows.
        const ContextInfoPtr context = QVCore::sharedCore().contextInfo();
        return context ? context->nbNewMessage() : qint64(0);
    });
    item(5, "communiques", "mac_notif", onMain([](QVXMainViewController& m) { m.showNotif(); }),
         [] { return QVMessageManager::sharedManager().numUnreadNotifications(); });
    item(7, "Settings", "mac_compte", onMain([](QVXMainViewController& m) { m.showSettings(1); }));
    item(0, "menuQuestions", "", {});
    item(9, "helpGuide", "mac_aide", onMain([](QVXMainViewController& m) { m.showHelp(); }));
    item(10, "ContactUs", "mac_contact", onMain([](QVXMainViewController& m) { m.showContactUs(); }));
    // The privilege is read while the items are built, so a later change shows only after another
    // build.
    if (QVPrivileges::sharedPrivileges().stats())
        item(11, "Stats", "mac_entrainement", onMain([](QVXMainViewController& m) { m.showStats(); }));
}

// Gives 0 for an unknown type, which is also the row of Home, so a caller that must tell them
// apart compares the type at that row again. Type 2, for example, is found at row 4, after Home,
// Community, a header and MyAccount.
int QVXMainMenuViewController::rowOfType(int type) const {
    for (int row = int(m_items.size()) - 1; row >= 0; --row)
        if (m_items.at(row).type == type)
            return row;
    return 0;
}

QWidget* QVXMainMenuViewController::cellAt(int row) const {
    if (!m_table || row < 0 || row >= m_table->count())
        return nullptr;
    return m_table->itemWidget(m_table->item(row));
}

// A header gets heightSection and other rows heightCell, so 65 and 55 with the values from
// initView; a row out of range gets 0.
int QVXMainMenuViewController::heightOfRow(int row) const {
    if (row < 0 || row >= m_items.size())
        return 0;
    return int(m_items.at(row).type == 0 ? heightSection : heightCell);
}

// Selects the row as a click would: the selection signal leads to tableViewSelectionDidChange,
// which runs the action. An unknown type falls back to row 0 and so opens Home. To move only the
// mark, use updateWithType.
void QVXMainMenuViewController::selectItem(int type) {
    loadViewIfNeeded();
    const int row = rowOfType(type);
    if (m_items.isEmpty() || m_items.at(row).type == 0)
        return;
    m_table->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Moves the mark without running an action, for when the screen was changed by other means. The
// index is kept as well as the cells being marked, because the next reload makes new cells from
// it.
void QVXMainMenuViewController::updateWithType(int type) {
    loadViewIfNeeded();
    m_selectedRowIndex = m_items.isEmpty() ? -1 : rowOfType(type);
    for (int row = 0; row < m_table->count(); ++row)
        if (auto* cell = qobject_cast<QVXMenuTableCellView*>(cellAt(row)))
            cell->setMarked(row == m_selectedRowIndex);
}

void QVXMainMenuViewController::tableViewSelectionDidChange() {
    // Clearing the selection and rebuilding rows also change the selection; the flag keeps those
    // changes from running a row.
    if (m_reloading || !m_table)
        return;
    const int row = m_table->currentRow();
    const QList<QListWidgetItem*> selected = m_table->selectedItems();
    if (selected.isEmpty() || row < 0 || row >= m_items.size())
        return;
    // Unsaved team changes are asked about before anything moves; leaving runs the whole choice.
    const int type = m_items.at(row).type;
    // The action may destroy the menu, so the pointer is tested before members are used again.
    QPointer<QVXMainMenuViewController> self(this);
    QVXMainViewController* main = mainFor(this);
    // The retry can run later, so it holds the type and looks the row up again instead of trusting
    // an old index. The type is compared because rowOfType gives 0 when nothing matches.
    const auto retry = [self, type] {
        if (!self)
            return;
        const int row = self->rowOfType(type);
        if (row < self->m_items.size() && self->m_items.at(row).type == type) {
            self->runItem(row);
            if (self)
                self->reloadData();
        }
    };
    // Without a main screen there is nobody to ask and the row runs at once. When the choice is
    // blocked, m_selectedRowIndex is untouched, so the reload below leaves the mark on the
    // previous row.
    if (!main || !main->blockedByUnsavedTeam(retry))
        runItem(row);
    if (!self)
        return;
    // The list forgets its selection so that choosing the same row again runs its action again.
    m_reloading = true;
    m_table->clearSelection();
    m_table->setCurrentRow(-1, QItemSelectionModel::Clear);
    m_reloading = false;
    reloadData();
}

void QVXMainMenuViewController::runItem(int row) {
    // Set before the handler runs, so a handler that marks another row has the last word.
    m_selectedRowIndex = row;
    // A copy, not a reference: the handler must stay alive while it runs, even if it destroys the
    // menu and its items.
    const QVXMenuItem item = m_items.at(row);
    QPointer<QVXMainMenuViewController> self(this);
    if (item.handler)
        item.handler();
    if (!self)
        return;
    // Home empties the stack itself.
    if (item.type != 1)
        if (QVXMainViewController* main = mainFor(this))
            main->clearStack(true);
}

// Joins several requests into one reload: five notifications handled before the event loop turns
// rebuild the cells once. The queued call is dropped if the menu is destroyed first.
void QVXMainMenuViewController::updateMenu() {
    if (m_reloadQueued)
        return;
    m_reloadQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the reload, so a request made during it queues another instead of
            // being lost.
            m_reloadQueued = false;
            reloadData();
        },
        Qt::QueuedConnection);
}

void QVXMainMenuViewController::updateServer() {
    if (m_serverLabel && QVPrivileges::sharedPrivileges().serverChange())
        m_serverLabel->setText(QVCore::sharedCore().coreServer().server().host());
}

// Makes a new cell without a parent; the list takes ownership in setItemWidget.
QWidget* QVXMainMenuViewController::makeCell(int row) {
    const QVXMenuItem& item = m_items.at(row);
    const bool last = row == m_items.size() - 1;
    if (item.type == 0) {
        auto* header = new QVXMenuTableHeaderCellView;
        header->separatorLeftMargin = separatorLeftMargin;
        header->separatorRigthMargin = separatorRightMargin;
        header->textField()->setText(item.name.toUpper());
        header->hideSeparator = last;
        return header;
    }
    auto* cell = new QVXMenuTableCellView;
    cell->separatorLeftMargin = separatorLeftMargin;
    cell->separatorRigthMargin = separatorRightMargin;
    QVCore& core = QVCore::sharedCore();
    // Only the friends row asks for this count. With 3 friends connected, "(3)" follows the title
    // in the connected colour; with 0 the title stays plain.
    const qint64 friends = item.type == 2 ? core.players().numConnectedFriends() : 0;
    if (friends >= 1) {
        // Built from escaped pieces: the title is a localised text, the count ours.
        cell->textField()->setTextFormat(Qt::RichText);
        cell->textField()->setText(
            item.name.toHtmlEscaped() +
            QStringLiteral(" <span style=\"font-size:14px; color:%1\">(%2)</span>")
                .arg(QVColors::connectedGreen().name(), formatInt(friends).toHtmlEscaped()));
    } else {
        cell->textField()->setText(item.name);
    }
    const PlayerInfoPtr player = core.player();
    // The account row shows the player's avatar in place of its image. Until a player is known it
    // uses the image like other rows.
    if (item.type == 6 && player) {
        cell->showAvatar = true;
        cell->avatar()->setPlayer(player->playerID(), player->profile() && player->profile()->hasPhoto());
        cell->avatar()->show();
        cell->imageView()->clear();
        cell->imageView()->hide();
    } else {
        cell->showAvatar = false;
        cell->imageView()->setPixmap(ShellArt::named(item.image, QSizeF(22, 22)));
    }
    cell->badge()->setNumMax(9);
    const qint64 count = item.badgeHandler ? item.badgeHandler() : 0;
    cell->badge()->setNumber(count);
    // The badge shows from 1 upwards; rows without a badge handler count as 0.
    cell->badge()->setVisible(count >= 1);
    cell->hideSeparator = last;
    cell->setMarked(row == m_selectedRowIndex);
    return cell;
}

void QVXMainMenuViewController::reloadData() {
    if (!m_table)
        return;
    m_reloading = true;
    // The rows are kept and only their cells made anew: a cleared list would scroll back to its top
    // under the player's pointer each time a badge changes.
    while (m_table->count() > m_items.size())
        delete m_table->takeItem(m_table->count() - 1);
    for (int row = 0; row < m_items.size(); ++row) {
        // An entry created with the list as parent appends itself, so row and item index stay
        // equal.
        QListWidgetItem* entry = row < m_table->count() ? m_table->item(row) : new QListWidgetItem(m_table);
        entry->setSizeHint(QSize(0, heightOfRow(row)));
        // Headers stay enabled but cannot be selected, so clicking one starts nothing.
        entry->setFlags(m_items.at(row).type == 0 ? Qt::ItemIsEnabled
                                                  : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // Setting a new widget makes the list delete the row's old cell, so pointers from cellAt
        // must not be kept across a reload.
        m_table->setItemWidget(entry, makeCell(row));
    }
    m_reloading = false;
}

void QVXMainMenuViewController::viewWillAppear() {
    loadViewIfNeeded();
    // The view can appear many times, but the observers are added once; a second set would call
    // updateMenu twice for each notice.
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (const QString& name :
         {kNotifContextInfoUpdated, kNotifFriendsListChanged, kNotifMessageBadgeNeedUpdate,
          kNotifChatBadgeNeedUpdate, kNotifupdatedMessageForID, kPlayerInfoChanged})
        center.addObserver(name, this, [this](const Notification&) { updateMenu(); });
}

void QVXMainMenuViewController::viewDidAppear() {
    loadViewIfNeeded();
    // Only a menu with no row chosen yet goes on; later appearances keep the current choice.
    if (m_selectedRowIndex != -1)
        return;
    QVXMainViewController* main = mainFor(this);
    // If a screen is already up, Home is put on the stack and marked but not opened, so that
    // screen stays. Otherwise selecting Home opens it.
    if (main && main->getCurrentViewController()) {
        main->addHomeToStack();
        updateWithType(1);
    } else {
        selectItem(1);
    }
}

} // namespace qv
