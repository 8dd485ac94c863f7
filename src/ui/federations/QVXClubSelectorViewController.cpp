/*
 * Lets the user find and choose a club of one federation. Edits restart a timer whose timeout
 * calls update(); the table then asks loadClubs() for a page, and the answer goes both to the
 * table and to updateSuggestion(), which moves the layout between list and suggestion. A search
 * made while a page loads is noted in m_searchWaiting and started by pageEnded(). Choosing,
 * editing and removing end at the parent federation controller. The search and layout methods use
 * widgets made by initView(), so it must run first.
 */
#include "ui/federations/QVXClubSelectorViewController.h"

#include "calls/ClubService.h"
#include "federations/FederationRules.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "shell/PagedWindow.h"
#include "ui/federations/ClubSelectorViewControllerCell.h"
#include "ui/federations/FederationButton.h"
#include "ui/federations/FederationViews.h"
#include "ui/federations/QVXFederationViewController.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXTableView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/SuggestClubSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Quiet time after the last edit before a search is sent; edits at 0, 300 and 600 ms give one
// search at 1100 ms.
constexpr int kSearchDelayMs = 500;
const QString kColumn = QStringLiteral("Column1");

// The message with the search in bold; everything else escaped, since the search is the user's.
QString notFoundMarkup(const QString& search) {
    // The search is located in the raw text and the three pieces are escaped afterwards. Escaping
    // first would lengthen characters such as an ampersand, and the search might no longer be
    // found.
    const QString text = LF(QStringLiteral("noClubFoundForSearch"), search);
    // An empty search would match at position 0 and give an empty bold part, so it is treated as
    // not found.
    const qsizetype at = search.isEmpty() ? -1 : text.indexOf(search);
    if (at < 0)
        return text.toHtmlEscaped();
    return text.left(at).toHtmlEscaped() + QStringLiteral("<b>") + search.toHtmlEscaped() +
           QStringLiteral("</b>") + text.mid(at + search.size()).toHtmlEscaped();
}

} // namespace

// Only stores its arguments; the widgets come in initView(). The federation must not be null,
// because initView() and loadClubs() dereference it unchecked.
QVXClubSelectorViewController::QVXClubSelectorViewController(QVXFederationViewController* parentVC,
                                                             FederationPtr federation, QWidget* parent)
    : QVXViewController(parent)
    , m_parentVC(parentVC)
    , m_federation(std::move(federation)) {}

// Builds the screen from top to bottom, connects it and finally selects the table's key. The order
// of the layout items matters to updateSuggestion(), which finds the last one by position.
void QVXClubSelectorViewController::initView() {
    setAutoFillBackground(true);
    ViewUtils::setPaletteColor(this, QPalette::Window, QVColors::lightBackground());
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(30, 20, 30, 20);
    m_root->setSpacing(10);

    // The federation part, filled once.
    m_titleLabel =
        FederationViews::label(this, UIDefs::boldFontOfSize(16), L(QStringLiteral("myFederation")));
    m_root->addWidget(m_titleLabel);
    m_root->addWidget(FederationViews::separator(this));
    auto* federationRow = new QHBoxLayout;
    federationRow->setSpacing(12);
    m_icon = FederationViews::logo(this, *m_federation);
    federationRow->addWidget(m_icon);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_label1 = FederationViews::label(this, UIDefs::boldFontOfSize(14));
    m_label2 = FederationViews::label(this, UIDefs::fontOfSize(14));
    m_label2->setWordWrap(true);
    FederationViews::fillFederationLines(*m_federation, m_label1, m_label2);
    lines->addWidget(m_label1);
    lines->addWidget(m_label2);
    federationRow->addLayout(lines, 1);
    m_modifyBtn = new FederationButton(L(QStringLiteral("Edit")), QVColors::buttonGrey(),
                                       QStringLiteral("icon-edit"), this);
    m_deleteBtn = new FederationButton(L(QStringLiteral("remove my picture")), QVColors::red(),
                                       QStringLiteral("icon-bloquer"), this);
    for (FederationButton* b : {m_modifyBtn, m_deleteBtn}) {
        b->setFixedSize(150, 32);
        federationRow->addWidget(b);
    }
    m_root->addLayout(federationRow);
    m_root->addWidget(FederationViews::separator(this));
    m_root->addSpacing(10);

    // The club part.
    m_selectClubLabel =
        FederationViews::label(this, UIDefs::boldFontOfSize(16), L(QStringLiteral("selectMyClub")));
    m_root->addWidget(m_selectClubLabel);
    m_searchField = new FocusRingTextfield(this);
    m_searchField->setMinimumHeight(30);
    ViewUtils::setCentereredplaceholder(m_searchField, L(QStringLiteral("searchClub")));
    m_root->addWidget(m_searchField);
    m_tableView = new QVXTableView(this);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->initialize();
    m_tableView->setDefaultRowHeight(ClubSelectorViewControllerCell::kHeight);
    m_tableView->setColumnIdentifiers({kColumn});
    // The identifier has to be the one given for the column in addKey() below, as that is how the
    // table knows which cell to build.
    m_tableView->registerCell(ClubSelectorViewControllerCell::kIdentifier,
                              [] { return new ClubSelectorViewControllerCell; });
    // The same colour as the background, so a selected row does not stand out; a club is chosen
    // with its button.
    m_tableView->setSelectionColor(QVColors::lightBackground());
    ViewUtils::setPaletteColor(m_tableView, QPalette::Base, QVColors::lightBackground());
    ViewUtils::setPaletteColor(m_tableView->viewport(), QPalette::Base, QVColors::lightBackground());
    m_root->addWidget(m_tableView, 1);
    m_suggestClubLabel = FederationViews::label(this, UIDefs::fontOfSize(14));
    m_suggestClubLabel->setAlignment(Qt::AlignCenter);
    m_suggestClubLabel->setWordWrap(true);
    m_root->addWidget(m_suggestClubLabel);
    // Kept as a member because updateSuggestion() changes its height.
    m_suggestLabelBottom = new QSpacerItem(0, kExpandedSpacing, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_root->addSpacerItem(m_suggestLabelBottom);
    m_suggestClubBtn = new FederationButton(L(QStringLiteral("suggestClub")), QVColors::green(),
                                            QStringLiteral("icon-ajouter"), this);
    m_suggestClubBtn->setFixedSize(std::max(200, m_suggestClubBtn->sizeHint().width()), 34);
    m_root->addWidget(m_suggestClubBtn, 0, Qt::AlignHCenter);
    // Must stay the last item of m_root: updateSuggestion() addresses it as count() - 1. It starts
    // without stretch, so the table gets the spare height.
    m_root->addStretch(0);

    connect(m_modifyBtn, &QAbstractButton::clicked, this, &QVXClubSelectorViewController::onModify);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &QVXClubSelectorViewController::onDelete);
    connect(m_suggestClubBtn, &QAbstractButton::clicked, this, &QVXClubSelectorViewController::onSuggestClub);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kSearchDelayMs);
    connect(m_timer, &QTimer::timeout, this, &QVXClubSelectorViewController::update);
    // textEdited comes from the user's typing and not from setText(). Each edit restarts the
    // single shot, which drops the search that was pending.
    connect(m_searchField, &QLineEdit::textEdited, m_timer, qOverload<>(&QTimer::start));

    m_tableView->addKey(kKey, {{kColumn, ClubSelectorViewControllerCell::kIdentifier}}, std::nullopt,
                        L(QStringLiteral("No results...")), QVColors::textOnBackground());
    // The table may outlive no request: the block holds the selector weakly.
    const QPointer<QVXClubSelectorViewController> self(this);
    // Once the selector is gone the block still completes, with no items, so the request does not
    // stay open.
    m_tableView->setLoadingBlock(
        [self](qint64 offset, qint64 count, PagedWindow::Completion completion) {
            if (self)
                self->loadClubs(offset, count, std::move(completion));
            else
                completion(std::nullopt, 0, 0, QVariant());
        },
        kKey);
    m_tableView->selectKey(kKey);
    // Queued, so pageEnded() runs from the event loop after the table has finished with the page,
    // not in the middle of its signal.
    connect(m_tableView->pagedWindow(), &PagedWindow::loadFinished, this,
            &QVXClubSelectorViewController::pageEnded, Qt::QueuedConnection);
    // Starts with the general hint and the table expanded, before an answer has come.
    updateSuggestion(false, std::nullopt, false);
}

// Loads the list each time the screen appears, using whatever text is still in the search field.
void QVXClubSelectorViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    update();
}

void QVXClubSelectorViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // Keeps a pending search from starting after the screen has left.
    m_timer->stop();
}

// Reloads the list for the current search; it hides QWidget's own update(), so a repaint has to be
// asked for by the qualified name. Searches made during a load collapse into one, because only a
// flag is kept and loadClubs() reads the field when it runs.
void QVXClubSelectorViewController::update() {
    // The paged table skips a load for a key that is loading; the newest search then waits for it.
    if (m_tableView->isLoadingForKey(kKey)) {
        m_searchWaiting = true;
        return;
    }
    m_searchWaiting = false;
    // A new search begins at the first row, wherever the list was scrolled.
    m_tableView->loadAround(0);
}

// Tests the loading state again because the queued call arrives later, when another page may
// already be under way.
void QVXClubSelectorViewController::pageEnded() {
    if (m_searchWaiting && !m_tableView->isLoadingForKey(kKey))
        update();
}

// Fetches one page for the table. The completion is called on success and on failure, and the
// suggestion is adjusted only if the selector still exists when the answer comes.
void QVXClubSelectorViewController::loadClubs(
    qint64 offset, qint64 count,
    std::function<void(const std::optional<QVariantList>&, qint64, qint64, const QVariant&)> completion) {
    const QPointer<QVXClubSelectorViewController> self(this);
    ClubService(QVCore::sharedCore().coreServer())
        .getClubsWithFederationID(
            m_federation->ID().value_or(QString()), m_searchField->text(), offset, count,
            [self, completion](const std::optional<QList<ClubPtr>>& clubs, qint64 answerOffset, qint64 total,
                               const ErrorPtr& error) {
                if (!clubs) {
                    // No list means failure. The error travels in the last argument, or an invalid
                    // variant if the service gave none.
                    completion(std::nullopt, 0, 0, error ? QVariant::fromValue(error) : QVariant());
                } else {
                    QVariantList items;
                    for (const ClubPtr& club : *clubs)
                        items.append(QVariant::fromValue(club));
                    completion(items, answerOffset, total, QVariant());
                }
                // Tested after the completion, which has to run even when the selector has been
                // destroyed in the meantime.
                if (!self)
                    return;
                // A failed load passes nullopt and an empty page passes 0, so the rule can tell
                // the two apart.
                const FederationRules::ClubListState state = FederationRules::clubListAfterPage(
                    clubs ? std::optional<qsizetype>(clubs->size()) : std::nullopt,
                    self->m_searchField->text());
                self->updateSuggestion(state.notFound, state.search, state.collapse);
            });
}

// Sets the message and the layout together. The specific message needs both notFound and a search;
// otherwise the general hint is shown.
void QVXClubSelectorViewController::updateSuggestion(bool notFound, const std::optional<QString>& search,
                                                     bool collapse) {
    if (notFound && search) {
        // Rich text is used only for the markup built by notFoundMarkup(), which escapes the
        // search; the other branch returns the label to plain text.
        m_suggestClubLabel->setTextFormat(Qt::RichText);
        m_suggestClubLabel->setText(notFoundMarkup(*search));
    } else {
        m_suggestClubLabel->setTextFormat(Qt::PlainText);
        m_suggestClubLabel->setText(L(QStringLiteral("clubNotFound")));
    }
    m_collapsed = collapse;
    // A maximum height of 0 folds the table away without hiding it; QWIDGETSIZE_MAX lifts the
    // limit again.
    m_tableView->setMaximumHeight(collapse ? 0 : QWIDGETSIZE_MAX);
    // The stretch passes between the table and the trailing item, so one of them takes the spare
    // height: 1 and 0 expanded, 0 and 1 collapsed.
    m_root->setStretchFactor(m_tableView, collapse ? 0 : 1);
    // Collapsed, the message and the button rise under the search field.
    m_root->setStretch(m_root->count() - 1, collapse ? 1 : 0);
    m_suggestLabelBottom->changeSize(0, collapse ? kCollapsedSpacing : kExpandedSpacing, QSizePolicy::Minimum,
                                     QSizePolicy::Fixed);
    // Changing a spacer's size does not tell the layout; without this the old spacing could
    // remain.
    m_root->invalidate();
}

int QVXClubSelectorViewController::suggestLabelBottomSpacing() const {
    return m_suggestLabelBottom->sizeHint().height();
}

// Ignores a cell of another class or an item that holds no club. The controller is set along with
// the club because the row's button needs both.
void QVXClubSelectorViewController::configureCell(QWidget* cell, const QVariant& item, const QString&,
                                                  const QString&, qint64, QVXTableView*) {
    auto* row = qobject_cast<ClubSelectorViewControllerCell*>(cell);
    if (!row || !item.canConvert<ClubPtr>())
        return;
    row->setParentVC(this);
    row->configure(item.value<ClubPtr>());
}

// Saves the choice on the server first; the session's club and the host change only after a
// positive answer. On failure the error is shown and the selector stays in edit mode.
void QVXClubSelectorViewController::selectClub(const ClubPtr& club) {
    if (!club)
        return;
    // Shared between this call and the answer's closure, which keeps the activity hold alive until
    // the request ends.
    const auto hold = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const QPointer<QVXClubSelectorViewController> self(this);
    ClubService(QVCore::sharedCore().coreServer())
        .setClubForPlayerWithClubID(club->ID(), [self, hold, club](bool result, const ErrorPtr& error) {
            // Released before the other tests, so the hold ends even when the selector is gone or
            // the server refused.
            hold->release();
            if (!self)
                return;
            if (!result) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            QVCore::sharedCore().setClub(club);
            QVXFederationViewController* host = self->m_parentVC;
            if (!host)
                return;
            // Leaves club editing before the refresh, so updateContent() runs with the new mode.
            host->setInClubEdit(false);
            host->updateContent();
        });
}

// Only switches the host to federation editing; nothing is sent to the server from here.
void QVXClubSelectorViewController::onModify() {
    if (!m_parentVC)
        return;
    m_parentVC->setInFederationEdit(true);
    m_parentVC->updateContent();
}

// The removal itself belongs to the host, which may already be gone.
void QVXClubSelectorViewController::onDelete() {
    if (m_parentVC)
        m_parentVC->removeFederation();
}

// Opens the suggestion form for this federation through the factory, by name, so this code does
// not need the form's class. The factory may return null, in which case nothing opens.
void QVXClubSelectorViewController::onSuggestClub() {
    QVXViewController* form =
        ScreenFactory::create(QStringLiteral("QVXSuggestClubViewController"), SuggestClubSetup{m_federation});
    MainScreen* main = mainScreenFor(this);
    if (!form)
        return;
    if (!main) {
        // The form was created without a parent and no main screen will take it over, so it has to
        // be deleted here.
        form->deleteLater();
        return;
    }
    main->showViewController(form);
}

} // namespace qv
