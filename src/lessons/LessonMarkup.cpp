/*
 * Separates a marked-up lesson text into plain text and style runs. Styles are first painted per
 * character over the text with its markers still in place, then the markers are dropped together
 * with their styles, and equal neighbours are merged into runs. For "a^*Ib^*Nc" the text is "abc"
 * with three runs of length 1, the middle one italic.
 */
#include "lessons/LessonMarkup.h"

#include <QVector>

namespace qv {

namespace {

constexpr QLatin1StringView kEnd("^*N");

// The length test comes first, so a caret among the last two characters is never read past the
// end.
bool isMarkerAt(const QString& text, qsizetype i) {
    if (i + 3 > text.size() || text[i] != QLatin1Char('^') || text[i + 1] != QLatin1Char('*'))
        return false;
    const QChar c = text[i + 2].toUpper();
    return c == QLatin1Char('I') || c == QLatin1Char('B') || c == QLatin1Char('U') || c == QLatin1Char('N');
}

} // namespace

LessonMarkup::Styled LessonMarkup::process(const QString& input) {
    if (input.isEmpty())
        return {};
    // A marker at the very start must be preceded by text; the extra character is dropped again below.
    const QString t = QLatin1Char('P') + input;
    QVector<Font> fonts(t.size(), Font::Regular);
    QVector<bool> underline(t.size(), false);
    const struct {
        QLatin1StringView open;
        int kind;
    } passes[] = {
        {QLatin1StringView("^*I"), 0}, {QLatin1StringView("^*B"), 1}, {QLatin1StringView("^*U"), 2}};
    // Order matters: bold is painted after italic and replaces it where both apply, while
    // underline has its own array and combines with either.
    for (const auto& pass : passes) {
        qsizetype from = 0;
        // Each round moves past an opening marker, so the loop ends within the text's length.
        while (from < t.size()) {
            const qsizetype open = t.indexOf(pass.open, from, Qt::CaseInsensitive);
            if (open < 0)
                break;
            const qsizetype start = open + 3;
            // One end marker closes whatever styles are open, as each pass looks for the same one.
            // A repeated opener inside a span has no further effect.
            qsizetype end = t.indexOf(kEnd, start, Qt::CaseInsensitive);
            if (end < 0)
                end = t.size();
            for (qsizetype i = start; i < end; ++i) {
                if (pass.kind == 0)
                    fonts[i] = Font::Italic;
                else if (pass.kind == 1)
                    fonts[i] = Font::Bold;
                else
                    underline[i] = true;
            }
            from = end;
        }
    }
    Styled out;
    QVector<Font> keptFonts;
    QVector<bool> keptUnderline;
    // Starts at 1 to leave out the added character. A stray end marker is dropped as well.
    for (qsizetype i = 1; i < t.size();) {
        if (isMarkerAt(t, i)) {
            i += 3;
            continue;
        }
        out.text.append(t[i]);
        keptFonts.append(fonts[i]);
        keptUnderline.append(underline[i]);
        ++i;
    }
    // Runs are built on the kept text, so positions refer to it and equal styles on both sides of
    // a dropped marker join. A text made only of markers gives no runs.
    for (qsizetype i = 0; i < out.text.size(); ++i) {
        if (!out.runs.isEmpty() && out.runs.last().font == keptFonts[i] &&
            out.runs.last().underline == keptUnderline[i]) {
            ++out.runs.last().length;
            continue;
        }
        out.runs.append({i, 1, keptFonts[i], keptUnderline[i]});
    }
    return out;
}

} // namespace qv
