/*
 * Splits "|"-separated text into name and value pairs, then reads a chapter's contents or a deal's
 * index from them. Both lookups go through commands(), so an ignored command never reaches them.
 * Scanner holds the position in the text: upTo() stops on a marker without passing it, so a read
 * is followed by skip() of the same marker. The entries inside an "at" value are taken apart by
 * readContents() with a second scanner over that value.
 */
#include "lessons/LinReader.h"

#include "lessons/LinHelper.h"

namespace qv {

namespace {

bool isLineBreak(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// A cursor over a text that skips blanks before each read, as the lesson files were written for.
class Scanner {
public:
    explicit Scanner(const QString& text)
        : m_text(text) {}

    bool atEnd() {
        skipBlanks();
        return m_pos >= m_text.size();
    }
    // The text up to the marker (none when the marker comes at once or nothing is left).
    std::optional<QString> upTo(const QString& marker) {
        skipBlanks();
        if (m_pos >= m_text.size())
            return std::nullopt;
        qsizetype end = m_text.indexOf(marker, m_pos, Qt::CaseInsensitive);
        if (end < 0)
            end = m_text.size();
        if (end == m_pos)
            return std::nullopt;
        const QString token = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return token;
    }
    void skip(const QString& marker) {
        skipBlanks();
        if (m_text.mid(m_pos, marker.size()).compare(marker, Qt::CaseInsensitive) == 0)
            m_pos += marker.size();
    }

private:
    void skipBlanks() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Held by reference, so the scanned string must outlive the scanner and stay unchanged while
    // it is read.
    const QString& m_text;
    qsizetype m_pos = 0;
};

bool countsAsEmpty(const QString& value) {
    return (value.contains(QStringLiteral("^X")) && value.contains(QStringLiteral("^V"))) ||
           value.contains(QStringLiteral("^d{"));
}

// Takes `value` by copy because the markers are cut out of it first. For "Hello
// ^*GIntroduction,Welcome^*N" the description gains "Hello", the tag is "Introduction", the type 1
// and the name "Welcome".
void readContents(QString value, bool& descrTaken, LinReader::TableOfContents& contents) {
    value.remove(QStringLiteral("^E@2"));
    value.remove(QStringLiteral("^G@2"));
    value = value.trimmed();
    Scanner scanner(value);
    const QString entryStart = QStringLiteral("^*G");
    const QString entryEnd = QStringLiteral("^*N");
    while (!scanner.atEnd()) {
        const std::optional<QString> part = scanner.upTo(entryStart);
        scanner.skip(entryStart);
        if (!descrTaken && part && !part->isEmpty()) {
            contents.descr += LinHelper::cleanLinString(part->trimmed());
            descrTaken = true;
        }
        // Without a comma the tag runs to the end of the value, as upTo() does not stop at the
        // entry's end marker.
        const std::optional<QString> tag = scanner.upTo(QStringLiteral(","));
        // Every entry names its deal; text without a tag is no entry.
        if (!tag)
            break;
        scanner.skip(QStringLiteral(","));
        const qint64 kind = *tag == QLatin1String("Introduction")          ? LinReader::kTypeIntroduction
                            : tag->contains(QLatin1String("PracticeDeal")) ? LinReader::kTypePracticeDeal
                                                                           : LinReader::kTypeOther;
        // An entry with no name of its own takes the text that stood before it, if there was some.
        const QString name = scanner.upTo(entryEnd).value_or(part.value_or(QString()));
        scanner.skip(entryEnd);
        // Names and types are appended together and stay parallel. The tag is added even for a
        // nameless entry, so an index into `chapters` need not fit `deals`.
        if (!name.isEmpty()) {
            contents.deals.append(name);
            contents.types.append(kind);
        }
        contents.chapters.append(*tag);
    }
}

} // namespace

QList<LinCommand> LinReader::commands(const QString& text) {
    QString line = text;
    // Breaks are replaced one for one, so a value written over two lines, "one" and "two", reads
    // as "one two".
    for (QChar& c : line)
        if (isLineBreak(c))
            c = QLatin1Char(' ');
    QList<LinCommand> result;
    Scanner scanner(line);
    const QString bar = QStringLiteral("|");
    std::optional<QString> pending;
    while (!scanner.atEnd()) {
        const std::optional<QString> token = scanner.upTo(bar);
        scanner.skip(bar);
        // Names and values alternate. An empty name leaves `pending` unset, so stray bars between
        // commands are passed over, while an empty value still completes its command. A last name
        // with nothing after it is dropped.
        if (!pending) {
            pending = token;
            continue;
        }
        if (!LinHelper::ignoreCommand(*pending))
            result.append({*pending, token.value_or(QString())});
        pending.reset();
    }
    return result;
}

LinReader::TableOfContents LinReader::tableOfContents(const QString& text) {
    TableOfContents contents;
    for (const LinCommand& command : commands(text)) {
        if (command.cmd == QLatin1String("of")) {
            contents.lessonFile += command.value;
        } else if (command.cmd == QLatin1String("at")) {
            if (countsAsEmpty(command.value) || !command.value.contains(QStringLiteral("^E@2")))
                continue;
            // Reset for each "at" command, so every accepted one can add its own leading text to
            // the description.
            bool descrTaken = false;
            readContents(command.value, descrTaken, contents);
        }
    }
    return contents;
}

std::optional<QString> LinReader::trainingDealIndex(const QString& text, const QString& tag) {
    bool found = false;
    for (const LinCommand& command : commands(text)) {
        if (command.cmd == QLatin1String("qx")) {
            // A "qx" with another tag ends the search range, but a later one with the right tag
            // opens it again.
            found = dealTag(command.value) == tag;
        } else if (command.cmd == QLatin1String("pd")) {
            if (found)
                return command.value;
            found = false;
        }
    }
    return std::nullopt;
}

QString LinReader::dealTag(const QString& qxValue) {
    return qxValue.section(QLatin1Char(','), 0, 0);
}

} // namespace qv
