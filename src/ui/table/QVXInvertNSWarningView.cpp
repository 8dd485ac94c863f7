/*
 * Builds the popup in two stages: the constructor creates and places a title, a message, four seat
 * letters and two buttons, and initialize() then gives them texts, fonts and colours, so title,
 * message and letters stay blank until it has run. Both buttons close the popup through the
 * current TableShell. The first also stores a flag under kDontDisplayKey, which shouldShow() reads
 * to keep the popup from coming up again.
 */
#include "ui/table/QVXInvertNSWarningView.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/table/TableShell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

const QString QVXInvertNSWarningView::kDontDisplayKey = QStringLiteral("dontDisplayViewerWarning");

namespace {
QLabel* plainLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

QVXInvertNSWarningView::QVXInvertNSWarningView(QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    m_title = plainLabel(this);
    column->addWidget(m_title);
    m_message = plainLabel(this);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    auto* compass = new QGridLayout;
    for (int i = 0; i < 4; ++i)
        m_letters << plainLabel(this);
    // m_letters runs N, E, S, W, clockwise from the top, so index 1 goes to the right and index 3
    // to the left. initialize() fills the texts in the same order; the two must change together.
    compass->addWidget(m_letters[0], 0, 1);
    compass->addWidget(m_letters[3], 1, 0);
    compass->addWidget(m_letters[1], 1, 2);
    compass->addWidget(m_letters[2], 2, 1);
    compass->setColumnMinimumWidth(1, 28);
    compass->setSpacing(4);
    // Held together at the centre: spread over the popup's width the letters read as a frame
    // round a missing picture rather than as a compass.
    auto* compassRow = new QHBoxLayout;
    compassRow->addStretch(1);
    compassRow->addLayout(compass);
    compassRow->addStretch(1);
    column->addLayout(compassRow);
    m_button1 = new QVXRoundedButton(this);
    m_button2 = new QVXRoundedButton(this);
    for (QVXRoundedButton* button : {m_button1, m_button2}) {
        button->setFixedHeight(40);
        column->addWidget(button);
    }
    m_button1->setClickHandler([this](QVXRoundedButton*) { dontdisplay(); });
    m_button2->setClickHandler([this](QVXRoundedButton*) { closePopup(); });
}

// The store is a parameter, while dontdisplay() writes to the standard one, so a refusal counts
// only when the caller passes that same store.
bool QVXInvertNSWarningView::shouldShow(bool isViewer, bool invertDead, const UserDefaults& defaults) {
    return isViewer && invertDead && !defaults.boolForKey(kDontDisplayKey);
}

void QVXInvertNSWarningView::initialize() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    setPalette(palette);
    // These are localisation keys; the letter on screen is whatever L() gives for them.
    const char* keys[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
        m_letters[i]->setText(L(QString::fromLatin1(keys[i])));
        m_letters[i]->setFont(UIDefs::boldFontOfSize(16));
    }
    m_title->setText(L(QStringLiteral("Warning")));
    m_title->setFont(UIDefs::boldFontOfSize(22));
    m_button1->setColor(QVColors::orange());
    m_button2->setColor(QVColors::green());
    m_message->setText(L(QStringLiteral("viewerInvertNSMessage")));
    m_message->setFont(UIDefs::fontOfSize(15));
    m_button1->setTitle(L(QStringLiteral("NePlusAfficher")));
    m_button2->setTitle(L(QStringLiteral("Close")));
    for (QVXRoundedButton* button : {m_button1, m_button2}) {
        button->setTitleColor(Qt::white);
        button->setFont(UIDefs::buttonFontMedium());
        button->setCommon(true);
    }
}

void QVXInvertNSWarningView::closePopup() {
    TableShell::current().closePopup();
}

// The flag is set and synchronised before the popup closes. closePopup() stays last, so nothing
// here needs the view to outlive it.
void QVXInvertNSWarningView::dontdisplay() {
    UserDefaults::standard().setBool(kDontDisplayKey, true);
    UserDefaults::standard().synchronize();
    closePopup();
}

} // namespace qv
