#pragma once

#include "records/QVPlayerLight.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QTableWidget;
class QWidget;

namespace qv {

class FocusRingTextfield;

// The players a chat screen offers to pick: the suggestions while the text is empty, else the
// players whose nickname matches the text as typed. Answers arrive in any order, so only the newest
// request's reaches `show`, and none once the table went; failures go to the central handler.
class ChatPlayerSearch {
public:
    // The nickname search of the player search.
    static constexpr qint64 kSearchByPseudo = 2;
    using Handler = std::function<void(const QList<QVPlayerLightPtr>& players)>;

    // The table carries the search's indicator.
    void run(QWidget* table, const QString& text, Handler show);

    // The centred search field and the white player table of the screens that search.
    static FocusRingTextfield* makeField(QWidget* parent);
    static QTableWidget* makeTable(QWidget* parent);

private:
    std::shared_ptr<quint64> m_lastRequest = std::make_shared<quint64>(0);
};

} // namespace qv
