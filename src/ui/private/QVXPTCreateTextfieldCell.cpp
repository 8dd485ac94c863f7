/*
 * Shows and edits one row of the creation form, with one widget for each kind of input, of which
 * updateDisplay shows those that fit the row's picker style. The row's data is held weakly and
 * looked up anew in each method, which does nothing or skips its work once the row is gone. User
 * input flows from the widget into the row's valueStr and valueCode, then back through
 * updateDisplay to the label, colours and check mark. Names go through textChanged, while choices,
 * times and dates go through commitValue, which also runs the row's validator and may ask for a
 * password. The screen is then told to refresh its button or the whole form.
 */
#include "ui/private/QVXPTCreateTextfieldCell.h"

#include "platform/Localization.h"
#include "private/PrivateTournamentTexts.h"
#include "ui/kit/FormWheelGuard.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/PTPickerEdit.h"
#include "ui/private/QVXPTCreateViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include <algorithm>

namespace qv {

namespace {

// Counted with PTCreateForm::visibleLength, not in UTF-16 units, so the cut in textChanged must
// use leftVisible with the same limit.
constexpr qsizetype kMaxName = 35;

// Tests one UTF-16 unit at a time: "Bob's cup" passes, "Cup!" does not. Marks are let through so
// that an accent typed as a separate combining character is kept. A character outside the basic
// plane arrives as two surrogates, neither of which counts as a letter alone, so both halves pass
// and dropRefusedCharacters never splits such a pair. An empty text passes.
bool allowedInName(const QString& text) {
    static const QString extra = QStringLiteral(" '-_&");
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && !c.isMark() && !extra.contains(c) && !c.isSurrogate())
            return false;
    return true;
}

// A visible stand-in: the password itself is never drawn.
const QString kPasswordMask = QStringLiteral("••••••");

// The least distance in pixels between the list of choices and the window's edges.
constexpr int kListMargin = 8;

QString category() {
    return UIDefs::colorForCategory(QVXPTCreateViewController::kCategory, false)->name();
}

// The form's own look for the list of choices, in the private tournaments' colour.
QString listStyle() {
    return QStringLiteral("QListView { background: white; color: %1; border: 1px solid %2; outline: none;"
                          " padding: 4px 0; }"
                          "QListView::item { padding: 6px 16px; }"
                          "QListView::item:hover, QListView::item:selected { background: %3; color: white; }")
        .arg(QVColors::textOnBackground().name(), QVColors::outlineGrey().name(), category());
}

} // namespace

// Puts the widgets for every kind of row side by side in one layout. Hidden widgets take no room
// there, so each style gets a row that looks made for it. Nothing is filled in until the cell has
// its data and updateDisplay runs.
QVXPTCreateTextfieldCell::QVXPTCreateTextfieldCell(QWidget* parent)
    : QVXPTCreateCell(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(6);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(UIDefs::fontOfSize(16));
    m_label->setMinimumWidth(150);
    row->addWidget(m_label);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
    m_valueLabel->setTextFormat(Qt::PlainText);
    m_valueLabel->setFont(UIDefs::fontOfSize(16));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_valueLabel, 1);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("inputTF"));
    m_input->setFont(UIDefs::fontOfSize(16));
    m_input->setMinimumWidth(160);
    row->addWidget(m_input, 2);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("comboBox"));
    m_combo->setMaxVisibleItems(20);
    auto* list = new QListView(m_combo);
    list->setFont(UIDefs::fontOfSize(16));
    m_combo->setView(list);
    // On the box, not the list: only then do its entries take the sheet's look.
    m_combo->setStyleSheet(listStyle());
    // Only its drop-down list is ever seen; the row shows the choice.
    m_combo->setFixedSize(1, 1);
    row->addWidget(m_combo);
    m_picker = new PTPickerEdit(this);
    m_picker->setObjectName(QStringLiteral("picker"));
    m_picker->setFont(UIDefs::fontOfSize(16));
    m_picker->setMinimumWidth(130);
    m_picker->setFixedHeight(32);
    // Taken when the user steps, presses Return or leaves the field, never half typed.
    m_picker->setKeyboardTracking(false);
    row->addWidget(m_picker);
    FormWheelGuard::install(m_picker);
    FormWheelGuard::install(m_combo);
    row->addStretch(0);
    m_timezoneLabel = new QLabel(this);
    m_timezoneLabel->setObjectName(QStringLiteral("timezoneLabel"));
    m_timezoneLabel->setTextFormat(Qt::PlainText);
    m_timezoneLabel->setFont(UIDefs::fontOfSize(12));
    row->addWidget(m_timezoneLabel);
    m_imgCheck = new QLabel(this);
    m_imgCheck->setFixedSize(26, 26);
    row->addWidget(m_imgCheck);

    // textEdited comes only from the user's typing. The setText calls in textChanged and
    // dropRefusedCharacters therefore don't lead back here.
    connect(m_input, &QLineEdit::textEdited, this, &QVXPTCreateTextfieldCell::textChanged);
    // activated also comes when the user picks the entry that was current, and never from clear or
    // setCurrentIndex. Filling the list in openChoices thus commits nothing.
    connect(m_combo, &QComboBox::activated, this, [this] { commitValue(); });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, &QVXPTCreateTextfieldCell::pickerChanged);
}

// Redraws the row from its data and never writes to that data, so it can be called after any
// change. The name field's own text is not set here, which leaves the cursor alone while the user
// types.
void QVXPTCreateTextfieldCell::updateDisplay() {
    const auto d = data();
    if (!d)
        return;
    const PTPickerStyle style = d->pickerStyle;
    m_input->setVisible(style == PTPickerStyle::textEdit);
    m_valueLabel->setVisible(style == PTPickerStyle::text);
    m_combo->setVisible(style == PTPickerStyle::text);
    const bool picked = style == PTPickerStyle::time || style == PTPickerStyle::date;
    m_picker->setVisible(picked);
    m_timezoneLabel->setVisible(style == PTPickerStyle::time);

    const QColor& grey = QVColors::averageGrey();
    const QColor& ink = QVColors::textOnBackground();
    switch (style) {
    case PTPickerStyle::textEdit:
        m_label->hide();
        m_input->setPlaceholderText(d->text);
        // Three states: a name of at least 3 visible characters gets the check, a shorter or
        // missing one the cross, but only once the user has edited the row. "Al" shows the cross,
        // an untouched row shows nothing.
        setCheckImage(d->valueStr && PTCreateForm::visibleLength(*d->valueStr) >= 3
                          ? QStringLiteral("check-green")
                      : d->edited ? QStringLiteral("cross-red")
                                  : QString());
        break;
    case PTPickerStyle::text: {
        m_label->setText(d->text);
        QString value = d->valueStr.value_or(L(QStringLiteral("toBeDefined")));
        // The mask has a fixed length, so it tells that a password is set but not how long it is.
        if (d->password)
            value += QStringLiteral(" ") + kPasswordMask;
        m_valueLabel->setText(value);
        ViewUtils::setPaletteColor(m_label, QPalette::WindowText, d->valueStr ? ink : grey);
        ViewUtils::setPaletteColor(m_valueLabel, QPalette::WindowText, d->valueStr ? ink : grey);
        setCheckImage(d->valueStr ? QStringLiteral("check-green") : QString());
        break;
    }
    case PTPickerStyle::time:
    case PTPickerStyle::date: {
        m_label->setText(d->text);
        // The type held in valueCode decides whether a start is set; a cleared row holds no
        // QDateTime and is drawn grey, without a check mark.
        const bool has = d->valueCode.typeId() == QMetaType::QDateTime;
        const QDate today = QDate::currentDate();
        const QDateTime now = QDateTime::currentDateTime();
        {
            // Redrawing the row is no pick of the user's, and leaves the section being edited alone.
            const QSignalBlocker block(m_picker);
            const QString format = style == PTPickerStyle::time ? PrivateTournamentTexts::hoursMinutesFormat()
                                                                : QLocale().dateFormat(QLocale::ShortFormat);
            if (m_picker->displayFormat() != format)
                m_picker->setDisplayFormat(format);
            // The picker accepts today and the 30 days after it. The range is compared at each
            // redraw, so a form left open past midnight moves on to the new day.
            if (m_picker->minimumDate() != today || m_picker->maximumDate() != today.addDays(30))
                m_picker->setDateRange(today, today.addDays(30));
            // Only a value that moved elsewhere is shown again, so that a time being typed stays as typed.
            if (has && m_picker->dateTime() != d->valueCode.toDateTime())
                m_picker->setDateTime(d->valueCode.toDateTime());
            // A start cleared for being past: the picker offers the next quarter hour instead.
            else if (!has && m_picker->dateTime() < now)
                m_picker->setDateTime(
                    style == PTPickerStyle::time ? PTCreateForm::snapToQuarterHour(now, true) : now);
        }
        // Comes after the picker has its new value, because the zone is worked out from the time
        // the picker shows.
        updateTimezone();
        ViewUtils::setPaletteColor(m_label, QPalette::WindowText, has ? ink : grey);
        m_picker->setFont(has ? UIDefs::boldFontOfSize(16) : UIDefs::fontOfSize(16));
        setCheckImage(has ? QStringLiteral("check-green") : QString());
        break;
    }
    }
}

// Fills the hidden box from the row's current choices and opens its list. The choices are asked
// for each time, so the list follows what other rows allow at that moment.
void QVXPTCreateTextfieldCell::openChoices() {
    const auto d = data();
    if (!d || !d->choices || d->pickerStyle != PTPickerStyle::text)
        return;
    m_combo->clear();
    for (const PTCreateChoice& c : d->choices())
        m_combo->addItem(c.displayText);
    // No entry starts as the current one. If the list is closed without a pick, the index stays at
    // -1 and the row keeps its value.
    m_combo->setCurrentIndex(-1);
    const QWidget* window = this->window();
    // The style's padding counts in the row height, so the list must have its style before it is
    // measured.
    m_combo->view()->ensurePolished();
    const int rowHeight = std::max(1, m_combo->view()->sizeHintForRow(0));
    // In a window 600 high with rows of 30, (600 - 32) / 30 is 18, less one gives 17 visible
    // entries. The result stays between 3 and 20, and a row height of at least 1 rules out a
    // division by zero for an empty list.
    m_combo->setMaxVisibleItems(std::clamp((window->height() - 4 * kListMargin) / rowHeight - 1, 3, 20));
    m_combo->showPopup();
    // Only after showPopup, which sets a position of its own that this one replaces.
    placeChoices();
}

// Works in global coordinates, since the list is a window of its own. If the view still belongs to
// the form's window there is no separate popup, and moving it would move the whole window.
void QVXPTCreateTextfieldCell::placeChoices() {
    QWidget* popup = m_combo->view()->window();
    if (!popup || popup == window())
        return;
    const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    QRect list = popup->geometry();
    // The box is only one pixel wide and gives the list no useful width, so 240 is the least.
    list.setWidth(std::max(list.width(), 240));
    list.setHeight(std::min(list.height(), area.height() - 2 * kListMargin));
    const QPoint rowTopRight = mapToGlobal(QPoint(width(), 0));
    const QPoint rowBottomRight = mapToGlobal(QPoint(width(), height()));
    // The list's right edge sits 40 pixels in from the row's end.
    list.moveRight(rowTopRight.x() - 40);
    // With the window's bottom at 699, the limit is 691. A list 200 high under a row that ends at
    // 500 would reach 700, so it goes above the row; one 190 high reaches 690 and stays below.
    if (rowBottomRight.y() + list.height() <= area.bottom() - kListMargin)
        list.moveTop(rowBottomRight.y());
    else
        list.moveBottom(rowTopRight.y());
    // The horizontal and vertical clamps come last, so they win over the place beside the row: a
    // list that fits neither above nor below covers part of the row instead of leaving the window.
    list.moveLeft(
        std::clamp(list.left(), area.left() + kListMargin, area.right() - kListMargin - list.width()));
    list.moveTop(
        std::clamp(list.top(), area.top() + kListMargin, area.bottom() - kListMargin - list.height()));
    popup->setGeometry(list);
}

// Takes each edit of the name. The row gets the trimmed text while the field keeps the spaces, so
// a space typed between two words isn't lost. While a refused character is in the field, the row
// keeps the last accepted name until the popup is answered.
void QVXPTCreateTextfieldCell::textChanged() {
    const auto d = data();
    if (!d)
        return;
    d->edited = true;
    QString t = m_input->text().trimmed();
    // Only an overlong name is written back to the field, cut to 35 visible characters; setText
    // then leaves the cursor at the end.
    if (PTCreateForm::visibleLength(t) > kMaxName) {
        t = PTCreateForm::leftVisible(t, kMaxName);
        m_input->setText(t);
    }
    if (!t.isEmpty() && !allowedInName(t)) {
        // The popup's answer comes later, when the form may already be closed, so the cell is held
        // by a QPointer and checked first.
        const QPointer<QVXPTCreateTextfieldCell> self(this);
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("character not allowed")),
                                                       L(QStringLiteral("Ok")), [self] {
                                                           if (self)
                                                               self->dropRefusedCharacters();
                                                       });
    } else {
        storeName(t);
    }
    updateDisplay();
    // Only the button is refreshed here. A full reload would set up every cell again at each key
    // stroke.
    if (m_vc)
        m_vc->updateCreateButton();
}

// Expects text that is already trimmed and checked. Text and code are kept equal for a name, and
// an empty one clears the row, so that it counts as not filled in.
void QVXPTCreateTextfieldCell::storeName(const QString& trimmed) {
    const auto d = data();
    if (!d)
        return;
    if (trimmed.isEmpty()) {
        d->clear();
    } else {
        d->valueStr = trimmed;
        d->valueCode = trimmed;
    }
}

// Only the refused characters go: the rest of what was typed stays, the cursor where it was.
void QVXPTCreateTextfieldCell::dropRefusedCharacters() {
    const QString typed = m_input->text();
    // Read before setText, which moves the cursor to the end. For "Cup#1!" with the cursor after
    // "#", the kept text is "Cup1" and three kept characters lie before the cursor, which goes
    // back between "p" and "1".
    const int cursor = m_input->cursorPosition();
    QString kept;
    int keptBeforeCursor = 0;
    for (int i = 0; i < typed.size(); ++i) {
        if (!allowedInName(QString(typed.at(i))))
            continue;
        kept += typed.at(i);
        if (i < cursor)
            ++keptBeforeCursor;
    }
    m_input->setText(kept);
    m_input->setCursorPosition(keptBeforeCursor);
    // The user was typing: what he types next goes on in the name.
    m_input->setFocus(Qt::OtherFocusReason);
    storeName(kept.trimmed());
    updateDisplay();
    if (m_vc)
        m_vc->updateCreateButton();
}

// The picker exists in every row, whatever its style, so a change of its value counts only in a
// time or date row.
void QVXPTCreateTextfieldCell::pickerChanged() {
    const auto d = data();
    if (!d || (d->pickerStyle != PTPickerStyle::time && d->pickerStyle != PTPickerStyle::date))
        return;
    commitValue();
}

void QVXPTCreateTextfieldCell::updateTimezone() {
    const auto d = data();
    if (!d || d->pickerStyle != PTPickerStyle::time)
        return;
    const QDateTime time = m_picker->dateTime();
    m_timezoneLabel->setText(m_vc ? m_vc->form().startZoneAbbreviation(time) : time.timeZoneAbbreviation());
}

// Stores first, redraws next, then runs the validator, which thus sees the new value. The index i
// stays -1 for a time or date, so those rows stop before the password step and the reload at the
// end.
void QVXPTCreateTextfieldCell::commitValue() {
    const auto d = data();
    if (!d)
        return;
    QList<PTCreateChoice> choices;
    int i = -1;
    if (d->pickerStyle == PTPickerStyle::time || d->pickerStyle == PTPickerStyle::date) {
        d->valueCode = m_picker->dateTime();
        d->valueStr = m_picker->text();
        updateDisplay();
    } else if (d->pickerStyle == PTPickerStyle::text && d->choices) {
        // The list is asked for a second time here, and the box's index is used in it. The row's
        // choices must therefore come in the same order as when openChoices filled the box. The
        // local copy also keeps choices[i] valid whatever the validator changes in the row.
        choices = d->choices();
        i = m_combo->currentIndex();
        if (i >= 0 && i < choices.size()) {
            d->valueStr = choices[i].displayText;
            d->valueCode = choices[i].code;
        } else {
            d->clear();
        }
        updateDisplay();
    }
    if (d->validator)
        d->validator();
    // The abbreviation beside the time depends on the day: a start moved from winter to summer can
    // change it although the time stays the same.
    if (d->pickerStyle == PTPickerStyle::date && m_vc)
        if (auto* time = qobject_cast<QVXPTCreateTextfieldCell*>(m_vc->cellAt(PTCreateForm::startTime)))
            time->updateTimezone();
    if (i < 0 || i >= choices.size())
        return;
    // Picking any other choice drops a password set earlier, so none is left on a row that doesn't
    // ask for one.
    if (choices[i].isPassword)
        askPassword();
    else
        d->password.reset();
    if (m_vc)
        m_vc->reloadForm();
}

// Shows the prompt and returns at once; the answer arrives in one of the two callbacks below. Ok
// stores the password in the row, and Cancel clears both the password and the choice that called
// for it.
void QVXPTCreateTextfieldCell::askPassword() {
    const auto d = data();
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // Only ever into the masked prompt, which takes the default for this one popup.
    if (d->password)
        popups.setTextFieldContentDefault(*d->password);
    const QPointer<QVXPTCreateTextfieldCell> self(this);
    // The row and the cell are held separately, because either may be gone when the popup is
    // answered. The answer goes into the row even if only the cell has been destroyed.
    const QWeakPointer<PTCreateCellData> weak = m_data;
    // Runs after the row has been changed, so the reload gives it the height and mask that go with
    // a password. The popup is closed even when the screen has gone.
    auto finish = [self] {
        if (self && self->m_vc)
            self->m_vc->reloadForm();
        QVXMainWindowController::wController().closePopup();
    };
    popups.showTextFieldPopup(
        L(QStringLiteral("Password")), QString(), L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [weak, finish] {
            // A missing text is stored as an empty string, so the row still counts as having a
            // password.
            if (const auto row = weak.toStrongRef())
                row->password = QVXPopupManager::sharedManager().textFieldContent().value_or(QString());
            finish();
        },
        [weak, finish] {
            if (const auto row = weak.toStrongRef()) {
                row->password.reset();
                row->clear();
            }
            finish();
        },
        2, -1, LF(QStringLiteral("mincharacters"), 2), QPixmap(), QString(), true);
}

} // namespace qv
