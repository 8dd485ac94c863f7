/*
 * Centres a fixed-width column in its host and adapts the width when the host changes. The caller
 * keeps the width that fit returns and passes it back as the current one on the next call.
 */
#include "ui/community/ListColumn.h"

#include "community/PlayerListRules.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace qv {

QWidget* ListColumn::make(QWidget* host, QVBoxLayout** contents) {
    // The host must not have a layout yet, as a widget takes only one.
    auto* outer = new QHBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(host);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 12, 0, 0);
    outer->addStretch(1);
    outer->addWidget(column);
    outer->addStretch(1);
    column->setFixedWidth(PlayerListRules::kMaxTableWidth);
    if (contents)
        *contents = layout;
    return column;
}

int ListColumn::fit(QWidget* host, QWidget* column, int current, bool animated) {
    const int wanted = PlayerListRules::tableWidth(host->width());
    if (wanted == current)
        return current;
    if (!animated) {
        column->setFixedWidth(qMax(0, wanted));
        return wanted;
    }
    // The column may be deleted during the delay, which the guarded pointer detects; if the host
    // goes, the timer's call is dropped. The new width is returned at once, so a repeated call
    // with it starts no second timer.
    const QPointer<QWidget> later(column);
    QTimer::singleShot(kAnimationMs, host, [later, wanted] {
        if (later)
            later->setFixedWidth(qMax(0, wanted));
    });
    return wanted;
}

} // namespace qv
