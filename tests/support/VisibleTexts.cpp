/*
 * Reads the texts a widget tree shows and reports faults in how they are written. shownTextFaults
 * gathers them from labels, buttons, line edits and item models, and collect splits them into
 * lines for textFaults to judge one by one. A label first loses a separator that joins it to a
 * shown neighbour, since textFaults sees a single line and cannot know what stands beside it.
 * percentageForms is a separate pass over labels that lists the different ways percentages are
 * written.
 */
#include "VisibleTexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocument>

namespace qv::test {

namespace {

// Nouns of counts the screens write; each singular with its plural.
const QList<std::pair<QString, QString>>& countNouns() {
    // Built once and shared. Both forms are spelled out because textFaults looks for the plural
    // after 1 and the singular after 0.
    static const QList<std::pair<QString, QString>> nouns{
        {QStringLiteral("deal"), QStringLiteral("deals")},
        {QStringLiteral("tournament"), QStringLiteral("tournaments")},
        {QStringLiteral("player"), QStringLiteral("players")},
        {QStringLiteral("point"), QStringLiteral("points")},
        {QStringLiteral("trick"), QStringLiteral("tricks")},
        {QStringLiteral("day"), QStringLiteral("days")},
        {QStringLiteral("team"), QStringLiteral("teams")},
        {QStringLiteral("member"), QStringLiteral("members")},
        {QStringLiteral("message"), QStringLiteral("messages")},
        {QStringLiteral("friend"), QStringLiteral("friends")},
        {QStringLiteral("duel"), QStringLiteral("duels")},
        {QStringLiteral("tour"), QStringLiteral("tours")},
        {QStringLiteral("contract"), QStringLiteral("contracts")}};
    return nouns;
}

QString plainOf(const QString& text, Qt::TextFormat format) {
    // Automatic format is settled by Qt's own guess. Text taken as rich goes through a document,
    // so "<b>3</b> deals" is checked as "3 deals".
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The layout that holds the widget, if any.
const QLayout* holder(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || !parent->layout())
        return nullptr;
    QList<const QLayout*> layouts{parent->layout()};
    // The list grows while it is walked, which brings in nested layouts level by level; an index
    // stays valid when the list reallocates, where an iterator would not.
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        const QLayout* layout = layouts.at(i);
        if (layout->indexOf(const_cast<QWidget*>(widget)) >= 0)
            return layout;
        for (int k = 0; k < layout->count(); ++k)
            if (const QLayout* inner = layout->itemAt(k)->layout())
                layouts << inner;
    }
    return nullptr;
}

// A label ending (step 1) or starting (step -1) with a separator joins what the next or the
// previous shown item of its row shows: a text or a picture. Nothing there, and it dangles.
bool joinsNeighbour(const QLabel* label, int step) {
    const QLayout* row = holder(label);
    if (!row)
        return false;
    for (int k = row->indexOf(const_cast<QLabel*>(label)) + step; k >= 0 && k < row->count(); k += step) {
        const QWidget* next = row->itemAt(k)->widget();
        // Spacers, nested layouts and hidden widgets are passed over, so the nearest shown widget
        // of this row decides.
        if (!next || !next->isVisible())
            continue;
        // A shown label without text or picture ends the search with no: the separator would stand
        // next to a blank.
        if (const auto* text = qobject_cast<const QLabel*>(next))
            return !text->text().trimmed().isEmpty() || !text->pixmap().isNull();
        return true;
    }
    return false;
}

void collect(const QString& text, QStringList& faults) {
    // The end-of-text patterns in textFaults would miss a separator at the end of an inner line,
    // so each line is tested alone.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\\n\\x{2028}]")))) {
        for (const QString& fault : textFaults(line))
            faults << fault + QStringLiteral(": ") + line;
    }
}

} // namespace

QStringList textFaults(const QString& text) {
    QStringList faults;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return faults;
    // A joining dash or slash at either end joins nothing.
    static const QRegularExpression dangling(QStringLiteral("(\\s[-\\x{2013}/]$)|(^[-\\x{2013}/]\\s)"));
    // The space is required: "12 -" and "/ 20" are faults, while "-5" and a lone "-" pass.
    if (dangling.match(t).hasMatch())
        faults << QStringLiteral("dangling separator");
    // 1,000 and more with their separator; years, times, scores with signs and names with digits
    // (player8000371) are not counts.
    static const QRegularExpression bare(QStringLiteral("(?<![\\w.,:/+#-])(\\d{4,})(?![\\w.,:%])"));
    // "12500 points" is a fault and "12,500 points" is not. Digits count as word characters in the
    // pattern, so part of a longer number cannot match either.
    for (auto it = bare.globalMatch(t); it.hasNext();) {
        const QString digits = it.next().captured(1);
        const int value = digits.toInt();
        // Four digits from 1900 to 2100 pass as a year, so a count of 2000 is not reported while
        // 2500 is. A number too big for toInt becomes 0, which does no harm because its length
        // already rules out a year.
        const bool year = digits.size() == 4 && value >= 1900 && value <= 2100;
        if (!year)
            faults << QStringLiteral("number without thousands separator");
    }
    for (const auto& [one, many] : countNouns()) {
        // The character before the number must not be a digit, point or comma, so "1 deals" is a
        // fault but "21 deals" and "0.1 points" are not. The word boundary keeps "0 deal" from
        // matching in the correct "0 deals".
        const QRegularExpression wrongOne(QStringLiteral("(?<![\\d.,])1 %1\\b").arg(many),
                                          QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression wrongZero(QStringLiteral("(?<![\\d.,])0 %1\\b").arg(one),
                                           QRegularExpression::CaseInsensitiveOption);
        if (wrongOne.match(t).hasMatch() || wrongZero.match(t).hasMatch())
            faults << QStringLiteral("wrong plural");
    }
    return faults;
}

QStringList shownTextFaults(const QWidget* root) {
    QStringList faults;
    if (!root || !root->isVisible())
        return faults;
    QList<const QWidget*> widgets{root};
    for (QWidget* child : root->findChildren<QWidget*>())
        widgets << child;
    for (const QWidget* widget : widgets) {
        if (!widget->isVisibleTo(root->window()) || !widget->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            QString text = plainOf(label->text(), label->textFormat());
            static const QRegularExpression trailing(QStringLiteral("\\s[-\\x{2013}/]\\s*$"));
            static const QRegularExpression leading(QStringLiteral("^\\s*[-\\x{2013}/]\\s"));
            // "Rank -" beside a shown "12" is checked as "Rank"; with nothing shown beside it, the
            // dash stays and is reported.
            if (trailing.match(text).hasMatch() && joinsNeighbour(label, 1))
                text.remove(trailing);
            if (leading.match(text).hasMatch() && joinsNeighbour(label, -1))
                text.remove(leading);
            collect(text, faults);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            collect(button->text(), faults);
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            collect(field->text().isEmpty() ? field->placeholderText() : field->text(), faults);
        // Views paint their cells without a widget for each, so the texts come from the model: the
        // first 200 top-level rows, hidden columns included.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount() && r < 200; ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    collect(model->index(r, c).data(Qt::DisplayRole).toString(), faults);
            for (int c = 0; c < model->columnCount(); ++c)
                collect(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), faults);
        }
    }
    // A table's header views are item views on the same model and are visited as children too, so
    // the same cells can be collected more than once.
    faults.removeDuplicates();
    return faults;
}

// Gives each form once, in the order found, so more than one entry means mixed styles. Only labels
// below root are read, not root itself.
QStringList percentageForms(const QWidget* root) {
    QStringList forms;
    if (!root)
        return forms;
    static const QRegularExpression percent(QStringLiteral("\\d+(?:[.,](\\d+))?\\s?%"));
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        for (auto it = percent.globalMatch(plainOf(label->text(), label->textFormat())); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // "52.5%" gives "1 decimals" and "48 %" gives "0 decimals, spaced"; without a fraction
            // the first capture is empty and its size is 0.
            const QString form =
                QStringLiteral("%1 decimals%2")
                    .arg(m.captured(1).size())
                    .arg(m.captured(0).contains(u' ') ? QStringLiteral(", spaced") : QString());
            if (!forms.contains(form))
                forms << form;
        }
    }
    return forms;
}

} // namespace qv::test
