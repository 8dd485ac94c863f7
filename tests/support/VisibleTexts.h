#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qv::test {

// The faults a reader sees in one shown text: a separator with nothing after it (or before it),
// a number of thousands written without its separator, a count of 0 or 1 with the wrong form of
// its noun ("0 tournament", "1 deals"). Empty when it reads well.
QStringList textFaults(const QString& text);

// The texts shown under root (labels, buttons, tab and table texts, fields' placeholders), each
// with what textFaults finds, as "fault: text". Hidden widgets and empty texts are skipped.
QStringList shownTextFaults(const QWidget* root);

// The forms the percentages shown under root take ("2 decimals", "0 decimals, spaced"): a screen
// writes them one way.
QStringList percentageForms(const QWidget* root);

} // namespace qv::test
