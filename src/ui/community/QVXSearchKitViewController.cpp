/*
 * Runs the player search panel and its second tab of Facebook contacts. Typing or a change of
 * search type feeds m_delay, which a timer polls; once it is due, or on Return or the loupe,
 * onSearch() hands the text to search(), whose answer replaces m_searchPersons and rebuilds the
 * table. m_searchGeneration numbers the searches so that an overtaken answer is dropped. A row's
 * button follows the relation mask that came with the person, so a sent request and a changed
 * friends list both run the search again.
 */
#include "ui/community/QVXSearchKitViewController.h"

#include "calls/PlayerService.h"
#include "community/PlayerSearchRules.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "session/QVCore.h"
#include "session/SessionNotifications.h"
#include "session/SessionPlayers.h"
#include "ui/community/CommunityArt.h"
#include "ui/community/FriendRequestField.h"
#include "ui/community/QVXSearchKitSearchCell.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/Facebook.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupBasic.h"
#include "ui/shell/QVXPopupManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kButtonsTop = 10;
constexpr int kButtonsHeight = 56;
constexpr int kSpinnerSide = 70;
// The step at which m_delay is polled, so a search can start up to about this long after it falls
// due.
constexpr int kTickMs = 100;

// A plain panel painted in one colour with rounded corners.
class RoundedPanel : public QWidget {
public:
    RoundedPanel(const QColor& color, qreal radius, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_radius(radius) {}

protected:
    // Fills just the rounded shape, so the corners keep showing whatever lies behind the panel.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_color;
    qreal m_radius;
};

// One column carries a whole cell widget per row, and the row height is the cell's own kHeight so
// that the widget fits exactly. Selection is off because a click acts at once and leaves nothing
// marked.
QTableWidget* makeTable(QWidget* parent) {
    auto* table = new QTableWidget(parent);
    ListTable::setUp(table);
    table->setColumnCount(1);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->setDefaultSectionSize(QVXSearchKitSearchCell::kHeight);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; }"));
    table->viewport()->setAutoFillBackground(false);
    return table;
}

// The message is a child of the table but in no layout, so placeOverlays() has to size it. It lets
// the mouse through, so the table beneath still gets clicks and scrolling, and it starts hidden
// until an answer calls for it.
NoResultViewX* makeNoResult(QWidget* table, const QString& key) {
    auto* view = new NoResultViewX(table);
    view->message()->setTextFormat(Qt::PlainText);
    view->message()->setText(L(key));
    view->setColor(QVColors::textOnBackground());
    ViewUtils::setPaletteColor(view->message(), QPalette::WindowText, QVColors::textOnBackground());
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->hide();
    return view;
}

// Sets what both source buttons share. Their fill, title colour and image depend on which one is
// selected and are left to updateButtonColors().
QVXRoundedButton* sourceButton(QWidget* parent, const QString& title) {
    auto* button = new QVXRoundedButton(parent);
    button->setText(title);
    button->setFont(UIDefs::fontOfSize(16));
    button->setSelectionColor(QVColors::darkBlue());
    button->setCommon(true);
    button->setImagePosition(QVXRoundedButton::ImagePosition::ImageAbove);
    button->setImageOffset(QSizeF(0, 4));
    button->setFixedSize(130, kButtonsHeight);
    return button;
}

// The spaces are part of the caption and keep the text off the button's edges.
QString buttonTitle(const QString& key) {
    return QStringLiteral(" %1 ").arg(L(key));
}

} // namespace

// The flag is just kept here; initView() reads it when it builds the bar, so it has to be known at
// construction.
QVXSearchKitViewController::QVXSearchKitViewController(bool hideButtons, QWidget* parent)
    : QVXViewController(parent)
    , m_hideButtons(hideButtons) {}

// The timer is made in initView(), so a panel destroyed before its views were built has none to
// stop.
QVXSearchKitViewController::~QVXSearchKitViewController() {
    m_delay.cancel();
    if (m_tick)
        m_tick->stop();
}

void QVXSearchKitViewController::initView() {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // The two sources; a host without them gives them no room at all.
    m_buttonsBar = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonsBar);
    buttons->setContentsMargins(0, kButtonsTop, 0, 6);
    buttons->setSpacing(10);
    m_btnQuavindel = sourceButton(m_buttonsBar, QStringLiteral("Quavindel"));
    m_btnFacebook = sourceButton(m_buttonsBar, QStringLiteral("Facebook"));
    buttons->addWidget(m_btnQuavindel);
    buttons->addWidget(m_btnFacebook);
    buttons->addStretch(1);
    root->addWidget(m_buttonsBar);
    m_btnQuavindel->setIsSelected(true);
    m_btnFacebook->setVisible(Facebook::sharedInstance().isAvailable());
    // Has to follow the setVisible() above, which would otherwise clear the hidden state of the
    // Facebook button again. The buttons are still created, because the handlers and
    // updateButtonColors() use them without a test.
    if (m_hideButtons) {
        m_btnQuavindel->hide();
        m_btnFacebook->hide();
        m_buttonsBar->setFixedHeight(0);
        buttons->setContentsMargins(0, 0, 0, 0);
        m_buttonsBar->hide();
    }
    updateButtonColors();
    connect(m_btnQuavindel, &QAbstractButton::clicked, this,
            &QVXSearchKitViewController::btnQuavindelHandler);
    connect(m_btnFacebook, &QAbstractButton::clicked, this, &QVXSearchKitViewController::btnFacebookHandler);

    auto* container = new QWidget(this);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(container, 1);

    // The service's tab: the bar with the field and the loupe, the search types, the results.
    m_viewSearch = new QWidget(container);
    auto* searchColumn = new QVBoxLayout(m_viewSearch);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    searchColumn->setSpacing(8);
    auto* bar = new RoundedPanel(QVColors::darkBlue(), 5, m_viewSearch);
    bar->setFixedHeight(46);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 7, 4, 7);
    barRow->setSpacing(4);
    auto* fieldBox = new RoundedPanel(Qt::white, 5, bar);
    auto* fieldRow = new QHBoxLayout(fieldBox);
    fieldRow->setContentsMargins(8, 0, 8, 0);
    m_searchTextfield = new QLineEdit(fieldBox);
    m_searchTextfield->setFrame(false);
    m_searchTextfield->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_searchTextfield->setFont(UIDefs::fontOfSize(14));
    m_searchTextfield->setPlaceholderText(L(QStringLiteral("min4characters")));
    fieldRow->addWidget(m_searchTextfield);
    barRow->addWidget(fieldBox, 1);
    m_searchButton = new QVXRoundedButton(bar);
    m_searchButton->setColor(Qt::transparent);
    m_searchButton->setRadius(0);
    m_searchButton->setImage(CommunityArt::named(QStringLiteral("loupe"), Qt::white, 22));
    m_searchButton->setImagePosition(QVXRoundedButton::ImagePosition::ImageOnly);
    m_searchButton->setImageSize(QSizeF(22, 22));
    m_searchButton->setFixedSize(34, 32);
    m_searchButton->setToolTip(L(QStringLiteral("Search user")));
    barRow->addWidget(m_searchButton);
    searchColumn->addWidget(bar);

    m_searchSegmentedControl = new QVXTintedSegmentedControl(m_viewSearch);
    m_searchSegmentedControl->setColor(QVColors::darkBlue());
    m_searchSegmentedControl->setFixedHeight(28);
    // The order matters: search() sends the selected index to the service as the search type, so
    // All is 0, lastName 1, Pseudo 2 and e-mail 3. A title moved or inserted here changes what is
    // asked for.
    for (const char* key : {"All", "lastName", "Pseudo", "e-mail"})
        m_searchSegmentedControl->addButtonWithTitle(L(QLatin1String(key)));
    m_searchSegmentedControl->setDelegate(this);
    m_searchSegmentedControl->setSelectedIndex(0);
    searchColumn->addWidget(m_searchSegmentedControl);

    m_searchTableView = makeTable(m_viewSearch);
    searchColumn->addWidget(m_searchTableView, 1);
    m_noResult = makeNoResult(m_searchTableView, QStringLiteral("No results..."));
    containerLayout->addWidget(m_viewSearch);

    // The Facebook tab.
    m_fbSearch = new QWidget(container);
    auto* fbColumn = new QVBoxLayout(m_fbSearch);
    fbColumn->setContentsMargins(0, 0, 0, 0);
    m_facebookTableView = makeTable(m_fbSearch);
    fbColumn->addWidget(m_facebookTableView);
    m_noResultFacebook = makeNoResult(m_facebookTableView, QStringLiteral("NoFacebookContacts"));
    containerLayout->addWidget(m_fbSearch);
    m_fbSearch->hide();

    m_tick = new QTimer(this);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &QVXSearchKitViewController::tick);
    // This signal also fires when code sets the text, so a pattern put into the field by a caller
    // goes through the delay just like typing.
    connect(m_searchTextfield, &QLineEdit::textChanged, this, &QVXSearchKitViewController::textChanged);
    // Return and the loupe go straight to onSearch() and do not wait for the delay.
    connect(m_searchTextfield, &QLineEdit::returnPressed, this, &QVXSearchKitViewController::onSearch);
    connect(m_searchButton, &QAbstractButton::clicked, this, &QVXSearchKitViewController::onSearch);
    // This is the one table whose clicks are connected; rows of the Facebook table react through
    // their button alone.
    connect(m_searchTableView, &QTableWidget::cellClicked, this,
            [this](int row, int) { rowClicked(m_searchTableView, row); });
    // Brings the delay and the timer into line with the field's starting text. textChanged()
    // starts or stops m_tick, so this has to come after the timer is made.
    segmentedValueChanged(m_searchSegmentedControl);

    const QPointer<QVXSearchKitViewController> self(this);
    // The rows show the relation as it was when the search was answered. When the friends list
    // changes elsewhere, the search is repeated so that the buttons match it again.
    NotificationCenter::defaultCenter().addObserver(kNotifFriendsListChanged, this,
                                                    [self](const Notification&) {
                                                        if (self)
                                                            self->refreshSearchResult();
                                                    });
}

// The views may not exist yet at the first appearance, so they are loaded before the field is
// touched.
void QVXSearchKitViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    loadViewIfNeeded();
    // isHidden() reads the tab's own flag and holds even while a parent is not on screen, where
    // isVisible() would be false. The field therefore gets the focus unless the Facebook tab is
    // the chosen one.
    if (m_viewSearch->isVisible() || m_fbSearch->isHidden())
        m_searchTextfield->setFocus();
}

void QVXSearchKitViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    placeOverlays();
}

// Sizes the two messages to their tables and centres the spinner, since no layout does it. For a
// table 400 wide the spinner's left edge is (400 - 70) / 2 = 165. It has to run after a resize and
// whenever an overlay is created or shown.
void QVXSearchKitViewController::placeOverlays() {
    // A resize can arrive before initView() has built the tables.
    if (!m_searchTableView)
        return;
    m_noResult->setGeometry(m_searchTableView->rect());
    m_noResultFacebook->setGeometry(m_facebookTableView->rect());
    if (m_spinner)
        m_spinner->move((m_searchTableView->width() - kSpinnerSide) / 2,
                        (m_searchTableView->height() - kSpinnerSide) / 2);
}

// ---- Waiting for the typing to end ----

void QVXSearchKitViewController::segmentedValueChanged(QVXTintedSegmentedControl*) {
    // Handled as if the text had changed: nothing is searched here, and the delay decides whether
    // and when a search with the new type follows.
    textChanged();
}

// Keeps one rule: the timer runs while the delay is armed and stands still otherwise. Whether a
// text arms it is up to m_delay.
void QVXSearchKitViewController::textChanged() {
    m_delay.changed(m_searchTextfield->text());
    if (m_delay.isArmed())
        m_tick->start();
    else
        m_tick->stop();
}

// While the delay is armed but not yet due, nothing happens and the timer simply comes round
// again. Once it is due the timer stops first, then the search goes the same way as Return.
void QVXSearchKitViewController::tick() {
    if (!m_delay.isArmed()) {
        m_tick->stop();
        return;
    }
    if (m_delay.takeIfDue()) {
        m_tick->stop();
        onSearch();
    }
}

// ---- Search ----

void QVXSearchKitViewController::onSearch() {
    // Drops the waiting search, so pressing Return shortly after the last letter does not send the
    // same text a second time when the delay runs out.
    m_delay.cancel();
    m_tick->stop();
    search(m_searchTextfield->text());
}

// Tests the text first because search() answers an unsearchable one with a popup. That suits a
// player who asked for a search, but not a refresh set off by a notification or an accepted
// request.
void QVXSearchKitViewController::refreshSearchResult() {
    if (m_searchTextfield && PlayerSearchRules::searchable(m_searchTextfield->text()))
        search(m_searchTextfield->text());
}

// The count goes up before the pattern is tested, so even a refused pattern overtakes a search
// still under way. Say search 1 is waiting and the player presses Return on too short a text: the
// count becomes 2, and when answer 1 arrives it finds 1 != 2 and cannot refill the cleared table.
void QVXSearchKitViewController::search(const QString& pattern) {
    ++m_searchGeneration;
    if (!PlayerSearchRules::searchable(pattern)) {
        // The overtaken answer returns before it reaches stopSpinner(), so the spinner has to be
        // ended here.
        stopSpinner();
        // Reset rather than emptied: no value means there is no answer to show, while an empty
        // list means the service found nobody.
        m_searchPersons.reset();
        reloadTable(m_searchTableView);
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                       L(QStringLiteral("quatrecharacteresmini")),
                                                       L(QStringLiteral("Close")), {});
        return;
    }
    // A search started while another is waiting keeps the spinner already turning. It is a child
    // of the table and in no layout, so it is placed before it is shown.
    if (!m_spinner) {
        m_spinner = new QVXActivityIndicator(QRect(0, 0, kSpinnerSide, kSpinnerSide), m_searchTableView);
        placeOverlays();
        m_spinner->show();
        m_spinner->raise();
        m_spinner->startAnimating();
    }
    const QPointer<QVXSearchKitViewController> self(this);
    // Copied so that the answer can compare its own number with the member, which later searches
    // move on.
    const quint64 generation = m_searchGeneration;
    PlayerService(QVCore::sharedCore().coreServer())
        .searchPlayerWithPattern(
            pattern, m_searchSegmentedControl->selectedIndex(),
            [self, generation](const std::optional<QList<SearchResultPtr>>& results, const ErrorPtr& error) {
                // The panel is tested before its counter is read, as the answer may outlive it. A
                // stale answer also leaves the spinner alone, because that now belongs to the
                // newer search.
                if (!self || generation != self->m_searchGeneration)
                    return;
                self->stopSpinner();
                if (!results) {
                    // A refusal is not an empty answer: the reason goes to the player.
                    self->m_searchPersons.reset();
                    self->reloadTable(self->m_searchTableView);
                    self->m_noResult->hide();
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // Null entries are skipped, so the list can be shorter than the answer. The
                // message below goes by the converted list: an answer holding nothing but nulls
                // also counts as no results.
                QList<Person> persons;
                for (const SearchResultPtr& result : *results)
                    if (result)
                        persons.append(Person::fromSearchResult(*result));
                self->m_searchPersons = persons;
                self->reloadTable(self->m_searchTableView);
                self->m_noResult->setVisible(persons.isEmpty());
                self->placeOverlays();
            });
}

// Deletes the spinner instead of hiding it; search() takes a missing spinner as the sign to make a
// new one. Calling this with none present does nothing.
void QVXSearchKitViewController::stopSpinner() {
    if (!m_spinner)
        return;
    m_spinner->stopAnimating();
    delete m_spinner.data();
}

// ---- Rows ----

QVXSearchKitSearchCell* QVXSearchKitViewController::cellAt(QTableWidget* table, int row) const {
    // Null for a missing table, a row out of range or a row without a cell widget, so callers have
    // to test the result.
    return table ? qobject_cast<QVXSearchKitSearchCell*>(table->cellWidget(row, 0)) : nullptr;
}

// The list behind the tab now selected. Before the views are built there is no Facebook button,
// and the search list is returned. No value means that nothing has been loaded for that tab.
const std::optional<QList<Person>>& QVXSearchKitViewController::persons() const {
    return m_btnFacebook && m_btnFacebook->isSelected() ? m_facebookPersons : m_searchPersons;
}

void QVXSearchKitViewController::reloadTable(QTableWidget* table) {
    const std::optional<QList<Person>>& list =
        table == m_facebookTableView ? m_facebookPersons : m_searchPersons;
    // A missing list and an empty one both give zero rows.
    const qsizetype count = list ? list->size() : 0;
    if (table == m_facebookTableView)
        m_noResultFacebook->setVisible(!list);
    table->clearContents();
    table->setRowCount(int(count));
    for (int row = 0; row < count; ++row) {
        // Made without a parent because setCellWidget() below hands it to the table, which then
        // owns it and deletes it when the row is replaced or removed. Pointers to cells must
        // therefore not be kept across a reload.
        auto* cell = new QVXSearchKitSearchCell;
        cell->setTableview(table);
        fillRow(cell, list->at(row));
        table->setCellWidget(row, 0, cell);
    }
}

// Expects a fresh cell, as reloadTable() gives it: several branches set just what differs from a
// new button. A player's button follows the relation mask; any other person gets an invitation
// button.
void QVXSearchKitViewController::fillRow(QVXSearchKitSearchCell* cell, const Person& person) {
    cell->setSeparatorRatio(0);
    cell->setSeparatorEndRatio(0.6f);
    cell->setSeparatorLineColor(Qt::transparent);
    for (QLabel* line : {cell->pseudo(), cell->descr()})
        ViewUtils::setPaletteColor(line, QPalette::WindowText, QVColors::darkBlue());
    cell->pseudo()->setFont(UIDefs::fontOfSize(16));
    cell->descr()->setFont(UIDefs::fontOfSize(14));
    QVXRoundedButton* button = cell->button();
    button->setFont(UIDefs::buttonFontVerySmall());
    button->setCommon(true);
    button->show();

    // Stays empty for a Facebook contact, whose description line is never filled. The guard below
    // passes it to pseudoCenterY(), which decides how far the name sits above the middle.
    QString description;
    if (person.type == Person::player) {
        cell->pseudo()->setText(person.pseudo.value_or(QString()));
        cell->avatar()->setPlayerID(person.playerID, person.hasAvatar);
        cell->avatar()->setCountryCode(person.countryCode);
        cell->avatar()->setConnected(person.connected);
        description = person.description();
        cell->descr()->setText(description);
    } else {
        // A contact flagged fbInstalled is shown by its Facebook ID, any other by the picture
        // address that came with it.
        if (person.fbInstalled)
            cell->avatar()->setFacebookID(person.fbID);
        else
            cell->avatar()->setURL(person.pictureURL, true);
        cell->avatar()->setClickable(false);
        if (const auto name = person.contactName())
            cell->pseudo()->setText(*name);
    }
    // Placed once the button is settled: a row without one gives its room to the name.
    const auto place = qScopeGuard(
        [cell, description] { cell->setPseudoCenterY(PlayerSearchRules::pseudoCenterY(description)); });

    const QPointer<QVXSearchKitViewController> self(this);
    if (person.type != Person::player) {
        button->setTitleColor(Qt::white);
        button->setText(buttonTitle(QStringLiteral("add")));
        button->setColor(QVColors::green());
        // The person is captured by value, because the list it was read from is replaced at the
        // next load while the handler lives as long as the button.
        button->setClickHandler([self, person](QVXRoundedButton*) {
            if (self)
                self->onInvite(person);
        });
        // A contact who is already a friend here has nothing left to be invited to. For contacts
        // without the flag the mask is not consulted and the button stays.
        if (person.fbInstalled && PlayerSearchRules::isFriend(person.relationMask))
            button->hide();
        // The guard above also runs at this return, so the name is placed after the button has
        // been hidden or kept.
        return;
    }
    // The blocked and pending buttons are disabled and serve as labels for the state; the add
    // button is the one that gets a click handler.
    switch (PlayerSearchRules::rowButton(person.relationMask)) {
    case PlayerSearchRules::RowButton::hidden:
        button->hide();
        break;
    case PlayerSearchRules::RowButton::blocked:
        button->setEnabled(false);
        button->setText(buttonTitle(QStringLiteral("searchPlayerBlocked")));
        button->setTitleColor(Qt::white);
        button->setColor(QVColors::red());
        break;
    case PlayerSearchRules::RowButton::pending:
        button->setEnabled(false);
        button->setText(buttonTitle(QStringLiteral("pending")));
        button->setTitleColor(Qt::black);
        button->setColor(QVColors::QVColorLightGrey());
        break;
    case PlayerSearchRules::RowButton::add:
        button->setEnabled(true);
        button->setText(buttonTitle(QStringLiteral("add")));
        button->setTitleColor(Qt::white);
        button->setColor(QVColors::green());
        button->setClickHandler([self, person](QVXRoundedButton* sender) {
            if (self)
                self->onAdd(sender, person);
        });
        break;
    }
}

// The row is checked against the present list, and a missing list ends it too. A valid row opens
// the player's profile if the panel has a main screen to open it in; otherwise the click has no
// effect.
void QVXSearchKitViewController::rowClicked(QTableWidget* table, int row) {
    if (table != m_searchTableView || !m_searchPersons || row < 0 || row >= m_searchPersons->size())
        return;
    const Person& person = m_searchPersons->at(row);
    if (person.type != Person::player)
        return;
    if (MainScreen* main = mainScreenFor(this))
        main->showCDV(person.playerID);
}

void QVXSearchKitViewController::onAdd(QVXRoundedButton* sender, const Person& person) {
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // A friend gets a notice instead of the message popover, so no request is sent.
    if (PlayerSearchRules::isFriend(person.relationMask)) {
        popups.showInfoPopup(L(QStringLiteral("Information")), L(QStringLiteral("PlayerIsAlreadyAFriend")),
                             L(QStringLiteral("Ok")), {});
        return;
    }
    const QPointer<QVXSearchKitViewController> self(this);
    // ID and mask are copied out because the person belongs to the handler of a row's button, and
    // that row may be rebuilt while the popover is still open.
    const qint64 playerID = person.playerID;
    const qint64 mask = PlayerSearchRules::requestMask(person.relationMask);
    QVXPopupBasic* popover = popups.showTextViewPopover(
        L(QStringLiteral("invitation_message_tips")), QString(), L(QStringLiteral("Send")),
        [self, playerID, mask] {
            QVXPopupManager& manager = QVXPopupManager::sharedManager();
            // The text is fetched before the popover that holds the field is closed. Closing comes
            // before the test of the panel, so the popover goes away even if the panel is already
            // gone.
            const std::optional<QString> message = manager.textFieldContent();
            manager.closePopover();
            if (!self)
                return;
            // Kept until the server has taken the request: a refusal leaves it to send again.
            self->m_requestDrafts.insert(playerID, message.value_or(QString()));
            // Through the session, which learns of the new relation: the friends page drops the
            // player from its suggestions.
            QVCore::sharedCore().players().requestRelationWithPlayer(
                playerID, mask, message, [self, playerID](qint64 answer, const ErrorPtr& error) {
                    if (!self)
                        return;
                    // An answer of -1 stands for failure. The draft is left in place, and the
                    // error goes to the window's handler.
                    if (answer == -1) {
                        QVXMainWindowController::wController().handleError(error);
                        return;
                    }
                    self->m_requestDrafts.remove(playerID);
                    // Fetches the person anew, so the row's button is chosen from the mask the
                    // server now reports.
                    self->refreshSearchResult();
                });
        },
        true, L(QStringLiteral("YourMessageHere")), QString(), sender, false);
    // Offers the text of an earlier failed request to the same player. If sending "Hello" failed,
    // the next popover for that player starts with "Hello"; without a draft the value is an empty
    // string.
    FriendRequestField::attach(popover, m_requestDrafts.value(playerID));
}

// The one invitation the client makes: the feed dialog.
void QVXSearchKitViewController::onInvite(const Person&) {
    Facebook::sharedInstance().shareWithHandler({});
}

// ---- Sources ----

void QVXSearchKitViewController::btnQuavindelHandler() {
    // One tab is hidden before the other is shown, so the two never share the container's height.
    // The search text and its results stay as they were.
    m_fbSearch->hide();
    m_viewSearch->show();
    m_btnQuavindel->setIsSelected(true);
    m_btnFacebook->setIsSelected(false);
    updateButtonColors();
    m_searchTextfield->setFocus();
}

void QVXSearchKitViewController::btnFacebookHandler() {
    m_viewSearch->hide();
    m_fbSearch->show();
    m_btnFacebook->setIsSelected(true);
    m_btnQuavindel->setIsSelected(false);
    updateButtonColors();
    // Asks for the contacts at every switch to this tab; until the answer comes, the table keeps
    // the rows of the last one.
    initFacebook();
}

// Has to be called after each change of selection. The image is made again as well, because its
// colour is fixed when it is drawn: white on the dark blue of the selected button, dark blue on
// the white of the other.
void QVXSearchKitViewController::updateButtonColors() {
    const auto style = [](QVXRoundedButton* button, const QString& image) {
        const bool pressed = button->isSelected();
        button->setColor(pressed ? QVColors::darkBlue() : QColor(Qt::white));
        button->setTitleColor(pressed ? QColor(Qt::white) : QVColors::darkBlue());
        button->setImage(CommunityArt::named(image, pressed ? QColor(Qt::white) : QVColors::darkBlue(), 22));
        button->update();
    };
    style(m_btnQuavindel, QStringLiteral("qv"));
    style(m_btnFacebook, QStringLiteral("facebook"));
}

void QVXSearchKitViewController::initFacebook() {
    // A search still waiting for its delay is dropped, so it cannot start, or raise its popup
    // about short text, while the Facebook tab is open.
    m_delay.cancel();
    m_tick->stop();
    // The Facebook road holds the window's overlay itself while its sign-in browser is up.
    const QPointer<QVXSearchKitViewController> self(this);
    Facebook::sharedInstance().getFacebookContactsWithHandler([self](const QJsonObject& answer) {
        // Converted at once, since the answer is passed by reference and is not kept for the
        // deferred step.
        const QList<Person> contacts = Person::fromFacebookContacts(answer);
        // The table is rebuilt on a later turn of the event loop, outside the Facebook callback.
        // The timer is tied to the application and so fires even if the panel has gone, which is
        // why the test is made inside.
        QTimer::singleShot(0, qApp, [self, contacts] {
            if (!self)
                return;
            self->m_facebookPersons = contacts;
            self->reloadTable(self->m_facebookTableView);
            self->placeOverlays();
        });
    });
}

} // namespace qv
