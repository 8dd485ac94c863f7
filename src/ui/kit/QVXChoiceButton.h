#pragma once

#include "ui/kit/QVXFlatButton.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// A flat button that steps through a list of texts, one step per click.
class QVXChoiceButton : public QVXFlatButton {
    Q_OBJECT
public:
    using Handler = std::function<void(qint64 index)>;

    explicit QVXChoiceButton(QWidget* parent = nullptr);

    std::optional<QStringList> choices() const { return m_choices; }
    void setChoices(std::optional<QStringList> choices) { m_choices = std::move(choices); }
    qint64 selectedIndex() const { return m_selectedIndex; }
    Handler handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // Shows the choice at index; an index outside the list keeps the title.
    void selectChoice(qint64 index);
    // The next choice, wrapping after the last, then the handler. Nothing without choices.
    void onClick();

protected:
    void action() override { onClick(); }

private:
    std::optional<QStringList> m_choices;
    qint64 m_selectedIndex = 0;
    Handler m_handler;
};

} // namespace qv
