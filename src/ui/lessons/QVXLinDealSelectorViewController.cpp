/*
 * Lists the deals of one course chapter with the player's progress and opens the one that is
 * clicked. load reads the chapter text into parallel lists of names, tags and types, so one row
 * number indexes them all and also keys the stored statuses and cursors. playDeal sends a row to
 * the introduction page, to a practice deal or to the lesson player. updateButton stores a
 * proposal for what comes next, and onBtn later acts on that stored proposal. The list and the
 * button are redrawn each time the screen appears.
 */
#include "ui/lessons/QVXLinDealSelectorViewController.h"

#include "lessons/LinHelper.h"
#include "lessons/LinReader.h"
#include "platform/Localization.h"
#include "server/QVPrivileges.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/LessonCourseHeader.h"
#include "ui/lessons/LessonPracticeHost.h"
#include "ui/lessons/LessonRowCell.h"
#include "ui/lessons/QVXLinPlayerViewController.h"
#include "ui/shell/LessonViewerSetup.h"
#include "ui/shell/LinPlayerSetup.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPointer>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// Pushed on the main screen's content stack, or on the window's without one.
void push(QVXViewController* screen) {
    if (MainScreen* main = mainScreen())
        main->showViewController(screen);
    else
        QVXMainWindowController::wController().showViewController(screen, true);
}

// The card table and the lesson player take the whole window.
void showAtWindow(QVXViewController* screen) {
    // The flag is true only without a main screen, the same value push passes in that case.
    QVXMainWindowController::wController().showViewController(screen, mainScreen() == nullptr);
}

} // namespace

QVXLinDealSelectorViewController::QVXLinDealSelectorViewController(LinDealSelectorSetup setup,
                                                                   QWidget* parent)
    : QVXViewController(parent)
    , m_setup(std::move(setup)) {
    setObjectName(kScreenClass);
}

// Null when the row holds no cell widget or one of another type. The table itself is made in
// initView, so the view has to be loaded first.
LessonRowCell* QVXLinDealSelectorViewController::cell(int row) const {
    return qobject_cast<LessonRowCell*>(m_tableView->cellWidget(row, 0));
}

void QVXLinDealSelectorViewController::initView() {
    m_lng = QVPrivileges::sharedPrivileges().linLng().value_or(QString());
    QVBoxLayout* root = nullptr;
    m_header = LessonCourseHeader::install(this, m_lng, root);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    m_tableView = LessonRowCell::makeList(this, "tableView");
    m_tableView->setMaximumWidth(600);
    // Every click opens its deal, the row just opened as well.
    connect(m_tableView, &QTableWidget::clicked, this, [this](const QModelIndex& index) {
        playDeal(index.row());
        m_tableView->clearSelection();
        // Opening an introduction marks it finished at once, so the rows are redrawn here to show
        // the new status.
        reloadTable();
    });
    body->addStretch(1);
    // The stretch of 600 against 1 on either side gives the list nearly all the width until its
    // maximum stops it. In a body 400 wide it takes about 398; in one 1000 wide it stays at 600
    // and some 200 is left on each side.
    body->addWidget(m_tableView, 600);
    body->addStretch(1);
    root->addLayout(body, 1);

    m_bottomBar = new QWidget(this);
    auto* bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(0, kButtonSpace, 0, kButtonSpace);
    m_bottomBtn = new QVXRoundedButton(m_bottomBar);
    m_bottomBtn->setObjectName(QStringLiteral("bottomBtn"));
    m_bottomBtn->setColor(QVColors::green());
    m_bottomBtn->setTitleColor(Qt::white);
    m_bottomBtn->setFont(UIDefs::boldFontOfSize(16));
    m_bottomBtn->setFixedHeight(kButtonHeight);
    m_bottomBtn->setClickHandler([this](QVXRoundedButton*) { onBtn(); });
    bar->addStretch(1);
    bar->addWidget(m_bottomBtn);
    bar->addStretch(1);
    // Hidden until updateButton has something to propose.
    m_bottomBar->hide();
    root->addWidget(m_bottomBar);

    // Comes last because load writes the chapter's description into the header. The rows and the
    // button's title are filled in viewWillAppear.
    load();
}

void QVXLinDealSelectorViewController::load() {
    m_lng = QVPrivileges::sharedPrivileges().linLng().value_or(QString());
    m_bundle = LinHelper::sharedInstance().bundleFolder();
    const std::optional<QString> text =
        LinCourse::readChapter(m_bundle, m_setup.kursa, m_lng, m_setup.chapter);
    // When the chapter can't be read, the lists stay as they were. On a first load that means no
    // rows and m_dealTypes unset, which keeps the button bar hidden.
    if (!text)
        return;
    m_linString = text;
    LinReader::TableOfContents contents = LinReader::tableOfContents(*text);
    // The first entry stands for the chapter itself.
    if (!contents.deals.isEmpty())
        contents.deals.removeFirst();
    // All three lists lose their first entry, so they stay aligned: nine entries become rows 0 to
    // 7 plus the dropped heading entry, and row 0 is the first deal in each. Every list has its
    // own check because removeFirst needs a non-empty list.
    if (!contents.chapters.isEmpty())
        contents.chapters.removeFirst();
    if (!contents.types.isEmpty())
        contents.types.removeFirst();
    // Each chapter names its own introduction or has none: nothing is kept from the previous one.
    m_lessonDatas = {};
    if (!contents.lessonFile.isEmpty()) {
        // Searched after the first entries are gone, so the position found fits the shortened list
        // of names. Without an introduction the result is -1 and only the file is stored, leaving
        // the page's title empty.
        const qsizetype intro = contents.types.indexOf(LinReader::kTypeIntroduction);
        if (intro >= 0 && intro < contents.deals.size())
            m_lessonDatas.insert(QStringLiteral("name"), contents.deals.at(intro));
        m_lessonDatas.insert(QStringLiteral("file"), contents.lessonFile);
    }
    m_header->setDescription(
        Localization::shared().labelled(LinHelper::stringKapitel(m_lng, m_setup.chapter),
                                        LinHelper::sharedInstance()
                                            .getLinDescription(m_setup.kursa, m_lng, m_setup.chapter)
                                            .value_or(QString())));
    m_data = contents.deals;
    m_chapterTags = contents.chapters;
    // Setting this optional is what lets updateButton work; until then it returns at once.
    m_dealTypes = contents.types;
}

void QVXLinDealSelectorViewController::reloadTable() {
    const LinHelper& course = LinHelper::sharedInstance();
    m_tableView->setRowCount(int(m_data.size()));
    for (int row = 0; row < m_data.size(); ++row) {
        LessonRowCell* rowCell = LessonRowCell::at(m_tableView, row, LessonRowCell::Style::Deal);
        rowCell->setTitle(m_data.at(row));
        rowCell->setStatus(course.getStatusForLinDeal(m_setup.kursa, m_setup.chapter, row));
    }
}

// Works out the next step, keeps it in m_proposal for onBtn and words the button to match. It has
// to run after each change of chapter or status, or the button would offer an outdated step.
void QVXLinDealSelectorViewController::updateButton() {
    if (!m_dealTypes)
        return;
    m_proposal = LinCourse::proposal(LinHelper::sharedInstance(), m_setup.kursa, m_setup.chapter,
                                     m_dealTypes->size(), m_setup.totalNumChapter);
    switch (m_proposal.kind) {
    case LinCourse::Proposal::Kind::Deal: {
        const QString name = m_data.value(m_proposal.dealIndex);
        m_bottomBtn->setTitle(m_proposal.resume ? LinHelper::stringResume(m_lng, name)
                                                : LinHelper::stringPlay(m_lng, name));
        break;
    }
    case LinCourse::Proposal::Kind::NextChapter:
        // In chapter 3 the button names chapter 4, the one onNextChapter moves to.
        m_bottomBtn->setTitle(LinHelper::stringGoToChapter(m_lng, m_setup.chapter + 1));
        break;
    case LinCourse::Proposal::Kind::Nothing:
        m_bottomBar->hide();
        return;
    }
    // Fitted to the title on one line, with room for the rounded ends.
    m_bottomBtn->setFixedWidth(qMax(
        kButtonHeight * 3, QFontMetrics(m_bottomBtn->font()).horizontalAdvance(m_bottomBtn->title()) + 64));
    m_bottomBar->show();
}

void QVXLinDealSelectorViewController::onBtn() {
    switch (m_proposal.kind) {
    case LinCourse::Proposal::Kind::Deal:
        playDeal(m_proposal.dealIndex);
        break;
    case LinCourse::Proposal::Kind::NextChapter:
        onNextChapter();
        break;
    case LinCourse::Proposal::Kind::Nothing:
        break;
    }
}

void QVXLinDealSelectorViewController::onNextChapter() {
    // Raised before load, which reads the chapter number from m_setup. The upper limit isn't
    // tested here: onBtn comes this way only on a NextChapter proposal, which was worked out with
    // the total number of chapters.
    ++m_setup.chapter;
    load();
    reloadTable();
    // The new chapter reads from its first deal, not from where the previous one was left.
    m_tableView->scrollToTop();
    updateButton();
}

void QVXLinDealSelectorViewController::onBack() {
    QVXMainWindowController::wController().showPrevious();
}

// Undoes push: it takes the screen off the same stack, the main screen's if there is one and the
// window's otherwise.
void QVXLinDealSelectorViewController::goBack() {
    if (MainScreen* main = mainScreen())
        main->showPrevious();
    else
        QVXMainWindowController::wController().showPrevious();
}

void QVXLinDealSelectorViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // The table and the button used below are made in initView, so the view must exist first.
    loadViewIfNeeded();
    reloadTable();
    updateButton();
}

// An index outside the list is ignored. The introduction is tested first, as it needs no tag; of
// the others, a tag with a training index goes to practice and the rest go to the lesson player.
void QVXLinDealSelectorViewController::playDeal(qint64 index) {
    if (index < 0 || index >= m_data.size())
        return;
    if (m_dealTypes && m_dealTypes->value(index) == LinReader::kTypeIntroduction) {
        openIntroduction(index);
        return;
    }
    if (!m_linString)
        return;
    const QString tag = m_chapterTags.value(index);
    if (const std::optional<QString> value = LinReader::trainingDealIndex(*m_linString, tag))
        openPractice(tag, *value);
    else
        openLesson(tag);
}

void QVXLinDealSelectorViewController::openIntroduction(qint64 index) {
    LessonViewerSetup viewer;
    viewer.showBottomButton = true;
    viewer.kursa = m_setup.kursa;
    viewer.chapterInteger = m_setup.chapter;
    viewer.dealIndex = index;
    viewer.lang = m_lng;
    if (!m_lessonDatas.isEmpty()) {
        viewer.title = m_lessonDatas.value(QStringLiteral("name")).toString();
        viewer.content = LinCourse::readPage(m_bundle, m_setup.kursa, m_lng,
                                             m_lessonDatas.value(QStringLiteral("file")).toString());
    }
    viewer.closeHandler = [] { goBack(); };
    // The viewer's button does what this screen's button offers once the page is read.
    viewer.nextHandler = [self = QPointer(this)] {
        // The viewer leaves first: if onBtn ran before this, goBack could take away the screen it
        // had just opened. The guarded pointer covers this screen being deleted in the meantime.
        goBack();
        if (self)
            self->onBtn();
    };
    // Read on opening: the button then already proposes what follows.
    LinHelper::sharedInstance().setStatusForLinDeal(LinHelper::kStatusFinished, m_setup.kursa,
                                                    m_setup.chapter, index, m_chapterTags.size());
    updateButton();
    // Taken after updateButton, so the page's button carries the title of the step that follows
    // the introduction.
    viewer.btnTitle = m_bottomBtn->title();
    if (QVXViewController* screen = ScreenFactory::create(QVXLessonViewer::kScreenClass, viewer))
        push(screen);
}

// Progress is passed along only for a tag listed in the chapter; otherwise the info and the
// callback stay empty and the deal is played without them.
void QVXLinDealSelectorViewController::openPractice(const QString& tag, const QString& value) {
    QJsonObject info;
    const qsizetype j = m_chapterTags.indexOf(tag);
    std::function<void()> opened;
    if (j >= 0) {
        const qint64 count = m_chapterTags.size();
        info = {{QStringLiteral("kursa"), m_setup.kursa},
                {QStringLiteral("lang"), m_lng},
                {QStringLiteral("chapter"), m_setup.chapter},
                {QStringLiteral("dealIndex"), j},
                {QStringLiteral("numDealInChapter"), count}};
        opened = [book = m_setup.kursa, chapter = m_setup.chapter, j, count] {
            LinHelper& course = LinHelper::sharedInstance();
            // Only an untouched deal becomes started, so replaying a finished one doesn't lower
            // its status. The callback holds copies and doesn't depend on this screen still
            // existing.
            if (course.getStatusForLinDeal(book, chapter, j) == LinHelper::kStatusNone)
                course.setStatusForLinDeal(LinHelper::kStatusStarted, book, chapter, j, count);
        };
    }
    LessonPracticeHost::play(LinCourse::practiceChapterID(m_setup.kursa, m_setup.chapter, value), info,
                             std::move(opened));
}

void QVXLinDealSelectorViewController::openLesson(const QString& tag) {
    LinPlayerSetup setup;
    setup.linString = m_linString.value_or(QString());
    setup.filename = LinHelper::stringKapitel(m_lng, m_setup.chapter);
    setup.startDeal = tag;
    setup.kursa = m_setup.kursa;
    setup.lang = m_lng;
    setup.chapterInteger = m_setup.chapter;
    setup.chapterTags = m_chapterTags;
    setup.lessonDatas = m_lessonDatas;
    // Holds its own copy of the setup, since the popup's handlers keep it after this method's
    // locals are gone.
    const auto open = [setup] {
        if (QVXViewController* player =
                ScreenFactory::create(QVXLinPlayerViewController::kScreenClass, setup))
            showAtWindow(player);
    };
    LinHelper& course = LinHelper::sharedInstance();
    const qsizetype j = m_chapterTags.indexOf(tag);
    // A cursor of -1 means there is no saved position, so there is nothing to ask and the player
    // opens directly.
    if (j < 0 || course.getCursorForLinDeal(m_setup.kursa, m_setup.chapter, j) == -1) {
        open();
    } else {
        QVXPopupManager& popups = QVXPopupManager::sharedManager();
        popups.showChoicePopup(
            L(QStringLiteral("restartDealMessage")), QString(), L(QStringLiteral("resumeInitiation")),
            L(QStringLiteral("restartDeal")),
            [open] {
                open();
                QVXPopupManager::sharedManager().closePopup();
            },
            [open, book = m_setup.kursa, chapter = m_setup.chapter, j] {
                // Clearing the cursor has to come before opening, so that the player finds no
                // position to resume from. The other choice leaves the cursor alone.
                LinHelper::sharedInstance().setCursorForLinChapterWithCursor(-1, book, chapter, j);
                open();
                QVXPopupManager::sharedManager().closePopup();
            });
    }
    // Likewise raises only an untouched chapter; one already started or finished keeps its status.
    if (course.getStatusForLinChapter(m_setup.kursa, m_setup.chapter) == LinHelper::kStatusNone)
        course.setStatusForLinChapter(LinHelper::kStatusStarted, m_setup.kursa, m_setup.chapter);
}

} // namespace qv
