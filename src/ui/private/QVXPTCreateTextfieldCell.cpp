#include "ui/private/QVXPTCreateTextfieldCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/QVXPTCreateViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

namespace qv {

namespace {

constexpr qsizetype kMaxName = 35;

bool allowedInName(const QString& text) {
    static const QString extra = QStringLiteral(" '-_&");
    for (const QChar c : text)
        if (!c.isLetterOrNumber() && !c.isMark() && !extra.contains(c) && !c.isSurrogate())
            return false;
    return true;
}

// A visible stand-in: the password itself is never drawn.
const QString kPasswordMask = QStringLiteral("••••••");

} // namespace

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
    // Only its drop-down list is ever seen; the row shows the choice.
    m_combo->setFixedSize(1, 1);
    row->addWidget(m_combo);
    m_picker = new QDateTimeEdit(this);
    m_picker->setObjectName(QStringLiteral("picker"));
    m_picker->setFont(UIDefs::fontOfSize(16));
    m_picker->setMinimumWidth(110);
    row->addWidget(m_picker);
    row->addStretch(0);
    m_timezoneLabel = new QLabel(this);
    m_timezoneLabel->setObjectName(QStringLiteral("timezoneLabel"));
    m_timezoneLabel->setTextFormat(Qt::PlainText);
    row->addWidget(m_timezoneLabel);
    m_btnValid = new QPushButton(L(QStringLiteral("Save")), this);
    m_btnValid->setObjectName(QStringLiteral("btnValid"));
    row->addWidget(m_btnValid);
    m_imgCheck = new QLabel(this);
    m_imgCheck->setFixedSize(26, 26);
    row->addWidget(m_imgCheck);

    connect(m_input, &QLineEdit::textEdited, this, &QVXPTCreateTextfieldCell::textChanged);
    connect(m_combo, &QComboBox::activated, this, [this] { commitValue(); });
    connect(m_picker, &QDateTimeEdit::dateTimeChanged, this, &QVXPTCreateTextfieldCell::pickerChanged);
    connect(m_btnValid, &QPushButton::clicked, this, [this] { commitValue(); });
}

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
    m_btnValid->setVisible(picked);

    const QColor& grey = QVColors::averageGrey();
    const QColor& ink = QVColors::textOnBackground();
    switch (style) {
    case PTPickerStyle::textEdit:
        m_label->hide();
        m_input->setPlaceholderText(d->text);
        setCheckImage(d->valueStr && PTCreateForm::visibleLength(*d->valueStr) >= 3
                          ? QStringLiteral("check-green")
                      : d->edited ? QStringLiteral("cross-red")
                                  : QString());
        break;
    case PTPickerStyle::text: {
        m_label->setText(d->text);
        QString value = d->valueStr.value_or(L(QStringLiteral("toBeDefined")));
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
        const bool has = d->valueCode.typeId() == QMetaType::QDateTime;
        const QDate today = QDate::currentDate();
        m_picker->setDisplayFormat(style == PTPickerStyle::time ? QLocale().timeFormat(QLocale::ShortFormat)
                                                                : QLocale().dateFormat(QLocale::ShortFormat));
        m_picker->setDateRange(today, today.addDays(30));
        {
            const QSignalBlocker block(m_picker);
            const QDateTime now = QDateTime::currentDateTime();
            m_picker->setDateTime(has                            ? d->valueCode.toDateTime()
                                  : style == PTPickerStyle::time ? PTCreateForm::snapToQuarterHour(now, true)
                                                                 : now);
        }
        updateTimezone();
        m_btnValid->setEnabled(!has);
        ViewUtils::setPaletteColor(m_label, QPalette::WindowText, has ? ink : grey);
        m_picker->setFont(has ? UIDefs::boldFontOfSize(16) : UIDefs::fontOfSize(16));
        setCheckImage(has ? QStringLiteral("check-green") : QString());
        break;
    }
    }
}

void QVXPTCreateTextfieldCell::openChoices() {
    const auto d = data();
    if (!d || !d->choices || d->pickerStyle != PTPickerStyle::text)
        return;
    m_combo->clear();
    for (const PTCreateChoice& c : d->choices())
        m_combo->addItem(c.displayText);
    m_combo->setCurrentIndex(-1);
    m_combo->showPopup();
}

void QVXPTCreateTextfieldCell::textChanged() {
    const auto d = data();
    if (!d)
        return;
    d->edited = true;
    QString t = m_input->text().trimmed();
    if (PTCreateForm::visibleLength(t) > kMaxName) {
        t = PTCreateForm::leftVisible(t, kMaxName);
        m_input->setText(t);
    }
    if (!t.isEmpty() && !allowedInName(t)) {
        const QPointer<QVXPTCreateTextfieldCell> self(this);
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("character not allowed")),
                                                       L(QStringLiteral("Ok")), [self] {
                                                           if (!self)
                                                               return;
                                                           self->m_input->clear();
                                                           if (const auto row = self->data())
                                                               row->clear();
                                                           self->updateDisplay();
                                                           if (self->m_vc)
                                                               self->m_vc->updateCreateButton();
                                                       });
    } else if (t.isEmpty()) {
        d->clear();
    } else {
        d->valueStr = t;
        d->valueCode = t;
    }
    updateDisplay();
    if (m_vc)
        m_vc->updateCreateButton();
}

void QVXPTCreateTextfieldCell::pickerChanged() {
    const auto d = data();
    if (!d || m_snapping)
        return;
    if (d->pickerStyle == PTPickerStyle::time) {
        m_snapping = true;
        m_picker->setDateTime(PTCreateForm::snapToQuarterHour(m_picker->dateTime(), false));
        m_snapping = false;
    }
    updateTimezone();
    m_btnValid->setEnabled(true);
}

void QVXPTCreateTextfieldCell::updateTimezone() {
    const auto d = data();
    if (!d || d->pickerStyle != PTPickerStyle::time)
        return;
    const QDateTime time = m_picker->dateTime();
    m_timezoneLabel->setText(m_vc ? m_vc->form().startZoneAbbreviation(time) : time.timeZoneAbbreviation());
}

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
    if (d->pickerStyle == PTPickerStyle::date && m_vc)
        if (auto* time = qobject_cast<QVXPTCreateTextfieldCell*>(m_vc->cellAt(PTCreateForm::startTime)))
            time->updateTimezone();
    if (i < 0 || i >= choices.size())
        return;
    if (choices[i].isPassword)
        askPassword();
    else
        d->password.reset();
    if (m_vc)
        m_vc->reloadForm();
}

void QVXPTCreateTextfieldCell::askPassword() {
    const auto d = data();
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // Only ever into the masked prompt, which takes the default for this one popup.
    if (d->password)
        popups.setTextFieldContentDefault(*d->password);
    const QPointer<QVXPTCreateTextfieldCell> self(this);
    const QWeakPointer<PTCreateCellData> weak = m_data;
    auto finish = [self] {
        if (self && self->m_vc)
            self->m_vc->reloadForm();
        QVXMainWindowController::wController().closePopup();
    };
    popups.showTextFieldPopup(
        L(QStringLiteral("Password")), QString(), L(QStringLiteral("Ok")), L(QStringLiteral("Cancel")),
        [weak, finish] {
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
