/*
 * Runs one lesson screen: the felt with the card table fills the top, and a white panel under it
 * holds the progress bar, the two arrows and the lesson text. The constructor keeps only the
 * setup; initView builds the widgets, then the table, then the engine, which gets this screen as
 * its stage and loads the lesson. The first viewDidAppear fits the felt and starts the engine.
 * From then on clicks go to the engine, and the engine answers through the stage methods, which
 * pass the work to the table, the text or the answer panel. Sizes are settled by placeOverlays
 * first and updateFrame second.
 */
#include "ui/lessons/QVXLinPlayerViewController.h"

#include "lessons/LessonGeometry.h"
#include "lessons/Lexicon.h"
#include "lessons/LinCourse.h"
#include "lessons/LinHelper.h"
#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "session/QVCore.h"
#include "ui/kit/PlayerSettingsSource.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/kit/UIDefs.h"
#include "ui/lessons/LessonAnswerPanel.h"
#include "ui/lessons/LessonPracticeHost.h"
#include "ui/lessons/LessonTable.h"
#include "ui/lessons/LessonTextView.h"
#include "ui/lessons/QVXLessonViewer.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ShellArt.h"
#include "ui/table/CardView.h"
#include "ui/table/TableCenterView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// Draws a white page outline with three text lines, the last one shorter, as the icon of the
// introduction button.
QPixmap introductionImage() {
    return ShellArt::render(
        [](QPainter& p) {
            p.setPen(ShellArt::line(Qt::white));
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
            p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
            p.drawLine(QPointF(8.5, 16), QPointF(13, 16));
        },
        QSizeF(20, 20));
}

} // namespace

// Only the title is set here, and it is read from m_setup because the parameter has already been
// moved from. The widgets stay null until initView, so methods that can run earlier test for that.
QVXLinPlayerViewController::QVXLinPlayerViewController(LinPlayerSetup setup, QWidget* parent)
    : QVXViewController(parent)
    , m_setup(std::move(setup)) {
    setTitleString(m_setup.filename);
}

QVXLinPlayerViewController::~QVXLinPlayerViewController() {
    // The engine's last calls reach a stage still whole, and the table lets go of its items
    // before the felt takes its scene away.
    m_engine.reset();
    // The felt was created before the table, and Qt deletes children in the order they were added,
    // so without this line the felt would go first. Deleting a child also takes it off its
    // parent's list, so it is not deleted twice. If the view was never loaded the pointer is null
    // and nothing happens.
    delete m_table;
}

// Null until initView has created the felt.
QWidget* QVXLinPlayerViewController::boardView() const {
    return m_felt;
}

// Builds an arrow button with its picture above its title and no background or shadow of its own.
// The fixed height of 84 counts in bottomHeight, which is measured before any layout has run. The
// button starts as a child of the screen, and initView moves it into the bottom panel.
QVXRoundedButton* QVXLinPlayerViewController::makeNavButton(const QString& image, const QString& title) {
    auto* button = new QVXRoundedButton(this);
    button->setColor(Qt::transparent);
    button->setShadowOffset(QSizeF(0, 0));
    button->setShadowColor(Qt::transparent);
    button->setImage(QVXHelper::roundedImage(blue(), QSizeF(60, 60), ShellArt::named(image, QSizeF(36, 36))));
    button->setImageSize(QSizeF(60, 60));
    button->setImagePosition(QVXRoundedButton::ImagePosition::ImageAbove);
    button->setFont(UIDefs::fontOfSize(16));
    button->setFixedSize(120, 84);
    setNavTitle(button, title);
    return button;
}

void QVXLinPlayerViewController::setNavTitle(QVXRoundedButton* button, const QString& title) {
    // Centred over the whole button: narrowed by its radius, "Next Deal" would wrap and be cut.
    button->setTitle(title);
    button->setTitleColor(blue());
    button->update();
}

// The order matters: the felt comes before the table that draws on it, and the text, buttons and
// table come before the engine, whose stage calls use them without testing for null.
void QVXLinPlayerViewController::initView() {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, feltColor());
    setPalette(p);
    Lexicon::sharedInstance().reloadIfNeeded();

    // The felt lies above the text panel and the table's scale follows the felt's smaller side, so
    // that the four hands fit on it.
    m_felt = new TapisView(this);
    connect(m_felt, &TapisView::pressed, this, [] { QVCore::sharedCore().popActivity(); });
    // Without an installed settings source the felt takes the middle brightness, 0.5.
    const auto settings = PlayerSettingsSource::installed();
    m_felt->setBrightness(settings ? settings->tableBrightness() : 0.5);

    m_bottomView = new QWidget(this);
    m_bottomView->setAutoFillBackground(true);
    QPalette white = m_bottomView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_bottomView->setPalette(white);
    // A starting height only; placeOverlays replaces it with bottomHeight, which grows when
    // answers show.
    m_bottomView->setFixedHeight(kBottomHeight);
    m_bottomLayout = new QVBoxLayout(m_bottomView);
    m_bottomLayout->setContentsMargins(10, 0, 10, kTextGap);
    m_bottomLayout->setSpacing(4);
    m_progress = new QProgressBar(m_bottomView);
    // The bar counts in thousandths, the scale that setProgress multiplies by.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_bottomLayout->addWidget(m_progress);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_bottomLayout->addLayout(row, 1);

    m_btnBack = makeNavButton(QStringLiteral("arrow-back"), L(QStringLiteral("previous")));
    m_btnBack->setParent(m_bottomView);
    m_btnBack->setClickHandler([this](QVXRoundedButton*) { onPrevious(); });
    m_btnNext = makeNavButton(QStringLiteral("arrow-forward"), L(QStringLiteral("next")));
    m_btnNext->setParent(m_bottomView);
    m_btnNext->setClickHandler([this](QVXRoundedButton*) { onNext(); });

    m_text = new LessonTextView(m_bottomView);
    m_text->setAlignment(Qt::AlignHCenter);
    m_text->hide();
    connect(m_text, &LessonTextView::linkClicked, this, &QVXLinPlayerViewController::linkClicked);
    // The text keeps its place while hidden, so that the buttons stay at the edges.
    QSizePolicy keep = m_text->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_text->setSizePolicy(keep);
    row->addWidget(m_btnBack, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1);
    row->addWidget(m_btnNext, 0, Qt::AlignVCenter);
    // The arrows keep their room while hidden too, so setBackHidden and setNextHidden do not
    // change the width of the text or make it wrap anew.
    for (QVXRoundedButton* button : {m_btnBack, m_btnNext}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }

    m_btnClose = new QVXRoundedButton(this);
    m_btnClose->setTitle(L(QStringLiteral("Back")));
    m_btnClose->setTitleColor(Qt::white);
    m_btnClose->setFont(UIDefs::fontOfSize(16));
    m_btnClose->setImage(ShellArt::named(QStringLiteral("arrow-back"), QSizeF(18, 18)));
    m_btnClose->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
    m_btnClose->setShadowOffset(QSizeF(0, 0));
    m_btnClose->setShadowColor(Qt::transparent);
    m_btnClose->setColor(Qt::transparent);
    m_btnClose->setFixedSize(130, 36);
    m_btnClose->setClickHandler([this](QVXRoundedButton*) { onClose(); });

    // The button is created even for a chapter with no introduction, so that placeOverlays and
    // setLessonButtonHidden can use it without a null test; it then stays undressed and hidden.
    m_lessonBtn = new QVXRoundedButton(this);
    if (!m_setup.lessonDatas.isEmpty()) {
        m_lessonBtn->setImage(introductionImage());
        m_lessonBtn->setTitle(m_setup.lessonDatas.value(QStringLiteral("name")).toString());
        m_lessonBtn->setTitleColor(Qt::white);
        m_lessonBtn->setFont(UIDefs::fontOfSize(16));
        m_lessonBtn->setImagePosition(QVXRoundedButton::ImagePosition::ImageLeft);
        m_lessonBtn->setShadowOffset(QSizeF(0, 0));
        m_lessonBtn->setShadowColor(Qt::transparent);
        m_lessonBtn->setColor(Qt::transparent);
        m_lessonBtn->setFixedHeight(36);
        m_lessonBtn->setMaximumWidth(320);
        m_lessonBtn->setClickHandler([this](QVXRoundedButton*) { onIntroduction(); });
    }
    // Hidden until the engine asks for it through setLessonButtonHidden.
    m_lessonBtn->hide();

    // The table asks these functions at the moment it needs an answer, so it sees the felt's
    // current size and the engine's current state. The engine is created after the table, which is
    // why two of them test m_engine.
    LessonTable::Hooks hooks;
    // The smaller side sets the scale: a felt of 1000 x 580 gives 580.
    hooks.screenSide = [this] { return double(std::min(m_felt->width(), m_felt->height())); };
    hooks.replaying = [this] { return m_engine && m_engine->disableLinAnimations(); };
    hooks.answerBid = [this](const QVBid& bid) {
        if (!m_engine)
            return false;
        // The comparison is made before bidAnswer hands the bid over, so the result speaks of the
        // question the user saw even if the engine moves on. When the engine expects no bid, the
        // result is false, but the bid is still passed on.
        const QVBidPtr expected = m_engine->linAnswerBid();
        const bool wrong = expected && expected->compareWith(bid) != 0;
        m_engine->bidAnswer(bid);
        return wrong;
    };
    m_table = new LessonTable(m_felt, std::move(hooks), this);
    // A touch on the felt drops the selected bid, but only while the deal is in its bidding and a
    // bid is in fact selected.
    connect(m_felt, &TapisView::tapisTouched, this, [this] {
        if (m_table->deal() && m_table->deal()->isBids() && m_table->selectedBid())
            m_table->unSelectBid(m_table->selectedBid());
    });
    // Resizing the felt refits the table as well, so a geometry change made by placeOverlays alone
    // still reaches updateFrame.
    connect(m_felt, &TapisView::resized, this, &QVXLinPlayerViewController::updateFrame);

    LessonEngine::Setup engineSetup;
    engineSetup.linString = m_setup.linString;
    engineSetup.filename = m_setup.filename;
    engineSetup.startDeal = m_setup.startDeal;
    engineSetup.kursa = m_setup.kursa;
    engineSetup.lang = m_setup.lang;
    engineSetup.chapterInteger = m_setup.chapterInteger;
    engineSetup.chapterTags = m_setup.chapterTags;
    engineSetup.lessonDatas = m_setup.lessonDatas;
    engineSetup.hasLessonButton = !m_setup.lessonDatas.isEmpty();
    // The engine is stored before loadLin is called, because stage methods such as dealDealt and
    // startCards read m_engine and would find null if the load ran inside the same expression.
    m_engine = std::make_unique<LessonEngine>(*this, LinHelper::sharedInstance(), engineSetup);
    m_engine->loadLin();
    placeOverlays();
}

void QVXLinPlayerViewController::viewWillAppear() {
    loadViewIfNeeded();
}

// May be called again when the screen comes back; m_started keeps the lesson from starting over
// and the event from being logged twice.
void QVXLinPlayerViewController::viewDidAppear() {
    loadViewIfNeeded();
    if (m_started)
        return;
    m_started = true;
    UsageTracker::shared().logEvent(
        QStringLiteral("Lin"),
        {{QStringLiteral("lang"), m_setup.lang}, {QStringLiteral("screen"), QStringLiteral("Play")}});
    // Stored from the felt at the size the screen is shown at, not from its first placeholder.
    fitFelt();
    m_table->storeSizes();
    m_felt->viewport()->update();
    // The cards are set out without animation before the engine begins to drive the stage.
    m_table->startCards(false);
    m_engine->start();
}

// placeOverlays goes first since updateFrame fits the scene to the felt size set there. A resize
// before initView does nothing, as both return early.
void QVXLinPlayerViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    placeOverlays();
    updateFrame();
}

// Places everything by hand, as the screen has no layout of its own. With a height of 700 and a
// bottom of 120 the felt takes the top 580. The order of the raise calls is the stacking order:
// the answers lie over the bottom panel, and an open introduction page covers everything.
void QVXLinPlayerViewController::placeOverlays() {
    if (!m_btnClose)
        return;
    const int bottom = bottomHeight();
    // A window shorter than the bottom panel gives a felt of height 0, not a negative one; fitFelt
    // then leaves the scene alone.
    m_felt->setGeometry(0, 0, width(), std::max(0, height() - bottom));
    m_bottomView->setFixedHeight(bottom);
    m_bottomView->setGeometry(0, height() - bottom, width(), bottom);
    m_bottomView->raise();
    m_btnClose->move(8, 8);
    m_btnClose->raise();
    // The button is first fitted to its title, because its left edge is counted back from the
    // right side: in a width of 1000, a button 200 wide stands at 792.
    if (m_lessonBtn->maximumWidth() > 0) {
        m_lessonBtn->adjustSize();
        m_lessonBtn->move(width() - m_lessonBtn->width() - 8, 8);
    }
    m_lessonBtn->raise();
    if (m_answers) {
        // The panel's height depends on the width, so it is asked again at each placement and the
        // panel is kept against the bottom edge.
        const int answers = m_answers->heightFor(width());
        m_answers->setGeometry(0, height() - answers, width(), answers);
        m_answers->raise();
    }
    if (m_lessonViewer) {
        m_lessonViewer->setGeometry(rect());
        m_lessonViewer->raise();
    }
}

// Reads the margin now in force in the layout, while textBottomMargin works out the one that
// should be set next.
int QVXLinPlayerViewController::textBottomGap() const {
    return m_bottomLayout ? m_bottomLayout->contentsMargins().bottom() : kTextGap;
}

// With answers at their plain height the result is 50; a panel 12 taller than kHeight gives 62.
// Without answers it is 5.
int QVXLinPlayerViewController::textBottomMargin() const {
    // The text ends above the answers, and above their sideways bar when they scroll.
    return m_answers ? kAnswersGap + m_answers->heightFor(width()) - LessonAnswerPanel::kHeight : kTextGap;
}

int QVXLinPlayerViewController::bottomHeight() const {
    // Over the answers the panel grows rather than squeeze the arrows, whose titles would slip
    // under the answers.
    const int row = std::max(m_btnBack->height(), m_btnNext->height());
    // Without answers this is 0 + 4 + 4 + 84 + 5 = 97, so the minimum of 120 holds. With answers
    // at their plain height it is 0 + 4 + 4 + 84 + 50 = 142, and the panel grows by 22 at the
    // felt's expense.
    const int needed = m_bottomLayout->contentsMargins().top() + m_progress->height() +
                       m_bottomLayout->spacing() + row + textBottomMargin();
    return std::max(kBottomHeight, needed);
}

void QVXLinPlayerViewController::fitFelt() {
    // The felt's own size: a felt not shown yet has had no resize event to size its viewport.
    const QSizeF port = m_felt->size();
    // An empty felt would make the scale 0 and the scene width below a division by zero.
    if (port.isEmpty() || !m_table)
        return;
    // A short felt keeps the table's proportions and is drawn smaller, rather than cutting off the
    // North and South hands.
    const double needed = LessonGeometry::feltHeightNeeded(
        port, double(std::min(m_felt->width(), m_felt->height())), m_table->storedBidSize(),
        m_table->titleRoom(), CardView::cardSize().height());
    // For example, a felt of 1000 x 500 that needs 625 gives k = 0.8 and a scene of 1250 x 625,
    // which drawn at 0.8 fills the felt exactly.
    const double k = port.height() / needed;
    m_felt->setTransform(QTransform::fromScale(k, k));
    m_felt->boardScene()->setSceneRect(0, 0, port.width() / k, needed);
}

// Lays out what depends on the felt's size and on the answers. It expects placeOverlays to have
// set the geometry already.
void QVXLinPlayerViewController::updateFrame() {
    if (!m_table)
        return;
    // The table stores its sizes from the first felt it is laid out on: never the felt's 1 x 1
    // placeholder.
    fitFelt();
    m_table->updateFrame();
    // Brings the text back to its first line after the change of size.
    m_text->moveCursor(QTextCursor::Start);
    QMargins margins = m_bottomLayout->contentsMargins();
    margins.setBottom(textBottomMargin());
    m_bottomLayout->setContentsMargins(margins);
    if (m_answers && m_answers->widget())
        m_answers->widget()->adjustSize();
}

// ---- Buttons ----

void QVXLinPlayerViewController::onNext() {
    // Once close has been called the screen still lives until the queued switch runs; clicks that
    // arrive in between are dropped here and in the two methods below.
    if (m_engine && !m_closing)
        m_engine->onNext();
}

void QVXLinPlayerViewController::onPrevious() {
    if (m_engine && !m_closing)
        m_engine->onPrevious();
}

// The engine decides how the lesson ends; the screen itself is left only through close.
void QVXLinPlayerViewController::onClose() {
    if (m_engine && !m_closing)
        m_engine->onClose();
}

void QVXLinPlayerViewController::onIntroduction() {
    if (!m_setup.lessonDatas.isEmpty())
        openLesson(m_setup.lessonDatas.value(QStringLiteral("file")).toString(), false);
}

// Shows a lesson page over the whole screen, replacing one that is already open. The introduction
// button passes false and gets a page with a close handler only; the engine's openPage passes
// true.
void QVXLinPlayerViewController::openLesson(const QString& file, bool showBottomButton) {
    if (m_lessonViewer)
        m_lessonViewer->deleteLater();
    LessonViewerSetup viewer;
    viewer.kursa = m_setup.kursa;
    viewer.chapterInteger = m_setup.chapterInteger;
    // The page gets a deal index only if the current deal's tag is among the chapter's tags, the
    // second tag giving 1; otherwise the viewer keeps its default.
    if (m_engine && m_engine->currentSpill())
        if (const qsizetype i = m_setup.chapterTags.indexOf(*m_engine->currentSpill()); i >= 0)
            viewer.dealIndex = i;
    viewer.showBottomButton = showBottomButton;
    viewer.lang = m_setup.lang;
    viewer.title = QStringLiteral("Introduction");
    viewer.content =
        LinCourse::readPage(LinHelper::sharedInstance().bundleFolder(), m_setup.kursa, m_setup.lang, file);
    // The handlers are stored in the viewer, so they hold a guarded pointer and do nothing once
    // the screen is gone.
    const QPointer<QVXLinPlayerViewController> self(this);
    const auto closeViewer = [self] {
        if (!self || !self->m_lessonViewer)
            return;
        // The click that closes it is still being handled.
        self->m_lessonViewer->hide();
        self->m_lessonViewer->deleteLater();
        // Cleared at once, since the guarded pointer would clear itself only at the real deletion,
        // and placeOverlays would until then still place the closing page.
        self->m_lessonViewer = nullptr;
    };
    viewer.closeHandler = closeViewer;
    // Nothing else leaves a page opened by the lesson: its button closes it.
    if (showBottomButton)
        viewer.nextHandler = closeViewer;
    m_lessonViewer = new QVXLessonViewer(std::move(viewer), this);
    m_lessonViewer->loadViewIfNeeded();
    m_lessonViewer->setGeometry(rect());
    m_lessonViewer->show();
    m_lessonViewer->raise();
    m_lessonViewer->viewDidAppear();
}

// A key the lexicon does not know is ignored; a word without a definition opens the popup with an
// empty text.
void QVXLinPlayerViewController::linkClicked(const QString& key) {
    const std::optional<LexiconWord> entry = Lexicon::sharedInstance().getWordWithKey(key);
    if (!entry)
        return;
    QVXPopupManager::sharedManager().showInfoPopup(entry->word, entry->definition.value_or(QString()),
                                                   L(QStringLiteral("Close")), {});
}

// ---- Stage ----

void QVXLinPlayerViewController::resetTable() {
    m_table->reset();
    removeAnswers();
    m_text->hide();
}

void QVXLinPlayerViewController::showChapterLabel(const QString& text) {
    m_table->showChapterLabel(text);
}

// The animation flag is not used: the table gets the deal, the engine's table and the faces to
// show.
void QVXLinPlayerViewController::dealDealt(const DealPtr& deal, const std::array<bool, 4>& faceUp, bool) {
    m_table->setDeal(deal, m_engine->table(), faceUp);
}

void QVXLinPlayerViewController::cardsMoved(bool animated) {
    m_table->cardsMoved(animated);
}

void QVXLinPlayerViewController::bidPlayed(const QVBidPtr& bid) {
    m_table->bidPlayed(bid);
}

// While the engine is replaying steps the cards are set out without animation.
void QVXLinPlayerViewController::startCards() {
    m_table->startCards(!m_engine->disableLinAnimations());
}

void QVXLinPlayerViewController::cardPlayed(const CardPtr& card, bool animated) {
    m_table->cardPlayed(card, animated);
}

void QVXLinPlayerViewController::bidsTakenBack(qint64 count) {
    m_table->bidsTakenBack(count);
}

// Unlike bidsTakenBack, neither the count nor the animation flag is passed on.
void QVXLinPlayerViewController::cardsTakenBack(qint64, bool) {
    m_table->cardsTakenBack();
}

void QVXLinPlayerViewController::currentPlayerChanged(qint64 seat) {
    m_table->setCurrentPlayer(seat);
}

// There may be no centre view at this point, and then there is nothing to relabel.
void QVXLinPlayerViewController::labelsChanged() {
    if (TableCenterView* center = m_table->tableCenterView())
        center->setLabels();
}

void QVXLinPlayerViewController::facesShown(const std::array<bool, 4>& faceUp) {
    m_table->facesShown(faceUp);
}

void QVXLinPlayerViewController::cardHighlighted(const Card& card, bool highlighted) {
    m_table->highlightCard(card, highlighted);
}

void QVXLinPlayerViewController::suitHighlighted(qint64 suit, qint64 seat, bool highlighted) {
    m_table->highlightSuit(suit, seat, highlighted);
}

void QVXLinPlayerViewController::showText(const QString& text, bool links) {
    m_text->showPage(text, links);
    m_text->show();
}

void QVXLinPlayerViewController::showAddedText(const QString& read, const QString& added, bool links) {
    m_text->showPageWithAddedText(read, added, links);
    m_text->show();
}

void QVXLinPlayerViewController::hideText() {
    m_text->hide();
}

void QVXLinPlayerViewController::showBiddingBox(qint64 seat) {
    m_table->showBiddingBox(seat);
}

void QVXLinPlayerViewController::hideBiddingBox() {
    m_table->hideBiddingBox();
}

// The panel is created at the first question and reused until removeAnswers. The cards flag is
// captured with the choices, so a click goes to cardAnswer or answerButton according to the
// question it belongs to.
void QVXLinPlayerViewController::showAnswers(const QList<LessonAnswerChoice>& choices, bool cards) {
    if (!m_answers)
        m_answers = new LessonAnswerPanel(this);
    const QPointer<QVXLinPlayerViewController> self(this);
    m_answers->setChoices(choices, [self, cards](qint64 tag) {
        if (!self || !self->m_engine || self->m_closing)
            return;
        if (cards)
            self->m_engine->cardAnswer(tag);
        else
            self->m_engine->answerButton(tag);
    });
    m_answers->show();
    // The bottom panel grows and the felt shrinks first; then the table and the text margin follow
    // the new sizes.
    placeOverlays();
    updateFrame();
}

// Also called by resetTable when no answers show. The pointer must be null before placeOverlays,
// so that bottomHeight counts the small gap again and the panel returns to its minimum.
void QVXLinPlayerViewController::removeAnswers() {
    if (m_answers) {
        // An answer button may be the one being clicked.
        m_answers->hide();
        m_answers->deleteLater();
        m_answers = nullptr;
    }
    QMargins margins = m_bottomLayout->contentsMargins();
    margins.setBottom(kTextGap);
    m_bottomLayout->setContentsMargins(margins);
    placeOverlays();
}

void QVXLinPlayerViewController::setProgress(double progress) {
    // Takes a fraction from 0 to 1 and rounds it: 0.4567 becomes 457.
    m_progress->setValue(int(std::lround(progress * 1000)));
}

void QVXLinPlayerViewController::dressNext(bool nextDeal) {
    setNavTitle(m_btnNext, L(nextDeal ? QStringLiteral("Next Deal") : QStringLiteral("next")));
}

void QVXLinPlayerViewController::setBackHidden(bool hidden) {
    m_btnBack->setHidden(hidden);
}

void QVXLinPlayerViewController::setNextHidden(bool hidden) {
    m_btnNext->setHidden(hidden);
}

// A chapter without an introduction keeps the button hidden whatever the engine asks.
void QVXLinPlayerViewController::setLessonButtonHidden(bool hidden) {
    m_lessonBtn->setHidden(hidden || m_setup.lessonDatas.isEmpty());
    placeOverlays();
}

void QVXLinPlayerViewController::openPage(const QString& file) {
    openLesson(file, true);
}

void QVXLinPlayerViewController::askPracticeDeal(const QString& chapterID,
                                                 const QJsonObject& lessonDealInfo) {
    LessonPracticeHost::play(chapterID, lessonDealInfo);
}

void QVXLinPlayerViewController::wrongAnswer(const QString& title) {
    QVXPopupManager::sharedManager().showInfoPopup(title, L(QStringLiteral("wrongAnswerMessage")),
                                                   L(QStringLiteral("Close")), {});
}

// Sets m_closing before queuing, so a second call cannot switch the window twice. Since the queued
// call is tied to this object, Qt drops it if the screen is destroyed first.
void QVXLinPlayerViewController::close() {
    if (m_closing)
        return;
    m_closing = true;
    // The screen goes once the click or command that closed it has been handled.
    QMetaObject::invokeMethod(
        this,
        [] {
            QVXMainWindowController& window = QVXMainWindowController::wController();
            if (QVXMainWindowController::vController())
                window.showMain();
            else
                window.showPrevious();
        },
        Qt::QueuedConnection);
}

// Redoes the table's page and scrolls the text to its top, without touching the felt's size or the
// margins.
void QVXLinPlayerViewController::layout() {
    m_table->layoutPage();
    m_text->moveCursor(QTextCursor::Start);
}

} // namespace qv
