/*
 * Shows the books of the lesson course beside the chapters of the selected book, and opens a
 * chapter in the deal selector. initView() binds the progress store to the current player, builds
 * both lists and selects the first book. selectKursa() is the path by which a change of book
 * reaches the chapter list: it sets the index, from which the chapter titles and then the rows are
 * rebuilt. With fewer than two books, the book column is removed and the chapters stand alone.
 */
#include "ui/lessons/QVXLinHomeViewController.h"

#include "lessons/Lexicon.h"
#include "lessons/LinCourse.h"
#include "lessons/LinHelper.h"
#include "platform/UsageTracker.h"
#include "platform/UserDefaults.h"
#include "records/PlayerInfo.h"
#include "server/QVPrivileges.h"
#include "session/QVCore.h"
#include "ui/kit/QVColors.h"
#include "ui/lessons/LessonCourseHeader.h"
#include "ui/lessons/LessonRowCell.h"
#include "ui/lessons/QVXLinDealSelectorViewController.h"
#include "ui/shell/LinDealSelectorSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kKursaColumnWidth = 260;

} // namespace

QVXLinHomeViewController::QVXLinHomeViewController(QWidget* parent)
    : QVXViewController(parent) {
    setObjectName(kScreenClass);
}

// Null until initView() has installed the header.
QVXRoundedButton* QVXLinHomeViewController::backButton() const {
    return m_header ? m_header->backButton() : nullptr;
}

void QVXLinHomeViewController::initView() {
    LinHelper& course = LinHelper::sharedInstance();
    // Has to precede the filling of the chapter list, whose rows show this player's progress.
    // Without a player the store is reset instead.
    if (const auto player = QVCore::sharedCore().playerInfo())
        course.setupForPlayer(player->playerID());
    else
        course.reset();
    const std::optional<QString> language = QVPrivileges::sharedPrivileges().linLng();
    m_lng = language.value_or(QString());
    // Gets the optional itself, so a missing language stays distinct from the empty string kept in
    // m_lng for the texts.
    m_bookCodes = LinCourse::bookCodes(language);
    // True for an empty list as well as for a single book.
    const bool oneBook = m_bookCodes.size() < 2;

    QVBoxLayout* root = nullptr;
    m_header = LessonCourseHeader::install(this, m_lng, root);
    m_header->setDescription(oneBook ? LinHelper::stringInitiationDescr(m_lng)
                                     : LinHelper::stringGameMode2(m_lng));
    // The glossary is ready before any lesson opens.
    Lexicon::sharedInstance().reloadIfNeeded();

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_kursaView = new QWidget(this);
    m_kursaView->setObjectName(QStringLiteral("kursaView"));
    m_kursaView->setFixedWidth(kKursaColumnWidth);
    auto* kursaColumn = new QVBoxLayout(m_kursaView);
    kursaColumn->setContentsMargins(0, 0, 0, 0);
    m_kursaTableView = LessonRowCell::makeList(m_kursaView, "kursaTableView");
    kursaColumn->addWidget(m_kursaTableView);
    m_verticalSeparator = new QWidget(this);
    m_verticalSeparator->setObjectName(QStringLiteral("verticalSeparator"));
    m_verticalSeparator->setFixedWidth(1);
    m_verticalSeparator->setAttribute(Qt::WA_StyledBackground, true);
    m_verticalSeparator->setStyleSheet(
        QStringLiteral("#verticalSeparator { background: %1; }").arg(QVColors::outlineGrey().name()));
    m_kapTableView = LessonRowCell::makeList(this, "kapTableView");
    // Row heights depend on the viewport's width, so its resizes are watched. The table is
    // assigned before this, since eventFilter() dereferences it.
    m_kapTableView->viewport()->installEventFilter(this);
    connect(m_kapTableView, &QTableWidget::clicked, this,
            [this](const QModelIndex& index) { openChapter(index.row()); });
    // Covers opening from the keyboard, where Enter activates the current row.
    connect(m_kapTableView, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { openChapter(index.row()); });

    // Titles first, then the book rows, then the selection, which in turn fills the chapters. With
    // no books selectKursa(0) returns at once and the chapter list stays empty.
    updateKursaDatas();
    reloadKursa();
    selectKursa(0);

    // Deleting the column also destroys the book table inside it, so this waits until the calls
    // above have used it. Methods that touch the book table check its pointer first, and its
    // signals are connected only in the other branch.
    if (oneBook) {
        // One book: no book column; the chapters stand centred, at most their own width.
        delete m_kursaView;
        delete m_verticalSeparator;
        m_idxSelectedKursa = 0;
        m_kapTableView->setMaximumWidth(kOneBookWidth);
        body->addStretch(1);
        body->addWidget(m_kapTableView, kOneBookWidth);
        body->addStretch(1);
    } else {
        connect(m_kursaTableView, &QTableWidget::clicked, this,
                [this](const QModelIndex& index) { selectKursa(index.row()); });
        connect(m_kursaTableView, &QTableWidget::activated, this,
                [this](const QModelIndex& index) { selectKursa(index.row()); });
        body->addWidget(m_kursaView);
        body->addWidget(m_verticalSeparator);
        body->addWidget(m_kapTableView, 1);
    }
    root->addLayout(body, 1);
}

// Books are numbered from 1 in their titles but from 0 as rows: two books give numbers 1 and 2 for
// rows 0 and 1.
void QVXLinHomeViewController::updateKursaDatas() {
    m_kursaDatas.clear();
    for (qsizetype i = 1; i <= m_bookCodes.size(); ++i)
        m_kursaDatas << LinHelper::stringKursaBridge(m_lng, i);
}

void QVXLinHomeViewController::updateKapDatas() {
    m_kapDatas.clear();
    // A negative index means that no book is selected, which leaves the chapter list empty.
    if (m_idxSelectedKursa < 0)
        return;
    const qint64 count = LinCourse::chapterCount(m_lng, m_idxSelectedKursa);
    for (qint64 i = 1; i <= count; ++i)
        m_kapDatas << LinHelper::stringKapitel(m_lng, i);
}

LessonRowCell* QVXLinHomeViewController::kursaCell(int row) const {
    return m_kursaTableView ? qobject_cast<LessonRowCell*>(m_kursaTableView->cellWidget(row, 0)) : nullptr;
}

LessonRowCell* QVXLinHomeViewController::kapCell(int row) const {
    return qobject_cast<LessonRowCell*>(m_kapTableView->cellWidget(row, 0));
}

void QVXLinHomeViewController::reloadKursa() {
    if (!m_kursaTableView)
        return;
    m_kursaTableView->setRowCount(int(m_kursaDatas.size()));
    for (int row = 0; row < m_kursaDatas.size(); ++row) {
        LessonRowCell* cell = LessonRowCell::at(m_kursaTableView, row, LessonRowCell::Style::Book);
        cell->setTitle(m_kursaDatas.at(row));
        cell->setChosen(row == m_idxSelectedKursa);
    }
}

void QVXLinHomeViewController::reloadKap() {
    const QString book = m_bookCodes.value(m_idxSelectedKursa);
    const LinHelper& course = LinHelper::sharedInstance();
    m_kapTableView->setRowCount(int(m_kapDatas.size()));
    for (int row = 0; row < m_kapDatas.size(); ++row) {
        LessonRowCell* cell = LessonRowCell::at(m_kapTableView, row, LessonRowCell::Style::Chapter);
        cell->setTitle(m_kapDatas.at(row));
        // Chapters count from 1 in the course data, so row 0 asks for chapter 1 here and in the
        // status below.
        cell->setTheme(course.getLinDescription(book, m_lng, row + 1));
        cell->setStatus(course.getStatusForLinChapter(book, row + 1));
    }
    // Runs after the texts are set, because the fitting height is asked from the filled cells.
    fitKapRows();
}

// Each row is given the height its cell needs at the current width; rows without a cell are
// skipped.
void QVXLinHomeViewController::fitKapRows() {
    const int width = m_kapTableView->viewport()->width();
    for (int row = 0; row < m_kapTableView->rowCount(); ++row)
        if (LessonRowCell* cell = kapCell(row))
            m_kapTableView->setRowHeight(row, cell->fittingHeight(width));
}

bool QVXLinHomeViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_kapTableView->viewport() && event->type() == QEvent::Resize)
        fitKapRows();
    // The event is passed on and not consumed, so the table still handles its own resize.
    return QVXViewController::eventFilter(watched, event);
}

// The index is set before anything else, since updateKapDatas() and reloadKap() both read it. The
// book rows are reloaded as well, so the chosen mark moves to the new row.
void QVXLinHomeViewController::selectKursa(int row) {
    if (row < 0 || row >= m_bookCodes.size())
        return;
    m_idxSelectedKursa = row;
    updateKapDatas();
    reloadKap();
    reloadKursa();
    if (m_kursaTableView)
        m_kursaTableView->selectRow(row);
}

void QVXLinHomeViewController::openChapter(int row) {
    if (row < 0 || row >= m_kapDatas.size())
        return;
    LinDealSelectorSetup setup;
    setup.kursa = m_bookCodes.value(m_idxSelectedKursa);
    // The third row of a ten-chapter book gives chapter 3 of 10. The total is handed on so that
    // the selector can tell whether a next chapter exists.
    setup.chapter = row + 1;
    setup.totalNumChapter = m_kapDatas.size();
    QVXViewController* selector =
        ScreenFactory::create(QVXLinDealSelectorViewController::kScreenClass, setup);
    if (!selector)
        return;
    if (MainScreen* main = mainScreen())
        main->showViewController(selector);
    else
        QVXMainWindowController::wController().showViewController(selector, true);
    m_kapTableView->clearSelection();
}

void QVXLinHomeViewController::onBack() {
    QVXMainWindowController::wController().showPrevious();
}

void QVXLinHomeViewController::viewDidAppear() {
    QVXViewController::viewDidAppear();
    UsageTracker::shared().logEvent(
        QStringLiteral("Lin"),
        {{QStringLiteral("lang"), m_lng}, {QStringLiteral("screen"), QStringLiteral("menu")}});
    UserDefaults& defaults = UserDefaults::standard();
    // The flag is written and synchronised the first time the screen appears; later visits find it
    // set and skip the write.
    if (!defaults.boolForKey(QStringLiteral("NEW_LIN"))) {
        defaults.setBool(QStringLiteral("NEW_LIN"), true);
        defaults.synchronize();
    }
    // Chapters may have been started or finished on the screens opened from here, so their status
    // is read again on each return.
    reloadKap();
}

} // namespace qv
