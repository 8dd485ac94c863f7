/*
 * Edits the description, a text of several lines, and stores it trimmed in the row's data at each
 * change. textChanged() also measures the text and has the screen resize the row, so the field
 * grows with its content. Wheel events are passed on to the form's table.
 */
#include "ui/private/QVXPTCreateTextviewCell.h"

#include "platform/Localization.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/private/QVXPTCreateViewController.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <cmath>

namespace qv {

QVXPTCreateTextviewCell::QVXPTCreateTextviewCell(QWidget* parent)
    : QVXPTCreateCell(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(UIDefs::fontOfSize(16));
    m_label->setMinimumWidth(170);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(m_label, 0, Qt::AlignTop);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("textView"));
    m_text->setFont(UIDefs::fontOfSize(16));
    // The row grows with the text instead, up to the limit set in textChanged().
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events arrive at the viewport, not at the text edit around it.
    m_text->viewport()->installEventFilter(this);
    row->addWidget(m_text, 1);
    m_imgCheck = new QLabel(this);
    m_imgCheck->setFixedSize(26, 26);
    row->addWidget(m_imgCheck, 0, Qt::AlignTop);
    connect(m_text, &QPlainTextEdit::textChanged, this, &QVXPTCreateTextviewCell::textChanged);
}

void QVXPTCreateTextviewCell::updateDisplay() {
    const auto d = data();
    if (!d)
        return;
    m_label->setText(d->text);
    ViewUtils::setPaletteColor(m_label, QPalette::WindowText,
                               d->valueStr ? QVColors::textOnBackground() : QVColors::averageGrey());
}

void QVXPTCreateTextviewCell::textChanged() {
    const auto d = data();
    if (!d)
        return;
    d->edited = true;
    QString t = m_text->toPlainText().trimmed();
    if (PTCreateForm::visibleLength(t) > kMaxLength) {
        t = PTCreateForm::leftVisible(t, kMaxLength);
        // setPlainText() emits textChanged, which would call this method again from within itself.
        // It also resets the cursor, hence the move to the end.
        const QSignalBlocker block(m_text);
        m_text->setPlainText(t);
        m_text->moveCursor(QTextCursor::End);
    }
    if (t.isEmpty())
        d->clear();
    else {
        d->valueStr = t;
        d->valueCode = t;
    }
    updateDisplay();
    if (m_vc) {
        // A QPlainTextEdit's document gives its height in lines, not pixels. Five lines at a
        // spacing of 20 make 100, and with the 26 added a row of 126; 300 is the most.
        const double h = m_text->document()->size().height() * QFontMetricsF(m_text->font()).lineSpacing();
        m_vc->setTextViewRowHeight(std::min(300.0, std::ceil(h) + 26));
        m_vc->updateCreateButton();
    }
}

bool QVXPTCreateTextviewCell::eventFilter(QObject* watched, QEvent* event) {
    // The form scrolls under the wheel, not the description.
    if (event->type() == QEvent::Wheel && m_vc && m_vc->tableView()) {
        QApplication::sendEvent(m_vc->tableView()->viewport(), event);
        return true;
    }
    return QVXPTCreateCell::eventFilter(watched, event);
}

} // namespace qv
