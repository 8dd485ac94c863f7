/*
 * Runs the creation screen for private tournaments: a list of form rows, a note and a button that
 * sends the form. The form object owns the rows and their rules; the screen owns the form and
 * gives it two callbacks for redrawing. List item i always stands for form row i, which the
 * lookups by index rely on. Changes come back from the cells as reloadForm or updateCreateButton,
 * while a timer has the form check its start time every second until the screen is left.
 */
#include "ui/private/QVXPTCreateViewController.h"

#include "calls/TournamentService.h"
#include "platform/ActivityToken.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/QVXPTCreateTextfieldCell.h"
#include "ui/private/QVXPTCreateTextviewCell.h"
#include "ui/private/QVXPTHeader.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace qv {

// The form exists from construction on, but the widgets only after initView. Methods that may be
// called in between test their widget pointer first.
QVXPTCreateViewController::QVXPTCreateViewController(QWidget* parent)
    : QVXViewController(parent)
    , m_form(std::make_unique<PTCreateForm>()) {}

QVXPTCreateViewController::~QVXPTCreateViewController() {
    std::puts("QVXPTCreateVC Deinit");
}

// Order matters towards the end: the callbacks are set and the cells exist before fillStart
// changes the form, so a reload it asks for finds both. The closing reloadForm then gives the
// cells their rows, the items their heights and the button its first state.
void QVXPTCreateViewController::initView() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(10);

    m_header = new QVXPTHeader(this);
    m_header->setObjectName(QStringLiteral("header"));
    // Embedded, not shown as a screen: its icon is built here.
    m_header->loadViewIfNeeded();
    column->addWidget(m_header);

    m_titleLabel = new QLabel(L(QStringLiteral("createPrivateTournament")), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(UIDefs::lightFontOfSize(22));
    ViewUtils::setPaletteColor(m_titleLabel, QPalette::WindowText, QVColors::textOnBackground());
    column->addWidget(m_titleLabel, 0, Qt::AlignHCenter);

    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("tableview"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setResizeMode(QListView::Adjust);
    m_table->setMaximumWidth(900);
    // A click selects the row for a moment; the transparent ground keeps that from showing behind
    // the cell.
    m_table->setStyleSheet(QStringLiteral("QListWidget::item:selected { background: transparent; }"));
    connect(m_table, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(m_table->row(item)); });
    // Centred, at most 900 wide, and as wide as the window allows below that.
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(16, 0, 16, 0);
    middle->addStretch(0);
    middle->addWidget(m_table, 1);
    middle->addStretch(0);
    column->addLayout(middle, 1);

    m_noteLabel = new QLabel(L(QStringLiteral("privateTournamentsNote")), this);
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));
    m_noteLabel->setTextFormat(Qt::PlainText);
    m_noteLabel->setWordWrap(true);
    m_noteLabel->setAlignment(Qt::AlignCenter);
    m_noteLabel->setFont(UIDefs::lightFontOfSize(16));
    m_noteLabel->setMaximumWidth(900);
    ViewUtils::setPaletteColor(m_noteLabel, QPalette::WindowText, QVColors::textOnBackground());
    auto* note = new QHBoxLayout;
    // Within the sides of the list above, never against the window's edges.
    note->setContentsMargins(16, 0, 16, 0);
    note->addStretch(0);
    note->addWidget(m_noteLabel, 1);
    note->addStretch(0);
    column->addLayout(note);

    m_createBtn = new QVXRoundedButton(this);
    m_createBtn->setObjectName(QStringLiteral("createBtn"));
    m_createBtn->setColor(*UIDefs::colorForCategory(kCategory, false));
    m_createBtn->setTitleColor(Qt::white);
    m_createBtn->setFont(UIDefs::buttonFontBig());
    m_createBtn->setCommon(true);
    m_createBtn->setTitle(L(QStringLiteral("Create")));
    m_createBtn->setFixedSize(300, 50);
    connect(m_createBtn, &QAbstractButton::clicked, this, &QVXPTCreateViewController::onCreate);
    column->addWidget(m_createBtn, 0, Qt::AlignHCenter);

    // The rules outlive no screen: the form belongs to it.
    m_form->reloadForm = [this] { reloadForm(); };
    m_form->reloadTable = [this] { reloadTable(); };
    for (int i = 0; i < PTCreateForm::rowCount; ++i) {
        // Created with the list as parent, the item adds itself at the end, so the loop's index
        // becomes its row number.
        auto* item = new QListWidgetItem(m_table);
        const auto& row = m_form->rows().at(i);
        // Made without a parent, because setItemWidget hands the cell over to the list. The cast
        // gives both branches one common type.
        QVXPTCreateCell* cell = row->type == PTCreateCellDataType::textview
                                    ? static_cast<QVXPTCreateCell*>(new QVXPTCreateTextviewCell)
                                    : new QVXPTCreateTextfieldCell;
        m_table->setItemWidget(item, cell);
    }
    m_checkTimeTimer = new QTimer(this);
    m_checkTimeTimer->setInterval(1000);
    connect(m_checkTimeTimer, &QTimer::timeout, this, &QVXPTCreateViewController::checkTime);
    m_checkTimeTimer->start();
    m_form->fillStart();
    reloadForm();
}

void QVXPTCreateViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // For good: a screen shown again does not check any more.
    if (m_checkTimeTimer)
        m_checkTimeTimer->stop();
}

bool QVXPTCreateViewController::isCheckingTime() const {
    return m_checkTimeTimer && m_checkTimeTimer->isActive();
}

// Gives null for an index out of range and before the list is built, so callers must test the
// result.
QVXPTCreateCell* QVXPTCreateViewController::cellAt(int index) const {
    if (!m_table || index < 0 || index >= m_table->count())
        return nullptr;
    return qobject_cast<QVXPTCreateCell*>(m_table->itemWidget(m_table->item(index)));
}

// A row with a password is 70 high, to leave room for more than the plain 50. The description
// follows its text but never falls below 50: a measured 82.6 becomes 82, and 40 becomes 50. The
// index must be a valid form row, as it is not checked here.
int QVXPTCreateViewController::rowHeight(int index) const {
    const PTCreateCellData& row = *m_form->rows().at(index);
    if (row.password)
        return 70;
    if (row.type == PTCreateCellDataType::textview && m_rowTextViewH > 50)
        return int(m_rowTextViewH);
    return 50;
}

// Sets every row's height again and gives each cell this screen and a weak reference to its row;
// the form stays the only owner of the rows here. The width in the size hint is 0 because only the
// height matters: an item in a vertical list spans its width.
void QVXPTCreateViewController::reloadTable() {
    if (!m_table)
        return;
    for (int i = 0; i < m_table->count(); ++i) {
        m_table->item(i)->setSizeHint(QSize(0, rowHeight(i)));
        if (QVXPTCreateCell* cell = cellAt(i))
            cell->setup(this, m_form->rows().at(i).toWeakRef());
    }
}

void QVXPTCreateViewController::reloadForm() {
    reloadTable();
    updateCreateButton();
}

// The button follows the form's rules alone. Call this after any change to a row that doesn't go
// through reloadForm, or the button shows the state from before.
void QVXPTCreateViewController::updateCreateButton() {
    if (m_createBtn)
        m_createBtn->setEnabled(m_form->isValid());
}

// The height is kept as well as applied, so the next reloadTable doesn't shrink the row again.
// Only the one item changes; no cell is set up anew while the user is typing in the description.
void QVXPTCreateViewController::setTextViewRowHeight(double height) {
    m_rowTextViewH = height;
    if (m_table && m_table->count() > PTCreateForm::description)
        m_table->item(PTCreateForm::description)->setSizeHint(QSize(0, rowHeight(PTCreateForm::description)));
}

// Handles a click on a row. The selection serves only to notice the click and is dropped at the
// end, together with the current row, whatever the row did.
void QVXPTCreateViewController::selectRow(int index) {
    if (index >= 0 && index < m_form->rows().size()) {
        const PTCreateCellData& row = *m_form->rows().at(index);
        // A row without an enabled rule is always open. One whose rule says no explains what it
        // needs first and doesn't open its list.
        if (row.enabled && !row.enabled()) {
            QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                           row.requiresMessage.value_or(QString()),
                                                           L(QStringLiteral("Ok")), {});
        } else if (auto* cell = qobject_cast<QVXPTCreateTextfieldCell*>(cellAt(index))) {
            cell->openChoices();
        }
        m_table->scrollToItem(m_table->item(index));
    }
    m_table->clearSelection();
    m_table->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void QVXPTCreateViewController::checkTime() {
    m_form->checkTime();
}

// Sends the form as it stands at the click: the properties are built once, so later edits don't
// reach this request. After an error the form keeps its content and the user can try again.
void QVXPTCreateViewController::onCreate() {
    // Keeps the activity shown until the answer comes. The token is shared because the callback
    // takes it by copy, and it outlives this method that way.
    auto busy = std::make_shared<ActivityToken>(QVXMainWindowController::wController().holdActivity());
    const PrivateTournamentProperties properties = m_form->makeProperties();
    const QPointer<QVXPTCreateViewController> self(this);
    TournamentService(QVCore::sharedCore().coreServer())
        .createPrivateTournamentPropertiesWithProperties(
            properties, [self, busy](const PrivateTournamentPtr& tournament, const ErrorPtr& error) {
                // Released before the test for the screen, so the activity also ends when the user
                // has left while the request was running.
                busy->release();
                if (!self)
                    return;
                if (!tournament) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Information")),
                                                               L(QStringLiteral("tournamentCreated")),
                                                               L(QStringLiteral("Ok")), [self] {
                                                                   // Tested a second time, as the screen can also go
                                                                   // away while the message is open. Only the user's Ok
                                                                   // leads back to the screen before.
                                                                   if (!self)
                                                                       return;
                                                                   if (MainScreen* main = mainScreenFor(self))
                                                                       main->showPrevious();
                                                               });
            });
}

} // namespace qv
